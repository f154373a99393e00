// Fixed-size records read front to back in blocks of whole records: one read
// per block, not one library call per record.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace platform {

RecordReader::RecordReader(std::string_view name, size_t recordSize, size_t blockSize)
    : name_(name), size_(recordSize) {
  if (size_ == 0) throw IoError(dos::kInvalidHandle, name_);
  const FileProbe probe = ProbeFile(name);
  if (!probe.Usable()) throw probe.AsIoError(name_);
  // Should the name have become a FIFO or a link since the look, the open
  // refuses it without waiting.
  fd_ = OpenUnderLinkRule(name, O_RDONLY);
  struct stat st{};
  if (fstat(fd_, &st) != 0) {
    const IoError error(DosErrorFromErrno(errno), name_, std::strerror(errno));
    close(fd_);
    fd_ = -1;
    throw error;
  }
  count_ = static_cast<uint64_t>(st.st_size) / size_;
  // Whole records per block, so a record never straddles two blocks, and no
  // larger than the file needs.
  const uint64_t wanted = std::max<uint64_t>(1, std::min<uint64_t>(count_, std::max<size_t>(blockSize / size_, 1)));
  buffer_.resize(static_cast<size_t>(wanted) * size_);
#ifdef POSIX_FADV_SEQUENTIAL
  posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
}

RecordReader::~RecordReader() {
  if (fd_ >= 0) close(fd_);
}

bool RecordReader::Fill() {
  // Keep a partial record from the last read at the front.
  const size_t kept = end_ - begin_;
  if (kept > 0) std::memmove(buffer_.data(), buffer_.data() + begin_, kept);
  begin_ = 0;
  end_ = kept;
  const uint64_t wanted = (count_ - handed_) * size_;
  const size_t capacity = buffer_.size();
  while (end_ < size_ || (end_ < capacity && end_ < wanted)) {
    const size_t room = static_cast<size_t>(std::min<uint64_t>(capacity, wanted) - end_);
    const ssize_t n = read(fd_, buffer_.data() + end_, room);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IoError(DosErrorFromErrno(errno), name_);
    }
    if (n == 0) break;  // the file became shorter since it was opened
    end_ += static_cast<size_t>(n);
    if (end_ >= size_ && end_ % size_ == 0) break;
  }
  return end_ >= size_;
}

const uint8_t* RecordReader::Next() {
  if (handed_ >= count_) return nullptr;
  if (end_ - begin_ < size_ && !Fill()) {
    handed_ = count_;
    return nullptr;
  }
  const uint8_t* record = buffer_.data() + begin_;
  begin_ += size_;
  ++handed_;
  return record;
}

bool RecordReader::Next(uint8_t* out) {
  const uint8_t* record = Next();
  if (record == nullptr) return false;
  std::memcpy(out, record, size_);
  return true;
}

}  // namespace platform
