// The board's own settings on the Unix side, in vestamar.toml of the board
// folder: which board software shows the bulletins, which decides the bytes
// that end each item's page. config.dat stays the DOS record, byte for byte; a
// folder without vestamar.toml is a board of the DOS days, and its bulletins
// are the DOS release's bytes.
//
// The file names no file: it holds the one setting `board = "NAME"`.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace common {

inline constexpr std::string_view kBoardSettingsName = "vestamar.toml";

// A board software that shows the bulletin files, and what ends an item's page
// there: the code in a display file at which that board stops and waits for
// the caller, or nothing for a board that has no such code (it cuts pages by
// the screen's height, or only at the end of the file).
struct BoardSoftware {
  std::string_view name;          // as vestamar.toml names it: "synchronet"
  std::string_view title;         // "Synchronet"
  std::string_view pageEnd;       // the bytes; empty: no marker at all
  std::string_view pageEndShown;  // the code as its board's documents write it: "Ctrl-A P"
};

// Every board that vestamar.toml may name, the DOS boards first.
std::span<const BoardSoftware> KnownBoards();
const BoardSoftware& DosBoard();
// The board of that name, whatever its case; nullptr for another name.
const BoardSoftware* FindBoard(std::string_view name);
// "dos, synchronet, mystic, ...": what a message says is allowed.
std::string KnownBoardNames();
// The lines that follow a problem: what the file may hold.
std::vector<std::string> BoardSettingsHint();

struct BoardSettings {
  const BoardSoftware* board = &DosBoard();
  std::string file;   // the settings file that was read; empty when there is none
  uint32_t line = 0;  // its line that names the board; 0 when the file names none
};

// vestamar.toml read: a missing file is the DOS board without a word; a file
// that cannot be read, is no TOML, holds another setting or names another
// board gives one line saying so (the file, its line), to be followed by
// BoardSettingsHint(). The line repeats bytes of the file: it is shown through
// SafeText.
struct BoardSettingsLoad {
  BoardSettings settings;
  std::string problem;
  bool Loaded() const { return problem.empty(); }
};
BoardSettingsLoad LoadBoardSettings(std::string_view fileName = kBoardSettingsName);

}  // namespace common
