#include <sys/stat.h>

#include <cerrno>

#include "platform/files.h"

namespace platform {

namespace {
constexpr size_t kReadBuffer = 256 * 1024;
}

RecordReader::RecordReader(std::string_view name, size_t recordSize) : name_(name), size_(recordSize) {
  if (size_ == 0) throw IoError(dos::kInvalidHandle, name_);
  file_ = std::fopen(ResolveName(name).c_str(), "rb");
  if (file_ == nullptr) throw IoError(DosErrorFromErrno(errno), name_);
  buffer_.resize(kReadBuffer);
  std::setvbuf(file_, buffer_.data(), _IOFBF, buffer_.size());
  struct stat st;
  if (fstat(fileno(file_), &st) != 0) {
    const int err = errno;
    std::fclose(file_);
    throw IoError(DosErrorFromErrno(err), name_);
  }
  if (S_ISDIR(st.st_mode)) {
    std::fclose(file_);
    throw IoError(dos::kAccessDenied, name_);
  }
  count_ = static_cast<uint64_t>(st.st_size) / size_;
}

RecordReader::~RecordReader() {
  if (file_ != nullptr) std::fclose(file_);
}

bool RecordReader::Next(uint8_t* out) {
  if (read_ >= count_) return false;
  const size_t got = std::fread(out, 1, size_, file_);
  if (got == size_) {
    ++read_;
    return true;
  }
  if (std::ferror(file_)) throw IoError(DosErrorFromErrno(errno), name_);
  read_ = count_;  // the file became shorter since it was opened
  return false;
}

void RecordReader::Rewind() {
  if (std::fseek(file_, 0, SEEK_SET) != 0) throw IoError(DosErrorFromErrno(errno), name_);
  read_ = 0;
}

}  // namespace platform
