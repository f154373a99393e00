// Collects small pieces into large writes, so that writing a listing of a
// million records costs a few hundred writes to the file, not millions, and a
// bulletin file goes out in one. The one byte sink in front of a file that the
// programs write piece by piece.
#pragma once

#include <cstring>
#include <memory>
#include <string_view>

#include "platform/byte_sink.h"

namespace platform {

class ChunkSink : public ByteSink {
 public:
  static constexpr size_t kLargeChunk = 256 * 1024;
  explicit ChunkSink(ByteSink& target, size_t chunk = kLargeChunk)
      : target_(target), chunk_(chunk), buffer_(new char[chunk]) {}

  void Put(std::string_view bytes) override {
    // An empty piece (the ASCII listing's colour codes) may come with no data
    // pointer at all, which memcpy must not be given.
    if (bytes.empty()) return;
    if (bytes.size() > chunk_ - used_) {
      Flush();
      if (bytes.size() > chunk_) {
        target_.Put(bytes);
        return;
      }
    }
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  using ByteSink::Put;

  // Room for `size` bytes (at most the chunk) to be written straight into the
  // buffer; Advance() then counts what was written.
  char* Reserve(size_t size) {
    if (size > chunk_ - used_) Flush();
    return buffer_.get() + used_;
  }
  void Advance(char* end) { used_ = static_cast<size_t>(end - buffer_.get()); }

  // Hands what is collected on to the target; call before the target is closed.
  void Flush() {
    if (used_ == 0) return;
    target_.Put(std::string_view(buffer_.get(), used_));
    used_ = 0;
  }

 private:
  ByteSink& target_;
  size_t chunk_;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
};

}  // namespace platform
