// The commands that change the table: add, edit, delete, move and import.
#pragma once

namespace scripting {

class Session;

int Add(Session& s);
int Edit(Session& s);
int Delete(Session& s);
int Move(Session& s);
int Import(Session& s);

}  // namespace scripting
