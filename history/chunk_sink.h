// Collects small pieces into large writes, so that writing a listing of a
// million records costs a few hundred writes to the file, not millions.
#pragma once

#include <cstring>
#include <memory>
#include <string_view>

#include "platform/files.h"

namespace history {

class ChunkSink : public platform::ByteSink {
 public:
  static constexpr size_t kChunk = 256 * 1024;
  explicit ChunkSink(platform::ByteSink& target) : target_(target), buffer_(new char[kChunk]) {}

  void Put(std::string_view bytes) override {
    // An empty piece (the ASCII listing's colour codes) may come with no data
    // pointer at all, which memcpy must not be given.
    if (bytes.empty()) return;
    if (bytes.size() > kChunk - used_) {
      Flush();
      if (bytes.size() > kChunk) {
        target_.Put(bytes);
        return;
      }
    }
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  using ByteSink::Put;

  // Room for `size` bytes (at most kChunk) to be written straight into the
  // buffer; Advance() then counts what was written.
  char* Reserve(size_t size) {
    if (size > kChunk - used_) Flush();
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
  platform::ByteSink& target_;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
};

}  // namespace history
