// A fresh screen, console and toolkit for each test: the scripted backend on
// the console, the video writer on the screen, no saved screens, the mouse
// driver reset, and a private temporary folder as the current directory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "platform/console/cells.h"
#include "platform/console/console.h"
#include "platform/console/line_backend.h"
#include "support/file_bytes.h"
#include "support/screen_text.h"
#include "support/scripted_backend.h"
#include "support/scripted_console.h"
#include "support/temp_dir.h"
#include "toolkit/mouse_services.h"
#include "toolkit/screen_services.h"
#include "toolkit/toolkit_lifecycle.h"
#include "toolkit/video_writer.h"

namespace toolkit::testing {

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script_ = &support::InstallScriptedBackend();
    ScreenTarget() = platform::VideoMemory().data();
    ResetScreenServices();
    MouseReset();
  }
  void TearDown() override {
    ScreenTarget() = platform::VideoMemory().data();
    platform::Con().SetBackend(platform::MakeLineBackend());
    platform::Con().Reset();
  }

  platform::ScriptedBackend& script() { return *script_; }

  // The characters of screen row y, columns x1 to x2.
  static std::string Row(int y, int x1 = 1, int x2 = platform::kScreenColumns) {
    return support::RowOf(platform::VideoMemory(), y, x1, x2);
  }
  static uint8_t CharAt(int x, int y) { return platform::VideoMemory().Char(x, y); }
  static uint8_t AttrAt(int x, int y) { return platform::VideoMemory().Attr(x, y); }
  // Every cell set to ch in attr, so that what a routine leaves alone shows.
  static void FillScreen(char ch, uint8_t attr) {
    for (int y = 1; y <= platform::kScreenRows; ++y)
      for (int x = 1; x <= platform::kScreenColumns; ++x)
        platform::VideoMemory().Set(x, y, static_cast<uint8_t>(ch), attr);
  }
  static void WriteFile(const std::string& name, const std::string& bytes) { support::WriteFile(name, bytes); }
  // Runs something that reads input until it returns or the script runs out.
  template <class F>
  bool Run(F&& f) {
    return support::RunScripted(std::forward<F>(f));
  }

  support::TempDir temp_{"vs6toolkit"};
  support::CurrentDir here_{temp_.path()};
  const std::filesystem::path dir_ = temp_.path();
  platform::ScriptedBackend* script_ = nullptr;
};

}  // namespace toolkit::testing
