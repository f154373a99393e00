/*
 * Turns two command options into values for the caller. An empty result means go on, with or
 * without the option; a set one is the exit code to return at once.
 */
#include "scripting/bulletin_options.h"

#include <string_view>

#include "scripting/text_codec.h"
#include "scripting/vsnews_session.h"

namespace scripting {
namespace {

struct Format {
  std::string_view name;
  layout::BulletinKind kind;
};
constexpr Format kFormats[] = {
    {"ans", layout::BulletinKind::Ansi}, {"avt", layout::BulletinKind::Avatar}, {"asc", layout::BulletinKind::Ascii}};

}  // namespace

std::optional<int> ReadFormatOption(Session& s, std::optional<layout::BulletinKind>& kind) {
  const std::optional<std::string>& name = s.args().format;
  if (!name) return std::nullopt;
  // The match is exact: "avt" gives Avatar, while "AVT" falls through to the usage error.
  for (const Format& f : kFormats) {
    if (f.name == *name) {
      kind = f.kind;
      return std::nullopt;
    }
  }
  return s.Usage("--format " + *name + ": not a format (ans, avt or asc)");
}

std::optional<int> ReadIfNoneOption(Session& s, std::string& line) {
  // Cleared first, so a missing option or a refused text leaves no earlier line behind.
  line.clear();
  const std::optional<std::string>& text = s.args().ifNone;
  if (!text) return std::nullopt;
  const Cp437Line converted = Utf8ToCp437Line(*text, "--if-none", ControlCodes::Refused);
  if (!converted.error.empty()) return s.Refuse(converted.error);
  line = converted.bytes + "\r\n";
  return std::nullopt;
}

}  // namespace scripting
