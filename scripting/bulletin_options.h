// The options that vsnews bulletin and vsnews door read alike: the kind of
// page (--format) and the line sent when no item is picked (--if-none).
#pragma once

#include <optional>
#include <string>

#include "layout/bulletin_file.h"

namespace scripting {

class Session;

// --format F, when given: the kind of page F names (ans, avt or asc). For any
// other word the code of its usage error, `kind` left unset.
std::optional<int> ReadFormatOption(Session& s, std::optional<layout::BulletinKind>& kind);

// --if-none TEXT, when given: the line as it is sent, in code page 437 and
// ended CR LF ("" without the option). For a text that no item could hold the
// code of its refusal.
std::optional<int> ReadIfNoneOption(Session& s, std::string& line);

}  // namespace scripting
