// vsnews bulletin: the bulletin of the items a script picks, on standard output.
#pragma once

namespace scripting {

class Session;

int Bulletin(Session& s);

}  // namespace scripting
