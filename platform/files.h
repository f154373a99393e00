// Files as the programs use them. Names are DOS names: a fixed or configured
// name finds an existing file whatever the case of its name on disk (CONFIG.DAT
// copied from a DOS disk answers to "config.dat"); a new file is created as named.
//
// Failures that the programs check are thrown as IoError, carrying the DOS error
// number that the run-time I/O error convention reports.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <span>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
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
  // With a reason of its own in place of the error number's text ("a named
  // pipe (FIFO), not a file").
  IoError(int code, std::string file, std::string reason);
  int code;            // DOS error number
  std::string file;    // the name as the program gave it
  std::string reason;  // what the report says went wrong
};

// The outcome of a save, an append, a create or a delete that the program
// reports itself: success, or one line for the operator naming the file and
// the reason, with the DOS error number that a run-time error would carry.
class [[nodiscard]] FileResult {
 public:
  FileResult() = default;  // success
  // "<action> <file>: <reason> (DOS error <code>)", e.g.
  // "Could not save vs6.dat: file access denied (DOS error 5)".
  static FileResult Failure(std::string_view action, std::string_view fileName, int dosError);
  static FileResult Failure(std::string_view action, const IoError& error);

  bool ok() const { return dosError_ == 0; }
  explicit operator bool() const { return ok(); }
  int dosError() const { return dosError_; }        // 0 on success
  const std::string& message() const { return message_; }  // empty on success

 private:
  int dosError_ = 0;
  std::string message_;
};

// An open descriptor, closed with its owner.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { Reset(); }
  Descriptor(Descriptor&& other) noexcept : fd_(other.Release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept;
  int get() const { return fd_; }
  int Release();  // the descriptor, no longer owned
  void Reset();

 private:
  int fd_ = -1;
};

// What stands at a name, found without ever waiting on it: a plain name is
// opened at once without following a link and without waiting (O_NOFOLLOW,
// O_NONBLOCK, O_NOCTTY), and the descriptor tells what it is; a name that is a
// link is judged by the link rule and its target looked at with stat before
// only a regular file is opened. A usable probe keeps the file open, so that
// the reader that comes next reads the very file that was looked at.
enum class FileKind { Missing, Regular, Folder, Fifo, Socket, Device, Other, RefusedLink };
struct FileProbe {
  FileKind kind = FileKind::Missing;
  std::string path;       // the resolved name
  std::string refusal;    // for RefusedLink: why the link is not followed
  int error = 0;          // errno of a stat or open that failed for another reason than absence
  bool readable = false;  // a regular file that opened for reading
  uint64_t size = 0;      // of a regular file
  Descriptor file;        // a usable file, open for reading at its start

  bool Missing() const { return kind == FileKind::Missing && error == 0; }
  bool Usable() const { return kind == FileKind::Regular && readable; }
  // Empty for a usable or a missing file; else one line naming the file and
  // what is wrong with it: "vs6.dat is a folder, not a file", "config.dat
  // cannot be read: Permission denied".
  std::string Problem(std::string_view shownName) const;
  // The same as a run-time I/O error, with the DOS error number.
  IoError AsIoError(std::string_view shownName) const;
};
FileProbe ProbeFile(std::string_view name);

// The link rule, as the kernel guards shared folders (fs.protected_symlinks):
// a board folder is shared by a group, and a member who plants a link at a
// name must not get another user's run (root's cron) to write, create or read
// through it.
// - The programs' own names (vs6.lck, vs6his.dat, vs6-unsaved.txt,
//   the .bak copies, every hidden temporary) are never followed.
// - A name the operator chose (vs6.dat, config.dat, the bulletins, the
//   listings, /L) that is a link is followed only when the link belongs to the
//   user running the program or to the owner of the folder holding the link,
//   hop by hop, so an operator can still link the bulletins into a display
//   folder.
bool IsProgramsOwnName(std::string_view name);
// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& path);
// The path that the name stands for under the rule: the name itself when it
// is no link (or missing), else the file the allowed links finally lead to
// (which need not exist yet). A refused link throws IoError (DOS error 5) whose
// reason names the link and its owner.
std::string FollowUnderLinkRule(std::string_view name);
// The same, with the lstat of what the path finally names in *found (st_mode
// 0 when nothing is there), so that a caller needs no look of its own.
std::string FollowUnderLinkRule(std::string_view name, struct stat* found);
// The same for a name resolved already (ResolveName), whose lstat *found holds.
std::string FollowResolvedName(std::string_view name, std::string resolved, struct stat* found);
// The one open of a name by the programs: resolved by case and under the link
// rule, then opened with O_NOFOLLOW (a link swapped in after the look is
// refused too), O_NONBLOCK and O_CLOEXEC added; anything but a regular file is
// refused without waiting on it, and nothing is ever created at a link's
// target. Throws IoError naming the file as given.
int OpenUnderLinkRule(std::string_view name, int flags, mode_t mode = 0666);

// The longest name that the command line may give for a file (/L): a longer
// one is refused, never cut. Longer paths and names are refused where the
// system refuses them (ENAMETOOLONG), with the same words.
constexpr size_t kLongestFileName = 255;
FileProbe NameTooLong(std::string_view name);

// The path to use for a DOS name: an existing file matched by name without
// regard to case (exact match first, then the first case-folded match in sorted
// order), or the name as given when none exists. Only the last component is
// folded; a directory part is taken as written.
std::string ResolveName(std::string_view name);
// The same, with the lstat of the resolved name in *found (st_mode 0 when
// nothing is there).
std::string ResolveName(std::string_view name, struct stat* found);
bool FileExists(std::string_view name);  // a regular file that can be opened for reading (never blocks)
std::optional<uint64_t> FileSize(std::string_view name);
// Removes the file. A failure names the file as given ("Could not delete ...").
FileResult DeleteFile(std::string_view name);
// The whole file, or nullopt when it cannot be read or is not a regular file.
std::optional<std::vector<uint8_t>> ReadWholeFile(std::string_view name);
// The same for the file a probe found usable and holds open.
std::optional<std::vector<uint8_t>> ReadWholeFile(FileProbe&& probe);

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

// The one durable writer: every whole-file rewrite goes through it. The bytes
// go to a new hidden file beside the target (".<name>.XXXXXX", made with
// O_EXCL, so nothing that stands there is ever written through), buffered and
// written in full (a write that takes no byte is a full disk, not a retry);
// Commit() syncs the file, renames it over the target and syncs the folder.
// The new file keeps the old one's owner where the writer may set it, its
// group and mode always where the writer is a member, and its ACLs; through an
// allowed link (see the link rule), the link's target is replaced. A reader
// sees the old file or the new one, never half of one. Until Commit() nothing
// changes on disk; destroying an uncommitted file removes the temporary.
class AtomicFile : public ByteSink {
 public:
  // What to do with an existing target that has no write permission: refuse it
  // with DOS error 5, as DOS refuses to create over a read-only file (the
  // editor's files, the bulletins), or replace it all the same (the purge,
  // which rebuilds a history that it has locked for writing).
  enum class ReadOnly { Refuse, Replace };
  // Throws IoError when the temporary cannot be made.
  explicit AtomicFile(std::string_view name, ReadOnly readOnly = ReadOnly::Refuse, size_t bufferSize = 64 * 1024);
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
  // What was put so far goes to the disk now (flushed and synced), so that the
  // Commit after it has little left to wait for. Throws IoError.
  void SyncData();
  // Large pieces (a writer's own chunks, which skip the buffer) start on their
  // way to the disk as soon as they are written, for a file of many of them:
  // the sync at the end then waits only for the last of them.
  void SetEarlyWriteBack() { earlyWriteBack_ = true; }
  const std::string& name() const { return name_; }
  const std::string& temporary() const { return temp_; }

 private:
  void FlushBuffer();
  void KeepOwnership(const struct stat& old, const struct stat& made, mode_t mode);
  [[noreturn]] void Abandon(int err);
  std::string name_;    // as given
  std::string target_;  // resolved path that is replaced
  std::string temp_;
  int fd_ = -1;
  size_t bufferSize_;
  std::string buffer_;
  std::string notice_;  // what the new file could not keep, told after the commit
  bool committed_ = false;
  bool earlyWriteBack_ = false;
  uint64_t written_ = 0;  // bytes in the file so far
  bool synced_ = false;   // SyncData put syncedBytes_ of them on the disk
  uint64_t syncedBytes_ = 0;
};

// Files replaced together: each is committed in turn, as Commit() does, and
// then each folder they went into is synced once, not once for each file.
void CommitTogether(std::span<AtomicFile* const> files);

// The one loop that writes bytes out: all of them, at the file position (or at
// `at` when it is not negative), again after a signal; a write that takes no
// byte counts as a full disk (ENOSPC), never as a reason to try for ever.
// Returns 0, or the errno of the failure.
int WriteFully(int fd, const void* data, size_t size, off_t at = -1);

// Removes the temporaries that AtomicFiles of this name left behind when their
// process was killed: hidden names of their own form, regular files only, and
// only those no live writer holds (each writer keeps a lock on its temporary
// until it has renamed it). Every AtomicFile does this before it writes, so a
// killed writer's leftovers go with the next rewrite. Returns how many went.
int RemoveLeftTemporaries(std::string_view name);

// Whoever must be told of something a rewrite could not keep (the group of a
// file): one line each. By default the line goes to stderr; a program with a
// screen of its own puts it there instead.
void SetFileNoticeHandler(void (*handler)(const std::string& line));
void FileNotice(const std::string& line);

// The one reader of fixed-size records, streamed front to back in blocks of
// whole records: blockSize bytes per read (a history of millions of records is
// read a megabyte at a time, a 30-item table in one read). It counts the whole
// records at open time; a partial record at the end is never handed out.
// Anything but a regular file is refused without waiting on it. Throws IoError.
class RecordReader {
 public:
  static constexpr size_t kSmallBlock = 256 * 1024;
  RecordReader(std::string_view name, size_t recordSize, size_t blockSize = kSmallBlock);  // at the first record
  // The file a probe found usable and holds open, read without looking again;
  // errors name the file as shownName.
  RecordReader(FileProbe&& probe, std::string_view shownName, size_t recordSize, size_t blockSize = kSmallBlock);
  // Two blocks in turn: the records NextRecords() handed out stay as they are
  // over the next call too, so that they can be worked on while the reader
  // reads on.
  enum class Blocks { One, Two };
  RecordReader(std::string_view name, size_t recordSize, size_t blockSize, Blocks blocks);
  ~RecordReader() = default;
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;
  uint64_t RecordCount() const { return count_; }  // whole records at open time
  // The next whole record, valid until the next call; nullptr after the last
  // (or where the file turned out shorter than it was).
  const uint8_t* Next();
  // The same, copied into out (recordSize bytes); false after the last.
  bool Next(uint8_t* out);
  // The whole records that follow, as many as one block holds, one after the
  // other from `first`: how many (0 after the last). Valid until the next call
  // (with Blocks::Two, until the call after it).
  size_t NextRecords(const uint8_t*& first);

 private:
  bool Fill();
  std::string name_;
  size_t size_;
  Descriptor fd_;
  uint64_t count_ = 0, handed_ = 0;
  // Filled by read() before any byte is handed out: never zeroed first. One
  // block, or two used in turn.
  std::unique_ptr<uint8_t[]> buffer_;
  uint8_t* block_ = nullptr;  // the block read into last
  bool twoBlocks_ = false;
  size_t capacity_ = 0;
  size_t begin_ = 0, end_ = 0;
};

}  // namespace platform
