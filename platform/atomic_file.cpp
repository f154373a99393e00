// Whole-file rewrites that never leave half a file behind: a full disk or a
// crash in the middle of a save leaves the old file as it was. This is the one
// routine by which the programs replace a file: the editor's saves, the
// bulletins, the listings, the converter's vs6.dat and the purge's new history.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/files.h"

namespace platform {

namespace {

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

void SyncFolderOf(const std::string& path) {
  const int fd = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // some file systems cannot sync a folder; the rename is done anyway
  close(fd);
}

// mkostemp's six characters.
bool IsTemporarySuffix(std::string_view s) {
  if (s.size() != 6) return false;
  for (const char c : s) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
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

AtomicFile::AtomicFile(std::string_view name, ReadOnly readOnly, size_t bufferSize)
    : name_(name), bufferSize_(bufferSize == 0 ? 1 : bufferSize) {
  target_ = ReplacedPath(ResolveName(name));
  struct stat st;
  const bool exists = stat(target_.c_str(), &st) == 0;
  mode_t mode = 0666 & ~CurrentUmask();
  if (exists) {
    if (!S_ISREG(st.st_mode)) throw ProbeFile(target_).AsIoError(name_);
    // A file without any write permission is read-only the way DOS knows it,
    // which even the superuser may not create over.
    if (readOnly == ReadOnly::Refuse &&
        (access(target_.c_str(), W_OK) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0))
      throw IoError(dos::kAccessDenied, name_);
    mode = st.st_mode & 07777;
  }
  std::string pattern = DirectoryOf(target_) + "/." + BaseOf(target_) + ".XXXXXX";
  // A name the system cannot take is refused here (ENAMETOOLONG), never cut.
  // mkostemp creates with O_EXCL: a name that is taken (a planted link
  // included) is never opened, another is tried.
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
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) close(fd_);
  if (!committed_ && !temp_.empty()) unlink(temp_.c_str());
}

int WriteFully(int fd, const void* data, size_t size, off_t at) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = at < 0 ? write(fd, p, size) : pwrite(fd, p, size, at);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing would take nothing the next time either.
    if (n == 0) return ENOSPC;
    if (n < 0) return errno;
    p += n;
    size -= static_cast<size_t>(n);
    if (at >= 0) at += n;
  }
  return 0;
}

void AtomicFile::FlushBuffer() {
  const int err = WriteFully(fd_, buffer_.data(), buffer_.size());
  buffer_.clear();
  if (err != 0) throw IoError(DosErrorFromErrno(err, true), name_);
}

void AtomicFile::Put(std::string_view bytes) {
  if (fd_ < 0) throw IoError(dos::kInvalidHandle, name_);
  if (buffer_.size() + bytes.size() > bufferSize_) FlushBuffer();
  // A large piece (a chunk a writer gathered itself) goes to the file as it is:
  // copying it into the buffer first would only cost a second pass over it.
  if (buffer_.empty() && bytes.size() >= bufferSize_ / 4) {
    const int err = WriteFully(fd_, bytes.data(), bytes.size());
    if (err != 0) throw IoError(DosErrorFromErrno(err, true), name_);
    return;
  }
  // The buffer is taken only by a writer of small pieces.
  if (buffer_.capacity() < bufferSize_) buffer_.reserve(bufferSize_);
  buffer_.append(bytes);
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

int RemoveLeftTemporaries(std::string_view name) {
  const std::string target = ReplacedPath(ResolveName(name));
  const std::string dir = DirectoryOf(target);
  const std::string prefix = "." + BaseOf(target) + ".";
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return 0;
  int removed = 0;
  while (const dirent* e = readdir(d)) {
    const std::string_view entry(e->d_name);
    if (entry.size() != prefix.size() + 6 || entry.substr(0, prefix.size()) != prefix ||
        !IsTemporarySuffix(entry.substr(prefix.size())))
      continue;
    const std::string path = dir + "/" + std::string(entry);
    struct stat st;
    // Only files of our own making: a folder or anything else of that name is left alone.
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (unlink(path.c_str()) == 0) ++removed;
  }
  closedir(d);
  return removed;
}

}  // namespace platform
