#include "history/scratch_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace history {
namespace {

constexpr size_t kBufferSize = 1 << 20;

}  // namespace

ScratchFile::ScratchFile(std::string_view name) : name_(name), path_(platform::ResolveName(name)) {
  // A scratch file left by a run that was killed is made anew. Whatever stands
  // at the name is removed rather than written through: a symlink planted
  // there must not lead a purge run from cron to overwrite another file.
  if (unlink(path_.c_str()) != 0 && errno != ENOENT && errno != EISDIR && errno != EPERM)
    throw platform::IoError(platform::DosErrorFromErrno(errno), name_);
  fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0) throw platform::IoError(platform::DosErrorFromErrno(errno), name_);
  buffer_.reserve(kBufferSize);
}

ScratchFile::~ScratchFile() {
  if (fd_ >= 0) close(fd_);
  if (!replaced_) unlink(path_.c_str());
}

void ScratchFile::Fail(int err, std::string_view name) {
  throw platform::IoError(platform::DosErrorFromErrno(err, true), std::string(name));
}

void ScratchFile::Put(std::string_view bytes) {
  if (buffer_.size() + bytes.size() > kBufferSize) FlushBuffer();
  if (bytes.size() >= kBufferSize) {
    buffer_.assign(bytes);
    FlushBuffer();
    return;
  }
  buffer_.append(bytes);
}

void ScratchFile::FlushBuffer() {
  const char* data = buffer_.data();
  size_t left = buffer_.size();
  while (left > 0) {
    const ssize_t n = write(fd_, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno, name_);
    }
    if (n == 0) Fail(ENOSPC, name_);
    data += n;
    left -= static_cast<size_t>(n);
  }
  buffer_.clear();
}

void ScratchFile::ReplaceFile(std::string_view targetName) {
  FlushBuffer();
  const std::string target = platform::ReplacedPath(platform::ResolveName(targetName));
  struct stat st{};
  if (stat(target.c_str(), &st) == 0) {
    // The new history is the old file's successor: same permissions, and the
    // same owner where we may set it (a purge run as root from cron).
    if (fchmod(fd_, st.st_mode & 07777) != 0) Fail(errno, name_);
    if (fchown(fd_, st.st_uid, st.st_gid) != 0) {
      // Not permitted for an ordinary user on another's file; the mode is kept.
    }
  }
  if (fsync(fd_) != 0) Fail(errno, name_);
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) Fail(errno, name_);
  if (rename(path_.c_str(), target.c_str()) != 0) Fail(errno, targetName);
  replaced_ = true;
  platform::SyncFolderOf(target);
}

}  // namespace history
