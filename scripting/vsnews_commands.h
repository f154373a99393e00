// The commands of vsnews: one table that names each, says what it takes and
// how it is run, and gives its help.
#pragma once

#include <iosfwd>
#include <string_view>

#include "common/board_settings.h"
#include "scripting/vsnews_session.h"

namespace scripting {

struct Command {
  std::string_view name;
  unsigned options;  // the Opt flags it takes
  int minArgs, maxArgs;
  int numbers;  // how many of its first arguments are item numbers
  std::string_view synopsis;
  std::string_view about;
  int (*run)(Session&);
  bool needsBoard = true;  // config.dat must be there before anything is done
};

const Command* FindCommand(std::string_view name);

void GeneralHelp(std::ostream& out);
void CommandHelp(std::ostream& out, const Command& c);

// A vestamar.toml that cannot be taken, refused: its line, then what it may hold.
int RefuseBoardSettings(Session& s, const common::BoardSettingsLoad& load);

// The commands themselves.
int List(Session& s);
int Show(Session& s);
int Export(Session& s);
int Html(Session& s);
int Feed(Session& s);
int Bulletin(Session& s);
int Board(Session& s);
int Door(Session& s);
int Add(Session& s);
int Edit(Session& s);
int Delete(Session& s);
int Move(Session& s);
int Import(Session& s);
int Help(Session& s);

}  // namespace scripting
