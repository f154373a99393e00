// The board lock: one editor (or one script's write) at a time in a board's
// folder. Two editors on one board would each save their own table over the
// other's, so the editor holds this lock for its whole run, and whatever else
// rewrites vs6.dat takes it first.
//
// It is two locks, and a writer takes both:
// - an advisory flock on the board's folder itself. vs6.dat is replaced by
//   rename on every save, so a lock on it would be left behind on the old
//   file; and nothing done to the names inside (`rm vs6.lck`, a new file in
//   its place) switches a lock on the folder off.
// - a write lock (an open file description's fcntl lock) on vs6.lck, which
//   only a user who may write the file can take, and which no one outside
//   the board's group can hold against it: the others may read the file only
//   where they may write it. A
//   flock on the folder can be held by anyone who may read the folder (`flock
//   -n board sleep 60`); one held by a process that may not change the
//   folder (the system says who holds it, and as whom) is no board lock and
//   is passed over, the lock on vs6.lck guarding the board alone.
// vs6.lck names the holder (process, program, start time and boot), so that
// the one refused can say who has the board, and so that two views of one
// folder (a bind mount, an overlay's upper folder and its merged view), where
// each view's locks are its own, still meet: a vs6.lck naming a live process
// of ours on this machine holds the board. The holder removes it when it lets
// go, so a board folder holds no more files after a run than before.
// Something at vs6.lck that is not a plain file of one name (a link, a
// folder, a second name of another file) holds every writer off until removed.
//
// A writer that cannot take the lock does not write: a folder it may not
// open, a file system without locks, a vs6.lck it may not make or write each
// refuse it, with the reason.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/descriptor.h"

namespace common {

constexpr std::string_view kBoardLockName = "vs6.lck";

// Who holds the lock: the process the system names as the folder lock's
// holder where it does, else what vs6.lck says.
struct BoardLockHolder {
  long pid = 0;         // 0 when nothing says
  std::string program;  // "vs6", "vsnews", ...
  std::string blocker;  // what stands at vs6.lck when it is no lock file
  // "process 4242 (vs6)", or "another process" when nothing says.
  std::string Describe() const;
};

// Why the board was not taken.
struct BoardLockRefusal {
  // Held by another writer, or by something at vs6.lck that is no lock file:
  // waiting (or removing it) helps. Otherwise the lock could not be taken at
  // all, for the reason given, with dosError as the DOS error number.
  bool busy = false;
  int dosError = 0;
  std::string reason;  // busy: the holder ("process 4242 (vs6)"); else one line
};

class BoardLock {
 public:
  // Tries to take the lock of the board in `folder` for `program`, without
  // waiting. nullopt when refused, with the reason in *refusal.
  static std::optional<BoardLock> TryTake(std::string_view program, std::string_view folder = ".",
                                          BoardLockRefusal* refusal = nullptr);
  // The same, trying again for up to `seconds` while the board is busy.
  static std::optional<BoardLock> Take(std::string_view program, double seconds, std::string_view folder = ".",
                                       BoardLockRefusal* refusal = nullptr);
  // Who holds the lock now.
  static BoardLockHolder Holder(std::string_view folder = ".");

  BoardLock(BoardLock&& other) noexcept = default;
  BoardLock& operator=(BoardLock&& other) noexcept;
  BoardLock(const BoardLock&) = delete;
  BoardLock& operator=(const BoardLock&) = delete;
  ~BoardLock();

 private:
  void Release();
  BoardLock(platform::Descriptor folderFd, platform::Descriptor fd, std::string path);
  platform::Descriptor folderFd_;  // holds the folder's lock (none where a reader's lock was passed over)
  platform::Descriptor fd_;        // vs6.lck: holds its lock and names the holder
  std::string path_;
};

}  // namespace common
