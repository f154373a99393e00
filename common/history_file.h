// vs6his.dat: a plain sequence of 77-byte HistoryEntry records, one per saved
// item, in the order of the saves. The editor appends while the history
// processor may purge from an event script on another terminal, so both go
// through the lock here: an exclusive advisory lock on the history file, held by
// the editor for each append and by the processor for the whole purge.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/pstring.h"
#include "platform/descriptor.h"
#include "platform/dos_errors.h"

namespace common {

constexpr std::string_view kHistoryFileName = "vs6his.dat";
// Histories run to millions of records: the jobs read them a megabyte at a time.
constexpr size_t kHistoryReadBlock = 1 << 20;

struct HistoryEntry {
  static constexpr size_t kSize = 77;
  uint16_t Day = 0, Month = 0, Year = 0;
  PString<70> Event;

  using Bytes = std::array<uint8_t, kSize>;
  Bytes Encode() const;
  static HistoryEntry Decode(const uint8_t* bytes);  // kSize bytes
  bool operator==(const HistoryEntry&) const = default;
};

// An exclusive advisory lock (flock) on the named file, held while the object
// lives. Waits for a lock that another process holds. The file is opened for
// reading and writing, created when missing. Whoever replaces the file (the
// purge renames its scratch file over it) must hold this lock until the rename is done;
// a waiter that wakes on the old, replaced file notices it and locks the file now
// at the name instead, so no append lands in a file that is gone.
class HistoryLock {
 public:
  explicit HistoryLock(std::string_view fileName);  // throws platform::IoError when the file cannot be opened
  ~HistoryLock();
  HistoryLock(const HistoryLock&) = delete;
  HistoryLock& operator=(const HistoryLock&) = delete;
  int fd() const { return fd_.get(); }

 private:
  platform::Descriptor fd_;
};

// Whole records in the file (a partial record at the end does not count); 0 when
// the file does not exist.
uint64_t HistoryRecordCount(std::string_view fileName);

// The editor's append: opens the file by name (creating it when missing), takes
// the lock, writes the record just behind the last whole record, flushes it to
// disk and lets go.
platform::FileResult AppendHistoryEntry(std::string_view fileName, const HistoryEntry& entry);

// Creates the file anew, empty (under the lock).
platform::FileResult CreateEmptyHistory(std::string_view fileName);

}  // namespace common
