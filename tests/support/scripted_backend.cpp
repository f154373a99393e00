#include "support/scripted_backend.h"

namespace platform {

namespace {
// A program that polls only the mouse, waiting for a change that the script
// never brings, would spin for ever; after this many such polls the script
// counts as run out.
constexpr int kIdleMousePollLimit = 100000;
}  // namespace

ScriptedBackend& ScriptedBackend::Keys(std::string_view codes) {
  for (const char c : codes) steps_.emplace_back(static_cast<uint8_t>(c));
  return *this;
}

ScriptedBackend& ScriptedBackend::Key(uint8_t code) {
  steps_.emplace_back(code);
  return *this;
}

ScriptedBackend& ScriptedBackend::Extended(uint8_t scan) {
  steps_.emplace_back(uint8_t{0});
  steps_.emplace_back(scan);
  return *this;
}

ScriptedBackend& ScriptedBackend::Glyph(uint8_t code) {
  steps_.emplace_back(GlyphStep{code});
  return *this;
}

ScriptedBackend& ScriptedBackend::MouseAt(uint16_t column, uint16_t row, uint16_t buttons) {
  steps_.emplace_back(MouseStep{MouseState{buttons, column, row}});
  mouseColumnQueued_ = column;
  mouseRowQueued_ = row;
  return *this;
}

ScriptedBackend& ScriptedBackend::Pause(int polls) {
  if (polls > 0) steps_.emplace_back(PauseStep{polls});
  return *this;
}

ScriptedBackend& ScriptedBackend::PauseFor(int milliseconds, int stepMs) {
  if (milliseconds <= 0 || stepMs <= 0) return *this;
  const int polls = (milliseconds + stepMs - 1) / stepMs;
  for (int i = 0; i < polls; ++i) {
    const int ms = i + 1 < polls ? stepMs : milliseconds - stepMs * (polls - 1);
    steps_.emplace_back(PauseStep{1, ms});
  }
  return *this;
}

void ScriptedBackend::MoveMouse(const MouseState& to) {
  const auto pressed = static_cast<uint16_t>(to.buttons & ~mouse_.buttons);
  const auto released = static_cast<uint16_t>(mouse_.buttons & ~to.buttons);
  latched_ |= static_cast<uint16_t>(released & unseenPresses_);
  unseenPresses_ = static_cast<uint16_t>((unseenPresses_ & ~released) | pressed);
  mouse_ = to;
}

// Each poll takes one mouse step, so that a press and the release after it are
// seen as two moments: the program sees the button held, then let go.
void ScriptedBackend::ApplyMouseSteps() {
  if (steps_.empty()) return;
  if (const auto* step = std::get_if<MouseStep>(&steps_.front())) {
    MoveMouse(step->state);
    steps_.pop_front();
  }
}

void ScriptedBackend::DropControlGlyphs() {
  while (!steps_.empty()) {
    const auto* glyph = std::get_if<GlyphStep>(&steps_.front());
    if (glyph == nullptr || glyph->code < 1 || glyph->code > 0x1E) return;
    steps_.pop_front();
  }
}

bool ScriptedBackend::KeyWaiting() {
  idleMousePolls_ = 0;
  DropControlGlyphs();
  if (steps_.empty()) throw InputEnded();
  if (std::holds_alternative<MouseStep>(steps_.front())) {
    ApplyMouseSteps();
    return false;  // the mouse moved in this moment; no key yet
  }
  if (auto* pause = std::get_if<PauseStep>(&steps_.front())) {
    clock_ += pause->msEach;
    if (--pause->polls <= 0) steps_.pop_front();
    return false;
  }
  return true;
}

uint8_t ScriptedBackend::ReadKeyCode() {
  idleMousePolls_ = 0;
  // A read waits: pauses pass and the mouse goes where the script takes it.
  for (DropControlGlyphs(); !steps_.empty(); DropControlGlyphs()) {
    Step& head = steps_.front();
    if (const auto* key = std::get_if<uint8_t>(&head)) {
      const uint8_t code = *key;
      steps_.pop_front();
      return code;
    }
    if (const auto* glyph = std::get_if<GlyphStep>(&head)) {
      const uint8_t code = glyph->code;
      steps_.pop_front();
      return code;
    }
    if (const auto* step = std::get_if<MouseStep>(&head)) MoveMouse(step->state);
    if (const auto* pause = std::get_if<PauseStep>(&head))
      clock_ += static_cast<long long>(pause->msEach) * pause->polls;
    steps_.pop_front();
  }
  throw InputEnded();
}

uint8_t ScriptedBackend::ReadCharCode() {
  // Pauses and mouse steps pass as for a key; a glyph at the head is taken
  // whatever its code, and anything else is read as a key is.
  while (!steps_.empty() &&
         (std::holds_alternative<MouseStep>(steps_.front()) || std::holds_alternative<PauseStep>(steps_.front()))) {
    const Step& head = steps_.front();
    if (const auto* step = std::get_if<MouseStep>(&head)) MoveMouse(step->state);
    if (const auto* pause = std::get_if<PauseStep>(&head))
      clock_ += static_cast<long long>(pause->msEach) * pause->polls;
    steps_.pop_front();
  }
  if (!steps_.empty()) {
    if (const auto* glyph = std::get_if<GlyphStep>(&steps_.front())) {
      const uint8_t code = glyph->code;
      steps_.pop_front();
      return code;
    }
  }
  return ReadKeyCode();
}

MouseState ScriptedBackend::Mouse() {
  if (steps_.empty()) {
    if (++idleMousePolls_ > kIdleMousePollLimit) throw InputEnded();
  } else {
    idleMousePolls_ = 0;
    ApplyMouseSteps();
  }
  MouseState seen = mouse_;
  seen.buttons |= latched_;
  latched_ = unseenPresses_ = 0;
  return seen;
}

MouseState ScriptedBackend::SettleMouse() {
  latched_ = unseenPresses_ = 0;
  return mouse_;
}

void ScriptedBackend::Present(const CellBuffer&, const DisplayState& display) {
  ++presents_;
  lastDisplay_ = display;
}

// Kept as the line backend prints to a file: plain text, line ends as "\n",
// a backspace taking back the character before it.
void ScriptedBackend::ConsoleText(std::string_view cp437, uint8_t) {
  for (const char c : cp437) {
    if (c == '\b') {
      if (!transcript_.empty() && transcript_.back() != '\n') transcript_.pop_back();
    } else if (c != '\r') {
      transcript_ += c;
    }
  }
}

}  // namespace platform
