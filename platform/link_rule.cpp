// The one place where the programs decide whether a link at a name is
// followed, and the one open that every reader and writer of a board file
// goes through.
#include <fcntl.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/files.h"

namespace platform {
namespace {

// DOS names: the case does not count.
bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && strncasecmp(s.data() + s.size() - tail.size(), tail.data(), tail.size()) == 0;
}

// AtomicFile's temporaries: ".<name>.XXXXXX".
bool IsHiddenTemporary(std::string_view base) {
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
  struct passwd pw{};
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
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool IsProgramsOwnName(std::string_view name) {
  const std::string base = BaseOf(std::string(name));
  for (const char* own : {"vs6.lck", "vs6his.dat", "vs6-unsaved.txt"}) {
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

std::string FollowResolvedName(std::string_view name, std::string path, struct stat* found) {
  const std::string shown(name);
  const bool own = IsProgramsOwnName(name);
  for (int hop = 0; hop < 40; ++hop) {
    if (!S_ISLNK(found->st_mode)) return path;
    if (own) throw IoError(dos::kAccessDenied, shown, "a symbolic link, which is never followed for this file");
    struct stat folder{};
    const bool byFolderOwner = stat(FolderOf(path).c_str(), &folder) == 0 && folder.st_uid == found->st_uid;
    if (found->st_uid != geteuid() && !byFolderOwner)
      throw IoError(dos::kAccessDenied, shown,
                    "a symbolic link owned by " + DescribeUser(found->st_uid) +
                        ", who is neither the user running this nor the folder's owner: it is not followed");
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

int OpenUnderLinkRule(std::string_view name, int flags, mode_t mode) {
  const std::string shown(name);
  const std::string path = FollowUnderLinkRule(name);
  const int fd = open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
  if (fd < 0) {
    const int err = errno;
    // ELOOP: a link put there after the look; never followed.
    if (err == ELOOP) throw IoError(dos::kAccessDenied, shown, "a symbolic link, which is not followed");
    const FileProbe probe = ProbeFile(name);
    if (probe.kind != FileKind::Regular && probe.kind != FileKind::Missing) throw probe.AsIoError(shown);
    throw IoError(DosErrorFromErrno(err, (flags & O_ACCMODE) != O_RDONLY), shown, std::strerror(err));
  }
  struct stat st{};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    throw ProbeFile(name).AsIoError(shown);
  }
  // Looked at through the descriptor: the very file that would be used.
  const std::string refusal = (flags & O_ACCMODE) == O_RDONLY ? SecondNameReadRefusal(st) : InPlaceWriteRefusal(st);
  if (!refusal.empty()) {
    close(fd);
    throw IoError(dos::kAccessDenied, shown, refusal);
  }
  return fd;
}

}  // namespace platform
