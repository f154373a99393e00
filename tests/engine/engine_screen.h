// Screens of 80 x 25 PC cells (character, text colour, background) as a terminal
// shows a display file: read from the xterm.js engine through screens.mjs, from
// our AVATAR decoder, or drawn from what an item or a listing is meant to show;
// and the comparison of two of them.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/cp437.h"
#include "platform/utf8.h"

namespace engine {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
// A colour no PC text screen has (a 256-colour or RGB code in an ANSI file).
inline constexpr int kNoPcColour = -1;
// In a screen drawn from the layout: a blank's text colour, which nobody sees.
inline constexpr int kUnseen = -2;

struct Cell {
  char32_t ch = U' ';
  int fg = kUnseen;
  int bg = 0;
};

struct Screen {
  std::array<std::array<Cell, kColumns>, kRows> cells{};
  int cursorColumn = 1, cursorRow = 1;  // where the next character goes
  int scrolled = 0;                     // lines scrolled off since the screen was erased
  int wrapped = 0;                      // rows the terminal wrapped onto

  Cell& at(int column, int row) { return cells[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)]; }
  const Cell& at(int column, int row) const {
    return cells[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)];
  }

  // Writes CP437 text from the column on in one colour, as the PC shows it.
  void Put(int column, int row, std::string_view cp437, int fg, int bg) {
    for (const char c : cp437) at(column++, row) = {platform::Cp437ToUnicode(static_cast<uint8_t>(c)), fg, bg};
  }
  // Blanks a whole row in a background, as a clear to the end of the row does.
  void Blank(int row, int bg) {
    for (int x = 1; x <= kColumns; ++x) at(x, row) = {U' ', kUnseen, bg};
  }
};

inline std::string Utf8(char32_t c) {
  std::string s;
  platform::AppendUtf8(s, c);
  return s;
}

// The engine's text as characters; a byte that begins none (the engine writes
// none) stands as U+FFFD, so that the comparison shows where it was.
inline std::vector<char32_t> FromUtf8(std::string_view s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    const platform::Utf8Char c = platform::DecodeUtf8(s, i);
    out.push_back(c.length != 0 ? c.code : U'\uFFFD');
    i += c.length != 0 ? c.length : 1;
  }
  return out;
}

inline std::string RowText(const Screen& s, int row) {
  std::string t;
  for (int x = 1; x <= kColumns; ++x) t += Utf8(s.at(x, row).ch);
  return t;
}

inline std::string Picture(const Screen& s) {
  std::string t;
  for (int y = 1; y <= kRows; ++y) t += (y < 10 ? " " : "") + std::to_string(y) + "|" + RowText(s, y) + "|\n";
  return t;
}

// Where the screens differ, cell by cell (the first few), or empty when they
// are alike. A blank's text colour counts only when both screens know it.
inline std::string Differences(const Screen& got, const Screen& want) {
  std::ostringstream out;
  int found = 0;
  for (int y = 1; y <= kRows; ++y) {
    for (int x = 1; x <= kColumns; ++x) {
      const Cell& g = got.at(x, y);
      const Cell& w = want.at(x, y);
      const bool blank = g.ch == U' ' && w.ch == U' ';
      const bool fgCounts = !blank && g.fg != kUnseen && w.fg != kUnseen;
      if (g.ch == w.ch && g.bg == w.bg && (!fgCounts || g.fg == w.fg)) continue;
      if (++found <= 8) {
        out << "column " << x << ", row " << y << ": got '" << Utf8(g.ch) << "' " << g.fg << " on " << g.bg
            << ", want '" << Utf8(w.ch) << "' " << w.fg << " on " << w.bg << "\n";
      }
    }
  }
  if (found == 0) return {};
  out << found << " cells differ\n--- got:\n" << Picture(got) << "--- want:\n" << Picture(want);
  return out.str();
}

// Prints the differing cells and both screens when they differ.
#define EXPECT_SAME_SCREEN(got, want)                               \
  do {                                                              \
    const std::string differences = engine::Differences(got, want); \
    EXPECT_TRUE(differences.empty()) << differences;                \
  } while (0)

// --- The xterm.js engine ----------------------------------------------------

inline const std::filesystem::path kEngineDir = std::filesystem::path(VS_SOURCE_DIR) / "tests" / "engine";

inline bool NodeInstalled() { return std::system("command -v node >/dev/null 2>&1") == 0; }

// The engine is in place once `make deps` has run npm ci here.
inline bool EngineInstalled() {
  return std::filesystem::exists(kEngineDir / "node_modules" / "@xterm" / "headless" / "package.json");
}

inline int HexColour(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return kNoPcColour;
}

// Every screen of the file as the engine shows it, at each 01h and at the end;
// in the mode "door", what a door sent in UTF-8, a screen before each clear
// and at the end. Test failures say what went wrong; the result is then empty.
inline std::vector<Screen> EngineScreens(const std::filesystem::path& file, const std::string& mode = "pages") {
  std::vector<Screen> screens;
  const std::string command =
      "node '" + (kEngineDir / "screens.mjs").string() + "' " + mode + " '" + file.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return screens;
  }
  std::string text;
  char buffer[65536];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  const int status = pclose(pipe);
  if (status != 0) {
    ADD_FAILURE() << command << " failed (" << status << ")";
    return {};
  }
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    Screen s;
    int index = 0;
    if (std::sscanf(line.c_str(), "page %d %d %d %d %d", &index, &s.cursorColumn, &s.cursorRow, &s.scrolled,
                    &s.wrapped) != 5) {
      ADD_FAILURE() << "unexpected line from the engine: " << line;
      return {};
    }
    for (int y = 1; y <= kRows; ++y) {
      std::string chars, fgs, bgs;
      std::getline(in, chars);
      std::getline(in, fgs);
      std::getline(in, bgs);
      const std::vector<char32_t> cs = FromUtf8(chars);
      if (cs.size() != kColumns || fgs.size() != kColumns || bgs.size() != kColumns) {
        ADD_FAILURE() << "screen " << index << ", row " << y << " is not 80 cells: " << chars;
        return {};
      }
      for (int x = 1; x <= kColumns; ++x) {
        const auto i = static_cast<size_t>(x - 1);
        s.at(x, y) = {cs[i], HexColour(fgs[i]), HexColour(bgs[i])};
      }
    }
    screens.push_back(s);
  }
  return screens;
}

}  // namespace engine

// In a test body: skips when there is no node at all (make deps installs it),
// fails when node is there but the engine was never installed.
#define REQUIRE_ENGINE()                                                                           \
  do {                                                                                             \
    if (!engine::NodeInstalled()) GTEST_SKIP() << "node is not installed (make deps installs it)"; \
    ASSERT_TRUE(engine::EngineInstalled())                                                         \
        << "the terminal engine is missing: run make deps (npm ci in tests/engine)";               \
  } while (0)
