// The names of a board's files, and the names that its settings give for the
// files it writes (the bulletins of config.dat, the names of the board's
// settings file). A settings file is often the group's to change, while the
// files it names are written by every member's runs and by root's nightly
// job: a name from one must not steer those writes out of the board's folder
// or onto one of the board's own files.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace common {

// The board's own files, each with what it holds: the one list of them. None
// may be a bulletin or any other file that a setting names.
struct BoardFile {
  std::string_view name;
  std::string_view holds;
};
inline constexpr BoardFile kBoardFiles[] = {
    {"vs6.dat", "the news items"},
    {"config.dat", "the editor's settings"},
    {"vs6his.dat", "the history"},
    {"vs6.hlp", "the editor's help"},
    {"vs6.lck", "the board lock"},
    {"temp.dat", "the purge's scratch file"},
    {"vs5.dat", "the previous release's news items"},
    {"NEWSHIS.ANS", "the ANSI history listing"},
    {"NEWSHIS.AVT", "the AVATAR history listing"},
    {"NEWSHIS.ASC", "the ASCII history listing"},
    {"vs6-unsaved.txt", "the text kept over a hang-up"},
    {"vestamar.toml", "the board's settings"},
    {"vsnews-calls.dat", "the door's records of the callers' last calls"},
};

// What the name (a bare name, in any case) holds when it is one of the
// board's own files, the .bak copies and the hidden temporaries of a rewrite
// included; empty when it is none.
std::string BoardFileHolds(std::string_view name);

// A setting that names a file: its label as the setup screen shows it
// ("ANSI file name") and its value as stored.
struct NamedSetting {
  std::string_view setting;
  std::string value;
};

// A name that a setting gives for a file the board writes, checked at every
// write and where the setting is typed.
struct SettingName {
  std::string path;     // where to write: the name inside the board's folder, "/" as the separator
  std::string refusal;  // one line naming the setting and why, when refused
  std::string brief;    // the same in at most 80 columns, for the screen
  bool ok() const { return refusal.empty(); }
};

// The rules: a backslash is the DOS folder separator; an absolute name, a
// drive ("C:") or a ".." that climbs out of the folder is refused, except
// where settingsFile may be changed by nobody but its owner and that owner is
// the user running this or the board folder's owner (the rule sshd and cron
// apply to their own files): then a name outside the folder is followed. A
// name that is one of the board's own files (in any case, through any path
// or link that leads there), the news database of the run (newsFile) or a
// name another setting gives (others) is refused. The folders on the way are
// under the link rule when the file is written.
SettingName CheckSettingName(const NamedSetting& name, std::span<const NamedSetting> others, std::string_view newsFile,
                             std::string_view settingsFile);

}  // namespace common
