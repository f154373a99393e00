// The commands of vsnews: one table that names each, says what it takes and
// how it is run, and gives its help.
#pragma once

#include <iosfwd>
#include <string_view>

#include "scripting/command_entry.h"

namespace scripting {

const Command* FindCommand(std::string_view name);

void GeneralHelp(std::ostream& out);
void CommandHelp(std::ostream& out, const Command& c);

// vsnews help [COMMAND].
int Help(Session& s);

}  // namespace scripting
