// Work that must be done when the run is ended from outside (SIGTERM, SIGHUP
// from a dropped connection, or the terminal going away) before the process
// goes: the editor keeps the item being typed this way. The backend that
// notices the end runs the hook where ordinary code may run, never inside a
// signal handler, before it gives the terminal back.
#pragma once

#include <functional>
#include <string>

namespace platform {

// The hook is in force for as long as the scope lives; the one before it comes
// back when it goes. The hook returns a line for the operator (written on
// stderr once the terminal is given back), or nothing.
class EndOfRunHook {
 public:
  explicit EndOfRunHook(std::function<std::string()> hook);
  ~EndOfRunHook();
  EndOfRunHook(const EndOfRunHook&) = delete;
  EndOfRunHook& operator=(const EndOfRunHook&) = delete;

 private:
  std::function<std::string()> hook_;
  EndOfRunHook* previous_;
  friend std::string RunEndOfRunHook();
};

// Runs every hook in force, the innermost first, each at most once, and
// returns the first line one gave. A hook that throws reports nothing.
std::string RunEndOfRunHook();

}  // namespace platform
