// Helpers for the flow tests of the item editor, deletion, colour and setup
// screens: a scripted backend that can run test code at a chosen key (to change
// the world in the middle of a flow), keys written as small lists, and the
// database and history files read back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/history_file.h"
#include "common/news_file.h"
#include "editor/vs6_state.h"
#include "flow_fixture.h"
#include "platform/console/cells.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/files.h"
#include "support/file_bytes.h"
#include "support/scripted_backend.h"
#include "support/scripted_console.h"
#include "support/test_clock.h"

namespace editor::testing {

// A key of a script: an ordinary code below 256, or kX + scan for a two-code key.
constexpr int kX = 256;
constexpr int kF1 = kX + platform::keys::kF1;
constexpr int kHome = kX + platform::keys::kHome;
constexpr int kUp = kX + platform::keys::kUp;
constexpr int kPgUp = kX + platform::keys::kPgUp;
constexpr int kLeft = kX + platform::keys::kLeft;
constexpr int kRight = kX + platform::keys::kRight;
constexpr int kEnd = kX + platform::keys::kEnd;
constexpr int kDown = kX + platform::keys::kDown;
constexpr int kPgDn = kX + platform::keys::kPgDn;
constexpr int kIns = kX + platform::keys::kIns;
constexpr int kDel = kX + platform::keys::kDel;
constexpr int kTab = platform::keys::kTab;
constexpr int kBs = platform::keys::kBackspace;
constexpr int kEnter = platform::keys::kEnter;
constexpr int kEsc = platform::keys::kEsc;

inline void Queue(platform::ScriptedBackend& s, const std::vector<int>& keys) {
  for (int k : keys) {
    if (k >= kX) {
      s.Extended(static_cast<uint8_t>(k - kX));
    } else {
      s.Key(static_cast<uint8_t>(k));
    }
  }
}

// Runs hooks[k] just before the k-th key code (from 1) is handed out, so a test
// can make a file unwritable, or look at the screen, at a given moment.
class HookedBackend : public platform::ScriptedBackend {
 public:
  uint8_t ReadKeyCode() override {
    ++reads_;
    if (beforeEachRead) beforeEachRead();
    if (auto it = hooks.find(reads_); it != hooks.end()) it->second();
    return ScriptedBackend::ReadKeyCode();
  }
  int reads() const { return reads_; }
  std::map<int, std::function<void()>> hooks;
  std::function<void()> beforeEachRead;

 private:
  int reads_ = 0;
};

// The flow fixture with the hooked backend in place of the plain one.
class ItemFlowTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    Fresh();
  }
  // A fresh screen, console, script and state in the same folder, for the next
  // case of a table.
  void Fresh() {
    hooked_ = &support::InstallScriptedBackend<HookedBackend>();
    script_ = hooked_;
    state = Vs6State{};
    state.Config.Justification = 1;
  }
  HookedBackend& hooked() { return *hooked_; }
  void Keys(const std::vector<int>& keys) { Queue(script(), keys); }
  void Text(const std::string& text) { script().Keys(text); }

  static char At(int x, int y) { return static_cast<char>(platform::VideoMemory().Char(x, y)); }

  HookedBackend* hooked_ = nullptr;
};

// The same, with the clock fixed on 7 March 2024, the day every stored item
// of these tests is dated.
class DatedItemFlowTest : public ItemFlowTest {
 protected:
  void SetUp() override {
    ItemFlowTest::SetUp();
    platform::SetTodayForTests(platform::Date{7, 3, 2024});
  }
  void TearDown() override {
    platform::SetTodayForTests(std::nullopt);
    ItemFlowTest::TearDown();
  }
};

inline common::NewsItem MakeItem(const std::string& header, std::initializer_list<std::string> lines = {},
                                 uint8_t colourSeed = 0) {
  common::NewsItem item;
  item.Header.Set(header);
  size_t i = 0;
  for (const auto& l : lines) item.Lines[i++].Set(l);
  item.HeaderColour = static_cast<uint8_t>(colourSeed % 16);
  item.LineColour = static_cast<uint8_t>((colourSeed + 1) % 16);
  item.TextColour = static_cast<uint8_t>((colourSeed + 2) % 16);
  item.BackColour = static_cast<uint8_t>(colourSeed % 8);
  item.Day = 1;
  item.Month = 2;
  item.Year = 1995;
  return item;
}

// A table of count items headed "Item 1", "Item 2", ..., as loaded at start-up.
inline void FillTable(common::NewsTable& table, int count) {
  for (int n = 1; n <= count; ++n) {
    table.Item(n) = MakeItem("Item " + std::to_string(n), {"text of " + std::to_string(n)}, static_cast<uint8_t>(n));
  }
  table.ItemCount = static_cast<int16_t>(count);
}

// The whole records of a file of Record (a partial tail is left out); none
// when the file cannot be read.
template <class Record>
std::vector<Record> ReadRecords(const std::string& name) {
  const auto bytes = platform::ReadWholeFile(name);
  return bytes ? support::DecodeRecords<Record>(*bytes) : std::vector<Record>{};
}

inline std::vector<common::NewsItem> ReadNews(const std::string& name = "vs6.dat") {
  return ReadRecords<common::NewsItem>(name);
}

inline std::vector<common::HistoryEntry> ReadHistory(const std::string& name = "vs6his.dat") {
  return ReadRecords<common::HistoryEntry>(name);
}

inline std::string RightTrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace editor::testing
