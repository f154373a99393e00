// "Button held" as the PC mouse driver reported it, rebuilt from the press,
// release and motion reports of a terminal.
#pragma once

#include <cstdint>

#include "platform/console/backend.h"
#include "platform/terminal/key_decoder.h"

namespace platform::terminal {

// The driver's button bits.
constexpr uint16_t kLeftButton = 1;
constexpr uint16_t kRightButton = 2;
constexpr uint16_t kMiddleButton = 4;

class MouseTracker {
 public:
  void Apply(const MouseReport& report);

  // The state as a poll sees it. A button pressed and let go again before any
  // poll looked (a quick click, or both reports arriving in one read) still
  // shows as held to this one poll, so that no click is lost.
  MouseState Poll();
  // After a stretch in which nobody polled: a click that came and went is
  // dropped instead of being shown to the next poll. Not a poll itself.
  MouseState Settle();
  // Something a poll has not shown yet: a press, a release or a move.
  bool HasNews() const;

 private:
  void Press(uint16_t button, int column, int row);
  void Release(uint16_t button, int column, int row);  // 0 lets go of every button
  void Move(int column, int row);
  void Place(int column, int row);

  MouseState state_;
  MouseState shown_;              // what the last poll (or settle) handed on
  uint16_t unseenPresses_ = 0;    // held buttons no poll has reported yet
  uint16_t pendingReleases_ = 0;  // released, but to be shown held once more
};

}  // namespace platform::terminal
