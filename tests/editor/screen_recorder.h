// A scripted backend that also keeps the screen as it was at the moments a flow
// shows it to the operator: at every key read and at every delay (the 40 ms
// after a button's press animation). The menus redraw between those moments,
// so these are the only screens worth asserting on mid-flow.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/cells.h"
#include "support/screen_text.h"
#include "support/scripted_backend.h"
#include "support/scripted_console.h"
#include "tests/editor/flow_fixture.h"

namespace editor::testing {

class RecordingBackend : public platform::ScriptedBackend {
 public:
  struct KeyRead {
    uint8_t code;
    platform::CellBuffer screen;
  };
  std::vector<KeyRead> keyReads;
  std::vector<platform::CellBuffer> delayScreens;
  // Runs once, at the flow's first mouse poll: the screen is drawn by then.
  std::function<void()> atFirstMousePoll;

  uint8_t ReadKeyCode() override {
    const platform::CellBuffer screen = platform::VideoMemory();
    const uint8_t code = ScriptedBackend::ReadKeyCode();
    keyReads.push_back({code, screen});
    return code;
  }
  platform::MouseState Mouse() override {
    if (atFirstMousePoll) {
      auto hook = std::move(atFirstMousePoll);
      atFirstMousePoll = nullptr;
      hook();
    }
    return ScriptedBackend::Mouse();
  }
  void Delay(int milliseconds) override {
    delayScreens.push_back(platform::VideoMemory());
    ScriptedBackend::Delay(milliseconds);
  }
};

// The text of a recorded screen's rows, and a click of the scripted mouse.
using support::Click;
using support::RowOf;
using support::ScreenHolds;

// The header of item n on the test boards: unique on a screen ("News item 01"
// is no prefix of "News item 10").
inline std::string HeaderOf(int n) { return std::string("News item ") + (n < 10 ? "0" : "") + std::to_string(n); }

// A board of n items with the settings the bulletin writer needs.
inline void FillBoard(Vs6State& state, int n) {
  auto& c = state.Config;
  c.LineChar = '-';
  c.Prompt = "Press ENTER";
  c.AnsiFileName = "NEWS.ANS";
  c.AvatarFileName = "NEWS.AVT";
  c.AsciiFileName = "NEWS.ASC";
  state.Table.ItemCount = static_cast<int16_t>(n);
  for (int i = 1; i <= n; ++i) {
    auto& item = state.Table.Item(i);
    item.Header = HeaderOf(i);
    item.Lines[0] = "First line of " + HeaderOf(i);
    item.HeaderColour = 14;
    item.LineColour = 9;
    item.TextColour = 7;
    item.BackColour = 1;
    item.Day = 1;
    item.Month = 2;
    item.Year = 2025;
  }
}

class RecordedFlowTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    Fresh();
  }

  // A fresh screen, console, script and state, in the same folder with only its
  // help file left, so that one test can run a table of cases.
  void Fresh() {
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      if (entry.path().filename() != "vs6.hlp") std::filesystem::remove_all(entry.path());
    recorder_ = &support::InstallScriptedBackend<RecordingBackend>();
    script_ = recorder_;
    state = Vs6State{};
  }

  RecordingBackend& recorder() { return *recorder_; }

  // The screens seen at the start of each key: a two-code key counts once.
  std::vector<platform::CellBuffer> KeyScreens() const {
    std::vector<platform::CellBuffer> screens;
    bool second = false;
    for (const auto& read : recorder_->keyReads) {
      if (!second) screens.push_back(read.screen);
      second = !second && read.code == 0;
    }
    return screens;
  }
  // How many of the screens at key reads hold the text.
  int KeyScreensHolding(std::string_view text) const {
    int n = 0;
    for (const auto& s : KeyScreens()) n += ScreenHolds(s, text) ? 1 : 0;
    return n;
  }

  void Click(uint16_t column, uint16_t row) { testing::Click(script(), column, row); }

 private:
  RecordingBackend* recorder_ = nullptr;
};

}  // namespace editor::testing
