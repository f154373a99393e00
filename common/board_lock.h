// The board lock: one editor (or one script's write) at a time in a board's
// folder. Two editors on one board would each save their own table over the
// other's, so the editor holds this lock for its whole run, and whatever else
// rewrites vs6.dat takes it first.
//
// vs6.dat itself is replaced by rename on every save, so a lock on it would be
// left behind on the old file. The lock is an advisory flock on the board's
// folder itself: it goes with the process when it ends, however it ends, and
// no member of the group can remove, replace or plant anything to switch it
// off (a lock on a file in the folder would go with an `rm`). Beside it,
// vs6.lck names the process that holds the board, so that the one refused can
// say who has it; the holder removes it when it lets go, so a board folder
// holds no more files after a run than before. Something at vs6.lck that is
// not a plain file (a link, a folder) holds every writer off until removed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace common {

constexpr std::string_view kBoardLockName = "vs6.lck";

// Who holds the lock, as its file tells.
struct BoardLockHolder {
  long pid = 0;         // 0 when the file does not say
  std::string program;  // "vs6", "vsnews", ...
  std::string blocker;  // what stands at vs6.lck when it is no lock file
  // "process 4242 (vs6)", or "another process" when the file does not say.
  std::string Describe() const;
};

class BoardLock {
 public:
  // Tries to take the lock of the board in `folder` for `program`, without
  // waiting. Refused (nullopt) while another holds it, and while something
  // that is not a plain file stands at vs6.lck. A folder that cannot be locked
  // at all (no flock on its file system) gives a lock that holds nothing.
  static std::optional<BoardLock> TryTake(std::string_view program, std::string_view folder = ".");
  // The same, trying again for up to `seconds`.
  static std::optional<BoardLock> Take(std::string_view program, double seconds, std::string_view folder = ".");
  // Who holds the lock now, read from its file.
  static BoardLockHolder Holder(std::string_view folder = ".");

  BoardLock(BoardLock&& other) noexcept;
  BoardLock& operator=(BoardLock&& other) noexcept;
  BoardLock(const BoardLock&) = delete;
  BoardLock& operator=(const BoardLock&) = delete;
  ~BoardLock();

 private:
  void Release();
  BoardLock(int folderFd, int fd, std::string path) : folderFd_(folderFd), fd_(fd), path_(std::move(path)) {}
  int folderFd_ = -1;  // holds the lock
  int fd_ = -1;        // vs6.lck, naming the holder
  std::string path_;
};

}  // namespace common
