// A file of fixed-size records read front to back in large blocks, for the
// jobs that go through a whole history of any length: one read per megabyte,
// not one library call per 77-byte record. Like platform::RecordReader it
// counts the whole records at open time; a partial record at the end is never
// handed out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace history {

class RecordStream {
 public:
  // Opens the file (a DOS name, found whatever its case). Throws platform::IoError.
  RecordStream(std::string_view name, size_t recordSize);
  ~RecordStream();
  RecordStream(const RecordStream&) = delete;
  RecordStream& operator=(const RecordStream&) = delete;

  uint64_t RecordCount() const { return count_; }
  // The next whole record, valid until the next call; nullptr after the last
  // (or where the file turned out shorter than it was). Throws platform::IoError.
  const uint8_t* Next();

 private:
  bool Fill();

  std::string name_;
  size_t size_;
  int fd_ = -1;
  uint64_t count_ = 0, handed_ = 0;
  std::unique_ptr<uint8_t[]> buffer_;
  size_t capacity_ = 0, begin_ = 0, end_ = 0;
};

}  // namespace history
