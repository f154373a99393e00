/*
 * Works out from the bytes of a drop file who is calling and what the caller's terminal shows. The
 * bytes are cut once into trimmed lines, and each kind of file has a reader that takes those lines
 * and gives back either the caller or the first line that does not fit. A file name that is known
 * picks one reader, and its verdict is final. Under another name the readers are tried in table
 * order and the first that accepts the lines wins. Either way a result with neither a name nor a
 * record number is refused.
 */
#include "scripting/drop_file.h"

#include <strings.h>

#include <array>
#include <vector>

namespace scripting {
namespace {

using layout::BulletinKind;

// The lines of a drop file, blanks trimmed from both ends of each, up to a
// DOS end-of-file byte. Line n counts from 1; a line past the end is empty.
class Lines {
 public:
  explicit Lines(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\x1a'));
    while (!bytes.empty()) {
      const size_t end = bytes.find('\n');
      std::string_view line = bytes.substr(0, end);
      // A last line without a line feed is taken whole, and the empty rest ends the loop.
      bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      const size_t first = line.find_first_not_of(" \t");
      line = first == std::string_view::npos ? std::string_view() : line.substr(first);
      // In an empty line find_last_not_of gives npos, and npos + 1 wraps to 0, so the line stays
      // empty.
      line = line.substr(0, line.find_last_not_of(" \t") + 1);
      lines_.emplace_back(line);
    }
    // Blank lines at the end are padding, which boards add to a short file.
    while (!lines_.empty() && lines_.back().empty()) lines_.pop_back();
  }
  const std::string& operator[](size_t n) const {
    static const std::string kNone;
    return n >= 1 && n <= lines_.size() ? lines_[n - 1] : kNone;
  }
  size_t Count() const { return lines_.size(); }

 private:
  std::vector<std::string> lines_;
};

// The default of 19 digits keeps Number from overflowing: 9999999999999999999 fits in 64 bits,
// while a number of 20 digits may not.
bool Digits(std::string_view s, size_t most = 19) {
  return !s.empty() && s.size() <= most && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// The text must have passed Digits before, as neither the characters nor an overflow are checked
// here.
uint64_t Number(std::string_view s) {
  uint64_t n = 0;
  for (const char c : s) n = n * 10 + static_cast<uint64_t>(c - '0');
  return n;
}

// The sizes are compared first, since strncasecmp reads a.size() bytes from both views and these
// need not end in a zero byte.
bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// "COM1:", "COM0" (the colon as the layout has it, or not).
bool ComPort(std::string_view s, bool colon) {
  if (s.size() < 4 || !SameText(s.substr(0, 3), "COM")) return false;
  std::string_view rest = s.substr(3);
  // "COM1:" leaves "1" to be checked; "COM:" leaves nothing, which Digits refuses.
  if (colon && !rest.empty() && rest.back() == ':') rest.remove_suffix(1);
  return Digits(rest, 3);
}

// Why the lines are no file of that kind: the first line that does not fit.
struct Misfit {
  size_t line;
  std::string why;
};
using Reading = std::variant<DropFile, Misfit>;

Misfit Short(const Lines& l, size_t needed) {
  return {l.Count() + 1,
          "the file has " + std::to_string(l.Count()) + " lines, " + std::to_string(needed) + " are needed"};
}

Misfit NotOneOf(const Lines& l, size_t line, std::string_view what) {
  return {line, "\"" + l[line] + "\" is no " + std::string(what)};
}

Reading ReadDoor32(const Lines& l) {
  if (l.Count() < 11) return Short(l, 11);
  if (l[1] != "0" && l[1] != "1" && l[1] != "2") return NotOneOf(l, 1, "comm type (0, 1 or 2)");
  if (!Digits(l[5])) return NotOneOf(l, 5, "record number");
  static constexpr std::array<BulletinKind, 5> kEmulation = {
      BulletinKind::Ascii, BulletinKind::Ansi, BulletinKind::Avatar, BulletinKind::Ansi, BulletinKind::Ansi};
  // This check also guards the index into kEmulation below: one digit, 0 to 4.
  if (!Digits(l[10], 1) || Number(l[10]) >= kEmulation.size())
    return NotOneOf(l, 10, "emulation (0 ASCII, 1 ANSI, 2 AVATAR, 3 RIP, 4 MaxGraphics)");
  if (!Digits(l[11])) return NotOneOf(l, 11, "node number");
  // The alias is the caller's name; the real name stands in only when the alias line is blank.
  return DropFile{DropKind::Door32, {Number(l[5]), l[7].empty() ? l[6] : l[7]}, kEmulation[Number(l[10])]};
}

Reading ReadDoorSys(const Lines& l) {
  if (l.Count() < 20) return Short(l, 20);
  if (!ComPort(l[1], true)) return NotOneOf(l, 1, "COM port (COM0: to COM99:)");
  BulletinKind terminal;
  if (SameText(l[20], "GR")) {
    terminal = BulletinKind::Ansi;
  } else if (SameText(l[20], "NG") || SameText(l[20], "7E")) {
    terminal = BulletinKind::Ascii;
  } else {
    return NotOneOf(l, 20, "graphics mode (GR, NG or 7E)");
  }
  Caller caller{std::nullopt, l[10]};
  // The record number is optional: a line that is absent or not a number leaves the caller known
  // by name alone.
  if (Digits(l[26])) caller.record = Number(l[26]);
  return DropFile{DropKind::DoorSys, caller, terminal};
}

Reading ReadChainTxt(const Lines& l) {
  if (l.Count() < 14) return Short(l, 14);
  if (!Digits(l[1])) return NotOneOf(l, 1, "user number");
  if (l[14] != "0" && l[14] != "1") return NotOneOf(l, 14, "ANSI flag (1 or 0)");
  return DropFile{DropKind::ChainTxt, {Number(l[1]), l[2]}, l[14] == "1" ? BulletinKind::Ansi : BulletinKind::Ascii};
}

Reading ReadDorInfo(const Lines& l) {
  if (l.Count() < 10) return Short(l, 10);
  if (!ComPort(l[4], true)) return NotOneOf(l, 4, "COM port (COM0 to COM99)");
  if (l[10] != "0" && l[10] != "1" && l[10] != "2") return NotOneOf(l, 10, "graphics (0, 1 or 2)");
  std::string name = l[7];
  // The space goes in only between two names, so a caller with just one of them gets no stray
  // blank.
  if (!l[8].empty()) name += (name.empty() ? "" : " ") + l[8];
  return DropFile{DropKind::DorInfo, {std::nullopt, name}, l[10] == "0" ? BulletinKind::Ascii : BulletinKind::Ansi};
}

struct Known {
  DropKind kind;
  std::string_view name;
  Reading (*read)(const Lines&);
};
// The order counts twice: files with an unknown name are tried against the readers from the top,
// and KindByName takes the DORINFO entry by its index 3.
constexpr Known kKnown[] = {
    {DropKind::Door32, "DOOR32.SYS", ReadDoor32},
    {DropKind::DoorSys, "DOOR.SYS", ReadDoorSys},
    {DropKind::ChainTxt, "CHAIN.TXT", ReadChainTxt},
    {DropKind::DorInfo, "DORINFO1.DEF", ReadDorInfo},
};

// The kind its name gives: DORINFOn.DEF for node n (a digit or letter).
const Known* KindByName(std::string_view base) {
  for (const Known& k : kKnown) {
    if (SameText(base, k.name)) return &k;
  }
  // Seven letters, one node character and ".DEF" make 12, so DORINFO2.DEF and DORINFOA.DEF match.
  // The size is tested first, which keeps the substr calls and base[7] in range.
  if (base.size() == 12 && SameText(base.substr(0, 7), "DORINFO") && SameText(base.substr(8), ".DEF") &&
      std::isalnum(static_cast<unsigned char>(base[7])))
    return &kKnown[3];
  return nullptr;
}

}  // namespace

std::string_view DropKindName(DropKind kind) {
  for (const Known& k : kKnown) {
    if (k.kind == kind) return k.name;
  }
  return "";
}

std::variant<DropFile, std::string> ReadDropFile(std::string_view bytes, std::string_view fileName) {
  const Lines lines(bytes);
  const std::string shown(fileName);
  const size_t slash = fileName.rfind('/');
  const std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);

  std::optional<DropFile> found;
  // A file with a known name is not tried as another kind, so that the message can name the line
  // at fault.
  if (const Known* named = KindByName(base)) {
    const Reading r = named->read(lines);
    if (const auto* m = std::get_if<Misfit>(&r))
      return shown + " is not laid out as a " + std::string(named->name) + ": line " + std::to_string(m->line) + ": " +
             m->why;
    found = std::get<DropFile>(r);
  } else {
    for (const Known& k : kKnown) {
      const Reading r = k.read(lines);
      if (const auto* d = std::get_if<DropFile>(&r)) {
        found = *d;
        break;
      }
    }
    if (!found)
      return shown +
             " is no drop file vsnews knows: neither by its name nor by its lines a DOOR32.SYS, DOOR.SYS, "
             "CHAIN.TXT or DORINFO1.DEF";
  }
  if (found->caller.name.empty() && !found->caller.record)
    return shown + " names no caller: no record number and no name";
  return *found;
}

}  // namespace scripting
