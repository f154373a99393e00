// Driving the console through a scripted backend: a fresh one in place, a
// flow run until its script runs out, a mouse click.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/console/cells.h"
#include "platform/console/console.h"
#include "support/scripted_backend.h"

namespace support {

// A blank screen and a reset console on a new backend of type B, which the
// console owns; the backend is handed back for the test to script.
template <class B = platform::ScriptedBackend>
B& InstallScriptedBackend() {
  platform::VideoMemory() = platform::CellBuffer{};
  auto backend = std::make_unique<B>();
  B& installed = *backend;
  platform::Con().SetBackend(std::move(backend));
  platform::Con().Reset();
  return installed;
}

// Runs something that reads input until it returns or the script runs out;
// true when it returned.
template <class F>
bool RunScripted(F&& f) {
  try {
    f();
    return true;
  } catch (const platform::InputEnded&) {
    return false;
  }
}

// A press held over one poll, then let go: every menu sees it as one click.
inline void Click(platform::ScriptedBackend& script, int column, int row) {
  script.Press(static_cast<uint16_t>(column), static_cast<uint16_t>(row)).Pause().Release();
}

}  // namespace support
