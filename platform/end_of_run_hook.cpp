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
  // The run is ending: a second call (a signal noticed after the terminal went
  // away) must not write over what the first one kept.
  if (current == nullptr || !current->hook_) return {};
  const std::function<std::string()> hook = std::exchange(current->hook_, nullptr);
  try {
    return hook();
  } catch (...) {
    return {};
  }
}

}  // namespace platform
