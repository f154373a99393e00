// The board lock: one editor (or one script's write) at a time in a board's
// folder. Two editors on one board would each save their own table over the
// other's, so the editor holds this lock for its whole run, and whatever else
// rewrites vs6.dat takes it first.
//
// vs6.dat itself is replaced by rename on every save, so a lock on it would be
// left behind on the old file; the lock lives on a file of its own, vs6.lck in
// the board's folder, which nothing replaces while it is held. It is an
// advisory flock (it goes with the process when it ends, however it ends), and
// the file names the process that holds it, so that the one refused can say
// who has the board. The holder removes the file when it lets go, so a board
// folder holds no more files after a run than before; whoever locks a file that
// was removed meanwhile notices it and locks the one now at the name.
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
  // "process 4242 (vs6)", or "another process" when the file does not say.
  std::string Describe() const;
};

class BoardLock {
 public:
  // Tries to take the lock of the board in `folder` for `program`, without
  // waiting. A folder where the lock file cannot be made (read-only media)
  // gives a lock that holds nothing: no one can save there either.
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
  BoardLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_ = -1;
  std::string path_;
};

}  // namespace common
