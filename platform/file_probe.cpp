#include "platform/file_probe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/dos_names.h"
#include "platform/link_rule.h"
#include "platform/safe_text.h"

namespace platform {

namespace {

// O_NONBLOCK: should the name turn into a FIFO between the look and the open,
// the open still returns at once instead of waiting for a writer.
// O_NOFOLLOW: the path has been through the link rule already.
Descriptor OpenRead(const std::string& path) {
  return Descriptor(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
}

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

// The kind of what fd has open; a regular file stays open in the probe.
void TakeOpened(FileProbe& p, Descriptor fd) {
  struct stat st;
  if (fstat(fd.get(), &st) != 0) {
    p.error = errno;
    return;
  }
  p.kind = KindOf(st.st_mode);
  if (p.kind != FileKind::Regular) return;
  // Looked at through the descriptor: the file that would be read.
  p.refusal = SecondNameReadRefusal(st);
  if (!p.refusal.empty()) return;
  p.size = static_cast<uint64_t>(st.st_size);
  p.readable = true;
  p.file = std::move(fd);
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
    Descriptor fd(open(p.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (fd.get() >= 0) {
      TakeOpened(p, std::move(fd));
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
  Descriptor fd = OpenRead(target);
  if (fd.get() < 0) {
    p.error = errno;
    return p;
  }
  TakeOpened(p, std::move(fd));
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

}  // namespace platform
