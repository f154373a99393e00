// vsnews feed: the table as an Atom feed.
#pragma once

namespace scripting {

class Session;

int Feed(Session& s);

}  // namespace scripting
