// The purge's first pass shows one line per record with its age in days; a
// history of a million records shows a million lines.
#pragma once

#include <cstdint>
#include <string>

namespace history {

class AgeLines {
 public:
  // The number of lines that will be shown, known from the record count.
  explicit AgeLines(uint64_t lineCount);
  ~AgeLines();  // hands on what is still collected
  AgeLines(const AgeLines&) = delete;
  AgeLines& operator=(const AgeLines&) = delete;

  void Show(int64_t age);

 private:
  void FlushDirect();

  uint64_t direct_ = 0;  // the first lines that go straight to stdout
  uint64_t shown_ = 0;
  bool quiet_ = false;
  std::string chunk_;
};

}  // namespace history
