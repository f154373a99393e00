// The drop files of the boards, from fixtures written from their documented
// layouts (DOOR32.SYS 11 lines, DOOR.SYS 52 or the short 31, CHAIN.TXT,
// DORINFO1.DEF), with CR LF and LF line ends, padded with blanks or short:
// each gives the caller and the terminal, by its name and by its shape alone.
#include "scripting/drop_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scripting {
namespace {

using layout::BulletinKind;

std::string Joined(const std::vector<std::string>& lines, const std::string& end, const std::string& pad = "") {
  std::string s;
  for (const std::string& line : lines) s += line + pad + end;
  return s;
}

// DOOR32.SYS: comm type, comm handle, baud, board, record number, real name,
// alias, security level, minutes left, emulation, node.
std::vector<std::string> Door32(const std::string& emulation = "1", const std::string& alias = "Joe") {
  return {"2", "5", "115200", "Example BBS 1.0", "42", "Joe Caller", alias, "50", "546", emulation, "3"};
}

// DOOR.SYS: 52 lines; the short form ends after line 31.
std::vector<std::string> DoorSys(const std::string& graphics = "GR", bool shortForm = false,
                                 const std::string& record = "42") {
  std::vector<std::string> l = {"COM1:",    "38400",      "8",       "3",        "38400",    "Y",      "Y",     "Y",
                                "Y",        "Joe Caller", "Anytown", "555-1212", "555-1212", "SECRET", "50",    "12",
                                "03/24/25", "3600",       "60",      graphics,   "24",       "N",      "1,2,3", "1",
                                "01/01/99", record,       "Z",       "0",        "0",        "0",      "999999"};
  if (!shortForm) {
    for (const char* more : {"01/01/70", "C:\\MAIN\\", "C:\\GEN\\", "Sysop", "Joe", "00:05", "Y", "Y",    "Y", "7", "0",
                             "03/24/25", "12:00",      "11:00",     "9999",  "0",   "0",     "0", "None", "0", "0"})
      l.push_back(more);
  }
  return l;
}

// CHAIN.TXT: user number, alias, real name, call sign, age, sex, gold, last
// call, columns, lines, security level, co-sysop, sysop, ANSI, remote, ...
std::vector<std::string> ChainTxt(const std::string& ansi = "1") {
  return {"42",
          "JOE",
          "JOE CALLER",
          "",
          "30",
          "M",
          "0",
          "03/24/25",
          "80",
          "25",
          "50",
          "0",
          "0",
          ansi,
          "1",
          "3600",
          "/bbs/gfiles/",
          "/bbs/data/",
          "node.log",
          "38400",
          "1",
          "Example BBS",
          "Sysop",
          "0",
          "0",
          "0",
          "0",
          "0",
          "0",
          "8N1"};
}

// DORINFO1.DEF: board, sysop first and last name, COM port, baud, 0, the
// caller's first and last name, location, graphics, security level, minutes.
std::vector<std::string> DorInfo(const std::string& graphics = "1", const std::string& last = "CALLER") {
  return {"EXAMPLE BBS", "SYSOP", "",   "COM1", "38400 BAUD,N,8,1", "0", "JOE", last, "ANYTOWN",
          graphics,      "50",    "60", "-1"};
}

struct Want {
  DropKind kind;
  std::optional<uint64_t> record;
  std::string name;
  BulletinKind terminal;
};

void ExpectRead(const std::string& bytes, const std::string& file, const Want& want) {
  const auto read = ReadDropFile(bytes, file);
  ASSERT_TRUE(std::holds_alternative<DropFile>(read)) << std::get<std::string>(read);
  const DropFile& d = std::get<DropFile>(read);
  EXPECT_EQ(d.kind, want.kind);
  EXPECT_EQ(d.caller.record, want.record);
  EXPECT_EQ(d.caller.name, want.name);
  EXPECT_EQ(d.terminal, want.terminal);
}

TEST(DropFile, EachKindGivesTheCallerAndTheTerminalByNameAndByShape) {
  struct Case {
    std::string what, file;
    std::vector<std::string> lines;
    Want want;
  };
  const Want door32{DropKind::Door32, 42, "Joe", BulletinKind::Ansi};
  const Want doorSys{DropKind::DoorSys, 42, "Joe Caller", BulletinKind::Ansi};
  const Want chain{DropKind::ChainTxt, 42, "JOE", BulletinKind::Ansi};
  const Want dorInfo{DropKind::DorInfo, std::nullopt, "JOE CALLER", BulletinKind::Ansi};
  const std::vector<Case> cases = {
      {"DOOR32.SYS", "/bbs/node3/DOOR32.SYS", Door32(), door32},
      {"door32.sys in lower case", "door32.sys", Door32(), door32},
      {"DOOR32.SYS, ASCII", "DOOR32.SYS", Door32("0"), {DropKind::Door32, 42, "Joe", BulletinKind::Ascii}},
      {"DOOR32.SYS, AVATAR", "DOOR32.SYS", Door32("2"), {DropKind::Door32, 42, "Joe", BulletinKind::Avatar}},
      {"DOOR32.SYS, RIP", "DOOR32.SYS", Door32("3"), door32},
      {"DOOR32.SYS with no alias: the real name",
       "DOOR32.SYS",
       Door32("1", ""),
       {DropKind::Door32, 42, "Joe Caller", BulletinKind::Ansi}},
      {"DOOR.SYS", "/tmp/node1/DOOR.SYS", DoorSys(), doorSys},
      {"DOOR.SYS, short", "DOOR.SYS", DoorSys("GR", true), doorSys},
      {"DOOR.SYS, no graphics", "DOOR.SYS", DoorSys("NG"), {DropKind::DoorSys, 42, "Joe Caller", BulletinKind::Ascii}},
      {"DOOR.SYS, 7-bit", "DOOR.SYS", DoorSys("7E"), {DropKind::DoorSys, 42, "Joe Caller", BulletinKind::Ascii}},
      {"DOOR.SYS without a record number: by name",
       "DOOR.SYS",
       DoorSys("GR", false, ""),
       {DropKind::DoorSys, std::nullopt, "Joe Caller", BulletinKind::Ansi}},
      {"CHAIN.TXT", "CHAIN.TXT", ChainTxt(), chain},
      {"CHAIN.TXT, no ANSI", "chain.txt", ChainTxt("0"), {DropKind::ChainTxt, 42, "JOE", BulletinKind::Ascii}},
      {"DORINFO1.DEF", "DORINFO1.DEF", DorInfo(), dorInfo},
      {"DORINFO3.DEF, another node", "dorinfo3.def", DorInfo(), dorInfo},
      {"DORINFO1.DEF, ASCII",
       "DORINFO1.DEF",
       DorInfo("0"),
       {DropKind::DorInfo, std::nullopt, "JOE CALLER", BulletinKind::Ascii}},
      {"DORINFO1.DEF, 2 (ANSI colour to RBBS)", "DORINFO1.DEF", DorInfo("2"), dorInfo},
      {"DORINFO1.DEF with no last name",
       "DORINFO1.DEF",
       DorInfo("1", ""),
       {DropKind::DorInfo, std::nullopt, "JOE", BulletinKind::Ansi}},
  };
  for (const Case& c : cases) {
    for (const std::string end : {"\r\n", "\n"}) {
      SCOPED_TRACE(c.what + (end == "\n" ? ", LF" : ", CR LF"));
      ExpectRead(Joined(c.lines, end), c.file, c.want);
      // Padded: blanks after every field, blank lines after the last.
      ExpectRead(Joined(c.lines, end, "   ") + end + end, c.file, c.want);
      // By shape alone, under a name the board chose.
      ExpectRead(Joined(c.lines, end), "/tmp/drop.tmp", c.want);
    }
  }
}

TEST(DropFile, TheFormsBoardsWriteAreRead) {
  // DOOR.SYS in its short form followed by 21 blank lines.
  std::string padded = Joined(DoorSys("GR", true), "\r\n");
  for (int i = 0; i < 21; ++i) padded += "\r\n";
  ExpectRead(padded, "DOOR.SYS", {DropKind::DoorSys, 42, "Joe Caller", BulletinKind::Ansi});
  // A DOS end-of-file byte ends the file; what follows is no line.
  ExpectRead(Joined(Door32(), "\r\n") + "\x1a" + "garbage\r\n", "DOOR32.SYS",
             {DropKind::Door32, 42, "Joe", BulletinKind::Ansi});
  // The last line without its line end.
  std::string noEnd = Joined(Door32(), "\n");
  noEnd.pop_back();
  ExpectRead(noEnd, "DOOR32.SYS", {DropKind::Door32, 42, "Joe", BulletinKind::Ansi});
  // A line end or a tab around a field, as a hand-made file has them.
  std::vector<std::string> tabbed = Door32();
  tabbed[4] = "\t42";
  ExpectRead(Joined(tabbed, "\n"), "DOOR32.SYS", {DropKind::Door32, 42, "Joe", BulletinKind::Ansi});
  // A name of any bytes is kept as the board wrote it.
  ExpectRead(Joined(DorInfo("1", "O\x1b[2J\x07"), "\r\n"), "DORINFO1.DEF",
             {DropKind::DorInfo, std::nullopt, "JOE O\x1b[2J\x07", BulletinKind::Ansi});
}

TEST(DropFile, AFileThatIsNoneOfThemIsRefusedWithTheLineThatDoesNotFit) {
  struct Case {
    std::string what, file, bytes, said;
  };
  std::vector<std::string> door32 = Door32("9");
  std::vector<std::string> noName = DoorSys("GR", false, "");
  noName[9] = "";
  for (const Case& c : std::vector<Case>{
           {"an emulation nobody knows", "DOOR32.SYS", Joined(door32, "\r\n"),
            "DOOR32.SYS is not laid out as a DOOR32.SYS: line 10: \"9\" is no emulation"},
           {"a DOOR32.SYS cut short", "DOOR32.SYS", Joined({"0", "0", "38400", "BBS", "42"}, "\n"),
            "DOOR32.SYS is not laid out as a DOOR32.SYS: line 6: the file has 5 lines, 11 are needed"},
           {"a DOOR.SYS without a COM port", "DOOR.SYS", Joined(Door32(), "\n"),
            "DOOR.SYS is not laid out as a DOOR.SYS: line 12: the file has 11 lines, 20 are needed"},
           {"a DOOR.SYS of another graphics mode", "DOOR.SYS", Joined(DoorSys("YES"), "\n"),
            "DOOR.SYS is not laid out as a DOOR.SYS: line 20: \"YES\" is no graphics mode (GR, NG or 7E)"},
           {"a CHAIN.TXT without its ANSI flag", "CHAIN.TXT", Joined(ChainTxt("Y"), "\n"),
            "line 14: \"Y\" is no ANSI flag (1 or 0)"},
           {"a DORINFO1.DEF of a caller from elsewhere", "DORINFO1.DEF", Joined(Door32(), "\n"),
            "line 4: \"Example BBS 1.0\" is no COM port"},
           {"a file of no kind", "/tmp/drop.tmp", "hello\nworld\n", "/tmp/drop.tmp is no drop file vsnews knows"},
           {"an empty file", "DOOR32.SYS", "", "line 1: the file has 0 lines, 11 are needed"},
           {"a DOOR.SYS with no name and no number", "DOOR.SYS", Joined(noName, "\n"), "DOOR.SYS names no caller"},
       }) {
    SCOPED_TRACE(c.what);
    const auto read = ReadDropFile(c.bytes, c.file);
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    EXPECT_NE(std::get<std::string>(read).find(c.said), std::string::npos) << std::get<std::string>(read);
  }
}

}  // namespace
}  // namespace scripting
