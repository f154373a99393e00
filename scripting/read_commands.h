// The commands that only read the table: list, show, export and html.
#pragma once

namespace scripting {

class Session;

int List(Session& s);
int Show(Session& s);
int Export(Session& s);
int Html(Session& s);

}  // namespace scripting
