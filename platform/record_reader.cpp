// Fixed-size records read front to back in blocks of whole records: one read
// per block, not one library call per record.
#include "platform/record_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/dos_errors.h"
#include "platform/file_probe.h"

namespace platform {

RecordReader::RecordReader(std::string_view name, size_t recordSize, size_t blockSize)
    : RecordReader(ProbeFile(name), name, recordSize, blockSize) {}

RecordReader::RecordReader(std::string_view name, size_t recordSize, size_t blockSize, Blocks blocks)
    : RecordReader(ProbeFile(name), name, recordSize, blockSize) {
  if (blocks == Blocks::Two) {
    buffer_.reset(new uint8_t[2 * capacity_]);
    block_ = buffer_.get();
    twoBlocks_ = true;
  }
}

RecordReader::RecordReader(FileProbe&& probe, std::string_view shownName, size_t recordSize, size_t blockSize)
    : name_(shownName), size_(recordSize) {
  if (size_ == 0) throw IoError(dos::kInvalidHandle, name_);
  if (!probe.Usable() || probe.file.get() < 0) throw probe.AsIoError(name_);
  // The probe opened the file without waiting and saw a regular file of this
  // size through the descriptor itself; a file that shrinks since then is read
  // as far as it goes.
  fd_ = std::move(probe.file);
  count_ = probe.size / size_;
  // Whole records per block, so a record never straddles two blocks, and no
  // larger than the file needs.
  const uint64_t perBlock = std::max<size_t>(blockSize / size_, 1);
  const uint64_t wanted = std::max<uint64_t>(1, std::min<uint64_t>(count_, perBlock));
  capacity_ = static_cast<size_t>(wanted) * size_;
  buffer_.reset(new uint8_t[capacity_]);
  block_ = buffer_.get();
#ifdef POSIX_FADV_SEQUENTIAL
  // Worth telling only when the file takes more than one read; advice, whose
  // refusal changes nothing that is read.
  if (count_ > perBlock) posix_fadvise(fd_.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
}

bool RecordReader::Fill() {
  // Keep a partial record from the last read at the front (of the other block,
  // with two: the one handed out last stays as it is).
  const size_t kept = end_ - begin_;
  const uint8_t* rest = block_ + begin_;
  if (twoBlocks_) block_ = block_ == buffer_.get() ? buffer_.get() + capacity_ : buffer_.get();
  if (kept > 0) std::memmove(block_, rest, kept);
  begin_ = 0;
  end_ = kept;
  const uint64_t wanted = (count_ - handed_) * size_;
  const size_t capacity = capacity_;
  while (end_ < size_ || (end_ < capacity && end_ < wanted)) {
    const size_t room = static_cast<size_t>(std::min<uint64_t>(capacity, wanted) - end_);
    const ssize_t n = read(fd_.get(), block_ + end_, room);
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
  const uint8_t* record = block_ + begin_;
  begin_ += size_;
  ++handed_;
  return record;
}

size_t RecordReader::NextRecords(const uint8_t*& first) {
  first = nullptr;
  if (handed_ >= count_) return 0;
  if (end_ - begin_ < size_ && !Fill()) {
    handed_ = count_;
    return 0;
  }
  const size_t n = static_cast<size_t>(std::min<uint64_t>((end_ - begin_) / size_, count_ - handed_));
  first = block_ + begin_;
  begin_ += n * size_;
  handed_ += n;
  return n;
}

bool RecordReader::Next(uint8_t* out) {
  const uint8_t* record = Next();
  if (record == nullptr) return false;
  std::memcpy(out, record, size_);
  return true;
}

}  // namespace platform
