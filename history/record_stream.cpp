/*
 * Hands out the records of a file in order as pointers into one reused buffer. The constructor
 * opens the file and fixes the record count; Next steps through the buffer and calls Fill when
 * less than a whole record is left. Fill moves the leftover bytes to the front and reads on behind
 * them.
 */
#include "history/record_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace history {
namespace {

constexpr size_t kBlock = 1 << 20;

}  // namespace

RecordStream::RecordStream(std::string_view name, size_t recordSize) : name_(name), size_(recordSize) {
  // Zero would divide by zero below, and a record larger than a block would give a capacity of 0.
  if (size_ == 0 || size_ > kBlock) throw platform::IoError(platform::dos::kInvalidHandle, name_);
  fd_ = open(platform::ResolveName(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) throw platform::IoError(platform::DosErrorFromErrno(errno), name_);
  struct stat st{};
  if (fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
    // Opening a folder read-only succeeds, so it is refused here. The error is saved first because
    // close may change errno.
    const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    close(fd_);
    fd_ = -1;
    throw platform::IoError(platform::DosErrorFromErrno(err), name_);
  }
  count_ = static_cast<uint64_t>(st.st_size) / size_;
  // Whole records per block, so a record never straddles two reads' worth.
  capacity_ = (kBlock / size_) * size_;
  buffer_.reset(new uint8_t[capacity_]);
#ifdef POSIX_FADV_SEQUENTIAL
  posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
}

RecordStream::~RecordStream() {
  if (fd_ >= 0) close(fd_);
}

bool RecordStream::Fill() {
  // Keep a partial record from the last read at the front.
  const size_t kept = end_ - begin_;
  if (kept > 0) std::memmove(buffer_.get(), buffer_.get() + begin_, kept);
  begin_ = 0;
  end_ = kept;
  // Next has checked handed_ < count_, so this is at least one record.
  const uint64_t wanted = (count_ - handed_) * size_;
  while (end_ < size_ || (end_ < capacity_ && end_ < wanted)) {
    const size_t room = static_cast<size_t>(std::min<uint64_t>(capacity_, wanted) - end_);
    const ssize_t n = read(fd_, buffer_.get() + end_, room);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw platform::IoError(platform::DosErrorFromErrno(errno), name_);
    }
    if (n == 0) break;  // the file became shorter since it was opened
    end_ += static_cast<size_t>(n);
    if (end_ >= size_ && end_ % size_ == 0) break;
  }
  return end_ >= size_;
}

const uint8_t* RecordStream::Next() {
  if (handed_ >= count_) return nullptr;
  if (end_ - begin_ < size_ && !Fill()) {
    // Makes the end final: later calls return nullptr without reading again.
    handed_ = count_;
    return nullptr;
  }
  const uint8_t* record = buffer_.get() + begin_;
  begin_ += size_;
  ++handed_;
  return record;
}

}  // namespace history
