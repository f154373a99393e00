// The one place where the programs decide whether a link at a name is
// followed; the one open that every reader and writer of a board file goes
// through (platform/files.cpp) and the probe ask it.
#include "platform/link_rule.h"

#include <fcntl.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/descriptor.h"
#include "platform/dos_errors.h"
#include "platform/dos_names.h"

namespace platform {
namespace {

// DOS names: the case does not count.
bool EndsWith(std::string_view s, std::string_view tail) {
  // The length test must come first, or the subtraction would point before the start of a name
  // shorter than the tail.
  return s.size() >= tail.size() && strncasecmp(s.data() + s.size() - tail.size(), tail.data(), tail.size()) == 0;
}

// AtomicFile's temporaries: ".<name>.XXXXXX".
bool IsHiddenTemporary(std::string_view base) {
  // Nine is the shortest match: a dot, one character of the name, a dot and six more characters.
  if (base.size() < 9 || base[0] != '.' || base[base.size() - 7] != '.') return false;
  for (const char c : base.substr(base.size() - 6)) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string BaseOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "a file of 2 names (hard links)".
std::string Names(const struct stat& file) {
  return "a file of " + std::to_string(static_cast<unsigned long>(file.st_nlink)) + " names (hard links)";
}

}  // namespace

std::string DescribeUser(uid_t uid) {
  std::array<char, 4096> buf{};
  struct passwd pw {};
  struct passwd* found = nullptr;
  std::string shown = "uid " + std::to_string(uid);
  if (getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) == 0 && found != nullptr && found->pw_name != nullptr)
    shown = std::string(found->pw_name) + " (" + shown + ")";
  return shown;
}

std::string InPlaceWriteRefusal(const struct stat& file) {
  if (!S_ISREG(file.st_mode) || file.st_nlink <= 1) return {};
  return Names(file) +
         ", which is never written in place: a write would land in the file of its other name "
         "(remove this name)";
}

std::string SecondNameReadRefusal(const struct stat& file) {
  if (geteuid() != 0 || !S_ISREG(file.st_mode) || file.st_nlink <= 1) return {};
  struct stat board {};
  if (file.st_uid == 0 && stat(".", &board) == 0 && board.st_uid == 0) return {};
  return Names(file) + " that belongs to " + DescribeUser(file.st_uid) +
         ": root reads no board file with a second name unless the file and the board's folder are root's "
         "(remove the other name, or run this as the file's owner)";
}

std::string FolderOf(const std::string& path) {
  // "a" gives ".", "/a" gives "/", and "d/a" gives "d".
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool IsProgramsOwnName(std::string_view name) {
  const std::string base = BaseOf(std::string(name));
  // The door's records of the callers are its own file as the lock is.
  for (const char* own : {"vs6.lck", "vs6his.dat", "vs6-unsaved.txt", "vsnews-calls.dat"}) {
    if (strcasecmp(base.c_str(), own) == 0) return true;
  }
  if (EndsWith(base, ".bak")) return true;
  if (base.size() > 5 && EndsWith(base.substr(0, base.size() - 1), ".bak") && base.back() >= '2' && base.back() <= '9')
    return true;
  return IsHiddenTemporary(base);
}

std::string FollowUnderLinkRule(std::string_view name) {
  struct stat st;
  return FollowUnderLinkRule(name, &st);
}

std::string FollowUnderLinkRule(std::string_view name, struct stat* found) {
  const std::string path = ResolveName(name, found);
  return FollowResolvedName(name, path, found);
}

namespace {

// Whose links are followed: the running user's, the board folder's owner's
// (the current folder: a board runs in its own), and root's, who needs no
// link to write anywhere. The owner of the folder that holds a link does not
// count: a member may make a folder of his own in the board.
bool TrustedLinkOwner(uid_t owner) {
  if (owner == geteuid() || owner == 0) return true;
  struct stat board {};
  return stat(".", &board) == 0 && board.st_uid == owner;
}

std::string RefusedOwner(const std::string& what, uid_t owner) {
  return what + " owned by " + DescribeUser(owner) +
         ", who is neither the user running this nor the board folder's owner: it is not followed";
}

std::vector<std::string> Components(std::string_view path) {
  std::vector<std::string> parts;
  size_t at = 0;
  while (at <= path.size()) {
    const size_t slash = path.find('/', at);
    const std::string_view part =
        path.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    if (slash == std::string_view::npos) break;
    at = slash + 1;
  }
  return parts;
}

}  // namespace

namespace {

// The walk of HoldFolderUnderLinkRule. Unless strict, only a refused link
// throws; a folder that is missing or may not be searched gives no
// descriptor, and whoever uses the name meets that failure itself.
Descriptor WalkFolder(std::string_view name, const std::string& folder, bool strict) {
  const std::string shown(name);
  const bool absolute = !folder.empty() && folder[0] == '/';
  Descriptor at(open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (at.get() < 0) {
    if (!strict) return Descriptor();
    throw IoError(DosErrorFromErrno(errno), shown, std::strerror(errno));
  }
  std::vector<std::string> todo = Components(folder);
  std::reverse(todo.begin(), todo.end());  // taken from the back
  std::string walked = absolute ? "" : ".";
  int hops = 0;
  while (!todo.empty()) {
    const std::string part = todo.back();
    todo.pop_back();
    // O_NOFOLLOW: a folder opens, a link is looked at below; what is opened
    // is the folder that the rest of the name is found in, whatever is done
    // to the names meanwhile.
    Descriptor next(openat(at.get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const std::string here = walked + "/" + part;
    if (next.get() >= 0) {
      at = std::move(next);
      walked = here;
      continue;
    }
    const int err = errno;
    const Descriptor link(openat(at.get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (link.get() < 0 || fstat(link.get(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      if (!strict) return Descriptor();
      if (err == ENOENT) throw IoError(dos::kPathNotFound, shown, "the folder " + here + " does not exist");
      if (err == ENOTDIR || err == ELOOP) throw IoError(dos::kPathNotFound, shown, here + " is not a folder");
      throw IoError(DosErrorFromErrno(err), shown, std::strerror(err));
    }
    if (!TrustedLinkOwner(st.st_uid))
      throw IoError(dos::kAccessDenied, shown, RefusedOwner(here + " is a symbolic link", st.st_uid));
    if (++hops > 40) throw IoError(dos::kPathNotFound, shown, "too many symbolic links");
    // The very link looked at is read (an empty name reads the descriptor's).
    std::array<char, PATH_MAX> buf{};
    const ssize_t n = readlinkat(link.get(), "", buf.data(), buf.size() - 1);
    if (n <= 0) {
      if (!strict) return Descriptor();
      throw IoError(dos::kPathNotFound, shown, here + " cannot be read");
    }
    const std::string target(buf.data(), static_cast<size_t>(n));
    if (target[0] == '/') {
      at = Descriptor(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
      walked = "";
      if (at.get() < 0) return Descriptor();
    }
    std::vector<std::string> more = Components(target);
    for (auto it = more.rbegin(); it != more.rend(); ++it) todo.push_back(*it);
  }
  return at;
}

}  // namespace

Descriptor HoldFolderUnderLinkRule(std::string_view name, const std::string& folder) {
  return WalkFolder(name, folder, true);
}

std::string PathInHeldFolder(const Descriptor& folder, std::string_view base) {
  return "/proc/self/fd/" + std::to_string(folder.get()) + "/" + std::string(base);
}

std::string FollowResolvedName(std::string_view name, std::string path, struct stat* found) {
  const std::string shown(name);
  const bool own = IsProgramsOwnName(name);
  for (int hop = 0; hop < 40; ++hop) {
    // Every folder on the way is under the rule too, not only the last name.
    if (path.find('/') != std::string::npos) WalkFolder(name, FolderOf(path), false);
    if (!S_ISLNK(found->st_mode)) return path;
    if (own) throw IoError(dos::kAccessDenied, shown, "a symbolic link, which is never followed for this file");
    if (!TrustedLinkOwner(found->st_uid))
      throw IoError(dos::kAccessDenied, shown, RefusedOwner("a symbolic link", found->st_uid));
    std::array<char, PATH_MAX> buf{};
    const ssize_t n = readlink(path.c_str(), buf.data(), buf.size() - 1);
    if (n < 0) return path;  // *found still says what it is: a link
    std::string next(buf.data(), static_cast<size_t>(n));
    if (!next.empty() && next[0] != '/' && path.find('/') != std::string::npos) next = FolderOf(path) + "/" + next;
    path = std::move(next);
    if (lstat(path.c_str(), found) != 0) found->st_mode = 0;
  }
  throw IoError(dos::kPathNotFound, shown, "too many symbolic links");
}

}  // namespace platform
