#include "common/board_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

#include "platform/descriptor.h"
#include "platform/dos_errors.h"
#include "platform/dos_names.h"
#include "platform/link_rule.h"
#include "platform/process_info.h"

namespace common {
namespace {

// The programs that take the lock; only they are believed when vs6.lck names
// a live process.
constexpr std::string_view kPrograms[] = {"vs6", "vsnews", "vs6his", "vs5to6"};

std::string LockPath(std::string_view folder) {
  std::string path(folder.empty() ? "." : folder);
  if (path.back() != '/') path += '/';
  // A board copied from a DOS disk may carry VS6.LCK: the same lock.
  return platform::ResolveName(path + std::string(kBoardLockName));
}

// What vs6.lck says: "4242 vs6 166661 52a84326-e5ea-...", the process, its
// program, its start time and the machine's boot (the last two since they
// were written; older files hold the first two only).
struct Claim {
  long pid = 0;
  std::string program;
  uint64_t start = 0;
  std::string boot;
};

bool PlainWord(const std::string& w) {
  for (const char c : w) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
  }
  return true;
}

Claim ParseClaim(const std::string& text) {
  Claim claim;
  size_t i = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i < 12) {
    claim.pid = claim.pid * 10 + (text[i] - '0');
    ++i;
  }
  if (i == 0 || i >= text.size() || text[i] != ' ') return claim;
  const std::string line = text.substr(
      i + 1, text.find('\n', i + 1) == std::string::npos ? std::string::npos : text.find('\n', i + 1) - i - 1);
  std::string words[3];
  size_t at = 0;
  for (std::string& w : words) {
    const size_t end = line.find(' ', at);
    w = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? line.size() : end + 1;
  }
  // Only a plain program name is repeated in a message.
  if (PlainWord(words[0])) claim.program = words[0];
  if (!words[1].empty() && words[1].find_first_not_of("0123456789") == std::string::npos && words[1].size() < 20)
    claim.start = std::stoull(words[1]);
  if (PlainWord(words[2])) claim.boot = words[2];
  return claim;
}

std::string ReadClaimText(int fd) {
  char buf[256];
  const ssize_t n = pread(fd, buf, sizeof buf, 0);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

std::string OwnClaim(std::string_view program) {
  const pid_t self = getpid();
  return std::to_string(static_cast<long>(self)) + " " + std::string(program) + " " +
         std::to_string(platform::ProcessStartTime(self).value_or(0)) + " " + platform::BootId() + "\n";
}

// A claim of another process of ours that runs now on this machine: the boot
// and the start time where the claim gives them, the program's name always.
bool ClaimIsLive(const Claim& c) {
  if (c.pid <= 0 || c.pid == static_cast<long>(getpid()) || c.program.empty()) return false;
  bool ours = false;
  for (const std::string_view p : kPrograms) ours = ours || c.program == p;
  if (!ours || platform::ProcessName(static_cast<pid_t>(c.pid)) != c.program) return false;
  if (!c.boot.empty() && c.boot != platform::BootId()) return false;
  if (c.start != 0 && platform::ProcessStartTime(static_cast<pid_t>(c.pid)) != c.start) return false;
  return true;
}

// Something at vs6.lck that no writer may use: described, or empty.
std::string Blocker(const struct stat& st) {
  std::string what;
  if (S_ISLNK(st.st_mode)) {
    what = "a symbolic link";
  } else if (S_ISDIR(st.st_mode)) {
    what = "a folder";
  } else if (!S_ISREG(st.st_mode)) {
    what = "something";
  } else if (st.st_nlink > 1) {
    what =
        "a file of " + std::to_string(static_cast<unsigned long>(st.st_nlink)) + " names (a hard link to another file)";
  } else {
    return {};
  }
  return what + " at " + std::string(kBoardLockName) + " that is no lock file (remove it to free the board)";
}

// The first process the system names as holding the folder's flock that may
// change the folder; 0 when there is none. One whose ids cannot be read counts
// as one that may.
pid_t FolderHolder(int folderFd, const struct stat& folder, bool* readersOnly) {
  bool sawReader = false;
  for (const pid_t pid : platform::FlockHolders(folder)) {
    const auto ids = platform::IdsOfProcess(pid);
    if (!ids || platform::MayChangeFolder(*ids, folder, folderFd)) {
      if (readersOnly) *readersOnly = false;
      return pid;
    }
    sawReader = true;
  }
  if (readersOnly) *readersOnly = sawReader;
  return 0;
}

BoardLockHolder Describe(std::string_view folder, pid_t known) {
  BoardLockHolder holder;
  struct stat st {};
  const std::string path = LockPath(folder);
  if (lstat(path.c_str(), &st) == 0) {
    holder.blocker = Blocker(st);
    if (!holder.blocker.empty()) return holder;
  }
  Claim claim;
  const platform::Descriptor fd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() >= 0) claim = ParseClaim(ReadClaimText(fd.get()));
  if (known > 0) {
    holder.pid = known;
    holder.program = claim.pid == known && !claim.program.empty() ? claim.program : platform::ProcessName(known);
    if (!PlainWord(holder.program)) holder.program.clear();
    return holder;
  }
  holder.pid = claim.pid;
  holder.program = claim.program;
  return holder;
}

enum class Got { Taken, Busy, ReadersOnly, Failed };

// The flock of the folder.
Got LockFolder(int folderFd, const struct stat& folder, pid_t* holder, int* err) {
  int rc;
  do {
    rc = flock(folderFd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) return Got::Taken;
  *err = errno;
  if (*err != EWOULDBLOCK) return Got::Failed;
  bool readersOnly = false;
  *holder = FolderHolder(folderFd, folder, &readersOnly);
  return readersOnly ? Got::ReadersOnly : Got::Busy;
}

// The write lock of vs6.lck: a conflicting read lock is a reader's.
Got LockFile(int fd, int* err) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  int rc;
  do {
    rc = fcntl(fd, F_OFD_SETLK, &fl);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) return Got::Taken;
  *err = errno;
  if (*err != EAGAIN && *err != EACCES) return Got::Failed;
  struct flock other {};
  other.l_type = F_WRLCK;
  other.l_whence = SEEK_SET;
  if (fcntl(fd, F_OFD_GETLK, &other) == 0 && other.l_type == F_RDLCK) return Got::ReadersOnly;
  return Got::Busy;
}

bool StillAtPath(int fd, const std::string& path) {
  struct stat held {
  }, named{};
  if (fstat(fd, &held) != 0 || lstat(path.c_str(), &named) != 0) return false;
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Readable by the others only where they may write it: a user outside the
// board's group who may not change the board cannot open the lock file to
// hold a lock against it. The group keeps its read, so that a member may see
// whom a lock file of another member's names.
void NoReadForOthers(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_uid != geteuid() || (st.st_mode & S_IWOTH) || !(st.st_mode & S_IROTH)) return;
  // Not looked at: where the mode cannot be changed, the board lock still
  // holds through the folder's lock.
  fchmod(fd, st.st_mode & 07777 & ~static_cast<mode_t>(S_IROTH));
}

}  // namespace

std::string BoardLockHolder::Describe() const {
  if (!blocker.empty()) return blocker;
  if (pid <= 0) return "another process";
  return "process " + std::to_string(pid) + (program.empty() ? "" : " (" + program + ")");
}

// Each of the two locks is taken, or passed over when only a process that may
// not change the board holds it; one at least must be taken. A lock passed over
// is asked for once more after the other is held, so that two writers that
// each passed over the lock the other took cannot both go on.
std::optional<BoardLock> BoardLock::TryTake(std::string_view program, std::string_view folder,
                                            BoardLockRefusal* refusal) {
  BoardLockRefusal ignored;
  BoardLockRefusal& why = refusal != nullptr ? *refusal : ignored;
  why = {};
  const auto busy = [&](pid_t known) {
    why.busy = true;
    why.reason = Describe(folder, known).Describe();
    return std::nullopt;
  };
  const auto failed = [&](int err, const std::string& line) {
    why.busy = false;
    why.dosError = platform::DosErrorFromErrno(err, platform::FailedCall::Write);
    why.reason = line + " (" + std::strerror(err) + ")";
    return std::nullopt;
  };
  const std::string dir(folder.empty() ? "." : folder);
  for (int attempt = 0; attempt < 10; ++attempt) {
    platform::Descriptor folderFd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.get() < 0) return failed(errno, "the board's folder cannot be opened to lock the board");
    struct stat folderSt {};
    if (fstat(folderFd.get(), &folderSt) != 0) return failed(errno, "the board's folder cannot be looked at");
    pid_t holder = 0;
    int err = 0;
    Got onFolder = LockFolder(folderFd.get(), folderSt, &holder, &err);
    if (onFolder == Got::Busy) return busy(holder);
    if (onFolder == Got::Failed)
      return failed(err, "the board's folder cannot be locked: its file system keeps no locks");

    const std::string path = LockPath(folder);
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && !Blocker(st).empty()) return busy(0);
    platform::Descriptor fd(open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    if (fd.get() < 0) {
      const int openErr = errno;
      if (lstat(path.c_str(), &st) == 0 && !Blocker(st).empty()) return busy(0);
      if (openErr == EACCES && lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        // Another user's vs6.lck that this user may not write: a live
        // holder's in another view of the folder (its claim says so), or one
        // left by a run that ended without removing it (killed). With the
        // folder's lock held, a live writer in this view could hold it only
        // through its lock on the file, which the system lists; a file that
        // nobody holds and no live process claims is taken away, and the
        // board taken anew.
        const platform::Descriptor look(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (look.get() >= 0) {
          const Claim claim = ParseClaim(ReadClaimText(look.get()));
          if (ClaimIsLive(claim)) return busy(static_cast<pid_t>(claim.pid));
          if (onFolder == Got::Taken && !platform::AnyLockOn(st) && unlink(path.c_str()) == 0) continue;
          if (platform::AnyLockOn(st)) return busy(0);
        }
        return failed(openErr, std::string(kBoardLockName) + " belongs to " + platform::DescribeUser(st.st_uid) +
                                   " and may not be written by this user: remove it to free the board when no "
                                   "editor runs");
      }
      return failed(openErr, std::string(kBoardLockName) +
                                 " cannot be made: whoever changes the board must be able to write its folder");
    }
    if (fstat(fd.get(), &st) != 0) return failed(errno, std::string(kBoardLockName) + " cannot be looked at");
    if (!Blocker(st).empty()) return busy(0);
    Got onFile = LockFile(fd.get(), &err);
    if (onFile == Got::Busy) return busy(onFolder == Got::Taken ? 0 : holder);
    if (onFile == Got::Failed)
      return failed(err, std::string(kBoardLockName) + " cannot be locked: its file system keeps no locks");
    if (onFolder == Got::ReadersOnly && onFile == Got::ReadersOnly) return busy(0);
    // A vs6.lck removed or replaced between the open and the lock: the lock
    // is on a file that no longer has the name.
    if (!StillAtPath(fd.get(), path)) continue;
    if (onFolder == Got::ReadersOnly) {
      onFolder = LockFolder(folderFd.get(), folderSt, &holder, &err);
      if (onFolder == Got::Busy) return busy(holder);
      if (onFolder == Got::Failed) return failed(err, "the board's folder cannot be locked");
    }
    if (onFile == Got::ReadersOnly) {
      onFile = LockFile(fd.get(), &err);
      if (onFile == Got::Busy) return busy(0);
      if (onFile == Got::Failed) return failed(err, std::string(kBoardLockName) + " cannot be locked");
    }
    NoReadForOthers(fd.get());
    // Another view of the folder (a bind mount, an overlay) has locks of its
    // own; what vs6.lck says is seen through every view.
    const Claim before = ParseClaim(ReadClaimText(fd.get()));
    if (ClaimIsLive(before)) return busy(static_cast<pid_t>(before.pid));
    const std::string text = OwnClaim(program);
    if (pwrite(fd.get(), text.data(), text.size(), 0) == static_cast<ssize_t>(text.size())) {
      [[maybe_unused]] const int rc = ftruncate(fd.get(), static_cast<off_t>(text.size()));
    }
    const Claim after = ParseClaim(ReadClaimText(fd.get()));
    if (ClaimIsLive(after)) return busy(static_cast<pid_t>(after.pid));
    // A folder lock passed over is not held: its descriptor goes here.
    if (onFolder != Got::Taken) folderFd.Reset();
    return BoardLock(std::move(folderFd), std::move(fd), path);
  }
  return failed(EBUSY, std::string(kBoardLockName) + " kept changing while the board was being locked");
}

std::optional<BoardLock> BoardLock::Take(std::string_view program, double seconds, std::string_view folder,
                                         BoardLockRefusal* refusal) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  BoardLockRefusal why;
  for (;;) {
    if (auto lock = TryTake(program, folder, &why)) return lock;
    if (!why.busy || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (refusal != nullptr) *refusal = why;
  return std::nullopt;
}

BoardLockHolder BoardLock::Holder(std::string_view folder) {
  const std::string dir(folder.empty() ? "." : folder);
  pid_t known = 0;
  const platform::Descriptor folderFd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat folderSt {};
  if (folderFd.get() >= 0 && fstat(folderFd.get(), &folderSt) == 0)
    known = FolderHolder(folderFd.get(), folderSt, nullptr);
  return Describe(folder, known);
}

BoardLock::BoardLock(platform::Descriptor folderFd, platform::Descriptor fd, std::string path)
    : folderFd_(std::move(folderFd)), fd_(std::move(fd)), path_(std::move(path)) {}

BoardLock& BoardLock::operator=(BoardLock&& other) noexcept {
  if (this != &other) {
    Release();
    folderFd_ = std::move(other.folderFd_);
    fd_ = std::move(other.fd_);
    path_ = std::move(other.path_);
  }
  return *this;
}

BoardLock::~BoardLock() { Release(); }

void BoardLock::Release() {
  if (fd_.get() >= 0) {
    // Removed while both locks are still held, and only when the name still
    // holds our file: whatever someone put in its place is theirs. Not looked
    // at: a lock file that stays names a process that is gone, which the
    // next writer passes over.
    if (StillAtPath(fd_.get(), path_)) unlink(path_.c_str());
    fd_.Reset();
  }
  folderFd_.Reset();  // lets go of the folder's lock
}

}  // namespace common
