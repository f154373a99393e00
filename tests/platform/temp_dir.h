// A private temporary folder as the current directory, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace platform::testing {

class TempDirTest : public ::testing::Test {
 protected:
  static void WriteFile(const std::string& name, const std::string& bytes) { support::WriteFile(name, bytes); }
  static std::string ReadFile(const std::string& name) { return support::ReadFile(name); }
  // The names in the current folder, sorted, joined by spaces.
  static std::string Listing(const std::string& folder = ".") {
    std::string s;
    for (const auto& n : support::SortedNames(folder)) s += (s.empty() ? "" : " ") + n;
    return s;
  }

  support::TempDir temp_{"vsplat"};
  support::CurrentDir here_{temp_.path()};
  const std::filesystem::path dir_ = temp_.path();
};

}  // namespace platform::testing
