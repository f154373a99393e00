// A fresh screen and console on a scripted backend, for tests of the console.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/console/cells.h"
#include "platform/console/console.h"
#include "platform/console/line_backend.h"
#include "support/scripted_backend.h"
#include "support/scripted_console.h"

namespace platform::testing {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { script_ = &support::InstallScriptedBackend(); }
  void TearDown() override { Con().SetBackend(MakeLineBackend()); }

  ScriptedBackend& script() { return *script_; }
  Console& con() { return Con(); }
  // Screen row y, columns x1 to x2 (screen cells); code 0 reads as '.'.
  static std::string Row(int y, int x1 = 1, int x2 = kScreenColumns) {
    std::string s;
    for (int x = x1; x <= x2; ++x) {
      const uint8_t c = VideoMemory().Char(x, y);
      s += c == 0 ? '.' : static_cast<char>(c);
    }
    return s;
  }
  static uint8_t AttrAt(int x, int y) { return VideoMemory().Attr(x, y); }

  ScriptedBackend* script_ = nullptr;
};

}  // namespace platform::testing
