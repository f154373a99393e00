// The purge's first pass shows one line per record with its age in days.
#pragma once

#include <cstdint>

namespace history {

class AgeLines {
 public:
  explicit AgeLines(uint64_t recordCount) : recordCount_(recordCount) {}
  void Show(int64_t age);

 private:
  uint64_t recordCount_;
  uint64_t shown_ = 0;
};

}  // namespace history
