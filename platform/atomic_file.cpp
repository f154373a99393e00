// Whole-file rewrites that never leave half a file behind: a full disk or a
// crash in the middle of a save leaves the old file as it was. This is the one
// routine by which the programs replace a file: the editor's saves, the
// bulletins, the listings, the converter's vs6.dat and the purge's new history.
#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "platform/descriptor.h"
#include "platform/dos_errors.h"
#include "platform/file_probe.h"
#include "platform/link_rule.h"
#include "platform/safe_text.h"

namespace platform {

namespace {

std::string BaseOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A new hidden file beside the target, made with O_EXCL (a name that is
// taken, a planted link included, is never opened; another is tried) and the
// mode given, as mkostemp makes one with 0600. Sets *path; no descriptor and
// errno on failure.
Descriptor MakeTemporary(const std::string& pattern, mode_t mode, std::string* path) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 1000; ++attempt) {
    uint64_t bits = 0;
    if (getentropy(&bits, sizeof bits) != 0) bits = static_cast<uint64_t>(getpid()) * 2654435761u + attempt;
    std::string candidate = pattern;
    for (size_t i = candidate.size() - 6; i < candidate.size(); ++i) {
      candidate[i] = kLetters[bits % (sizeof kLetters - 1)];
      bits /= sizeof kLetters - 1;
    }
    Descriptor fd(open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (fd.get() >= 0) {
      *path = std::move(candidate);
      return fd;
    }
    if (errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return Descriptor();
}

void SyncFolderOf(const std::string& path) {
  const Descriptor folder(open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return;
  // Not looked at: some file systems cannot sync a folder, and the rename is
  // done anyway.
  fsync(folder.get());
}

// mkostemp's six characters.
bool IsTemporarySuffix(std::string_view s) {
  if (s.size() != 6) return false;
  for (const char c : s) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// The sweep of a resolved target's leftovers, which every AtomicFile makes.
int RemoveTemporariesOf(const std::string& target);

// The POSIX ACLs as the kernel stores them, copied byte for byte: no ACL
// library is needed to carry them over.
constexpr const char* kAccessAcl = "system.posix_acl_access";

std::optional<std::string> ReadAcl(const std::string& path, const char* which) {
  std::string bytes(256, '\0');
  for (;;) {
    const ssize_t n = lgetxattr(path.c_str(), which, bytes.data(), bytes.size());
    if (n >= 0) {
      bytes.resize(static_cast<size_t>(n));
      return bytes;
    }
    if (errno != ERANGE) return std::nullopt;
    const ssize_t need = lgetxattr(path.c_str(), which, nullptr, 0);
    if (need < 0) return std::nullopt;
    bytes.assign(static_cast<size_t>(need) + 1, '\0');
  }
}

// With an access ACL the mode's group bits are its mask, not the owning
// group's rights. Should the ACL not be carried over, the owning group gets
// the rights its own entry gave, never the mask's wider ones.
mode_t GroupBitsWithoutAcl(mode_t mode, const std::string& acl) {
  constexpr size_t kHeader = 4, kEntry = 8;
  constexpr uint16_t kGroupObj = 0x04, kMask = 0x10;
  int group = -1, mask = 7;
  for (size_t at = kHeader; at + kEntry <= acl.size(); at += kEntry) {
    const auto* e = reinterpret_cast<const uint8_t*>(acl.data() + at);
    const uint16_t tag = static_cast<uint16_t>(e[0] | (e[1] << 8));
    const int perm = e[2] & 7;
    if (tag == kGroupObj) group = perm;
    if (tag == kMask) mask = perm;
  }
  if (group < 0) return mode;
  return static_cast<mode_t>((mode & ~static_cast<mode_t>(070)) | static_cast<mode_t>((group & mask) << 3));
}

}  // namespace

void TellNotice(const std::string& notice) {
  if (!notice.empty()) std::fprintf(stderr, "%s\n", notice.c_str());
}

AtomicFile::AtomicFile(std::string_view name, ReadOnly readOnly, size_t bufferSize)
    : name_(name), bufferSize_(bufferSize == 0 ? 1 : bufferSize) {
  // A link that the link rule refuses throws here, before anything is made.
  // The rule's own look at the target is the one this needs.
  struct stat st;
  target_ = FollowUnderLinkRule(name, &st);
  // A target in another folder ("sub/NEWS.ASC", or where an allowed link
  // leads): that folder is walked under the link rule and held, and the
  // temporary is made and renamed in the folder held, so that a folder on the
  // way swapped for a link meanwhile cannot send the write elsewhere.
  if (target_.find('/') != std::string::npos) {
    folder_ = HoldFolderUnderLinkRule(name_, FolderOf(target_));
    target_ = PathInHeldFolder(folder_, BaseOf(target_));
    if (lstat(target_.c_str(), &st) != 0) st.st_mode = 0;
  }
  const bool exists = st.st_mode != 0;
  if (exists) {
    if (!S_ISREG(st.st_mode)) throw ProbeFile(name_).AsIoError(name_);
    // A file without any write permission is read-only the way DOS knows it,
    // which even the superuser may not create over.
    if (readOnly == ReadOnly::Refuse &&
        (access(target_.c_str(), W_OK) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0))
      throw IoError(dos::kAccessDenied, name_);
  }
  // Before this writer's own temporary exists, so the sweep never has to pass
  // over it.
  RemoveTemporariesOf(target_);
  std::string pattern = FolderOf(target_) + "/." + BaseOf(target_) + ".XXXXXX";
  struct stat held {};
  for (;;) {
    // A name the system cannot take is refused here (ENAMETOOLONG), never cut.
    // A new file is made as open(O_CREAT, 0666) makes one: the folder's
    // default ACL where it has one, the umask where not, the folder's group
    // where it is setgid; whoever may write the file may write it from the
    // start. A replacement starts as 0600, nobody else's until it is given the
    // old file's owner, mode and ACL.
    std::string candidate;
    fd_ = MakeTemporary(pattern, exists ? 0600 : 0666, &candidate);
    if (fd_.get() < 0) {
      // The file itself need not exist, so a missing name here is a missing folder.
      const int err = errno;
      throw IoError(err == ENOENT ? dos::kPathNotFound : DosErrorFromErrno(err, FailedCall::Write), name_);
    }
    // Held until the rename: it tells a cleaner that this temporary is alive.
    // One that another writer's sweep took for a dead writer's between the
    // create and this lock has no name any more; then another is made.
    int rc;
    do {
      rc = flock(fd_.get(), LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (fstat(fd_.get(), &held) != 0) held = {};
    if (rc != 0 || held.st_nlink > 0) {
      temp_ = candidate;
      break;
    }
    fd_.Reset();
  }
  if (exists) KeepOwnership(st, held, st.st_mode & 07777);
}

void AtomicFile::Abandon(int err) {
  fd_.Reset();
  // Not looked at: the failure reported is the one that came first.
  unlink(temp_.c_str());
  throw IoError(DosErrorFromErrno(err, FailedCall::Write), name_);
}

// The new file takes the old one's place in the group's folder, so it must
// stay the group's: owner where this user may give it away (the superuser),
// else the group alone, which any member may set; then the mode, and the ACLs.
void AtomicFile::KeepOwnership(const struct stat& old, const struct stat& made, mode_t mode) {
  // A file made by its own owner in a folder of its own group is the old
  // one's already.
  if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && fchown(fd_.get(), old.st_uid, old.st_gid) != 0 &&
      fchown(fd_.get(), static_cast<uid_t>(-1), old.st_gid) != 0) {
    struct stat now {};
    if (fstat(fd_.get(), &now) == 0 && now.st_gid != old.st_gid)
      notice_ = (SafeText(name_) + ": the new file could not be given back to group " + std::to_string(old.st_gid) +
                 " (this user is not in it); it now belongs to group " + std::to_string(now.st_gid) + ".");
  }
  const std::optional<std::string> access = ReadAcl(target_, kAccessAcl);
  // Without an ACL to carry over, the folder's default ACL (inherited by the
  // temporary) must not give the file rights the old one did not have.
  // Not looked at: a file system without ACLs has none to remove.
  if (!access) fremovexattr(fd_.get(), kAccessAcl);
  const mode_t kept = access ? GroupBitsWithoutAcl(mode, *access) : mode;
  if (fchmod(fd_.get(), kept) != 0) Abandon(errno);
  // Setting the ACL sets the group bits to its mask again, as they were. A
  // regular file has no default ACL of its own to carry (only folders do).
  // Not looked at: where it fails, the mode set above already gives the
  // owning group no more than its own entry did.
  if (access) fsetxattr(fd_.get(), kAccessAcl, access->data(), access->size(), 0);
}

AtomicFile::~AtomicFile() {
  fd_.Reset();
  // Not looked at: nothing is left to tell of a rewrite given up; the next
  // rewrite of the file removes a temporary that stayed.
  if (!committed_ && !temp_.empty()) unlink(temp_.c_str());
}

void AtomicFile::FlushBuffer() {
  const int err = WriteFully(fd_.get(), buffer_.data(), buffer_.size());
  written_ += buffer_.size();
  buffer_.clear();
  if (err != 0) throw IoError(DosErrorFromErrno(err, FailedCall::Write), name_);
}

void AtomicFile::Put(std::string_view bytes) {
  if (fd_.get() < 0) throw IoError(dos::kInvalidHandle, name_);
  if (buffer_.size() + bytes.size() > bufferSize_) FlushBuffer();
  // A large piece (a chunk a writer gathered itself) goes to the file as it is:
  // copying it into the buffer first would only cost a second pass over it.
  if (buffer_.empty() && bytes.size() >= bufferSize_ / 4) {
    const int err = WriteFully(fd_.get(), bytes.data(), bytes.size());
    if (err != 0) throw IoError(DosErrorFromErrno(err, FailedCall::Write), name_);
    // Where it is asked for, the piece starts on its way to the disk now; the
    // sync at the end only waits for what is still under way. Not looked at:
    // it only starts the write-back, and the sync at the end reports a failure.
    if (earlyWriteBack_)
      sync_file_range(fd_.get(), static_cast<off_t>(written_), static_cast<off_t>(bytes.size()), SYNC_FILE_RANGE_WRITE);
    written_ += bytes.size();
    return;
  }
  // The buffer is taken only by a writer of small pieces.
  if (buffer_.capacity() < bufferSize_) buffer_.reserve(bufferSize_);
  buffer_.append(bytes);
}

void AtomicFile::SyncData() {
  if (fd_.get() < 0) throw IoError(dos::kInvalidHandle, name_);
  FlushBuffer();
  if (fsync(fd_.get()) != 0) throw IoError(DosErrorFromErrno(errno, FailedCall::Write), name_);
  synced_ = true;
  syncedBytes_ = written_;
}

std::vector<std::string> CommitTogether(std::span<AtomicFile* const> files) {
  std::vector<std::string> folders, notices;
  for (AtomicFile* file : files) {
    // The temporary stands beside the file it replaces.
    std::string folder = FolderOf(file->temporary());
    if (std::string notice = file->Commit(AtomicFile::FolderSync::Skip); !notice.empty())
      notices.push_back(std::move(notice));
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
  }
  for (const std::string& folder : folders) SyncFolderOf(folder + "/.");
  return notices;
}

std::string AtomicFile::Commit(FolderSync folder) {
  if (committed_) return {};
  if (fd_.get() < 0) throw IoError(dos::kInvalidHandle, name_);
  FlushBuffer();
  // A file synced by SyncData with nothing written since is on the disk.
  if ((!synced_ || syncedBytes_ != written_) && fsync(fd_.get()) != 0)
    throw IoError(DosErrorFromErrno(errno, FailedCall::Write), name_);
  // Renamed while still open, so its lock says "alive" until it has its name:
  // a cleaner never takes it for a dead writer's.
  if (rename(temp_.c_str(), target_.c_str()) != 0) throw IoError(DosErrorFromErrno(errno, FailedCall::Write), name_);
  committed_ = true;
  fd_.Reset();  // the data is on disk already (fsync above)
  if (folder == FolderSync::Wait) SyncFolderOf(target_);
  // Told once the file is in place: the save itself has worked.
  return std::exchange(notice_, {});
}

int RemoveLeftTemporaries(std::string_view name) {
  std::string target;
  try {
    target = FollowUnderLinkRule(name);
  } catch (const IoError&) {
    return 0;
  }
  return RemoveTemporariesOf(target);
}

namespace {

int RemoveTemporariesOf(const std::string& target) {
  const std::string dir = FolderOf(target);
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
    // Only files of our own making: a folder, a link or anything else of that
    // name is left alone, and so is a temporary whose writer is alive (it holds
    // the lock on it) or that this user may not open.
    const Descriptor fd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) continue;
    struct stat held {
    }, named{};
    if (fstat(fd.get(), &held) == 0 && S_ISREG(held.st_mode) && flock(fd.get(), LOCK_EX | LOCK_NB) == 0 &&
        lstat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino && held.st_dev == named.st_dev &&
        unlink(path.c_str()) == 0)
      ++removed;
  }
  closedir(d);
  return removed;
}

}  // namespace

}  // namespace platform
