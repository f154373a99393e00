#include "common/board_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "platform/files.h"

namespace common {
namespace {

std::string LockPath(std::string_view folder) {
  std::string path(folder.empty() ? "." : folder);
  if (path.back() != '/') path += '/';
  // A board copied from a DOS disk may carry VS6.LCK: the same lock.
  return platform::ResolveName(path + std::string(kBoardLockName));
}

}  // namespace

std::string BoardLockHolder::Describe() const {
  if (!blocker.empty()) return blocker;
  if (pid <= 0) return "another process";
  return "process " + std::to_string(pid) + (program.empty() ? "" : " (" + program + ")");
}

std::optional<BoardLock> BoardLock::TryTake(std::string_view program, std::string_view folder) {
  const std::string dir(folder.empty() ? "." : folder);
  const int folderFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that may not be opened for reading (search permission only) can
  // be locked by no one; refusing every run there would lock the board for good.
  if (folderFd < 0) return BoardLock(-1, -1, "");
  int rc;
  do {
    rc = flock(folderFd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int err = errno;
    close(folderFd);
    if (err == EWOULDBLOCK) return std::nullopt;
    // A file system without flock has no lock to give (as above).
    return BoardLock(-1, -1, "");
  }
  // vs6.lck only says who holds the board. Something there that is not a
  // plain file (a link, a folder, a FIFO) was put there by hand, maybe to
  // switch the lock off: the board counts as held until it is cleared away.
  const std::string path = LockPath(folder);
  struct stat st{};
  if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    close(folderFd);
    return std::nullopt;
  }
  int fd = -1;
  try {
    fd = platform::OpenUnderLinkRule(path, O_RDWR | O_CREAT);
  } catch (const platform::IoError&) {
    // Another user's lock file left behind, or a read-only folder: the folder
    // lock guards the board all the same; only the holder's name goes untold.
    if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      close(folderFd);
      return std::nullopt;
    }
  }
  if (fd >= 0) {
    const std::string text = std::to_string(static_cast<long>(getpid())) + " " + std::string(program) + "\n";
    if (ftruncate(fd, 0) == 0) {
      [[maybe_unused]] const ssize_t n = pwrite(fd, text.data(), text.size(), 0);
    }
  }
  return BoardLock(folderFd, fd, fd >= 0 ? path : std::string());
}

std::optional<BoardLock> BoardLock::Take(std::string_view program, double seconds, std::string_view folder) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (auto lock = TryTake(program, folder)) return lock;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

BoardLockHolder BoardLock::Holder(std::string_view folder) {
  BoardLockHolder holder;
  struct stat st{};
  if (lstat(LockPath(folder).c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    holder.blocker = std::string(S_ISLNK(st.st_mode) ? "a symbolic link" : S_ISDIR(st.st_mode) ? "a folder" : "something") +
                     " at " + std::string(kBoardLockName) + " that is no lock file (remove it to free the board)";
    return holder;
  }
  const auto bytes = platform::ReadWholeFile(LockPath(folder));
  if (!bytes) return holder;
  const std::string text(bytes->begin(), bytes->end());
  size_t i = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i < 12) {
    holder.pid = holder.pid * 10 + (text[i] - '0');
    ++i;
  }
  if (i < text.size() && text[i] == ' ') {
    const size_t end = text.find('\n', i + 1);
    holder.program = text.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
    // Only a plain program name is repeated in a message.
    for (const char c : holder.program) {
      if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) {
        holder.program.clear();
        break;
      }
    }
  }
  return holder;
}

BoardLock::BoardLock(BoardLock&& other) noexcept
    : folderFd_(other.folderFd_), fd_(other.fd_), path_(std::move(other.path_)) {
  other.folderFd_ = -1;
  other.fd_ = -1;
}

BoardLock& BoardLock::operator=(BoardLock&& other) noexcept {
  if (this != &other) {
    Release();
    folderFd_ = other.folderFd_;
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    other.folderFd_ = -1;
    other.fd_ = -1;
  }
  return *this;
}

BoardLock::~BoardLock() { Release(); }

void BoardLock::Release() {
  if (fd_ >= 0) {
    // Removed while the folder is still locked, and only when the name still
    // holds our file: whatever someone put in its place is theirs.
    struct stat held{}, named{};
    if (fstat(fd_, &held) == 0 && lstat(path_.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
        held.st_dev == named.st_dev)
      unlink(path_.c_str());
    close(fd_);
    fd_ = -1;
  }
  if (folderFd_ >= 0) {
    close(folderFd_);  // lets go of the lock
    folderFd_ = -1;
  }
}

}  // namespace common
