// vsnews door: the news a caller has not seen, one item at a time.
#pragma once

namespace scripting {

class Session;

int Door(Session& s);

}  // namespace scripting
