// A disk that fills up, stood in for by a file size limit on this process.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace support {

// While it lives, no file this process writes may grow beyond `bytes`: a write
// past it fails (EFBIG) instead of raising SIGXFSZ. The old limit and signal
// handling come back afterwards.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lim = old_;
    lim.rlim_cur = bytes;
    applied_ = setrlimit(RLIMIT_FSIZE, &lim) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool applied() const { return applied_; }

 private:
  rlimit old_{};
  sighandler_t oldHandler_;
  bool applied_ = false;
};

}  // namespace support
