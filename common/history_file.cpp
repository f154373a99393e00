#include "common/history_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/descriptor.h"
#include "platform/dos_errors.h"
#include "platform/dos_names.h"
#include "platform/files.h"

namespace common {
namespace {

constexpr size_t kDayAt = 0;
constexpr size_t kMonthAt = 2;
constexpr size_t kYearAt = 4;
constexpr size_t kEventAt = 6;
static_assert(kEventAt + PString<70>::kStoredSize == HistoryEntry::kSize && HistoryEntry::kSize == 77);

// True when the open file is still the one the name stands for: a purge replaces
// the file by renaming a new one over it, so a process that opened the name just
// before may hold the old, orphaned file.
bool StillAtPath(int fd, const std::string& path) {
  struct stat held {
  }, named{};
  if (fstat(fd, &held) != 0 || lstat(path.c_str(), &named) != 0) return false;
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

HistoryEntry::Bytes HistoryEntry::Encode() const {
  Bytes b{};
  PutU16(b.data() + kDayAt, Day);
  PutU16(b.data() + kMonthAt, Month);
  PutU16(b.data() + kYearAt, Year);
  Event.Encode(b.data() + kEventAt);
  return b;
}

HistoryEntry HistoryEntry::Decode(const uint8_t* bytes) {
  HistoryEntry e;
  e.Day = GetU16(bytes + kDayAt);
  e.Month = GetU16(bytes + kMonthAt);
  e.Year = GetU16(bytes + kYearAt);
  e.Event.Decode(bytes + kEventAt);
  return e;
}

HistoryLock::HistoryLock(std::string_view fileName) {
  const std::string name(fileName);
  for (;;) {
    const std::string path = platform::ResolveName(name);
    // Never through a link (nothing is created at its target), and a FIFO or
    // a device at the name is refused at once, never waited on or written into.
    fd_ = platform::OpenUnderLinkRule(name, O_RDWR | O_CREAT);
    int rc;
    do {
      rc = flock(fd_.get(), LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    // A file system without flock support still takes the record: losing a
    // save's history entry would be worse than an unguarded append.
    if (rc != 0 && errno != ENOLCK && errno != EOPNOTSUPP) {
      const int err = errno;
      fd_.Reset();
      throw platform::IoError(platform::DosErrorFromErrno(err), name);
    }
    if (StillAtPath(fd_.get(), path)) return;
    // The file was replaced (or removed) while we waited: lock the current one.
    fd_.Reset();
  }
}

HistoryLock::~HistoryLock() {
  // Not looked at: the close that follows lets go of the lock all the same.
  if (fd_.get() >= 0) flock(fd_.get(), LOCK_UN);
}

uint64_t HistoryRecordCount(std::string_view fileName) {
  return platform::FileSize(platform::ResolveName(fileName)).value_or(0) / HistoryEntry::kSize;
}

platform::FileResult AppendHistoryEntry(std::string_view fileName, const HistoryEntry& entry) {
  try {
    HistoryLock lock(fileName);
    struct stat st {};
    if (fstat(lock.fd(), &st) != 0)
      return platform::FileResult::Failure("Could not write", fileName, platform::DosErrorFromErrno(errno));
    // A partial record left at the end (a write that broke off) is overwritten.
    const off_t at = static_cast<off_t>(HistoryEntry::kSize) * (st.st_size / static_cast<off_t>(HistoryEntry::kSize));
    const HistoryEntry::Bytes bytes = entry.Encode();
    const int err = platform::WriteFully(lock.fd(), bytes.data(), bytes.size(), at);
    if (err != 0) return platform::FileResult::Failure("Could not write", fileName, platform::DosErrorFromErrno(err));
    if (fsync(lock.fd()) != 0)
      return platform::FileResult::Failure("Could not write", fileName, platform::DosErrorFromErrno(errno));
  } catch (const platform::IoError& e) {
    return platform::FileResult::Failure("Could not open", e);
  }
  return {};
}

platform::FileResult CreateEmptyHistory(std::string_view fileName) {
  try {
    HistoryLock lock(fileName);
    if (ftruncate(lock.fd(), 0) != 0 || fsync(lock.fd()) != 0)
      return platform::FileResult::Failure("Could not create", fileName, platform::DosErrorFromErrno(errno));
  } catch (const platform::IoError& e) {
    return platform::FileResult::Failure("Could not create", e);
  }
  return {};
}

}  // namespace common
