#include "common/board_settings.h"

#include <strings.h>

#include <toml++/toml.h>

#include <vector>

#include "platform/file_probe.h"
#include "platform/files.h"

namespace common {
namespace {

// Each board's page end, as its own display code reads it:
// - Synchronet: Ctrl-A then P pauses ("[Hit a key]"); a Ctrl-A followed by a
//   control byte would switch the caller's echo instead;
// - Mystic: the display code |PA;
// - WWIV: the pipe macro |@! ("built-in pause");
// - ENiGMA½ pauses at the end of a file or every screen's height, ViSiON/3
//   and Talisman have no pause code in a display file: no marker, since they
//   would show one to the caller. Their callers get the news through the door.
constexpr BoardSoftware kBoards[] = {
    {"dos", "a DOS board", std::string_view("\x01", 1), "the byte 01h"},
    {"synchronet", "Synchronet", std::string_view("\x01P", 2), "Ctrl-A P"},
    {"mystic", "Mystic", "|PA", "|PA"},
    {"wwiv", "WWIV", "|@!", "|@!"},
    {"enigma", "ENiGMA\xC2\xBD", "", "nothing"},
    {"vision3", "ViSiON/3", "", "nothing"},
    {"talisman", "Talisman", "", "nothing"},
};

// A settings file is a few lines; anything much larger is not one.
constexpr uint64_t kLargestSettingsFile = 64 * 1024;

// Line n (from 1) of the text, as a message may quote it.
std::string LineOf(std::string_view text, uint32_t n) {
  size_t at = 0;
  for (uint32_t line = 1; line < n && at != std::string_view::npos; ++line) {
    at = text.find('\n', at);
    if (at != std::string_view::npos) ++at;
  }
  if (at == std::string_view::npos || at >= text.size()) return {};
  std::string_view line = text.substr(at, text.find('\n', at) - at);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  constexpr size_t kShown = 60;
  return std::string(line.substr(0, kShown)) + (line.size() > kShown ? "..." : "");
}

std::string At(std::string_view shownName, std::string_view text, uint32_t line) {
  std::string where = std::string(shownName) + " line " + std::to_string(line);
  const std::string quoted = LineOf(text, line);
  return quoted.empty() ? where : where + " (" + quoted + ")";
}

}  // namespace

std::span<const BoardSoftware> KnownBoards() { return kBoards; }

const BoardSoftware& DosBoard() { return kBoards[0]; }

const BoardSoftware* FindBoard(std::string_view name) {
  for (const BoardSoftware& b : kBoards) {
    if (b.name.size() == name.size() && strncasecmp(b.name.data(), name.data(), name.size()) == 0) return &b;
  }
  return nullptr;
}

std::vector<std::string> BoardSettingsHint() {
  return {std::string(kBoardSettingsName) + " holds one setting: board = \"NAME\", with NAME one of",
          KnownBoardNames()};
}

std::string KnownBoardNames() {
  std::string names;
  for (const BoardSoftware& b : kBoards) names += (names.empty() ? "" : ", ") + std::string(b.name);
  return names;
}

BoardSettingsLoad LoadBoardSettings(std::string_view fileName) {
  BoardSettingsLoad load;
  platform::FileProbe probe = platform::ProbeFile(fileName);
  if (probe.Missing()) return load;
  // Messages repeat the file's own bytes: whoever shows them makes them safe.
  const std::string shown(fileName);
  if (!probe.Usable()) {
    load.problem = probe.Problem(shown);
    return load;
  }
  if (probe.size > kLargestSettingsFile) {
    load.problem = shown + " is " + std::to_string(probe.size) + " bytes, too large for a settings file";
    return load;
  }
  load.settings.file = probe.path;
  const auto bytes = platform::ReadWholeFile(std::move(probe));
  if (!bytes) {
    load.problem = shown + " could not be read";
    return load;
  }
  const std::string text(bytes->begin(), bytes->end());

  toml::table table;
  try {
    table = toml::parse(text, load.settings.file);
  } catch (const toml::parse_error& e) {
    load.problem = At(shown, text, e.source().begin.line) + ": " + std::string(e.description());
    return load;
  }
  for (auto&& [key, value] : table) {
    const uint32_t line = key.source().begin.line;
    if (key.str() != "board") {
      load.problem = At(shown, text, line) + ": there is no setting \"" + std::string(key.str()) + "\"";
      return load;
    }
    const auto* name = value.as_string();
    const BoardSoftware* board = name ? FindBoard(name->get()) : nullptr;
    if (!board) {
      load.problem =
          At(shown, text, line) + ": " +
          (name ? "\"" + name->get() + "\" is no board Vestamar knows" : std::string("the board is a name in quotes"));
      return load;
    }
    load.settings.board = board;
    load.settings.line = line;
  }
  return load;
}

}  // namespace common
