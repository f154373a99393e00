// Whole-file rewrites that never leave half a file behind: a full disk or a
// crash in the middle of a save leaves the old file as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/files.h"

namespace platform {

namespace {

constexpr size_t kBufferSize = 64 * 1024;

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

}  // namespace

std::string ReplacedPath(const std::string& name) {
  std::string path = name;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char buf[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), buf, sizeof buf - 1);
    if (n < 0) return path;
    std::string link(buf, static_cast<size_t>(n));
    if (!link.empty() && link[0] != '/') {
      const size_t slash = path.rfind('/');
      if (slash != std::string::npos) link = path.substr(0, slash + 1) + link;
    }
    path = std::move(link);
  }
  return path;
}

void SyncFolderOf(const std::string& path) {
  const int fd = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // some file systems cannot sync a folder; the rename is done anyway
  close(fd);
}

AtomicFile::AtomicFile(std::string_view name) : name_(name) {
  target_ = ReplacedPath(ResolveName(name));
  struct stat st;
  const bool exists = stat(target_.c_str(), &st) == 0;
  mode_t mode = 0666 & ~CurrentUmask();
  if (exists) {
    // A file without any write permission is read-only the way DOS knows it,
    // which even the superuser may not create over.
    if (!S_ISREG(st.st_mode) || access(target_.c_str(), W_OK) != 0 ||
        (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
      throw IoError(dos::kAccessDenied, name_);
    mode = st.st_mode & 07777;
  }
  const std::string dir = DirectoryOf(target_);
  const size_t slash = target_.rfind('/');
  const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  std::string pattern = dir + "/." + base + ".XXXXXX";
  fd_ = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) {
    // The file itself need not exist, so a missing name here is a missing folder.
    const int err = errno;
    throw IoError(err == ENOENT ? dos::kPathNotFound : DosErrorFromErrno(err, true), name_);
  }
  temp_ = pattern;
  if (exists && fchown(fd_, st.st_uid, st.st_gid) != 0) {
    // Only the superuser may give the file to its old owner; others keep it as theirs.
  }
  if (fchmod(fd_, mode) != 0) {
    const int err = errno;
    close(fd_);
    fd_ = -1;
    unlink(temp_.c_str());
    throw IoError(DosErrorFromErrno(err, true), name_);
  }
  buffer_.reserve(kBufferSize);
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) close(fd_);
  if (!committed_ && !temp_.empty()) unlink(temp_.c_str());
}

void AtomicFile::FlushBuffer() {
  size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      buffer_.clear();
      throw IoError(DosErrorFromErrno(err, true), name_);
    }
    done += static_cast<size_t>(n);
  }
  buffer_.clear();
}

void AtomicFile::Put(std::string_view bytes) {
  if (fd_ < 0) throw IoError(dos::kInvalidHandle, name_);
  if (buffer_.size() + bytes.size() > kBufferSize) FlushBuffer();
  if (bytes.size() >= kBufferSize) {
    buffer_.assign(bytes);
    FlushBuffer();
  } else {
    buffer_.append(bytes);
  }
}

void AtomicFile::Commit(FolderSync folder) {
  if (committed_) return;
  if (fd_ < 0) throw IoError(dos::kInvalidHandle, name_);
  FlushBuffer();
  if (fsync(fd_) != 0) throw IoError(DosErrorFromErrno(errno, true), name_);
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) throw IoError(DosErrorFromErrno(errno, true), name_);
  if (rename(temp_.c_str(), target_.c_str()) != 0) throw IoError(DosErrorFromErrno(errno, true), name_);
  committed_ = true;
  if (folder == FolderSync::Wait) SyncFolderOf(target_);
}

}  // namespace platform
