/*
 * Opens, measures, deletes and reads files by their DOS names. OpenUnderLinkRule checks what it
 * has opened through the descriptor before handing it out, and ReadWholeFile by name builds on it;
 * the readers that take a probe use the descriptor the probe holds. All of them end in ReadToEnd.
 * Trouble comes back as an IoError from the open, a FileResult from the delete, and nullopt from
 * the size and the readers.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "platform/descriptor.h"
#include "platform/dos_errors.h"
#include "platform/dos_names.h"
#include "platform/file_probe.h"
#include "platform/link_rule.h"

namespace platform {

Descriptor OpenUnderLinkRule(std::string_view name, int flags, mode_t mode) {
  const std::string shown(name);
  const std::string path = FollowUnderLinkRule(name);
  Descriptor fd(open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode));
  if (fd.get() < 0) {
    // Kept at once, because the probe below makes system calls of its own that may change errno.
    const int err = errno;
    // ELOOP: a link put there after the look; never followed.
    if (err == ELOOP) throw IoError(dos::kAccessDenied, shown, "a symbolic link, which is not followed");
    // The probe gives a plainer reason than errno: a folder opened for writing is reported as "a
    // folder, not a file" rather than by its EISDIR.
    const FileProbe probe = ProbeFile(name);
    if (probe.kind != FileKind::Regular && probe.kind != FileKind::Missing) throw probe.AsIoError(shown);
    throw IoError(DosErrorFromErrno(err, (flags & O_ACCMODE) == O_RDONLY ? FailedCall::Read : FailedCall::Write), shown,
                  std::strerror(err));
  }
  struct stat st {};
  // A folder opens for reading without an error, so a successful open does not yet prove a regular
  // file.
  if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) throw ProbeFile(name).AsIoError(shown);
  // Looked at through the descriptor: the very file that would be used.
  const std::string refusal = (flags & O_ACCMODE) == O_RDONLY ? SecondNameReadRefusal(st) : InPlaceWriteRefusal(st);
  if (!refusal.empty()) throw IoError(dos::kAccessDenied, shown, refusal);
  return fd;
}

bool FileExists(std::string_view name) { return ProbeFile(name).Usable(); }

std::optional<uint64_t> FileSize(std::string_view name) {
  struct stat st;
  try {
    FollowUnderLinkRule(name, &st);
  } catch (const IoError&) {
    return std::nullopt;
  }
  // Where nothing stands at the name st_mode is 0, which fails this test as a folder does.
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

FileResult DeleteFile(std::string_view name) {
  // Only the case of the name is resolved here, no link followed: lstat and unlink both act on a
  // link itself, so its target stays.
  const std::string path = ResolveName(name);
  struct stat st;
  // DOS does not delete a write-protected file; here that is a file without
  // any write permission, or one this user may not write (even where the
  // folder would let it be unlinked).
  if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
      ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path.c_str(), W_OK) != 0))
    return FileResult::Failure("Could not delete",
                               IoError(dos::kAccessDenied, std::string(name), "it is write-protected"));
  if (unlink(path.c_str()) == 0) return {};
  return FileResult::Failure("Could not delete", name, DosErrorFromErrno(errno, FailedCall::Write));
}

namespace {

// Everything from fd's position to its end, or to atMost bytes; sizeHint is
// what fstat said.
std::optional<std::vector<uint8_t>> ReadToEnd(int fd, uint64_t sizeHint, size_t atMost = SIZE_MAX) {
  std::vector<uint8_t> bytes;
  // The hint only saves reallocation; the loop reads until read returns 0, so a file that has
  // grown since is still taken whole.
  bytes.reserve(static_cast<size_t>(std::min<uint64_t>(sizeHint, atMost)));
  uint8_t chunk[65536];
  while (bytes.size() < atMost) {
    // The last request is cut to what is left: with atMost 100000, a full first chunk of 65536
    // leaves 34464 to ask for.
    const ssize_t n = read(fd, chunk, std::min(sizeof chunk, atMost - bytes.size()));
    if (n > 0) {
      bytes.insert(bytes.end(), chunk, chunk + n);
    } else if (n == 0) {
      return bytes;
    } else if (errno != EINTR) {
      // A failed read drops what was gathered, so the caller gets no partial file.
      return std::nullopt;
    }
  }
  return bytes;
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadWholeFile(std::string_view name) {
  Descriptor file;
  try {
    file = OpenUnderLinkRule(name, O_RDONLY);
  } catch (const IoError&) {
    return std::nullopt;
  }
  struct stat st;
  if (fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return ReadToEnd(file.get(), static_cast<uint64_t>(st.st_size));
}

std::optional<std::vector<uint8_t>> ReadWholeFile(FileProbe&& probe) {
  if (!probe.Usable() || probe.file.get() < 0) return std::nullopt;
  // Taking the descriptor out closes it on return and leaves the probe with -1, so a second read
  // from the same probe gives nullopt.
  const Descriptor file = std::move(probe.file);
  return ReadToEnd(file.get(), probe.size);
}

std::optional<std::vector<uint8_t>> ReadFileStart(FileProbe&& probe, size_t atMost) {
  if (!probe.Usable() || probe.file.get() < 0) return std::nullopt;
  const Descriptor file = std::move(probe.file);
  return ReadToEnd(file.get(), probe.size, atMost);
}

}  // namespace platform
