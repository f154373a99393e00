// Collects small pieces into large writes, so that writing a listing of a
// million records costs a few hundred writes to the file, not millions.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"

namespace history {

class ChunkSink : public platform::ByteSink {
 public:
  static constexpr size_t kChunk = 256 * 1024;
  explicit ChunkSink(platform::ByteSink& target) : target_(target) { buffer_.reserve(kChunk + 1024); }
  void Put(std::string_view bytes) override {
    buffer_.append(bytes);
    if (buffer_.size() >= kChunk) Flush();
  }
  using ByteSink::Put;
  // Hands what is collected on to the target; call before the target is closed.
  void Flush() {
    if (buffer_.empty()) return;
    target_.Put(buffer_);
    buffer_.clear();
  }
  std::string& buffer() { return buffer_; }  // for appending without a call per piece

 private:
  platform::ByteSink& target_;
  std::string buffer_;
};

}  // namespace history
