// Runs editor flows in-process: a fresh state, a scripted backend on the
// console, a fresh screen, and a private temporary folder as the current
// directory (removed afterwards).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/cells.h"
#include "platform/console.h"
#include "platform/scripted_backend.h"
#include "editor/vs6_state.h"

namespace editor::testing {

class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldDir_ = std::filesystem::current_path();
    char tmpl[] = "/tmp/vs6flowXXXXXX";
    dir_ = mkdtemp(tmpl);
    std::filesystem::current_path(dir_);
    platform::VideoMemory() = platform::CellBuffer{};
    auto backend = std::make_unique<platform::ScriptedBackend>();
    script_ = backend.get();
    platform::Con().SetBackend(std::move(backend));
    platform::Con().Reset();
  }
  void TearDown() override {
    platform::Con().SetBackend(platform::MakeLineBackend());
    std::filesystem::current_path(oldDir_);
    std::filesystem::remove_all(dir_);
  }

  platform::ScriptedBackend& script() { return *script_; }
  // The text of screen row y, columns x1 to x2 (screen cells, from 1).
  static std::string Row(int y, int x1 = 1, int x2 = platform::kScreenColumns) {
    std::string s;
    for (int x = x1; x <= x2; ++x) s += static_cast<char>(platform::VideoMemory().Char(x, y));
    return s;
  }
  static uint8_t AttrAt(int x, int y) { return platform::VideoMemory().Attr(x, y); }
  // Runs a flow until it returns or the script runs out; true when it returned.
  template <class F>
  bool Run(F&& flow) {
    try {
      flow();
      return true;
    } catch (const platform::InputEnded&) {
      return false;
    }
  }

  Vs6State state;
  std::filesystem::path dir_, oldDir_;
  platform::ScriptedBackend* script_ = nullptr;
};

}  // namespace editor::testing
