// A fresh screen, console and toolkit for each test: the scripted backend on
// the console, the built-in video adapter, no saved screens, the mouse driver
// reset, and a private temporary folder as the current directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/cells.h"
#include "platform/console.h"
#include "platform/scripted_backend.h"
#include "toolkit/screen_services.h"
#include "toolkit/video_writer.h"

namespace toolkit::testing {

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldDir_ = std::filesystem::current_path();
    char tmpl[] = "/tmp/vs6toolkitXXXXXX";
    dir_ = mkdtemp(tmpl);
    std::filesystem::current_path(dir_);
    platform::VideoMemory() = platform::CellBuffer{};
    auto backend = std::make_unique<platform::ScriptedBackend>();
    script_ = backend.get();
    platform::Con().SetBackend(std::move(backend));
    platform::Con().Reset();
    SetVideoAdapter(nullptr);
    DetectVideo();
    ResetScreenServices();
    MouseReset();
  }
  void TearDown() override {
    SetVideoAdapter(nullptr);
    DetectVideo();
    platform::Con().SetBackend(platform::MakeLineBackend());
    platform::Con().Reset();
    std::filesystem::current_path(oldDir_);
    std::filesystem::remove_all(dir_);
  }

  platform::ScriptedBackend& script() { return *script_; }

  // The characters of screen row y, columns x1 to x2.
  static std::string Row(int y, int x1 = 1, int x2 = platform::kScreenColumns) {
    std::string s;
    for (int x = x1; x <= x2; ++x) s += static_cast<char>(platform::VideoMemory().Char(x, y));
    return s;
  }
  static uint8_t CharAt(int x, int y) { return platform::VideoMemory().Char(x, y); }
  static uint8_t AttrAt(int x, int y) { return platform::VideoMemory().Attr(x, y); }
  // Every cell set to ch in attr, so that what a routine leaves alone shows.
  static void FillScreen(char ch, uint8_t attr) {
    for (int y = 1; y <= platform::kScreenRows; ++y)
      for (int x = 1; x <= platform::kScreenColumns; ++x)
        platform::VideoMemory().Set(x, y, static_cast<uint8_t>(ch), attr);
  }
  static void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
  }
  // Runs something that reads input until it returns or the script runs out.
  template <class F>
  bool Run(F&& f) {
    try {
      f();
      return true;
    } catch (const platform::InputEnded&) {
      return false;
    }
  }

  std::filesystem::path dir_, oldDir_;
  platform::ScriptedBackend* script_ = nullptr;
};

}  // namespace toolkit::testing
