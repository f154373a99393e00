// The one reader of fixed-size records, streamed front to back in blocks of
// whole records: blockSize bytes per read (a history of millions of records is
// read a megabyte at a time, a 30-item table in one read). It counts the whole
// records at open time; a partial record at the end is never handed out.
// Anything but a regular file is refused without waiting on it. Throws IoError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/descriptor.h"
#include "platform/file_probe.h"

namespace platform {

class RecordReader {
 public:
  static constexpr size_t kSmallBlock = 256 * 1024;
  RecordReader(std::string_view name, size_t recordSize, size_t blockSize = kSmallBlock);  // at the first record
  // The file a probe found usable and holds open, read without looking again;
  // errors name the file as shownName.
  RecordReader(FileProbe&& probe, std::string_view shownName, size_t recordSize, size_t blockSize = kSmallBlock);
  // Two blocks in turn: the records NextRecords() handed out stay as they are
  // over the next call too, so that they can be worked on while the reader
  // reads on.
  enum class Blocks { One, Two };
  RecordReader(std::string_view name, size_t recordSize, size_t blockSize, Blocks blocks);
  ~RecordReader() = default;
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;
  uint64_t RecordCount() const { return count_; }  // whole records at open time
  // The next whole record, valid until the next call; nullptr after the last
  // (or where the file turned out shorter than it was).
  const uint8_t* Next();
  // The same, copied into out (recordSize bytes); false after the last.
  bool Next(uint8_t* out);
  // The whole records that follow, as many as one block holds, one after the
  // other from `first`: how many (0 after the last). Valid until the next call
  // (with Blocks::Two, until the call after it).
  size_t NextRecords(const uint8_t*& first);

 private:
  bool Fill();
  std::string name_;
  size_t size_;
  Descriptor fd_;
  uint64_t count_ = 0, handed_ = 0;
  // Filled by read() before any byte is handed out: never zeroed first. One
  // block, or two used in turn.
  std::unique_ptr<uint8_t[]> buffer_;
  uint8_t* block_ = nullptr;  // the block read into last
  bool twoBlocks_ = false;
  size_t capacity_ = 0;
  size_t begin_ = 0, end_ = 0;
};

}  // namespace platform
