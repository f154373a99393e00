// Runs editor flows in-process: a fresh state, a scripted backend on the
// console, a fresh screen, and a private temporary folder as the current
// directory (removed afterwards).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "editor/vs6_state.h"
#include "platform/console/cells.h"
#include "platform/console/console.h"
#include "platform/console/line_backend.h"
#include "support/screen_text.h"
#include "support/scripted_backend.h"
#include "support/scripted_console.h"
#include "support/temp_dir.h"

namespace editor::testing {

class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override { script_ = &support::InstallScriptedBackend(); }
  void TearDown() override { platform::Con().SetBackend(platform::MakeLineBackend()); }

  platform::ScriptedBackend& script() { return *script_; }
  // The text of screen row y, columns x1 to x2 (screen cells, from 1).
  static std::string Row(int y, int x1 = 1, int x2 = platform::kScreenColumns) {
    return support::RowOf(platform::VideoMemory(), y, x1, x2);
  }
  static uint8_t AttrAt(int x, int y) { return platform::VideoMemory().Attr(x, y); }
  // Runs a flow until it returns or the script runs out; true when it returned.
  template <class F>
  bool Run(F&& flow) {
    return support::RunScripted(std::forward<F>(flow));
  }

  Vs6State state;
  support::TempDir temp_{"vs6flow"};
  support::CurrentDir here_{temp_.path()};
  const std::filesystem::path dir_ = temp_.path();
  platform::ScriptedBackend* script_ = nullptr;
};

}  // namespace editor::testing
