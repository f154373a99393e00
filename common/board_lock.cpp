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
  if (pid <= 0) return "another process";
  return "process " + std::to_string(pid) + (program.empty() ? "" : " (" + program + ")");
}

std::optional<BoardLock> BoardLock::TryTake(std::string_view program, std::string_view folder) {
  const std::string path = LockPath(folder);
  for (int attempt = 0; attempt < 100; ++attempt) {
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    bool writable = true;  // the file can be told who holds it
    if (fd < 0 && errno == EACCES) {
      // Another user's lock file (an editor run as someone else): flock works
      // as well on a file opened for reading, so the board is still guarded.
      fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
      writable = false;
      // A lock file that cannot even be read may be held by anyone: the board
      // is taken as in use, rather than written under an editor.
      if (fd < 0 && errno != ENOENT) return std::nullopt;
    }
    // No lock file can be made here (a read-only folder or medium): nothing
    // can be saved here either, so there is nothing to guard.
    if (fd < 0) return BoardLock(-1, "");
    int rc;
    do {
      rc = flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      const int err = errno;
      close(fd);
      if (err == EWOULDBLOCK) return std::nullopt;
      // A file system without flock has no lock to give; refusing every run
      // there would lock the board for good.
      return BoardLock(-1, "");
    }
    // The holder before us may have removed the file between our open and our
    // lock: then ours is a lock on a file that is gone.
    struct stat held {}, named {};
    if (fstat(fd, &held) != 0 || stat(path.c_str(), &named) != 0 || held.st_ino != named.st_ino ||
        held.st_dev != named.st_dev) {
      close(fd);
      continue;
    }
    const std::string text = std::to_string(static_cast<long>(getpid())) + " " + std::string(program) + "\n";
    if (writable && ftruncate(fd, 0) == 0) {
      [[maybe_unused]] const ssize_t n = pwrite(fd, text.data(), text.size(), 0);
    }
    return BoardLock(fd, path);
  }
  return std::nullopt;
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

BoardLock::BoardLock(BoardLock&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) { other.fd_ = -1; }

BoardLock& BoardLock::operator=(BoardLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

BoardLock::~BoardLock() { Release(); }

void BoardLock::Release() {
  if (fd_ < 0) return;
  // Removed while still held, so that no one locks it in between; closing the
  // file lets go of the lock.
  unlink(path_.c_str());
  close(fd_);
  fd_ = -1;
}

}  // namespace common
