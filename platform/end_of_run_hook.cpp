#include "platform/end_of_run_hook.h"

#include <utility>

namespace platform {

namespace {
EndOfRunHook* current = nullptr;
}  // namespace

EndOfRunHook::EndOfRunHook(std::function<std::string()> hook) : hook_(std::move(hook)), previous_(current) {
  current = this;
}

EndOfRunHook::~EndOfRunHook() {
  if (current == this) current = previous_;
}

std::string RunEndOfRunHook() {
  // Every hook in force runs, the innermost first (the item being typed is
  // kept before the board is let go), each at most once: a second call (a
  // signal noticed after the terminal went away) must not write over what the
  // first one kept.
  std::string note;
  for (EndOfRunHook* h = current; h != nullptr; h = h->previous_) {
    if (!h->hook_) continue;
    const std::function<std::string()> hook = std::exchange(h->hook_, nullptr);
    try {
      const std::string line = hook();
      if (note.empty()) note = line;
    } catch (...) {}
  }
  return note;
}

}  // namespace platform
