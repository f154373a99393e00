// The drop files a board writes for a door: who the caller is and what the
// caller's terminal shows. Four kinds are known, each recognised by its name
// and, whatever it is called, by its shape:
//
//   DOOR32.SYS    11 lines: 1 comm type (0-2), 5 the user's record number,
//                 6 real name, 7 alias, 10 emulation (0 ASCII, 1 ANSI,
//                 2 AVATAR, 3 RIP, 4 MaxGraphics), 11 node.
//   DOOR.SYS      52 lines (31 in the short form, which boards pad with blank
//                 lines): 1 COMn:, 10 the caller's name, 20 graphics (GR ANSI,
//                 NG or 7E none), 26 the user's record number.
//   CHAIN.TXT     1 user number, 2 alias, 14 ANSI (1 or 0).
//   DORINFO1.DEF  (DORINFOn.DEF) 4 COMn, 7 first name, 8 last name,
//                 10 graphics (0 ASCII; 1 ANSI; 2, ANSI colour by RBBS's count
//                 and AVATAR by RemoteAccess's: taken as ANSI, which an AVATAR
//                 terminal shows too).
//
// Lines may end in CR LF or LF, fields may be padded with blanks, and a DOS
// end-of-file byte (1Ah) ends the file. No date in a drop file is read: the
// boards hand over today, 1971 or nothing as the last call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "layout/bulletin_file.h"

namespace scripting {

enum class DropKind : uint8_t { Door32, DoorSys, ChainTxt, DorInfo };
// "DOOR32.SYS", ...
std::string_view DropKindName(DropKind kind);

// A caller as a board knows one: by the record number of its user file where
// the drop file has it, else by name (any bytes, as the board wrote them).
struct Caller {
  std::optional<uint64_t> record;
  std::string name;
};

struct DropFile {
  DropKind kind;
  Caller caller;
  layout::BulletinKind terminal;
};

// The drop file's bytes, as the file named `fileName` (only its last part
// counts) holds them; a message naming the file and the line that does not fit
// when they are not a drop file of a known kind.
std::variant<DropFile, std::string> ReadDropFile(std::string_view bytes, std::string_view fileName);

}  // namespace scripting
