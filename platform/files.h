// Files as the programs use them. Names are DOS names: a fixed or configured
// name finds an existing file whatever the case of its name on disk (CONFIG.DAT
// copied from a DOS disk answers to "config.dat"); a new file is created as named.
//
// Failures that the programs check are thrown as IoError, carrying the DOS error
// number that the run-time I/O error convention reports.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// DOS error numbers that Unix errors map to.
namespace dos {
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kInvalidHandle = 6;
constexpr int kDiskReadError = 100;
constexpr int kDiskWriteError = 101;
}  // namespace dos
// An error of an unknown kind counts as a disk read error; the two-argument
// form makes it (and EIO) a disk write error when the failed call was a write.
int DosErrorFromErrno(int err);
int DosErrorFromErrno(int err, bool writing);
// A short English reason for a DOS error number ("disk write error").
std::string DosErrorText(int code);

struct IoError : std::runtime_error {
  IoError(int code, std::string file);
  int code;          // DOS error number
  std::string file;  // the name as the program gave it
};

// The path to use for a DOS name: an existing file matched by name without
// regard to case (exact match first, then the first case-folded match in sorted
// order), or the name as given when none exists. Only the last component is
// folded; a directory part is taken as written.
std::string ResolveName(std::string_view name);
bool FileExists(std::string_view name);            // a regular file that can be opened for reading
std::optional<uint64_t> FileSize(std::string_view name);
// Removes the file; returns false (and sets *dosError when given) on failure.
bool DeleteFile(std::string_view name, int* dosError = nullptr);
// The whole file, or nullopt when it cannot be read.
std::optional<std::vector<uint8_t>> ReadWholeFile(std::string_view name);

// Where the bytes of a written file go. Put() throws IoError on failure.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Put(std::string_view bytes) = 0;
  void Put(char c) { Put(std::string_view(&c, 1)); }
};

// The bytes collected in a string: for tests of writers, and for output that
// is gathered to go out in one write.
class StringSink : public ByteSink {
 public:
  void Put(std::string_view bytes) override { text.append(bytes); }
  using ByteSink::Put;
  std::string text;
};

// A whole-file rewrite that replaces the file atomically: the bytes go to a
// temporary file in the same folder, which Commit() flushes to disk and renames
// over the old file (its permissions kept; through a symlink, its target is
// replaced). A reader sees the old file or the new one, never half of one. Until
// Commit() nothing changes on disk; destroying an uncommitted file removes the
// temporary. An existing target that we may not write is refused with DOS error
// 5, as DOS refuses to create over a read-only file. Output is buffered.
class AtomicFile : public ByteSink {
 public:
  explicit AtomicFile(std::string_view name);  // throws IoError when the temporary cannot be made
  ~AtomicFile() override;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  void Put(std::string_view bytes) override;
  using ByteSink::Put;
  // Throws IoError; the old file stays whole on failure. The folder is synced
  // too, so that the rename itself survives a power cut; output that is made
  // anew from the data at any time (the bulletins) may skip that wait.
  enum class FolderSync { Wait, Skip };
  void Commit(FolderSync folder = FolderSync::Wait);
  const std::string& name() const { return name_; }

 private:
  void FlushBuffer();
  std::string name_;    // as given
  std::string target_;  // resolved path that is replaced
  std::string temp_;
  int fd_ = -1;
  std::string buffer_;
  bool committed_ = false;
};

// For other rewrites by rename (a purge's temp.dat), as AtomicFile does them:
// the path that the rename replaces, which is the name itself or, for a symlink,
// the file it finally points at (which need not exist yet), so that the link
// stays a link; and the sync of the folder that holds a path, so that a rename
// there survives a power cut (a folder that cannot be synced is passed over).
std::string ReplacedPath(const std::string& path);
void SyncFolderOf(const std::string& path);

// Reading a file of fixed-size records, streamed. Throws IoError.
class RecordReader {
 public:
  RecordReader(std::string_view name, size_t recordSize);  // opens, at the first record
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;
  uint64_t RecordCount() const { return count_; }  // whole records at open time
  // Reads the next whole record into out (recordSize bytes); false after the last.
  bool Next(uint8_t* out);
  void Rewind();

 private:
  std::string name_;
  size_t size_;
  uint64_t count_ = 0, read_ = 0;
  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;  // stdio's buffer: without one of our own it reads 4 KB at a time
};

}  // namespace platform
