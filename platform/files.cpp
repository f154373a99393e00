#include "platform/files.h"

#include "platform/safe_text.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace platform {

namespace {

std::string FoldCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// O_NONBLOCK: should the name turn into a FIFO between the look and the open,
// the open still returns at once instead of waiting for a writer.
// O_NOFOLLOW: the path has been through the link rule already.
int OpenRead(const std::string& path) { return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC); }

FileKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISDIR(mode)) return FileKind::Folder;
  if (S_ISFIFO(mode)) return FileKind::Fifo;
  if (S_ISSOCK(mode)) return FileKind::Socket;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
  return FileKind::Other;
}

std::string KindText(FileKind kind) {
  switch (kind) {
    case FileKind::Folder: return "a folder";
    case FileKind::Fifo: return "a named pipe (FIFO)";
    case FileKind::Socket: return "a socket";
    case FileKind::Device: return "a device";
    default: return "not a regular file";
  }
}

}  // namespace

int DosErrorFromErrno(int err) { return DosErrorFromErrno(err, false); }

int DosErrorFromErrno(int err, bool writing) {
  switch (err) {
    case ENOENT:
      return dos::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return dos::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return dos::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EEXIST:
    case EBUSY:
      return dos::kAccessDenied;
    case EBADF:
      return dos::kInvalidHandle;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return dos::kDiskWriteError;
    default:
      return writing ? dos::kDiskWriteError : dos::kDiskReadError;
  }
}

std::string DosErrorText(int code) {
  switch (code) {
    case dos::kFileNotFound: return "file not found";
    case dos::kPathNotFound: return "path not found";
    case dos::kTooManyOpenFiles: return "too many open files";
    case dos::kAccessDenied: return "file access denied";
    case dos::kInvalidHandle: return "invalid file handle";
    case 12: return "invalid file access code";
    case 15: return "invalid drive number";
    case dos::kDiskReadError: return "disk read error";
    case dos::kDiskWriteError: return "disk write error";
    case 102: return "file not assigned";
    case 103: return "file not open";
    case 104: return "file not open for input";
    case 105: return "file not open for output";
    case 106: return "invalid numeric format";
    default: return "I/O error";
  }
}

IoError::IoError(int code, std::string file) : IoError(code, std::move(file), DosErrorText(code)) {}

IoError::IoError(int code, std::string file, std::string reason)
    : std::runtime_error("Runtime error " + std::to_string(code) + ": " + reason + " (" + file + ")"),
      code(code),
      file(std::move(file)),
      reason(std::move(reason)) {}

FileResult FileResult::Failure(std::string_view action, std::string_view fileName, int dosError) {
  FileResult r;
  r.dosError_ = dosError != 0 ? dosError : dos::kDiskWriteError;
  r.message_ = std::string(action) + ' ' + SafeText(fileName) + ": " + DosErrorText(r.dosError_) + " (DOS error " +
               std::to_string(r.dosError_) + ')';
  return r;
}

FileResult FileResult::Failure(std::string_view action, const IoError& error) {
  FileResult r = Failure(action, error.file, error.code);
  r.message_ = std::string(action) + ' ' + SafeText(error.file) + ": " + SafeText(error.reason) + " (DOS error " +
               std::to_string(r.dosError_) + ')';
  return r;
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    Reset();
    fd_ = other.Release();
  }
  return *this;
}

int Descriptor::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void Descriptor::Reset() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

namespace {

// The kind of what fd has open; a regular file stays open in the probe.
void TakeOpened(FileProbe& p, int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) {
    p.error = errno;
    close(fd);
    return;
  }
  p.kind = KindOf(st.st_mode);
  if (p.kind != FileKind::Regular) {
    close(fd);
    return;
  }
  // Looked at through the descriptor: the file that would be read.
  p.refusal = SecondNameReadRefusal(st);
  if (!p.refusal.empty()) {
    close(fd);
    return;
  }
  p.size = static_cast<uint64_t>(st.st_size);
  p.readable = true;
  p.file = Descriptor(fd);
}

}  // namespace

FileProbe ProbeFile(std::string_view name) {
  FileProbe p;
  p.path = std::string(name);
  // The usual case, a file at the very name: one open and one fstat. O_NOFOLLOW
  // sends a link to the link rule below; a FIFO or a device opens without
  // waiting (O_NONBLOCK) and without becoming the controlling terminal, and is
  // closed again unread. Only the superuser makes a device node, so a planted
  // one can only come as a link, which is looked at before it is opened. A
  // name with a folder part goes the long way: O_NOFOLLOW guards only the
  // last part, and every folder on the way is under the link rule too.
  if (!p.path.empty() && p.path.find('/') == std::string::npos) {
    const int fd = open(p.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
      TakeOpened(p, fd);
      return p;
    }
  }
  // Anything else (another case on disk, a link, absence, a refusal) is
  // sorted out with a look before any open.
  struct stat st;
  p.path = ResolveName(name, &st);
  std::string target;  // what the name leads to under the link rule
  try {
    target = FollowResolvedName(name, p.path, &st);
  } catch (const IoError& refused) {
    p.kind = FileKind::RefusedLink;
    p.refusal = refused.reason;
    return p;
  }
  // The look at what the name leads to is the rule's own; where it found
  // nothing (or a link it could not read), stat says why.
  if ((st.st_mode == 0 || S_ISLNK(st.st_mode)) && stat(target.c_str(), &st) != 0) {
    // Absent (or a dangling link, which DOS would call absent too); any other
    // failure (a folder that may not be searched, a name too long) is no answer.
    if (errno != ENOENT && errno != ENOTDIR) p.error = errno;
    return p;
  }
  p.kind = KindOf(st.st_mode);
  if (p.kind != FileKind::Regular) return p;
  p.size = static_cast<uint64_t>(st.st_size);
  const int fd = OpenRead(target);
  if (fd < 0) {
    p.error = errno;
    return p;
  }
  TakeOpened(p, fd);
  return p;
}

FileProbe NameTooLong(std::string_view name) {
  FileProbe p;
  p.path = std::string(name);
  p.error = ENAMETOOLONG;
  return p;
}

std::string FileProbe::Problem(std::string_view shownName) const {
  if (Usable() || Missing()) return {};
  const std::string shown = SafeText(shownName);
  if (!refusal.empty()) return shown + " is " + refusal;
  if (kind != FileKind::Regular && kind != FileKind::Missing) return shown + " is " + KindText(kind) + ", not a file";
  if (error == ENAMETOOLONG) {
    // Shown whole, a name that long would fill the terminal with itself.
    constexpr size_t kShownPart = 24;
    const std::string start = shown.size() > kShownPart + 8 ? shown.substr(0, kShownPart) + "... (" +
                                                                  std::to_string(shownName.size()) + " characters)"
                                                            : shown;
    return start + ": the name is too long to use";
  }
  if (kind == FileKind::Regular) return shown + " cannot be read: " + std::strerror(error);
  return shown + " cannot be used: " + std::strerror(error);
}

IoError FileProbe::AsIoError(std::string_view shownName) const {
  const std::string shown(shownName);
  if (!refusal.empty()) return IoError(dos::kAccessDenied, shown, refusal);
  if (kind != FileKind::Regular && kind != FileKind::Missing)
    return IoError(dos::kAccessDenied, shown, KindText(kind) + ", not a file");
  if (error == ENAMETOOLONG) return IoError(dos::kPathNotFound, shown, "the name is too long to use");
  if (error != 0) return IoError(DosErrorFromErrno(error), shown, std::strerror(error));
  return IoError(dos::kFileNotFound, shown);
}

std::string ResolveName(std::string_view name) {
  struct stat st;
  return ResolveName(name, &st);
}

std::string ResolveName(std::string_view name, struct stat* found) {
  std::string path(name);
  found->st_mode = 0;
  if (path.empty() || lstat(path.c_str(), found) == 0) return path;
  found->st_mode = 0;
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string wanted = FoldCase(slash == std::string::npos ? path : path.substr(slash + 1));
  if (wanted.empty()) return path;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return path;
  std::vector<std::string> matches;
  while (const dirent* e = readdir(d)) {
    if (FoldCase(e->d_name) == wanted) matches.emplace_back(e->d_name);
  }
  closedir(d);
  if (matches.empty()) return path;
  path = dir + *std::min_element(matches.begin(), matches.end());
  if (lstat(path.c_str(), found) != 0) found->st_mode = 0;
  return path;
}

bool FileExists(std::string_view name) { return ProbeFile(name).Usable(); }

std::optional<uint64_t> FileSize(std::string_view name) {
  struct stat st;
  try {
    FollowUnderLinkRule(name, &st);
  } catch (const IoError&) {
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

FileResult DeleteFile(std::string_view name) {
  const std::string path = ResolveName(name);
  struct stat st;
  // DOS does not delete a write-protected file; here that is a file without
  // any write permission, or one this user may not write (even where the
  // folder would let it be unlinked).
  if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
      ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path.c_str(), W_OK) != 0))
    return FileResult::Failure("Could not delete", IoError(dos::kAccessDenied, std::string(name), "it is write-protected"));
  if (unlink(path.c_str()) == 0) return {};
  return FileResult::Failure("Could not delete", name, DosErrorFromErrno(errno, true));
}

namespace {

// Everything from fd's position to its end, or to atMost bytes; sizeHint is
// what fstat said.
std::optional<std::vector<uint8_t>> ReadToEnd(int fd, uint64_t sizeHint, size_t atMost = SIZE_MAX) {
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(std::min<uint64_t>(sizeHint, atMost)));
  uint8_t chunk[65536];
  while (bytes.size() < atMost) {
    const ssize_t n = read(fd, chunk, std::min(sizeof chunk, atMost - bytes.size()));
    if (n > 0) {
      bytes.insert(bytes.end(), chunk, chunk + n);
    } else if (n == 0) {
      return bytes;
    } else if (errno != EINTR) {
      return std::nullopt;
    }
  }
  return bytes;
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadWholeFile(std::string_view name) {
  int fd = -1;
  try {
    fd = OpenUnderLinkRule(name, O_RDONLY);
  } catch (const IoError&) {
    return std::nullopt;
  }
  const Descriptor file(fd);
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return ReadToEnd(fd, static_cast<uint64_t>(st.st_size));
}

std::optional<std::vector<uint8_t>> ReadWholeFile(FileProbe&& probe) {
  if (!probe.Usable() || probe.file.get() < 0) return std::nullopt;
  const Descriptor file = std::move(probe.file);
  return ReadToEnd(file.get(), probe.size);
}

std::optional<std::vector<uint8_t>> ReadFileStart(FileProbe&& probe, size_t atMost) {
  if (!probe.Usable() || probe.file.get() < 0) return std::nullopt;
  const Descriptor file = std::move(probe.file);
  return ReadToEnd(file.get(), probe.size, atMost);
}

}  // namespace platform
