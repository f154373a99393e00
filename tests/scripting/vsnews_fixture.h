// Runs vsnews in-process on a board of its own: a private folder as the
// current directory, a config.dat, and the clock fixed on 7 March 2024.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/config_file.h"
#include "common/history_file.h"
#include "common/news_file.h"
#include "scripting/vsnews.h"
#include "support/board_files.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "support/test_clock.h"

namespace scripting::testing {

// Gives each test a fresh folder as the current directory, so the fixture and the program under
// test meet in the same files by bare name. SetUp fixes the date and writes the settings; a test
// then lays down a table if it needs one, runs the program on string streams, and checks the
// captured result or decodes the files left behind.
struct Outcome {
  int code;
  std::string out;
  std::string err;
};

class VsnewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetTodayForTests(platform::Date{7, 3, 2024});
    config = support::SampleConfig();
    config.HistoryOn = 1;
    WriteConfig();
  }
  // The fixed date is held outside the fixture object, so it would carry over into later tests if
  // not reset here.
  void TearDown() override { platform::SetTodayForTests(std::nullopt); }

  // Changing config in a test affects only memory until this is called again.
  void WriteConfig() { support::WriteFile("config.dat", support::Bytes(config.Encode())); }

  Outcome Vsnews(const std::vector<std::string>& args, const std::string& input = "", bool inIsTerminal = false) {
    std::istringstream in(input);
    std::ostringstream out, err;
    Outcome o;
    o.code = RunVsnews(args, {in, out, err, inIsTerminal});
    o.out = out.str();
    o.err = err.str();
    return o;
  }

  // Every file of the board folder with its bytes.
  std::map<std::string, std::string> Files() const {
    // Keyed by name, so maps taken before and after a run compare equal only if no file was added,
    // removed or altered, whatever order the folder is listed in.
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(temp_.path())) {
      files[e.path().filename().string()] = support::ReadFile(e.path());
    }
    return files;
  }

  static std::vector<common::NewsItem> News() {
    return support::DecodeRecords<common::NewsItem>(support::ReadFile("vs6.dat"));
  }
  static std::vector<common::HistoryEntry> History() {
    return support::DecodeRecords<common::HistoryEntry>(support::ReadFile("vs6his.dat"));
  }

  // A table of `count` items written to vs6.dat, each with its own colours and
  // text, and the bytes behind the strings' values not zero (as a table from a
  // DOS disk may have them).
  static std::string WriteTable(int count, bool dirtyPadding = false) {
    std::string bytes;
    // Numbering starts at 1, and the returned bytes are those written, ready to compare with the
    // file after a run.
    for (int n = 1; n <= count; ++n) bytes += support::Bytes(SampleItem(n, dirtyPadding).Encode());
    support::WriteFile("vs6.dat", bytes);
    return bytes;
  }
  // Values follow from n alone: item 20 gets colours 4, 7, 11 and 4, day 21, month 9 and a third
  // line of 76 'u's. Days stay within 1 to 28, so every month has them.
  static common::NewsItem SampleItem(int n, bool dirtyPadding) {
    common::NewsItem item;
    item.HeaderColour = static_cast<uint8_t>(n % 16);
    item.LineColour = static_cast<uint8_t>((n + 3) % 16);
    item.TextColour = static_cast<uint8_t>((n + 7) % 16);
    item.BackColour = static_cast<uint8_t>(n % 8);
    item.Header.Set("Item " + std::to_string(n));
    item.Day = static_cast<uint16_t>(n % 28 + 1);
    item.Month = static_cast<uint16_t>(n % 12 + 1);
    item.Year = 1995;
    item.Spare = static_cast<uint16_t>(n * 257);
    item.Lines[0].Set("text of item " + std::to_string(n));
    item.Lines[2].Set(std::string(76, static_cast<char>('a' + n % 26)));
    if (dirtyPadding) {
      // Stored directly in chars, past the end of a short header such as "Item 12", so the text
      // itself is unchanged.
      item.Header.chars[60] = static_cast<uint8_t>(n);
      item.Lines[5].chars[3] = 0xFF;
    }
    return item;
  }

  common::ConfigRecord config;
  support::TempDir temp_{"vsnews"};
  // Must be declared after temp_, whose path it takes; it is also destroyed first.
  support::CurrentDir here_{temp_.path()};
};

// Needs at most 76 characters, since the unsigned subtraction would wrap; "Item 3" gains 70
// spaces.
inline std::string Padded(const std::string& s) { return s + std::string(76 - s.size(), ' '); }

// Where the messages on stderr say `phrase` (from `from` on), or npos: a
// message too long for 80 columns goes on in lines named as its first is
// ("vsnews import: "), so each blank of the phrase may stand for such a line
// break, and a test finds what a message says wherever its lines were broken.
inline size_t FindSaid(const std::string& err, const std::string& phrase, size_t from = 0) {
  std::string pattern;
  for (const char c : phrase) {
    if (c == ' ') {
      pattern += "(?: |\\nvsnews(?: [a-z]+)?: )";
    } else if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) {
      pattern += std::string("\\") + c;
    } else {
      pattern += c;
    }
  }
  std::smatch found;
  const std::string rest = err.substr(std::min(from, err.size()));
  if (!std::regex_search(rest, found, std::regex(pattern))) return std::string::npos;
  return from + static_cast<size_t>(found.position(0));
}

}  // namespace scripting::testing
