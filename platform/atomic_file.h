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
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_sink.h"
#include "platform/descriptor.h"

namespace platform {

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
  // Returns what the new file could not keep of the old one (its group) as one
  // line for the caller to tell, now that the save itself has worked; empty
  // when it kept everything.
  enum class FolderSync { Wait, Skip };
  [[nodiscard]] std::string Commit(FolderSync folder = FolderSync::Wait);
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
  Descriptor folder_;   // the target's folder, held, when it is not the current one
  std::string target_;  // resolved path that is replaced
  std::string temp_;
  Descriptor fd_;  // the temporary, locked until the rename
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
// Returns the files' notices, in their order (none for a file that kept
// everything).
[[nodiscard]] std::vector<std::string> CommitTogether(std::span<AtomicFile* const> files);

// Removes the temporaries that AtomicFiles of this name left behind when their
// process was killed: hidden names of their own form, regular files only, and
// only those no live writer holds (each writer keeps a lock on its temporary
// until it has renamed it). Every AtomicFile does this before it writes, so a
// killed writer's leftovers go with the next rewrite. Returns how many went.
int RemoveLeftTemporaries(std::string_view name);

// A notice that a commit returned, for a program without a screen of its own:
// told on stderr as one line, nothing when it is empty. The editor shows its
// notices where it shows its file problems instead.
void TellNotice(const std::string& notice);

}  // namespace platform
