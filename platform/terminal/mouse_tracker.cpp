/*
 * Keeps a live pointer state that reports change at once, and a copy of what was last handed out.
 * Apply sorts each report into a press, release or move. A release that no poll has seen pressed
 * is held back until Poll or Settle carries it out.
 */
#include "platform/terminal/mouse_tracker.h"

#include <algorithm>

#include "platform/console/cells.h"

namespace platform::terminal {

namespace {

// The two low bits of a report's button field.
uint16_t ReportedButton(int code) {
  switch (code & 3) {
    case 0: return kLeftButton;
    case 1: return kMiddleButton;
    case 2: return kRightButton;
    default: return 0;
  }
}

constexpr int kMotion = 32;
constexpr int kWheel = 64;

}  // namespace

void MouseTracker::Place(int column, int row) {
  // A terminal larger than the screen reports cells beyond it; the pointer
  // stays on the screen.
  state_.column = static_cast<uint16_t>(std::clamp(column, 1, kScreenColumns));
  state_.row = static_cast<uint16_t>(std::clamp(row, 1, kScreenRows));
}

void MouseTracker::Press(uint16_t button, int column, int row) {
  Place(column, row);
  state_.buttons |= button;
  unseenPresses_ |= button;
  // Pressed again before the poll: the earlier release must not let go of it.
  pendingReleases_ &= static_cast<uint16_t>(~button);
}

void MouseTracker::Release(uint16_t button, int column, int row) {
  Place(column, row);
  const uint16_t released = button == 0 ? state_.buttons : static_cast<uint16_t>(button & state_.buttons);
  // A quick left click has released = 1 and unseenPresses_ = 1, so keep = 1 and the button stays
  // set; Poll returns it held, then clears it.
  const uint16_t keep = released & unseenPresses_;
  pendingReleases_ |= keep;
  state_.buttons &= static_cast<uint16_t>(~(released & ~keep));
}

void MouseTracker::Move(int column, int row) { Place(column, row); }

void MouseTracker::Apply(const MouseReport& report) {
  // Tested first, because wheel code 64 has low bits 0 and would pass for the left button.
  if (report.buttonCode & kWheel) {
    Move(report.column, report.row);  // the wheel holds nothing down
    return;
  }
  const uint16_t button = ReportedButton(report.buttonCode);
  if (report.release) {
    Release(button, report.column, report.row);
  } else if (report.buttonCode & kMotion) {
    Move(report.column, report.row);
  } else if (button != 0) {
    Press(button, report.column, report.row);
  } else {
    Move(report.column, report.row);
  }
}

MouseState MouseTracker::Poll() {
  // Copied before the pending releases are applied; Settle copies after them.
  shown_ = state_;
  unseenPresses_ = 0;
  state_.buttons &= static_cast<uint16_t>(~pendingReleases_);
  pendingReleases_ = 0;
  return shown_;
}

MouseState MouseTracker::Settle() {
  unseenPresses_ = 0;
  state_.buttons &= static_cast<uint16_t>(~pendingReleases_);
  pendingReleases_ = 0;
  shown_ = state_;
  return state_;
}

bool MouseTracker::HasNews() const {
  // After a quick click's poll, shown_ still has the button and state_ does not, so the release
  // counts as news.
  return unseenPresses_ != 0 || pendingReleases_ != 0 || state_.buttons != shown_.buttons ||
         state_.column != shown_.column || state_.row != shown_.row;
}

}  // namespace platform::terminal
