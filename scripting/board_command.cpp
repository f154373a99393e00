// vsnews board: the board software that the bulletins are written for, as
// vestamar.toml sets it (or the DOS boards without it), where that came from,
// and what ends each item's page for it.
#include "scripting/board_command.h"

#include <filesystem>
#include <ostream>

#include "common/safe_text.h"
#include "scripting/vsnews_session.h"

namespace scripting {

// Both functions work from one load of the settings: Board prints a load that succeeded and hands
// a failed one to RefuseBoardSettings, as Bulletin does, returning its code at once. The refusal
// puts the load's problem first and the hint lines after it.
int RefuseBoardSettings(Session& s, const common::BoardSettingsLoad& load) {
  std::vector<std::string> lines{load.problem};
  for (std::string& line : common::BoardSettingsHint()) lines.push_back(std::move(line));
  return s.Refuse(lines);
}

int Board(Session& s) {
  const common::BoardSettingsLoad load = common::LoadBoardSettings();
  if (!load.Loaded()) return RefuseBoardSettings(s, load);
  const common::BoardSettings& settings = load.settings;
  const common::BoardSoftware& board = *settings.board;

  // With the error_code form a current folder that cannot be read does not throw; the file is then
  // shown by its relative name.
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  // An absolute settings.file replaces the folder in this join.
  const std::string file =
      common::SafeText(((ec ? std::filesystem::path() : here) /
                        (settings.file.empty() ? std::string(common::kBoardSettingsName) : settings.file))
                           .lexically_normal()
                           .string());
  s.out() << "board = \"" << board.name << "\" (" << board.title << "): ";
  if (settings.file.empty()) {
    s.out() << "the default, as there is no " << file << "\n";
  } else if (settings.line == 0) {
    s.out() << "the default, as " << file << " names no board\n";
  } else {
    s.out() << "from " << file << ", line " << settings.line << "\n";
  }
  if (board.pageEnd.empty()) {
    s.out() << board.title << " has no code in a display file that waits for the caller: each item's page\n"
            << "ends with no mark, and callers see the news one item at a time through vsnews door.\n";
  } else {
    s.out() << "Each item's page ends with " << board.pageEndShown << ", where " << board.title
            << " waits for the caller.\n";
  }
  return kDone;
}

}  // namespace scripting
