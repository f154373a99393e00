// Where the bytes of a written file go: a file (platform/atomic_file.h), a
// gatherer in front of one (platform/chunk_sink.h), or a string.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Put() throws IoError on failure.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Put(std::string_view bytes) = 0;
  void Put(char c) { Put(std::string_view(&c, 1)); }
};

// The bytes collected in a string: for tests of writers, and for output that
// is gathered to go out in one write.
class StringSink : public ByteSink {
 public:
  void Put(std::string_view bytes) override { text.append(bytes); }
  using ByteSink::Put;
  std::string text;
};

}  // namespace platform
