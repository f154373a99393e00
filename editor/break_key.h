// The console break key. Ctrl-C (SIGINT) must not stop the editor in the middle
// of a screen or a save: while the handler is installed it only records that the
// key was pressed. Nothing in the editor acts on the record.
#pragma once

#include <csignal>

namespace editor {

// Set to 1 by the handler; nothing else touches it from the handler.
extern volatile std::sig_atomic_t BreakPressed;

// Installs the handler, keeping the one that was in place. Calling it again
// while installed does nothing.
void InstallBreakHandler();
// Puts the previous handler back; does nothing when ours is not installed.
void RemoveBreakHandler();
bool BreakHooked();

// Removes the handler on every way out of the scope that installed it.
class BreakHandlerScope {
 public:
  BreakHandlerScope() = default;
  ~BreakHandlerScope() { RemoveBreakHandler(); }
  BreakHandlerScope(const BreakHandlerScope&) = delete;
  BreakHandlerScope& operator=(const BreakHandlerScope&) = delete;
};

}  // namespace editor
