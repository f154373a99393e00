#include "common/board_names.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "common/safe_text.h"
#include "platform/dos_errors.h"
#include "platform/dos_names.h"
#include "platform/link_rule.h"

namespace common {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string BaseOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name as the setting means it: "/" for the DOS folder separator, "." and
// empty parts dropped, ".." taken back where it can be.
struct Normal {
  std::string path;
  bool drive = false;
  bool outside = false;       // absolute, or a ".." climbs out of the folder
  bool folderItself = false;  // nothing is left of it: the folder itself
};

Normal Normalize(std::string_view value) {
  Normal n;
  std::string s(value);
  for (char& c : s) {
    if (c == '\\') c = '/';
  }
  if (s.size() >= 2 && std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':') {
    n.drive = true;
    n.path = s;
    return n;
  }
  const bool absolute = !s.empty() && s[0] == '/';
  std::vector<std::string> kept;
  int climbed = 0;
  size_t at = 0;
  while (at <= s.size()) {
    const size_t slash = s.find('/', at);
    const std::string part = s.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
    if (part == "..") {
      if (!kept.empty()) {
        kept.pop_back();
      } else if (!absolute) {
        ++climbed;
      }
    } else if (!part.empty() && part != ".") {
      kept.push_back(part);
    }
    if (slash == std::string::npos) break;
    at = slash + 1;
  }
  std::string joined;
  for (const std::string& part : kept) joined += (joined.empty() ? "" : "/") + part;
  n.outside = absolute || climbed > 0;
  n.path = absolute ? "/" + joined : joined;
  for (int i = 0; i < climbed; ++i) n.path = ".." + std::string(n.path.empty() ? "" : "/") + n.path;
  n.folderItself = !n.outside && joined.empty();
  return n;
}

// The rule sshd and cron apply to their own files: a regular file of one
// name that nobody but its owner may change (no write permission for its
// group or the others, an access ACL's named entries included, whose mask the
// group bits are), owned by the user running this or the board folder's owner.
bool ChangedByItsOwnerOnly(std::string_view settingsFile) {
  struct stat st {};
  std::string target;
  try {
    target = platform::FollowUnderLinkRule(settingsFile, &st);
  } catch (const platform::IoError&) {
    return false;
  }
  if (stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) return false;
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return false;
  struct stat board {};
  return st.st_uid == geteuid() || (stat(".", &board) == 0 && st.st_uid == board.st_uid);
}

bool SameFile(const struct stat& a, const std::string& path) {
  struct stat b {};
  return stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The news database of the run, or one of the board's own files, where the
// name leads through links and folders: described, or empty.
std::string ReachedOwnFile(const std::string& path, std::string_view newsFile, std::string_view settingsFile) {
  struct stat st {};
  std::string target;
  try {
    target = platform::FollowUnderLinkRule(path, &st);
  } catch (const platform::IoError&) {
    return {};  // a link the write refuses itself, with its own line
  }
  struct stat folder {
  }, board{};
  const bool inBoard = stat(platform::FolderOf(target).c_str(), &folder) == 0 && stat(".", &board) == 0 &&
                       folder.st_dev == board.st_dev && folder.st_ino == board.st_ino;
  if (st.st_mode != 0 && stat(target.c_str(), &st) == 0) {
    for (const BoardFile& own : kBoardFiles) {
      if (SameFile(st, platform::ResolveName(own.name))) return std::string(own.holds);
    }
    if (SameFile(st, platform::ResolveName(newsFile))) return "the news database of this run";
    if (SameFile(st, platform::ResolveName(settingsFile))) return "the settings it is named in";
  }
  if (inBoard) return BoardFileHolds(BaseOf(target));
  return {};
}

}  // namespace

std::string BoardFileHolds(std::string_view name) {
  for (const BoardFile& own : kBoardFiles) {
    if (SameName(name, own.name)) return std::string(own.holds);
  }
  if (platform::IsProgramsOwnName(name)) return "a copy or temporary of the programs' own";
  return {};
}

SettingName CheckSettingName(const NamedSetting& name, std::span<const NamedSetting> others, std::string_view newsFile,
                             std::string_view settingsFile) {
  SettingName checked;
  const std::string setting(name.setting);
  const std::string quoted = "\"" + SafeText(name.value) + "\"";
  const std::string shownSettings = SafeText(settingsFile);
  const Normal n = Normalize(name.value);
  checked.path = n.path;
  const auto refuse = [&](const std::string& line, const std::string& brief) {
    checked.refusal = setting + " " + quoted + " " + line;
    // One row of the screen: the name is cut where it would not leave room.
    const size_t room = 80 - std::min<size_t>(80, setting.size() + brief.size() + 5);
    const std::string shown = SafeText(name.value);
    checked.brief = setting + " \"" + (shown.size() > room ? shown.substr(0, room > 3 ? room - 3 : 0) + "..." : shown) +
                    "\": " + brief;
    return checked;
  };
  if (n.drive)
    return refuse(
        "names a DOS drive, which this system has not: not written. Name the file inside the board's "
        "folder (a link there made by the folder's owner may lead elsewhere).",
        "a DOS drive; not taken");
  if (n.folderItself)
    return refuse("names the board's folder itself, not a file: not written.", "no file name; not taken");
  if (n.outside && !ChangedByItsOwnerOnly(settingsFile))
    return refuse(
        "names a file outside the board's folder: not written. A name outside the folder is followed "
        "only where " +
            shownSettings +
            " may be changed by nobody but its owner, and that owner is the user running this or the "
            "folder's owner (chmod go-w " +
            shownSettings + "); a link in the folder made by the folder's owner leads outside the same way.",
        "outside the board's folder; not taken");
  // A link on the way that the write would refuse is named with the setting.
  try {
    platform::FollowUnderLinkRule(n.path);
  } catch (const platform::IoError& refused) {
    if (refused.code == platform::dos::kAccessDenied)
      return refuse("leads through " + SafeText(refused.reason) + ": not written.",
                    "a link that is not followed; not taken");
  }
  // The board's own files, the database of the run and the other settings'
  // names, by name in any case, then by where the name leads.
  const Normal news = Normalize(newsFile);
  std::string holds = n.path.find('/') == std::string::npos ? BoardFileHolds(n.path) : std::string();
  if (holds.empty() && SameName(n.path, news.path)) holds = "the news database of this run";
  if (holds.empty()) holds = ReachedOwnFile(n.path, newsFile, settingsFile);
  if (!holds.empty())
    return refuse("is " + holds + ", one of the board's own files: not written over.",
                  "one of the board's own files; not taken");
  for (const NamedSetting& other : others) {
    if (SameName(Normalize(other.value).path, n.path))
      return refuse("is the " + std::string(other.setting) + " too: one file cannot be two bulletins.",
                    "the " + std::string(other.setting) + " too; not taken");
  }
  return checked;
}

}  // namespace common
