// vsnews: the news table from scripts. `vsnews COMMAND [OPTIONS]` on the board
// in the current folder: list, show, add, edit, delete, move, export, import,
// html, feed and bulletin. Items are stored by the editor's own save rule and
// every write is made under the editor's board lock, atomically, so an item
// from a script and one typed by the operator are the same bytes and neither
// undoes the other.
#pragma once

#include <string>
#include <vector>

#include "scripting/command_io.h"

namespace scripting {

// The whole program; args without the program's name.
int RunVsnews(const std::vector<std::string>& args, Streams io);

}  // namespace scripting
