// temp.dat during a purge: the kept records are written to it, and once it is
// complete it is flushed to disk and renamed over the history file. So at any
// moment, a crash or a full disk included, the history file on disk is either
// the old one or the new one, whole.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"

namespace history {

class ScratchFile : public platform::ByteSink {
 public:
  // Creates the file anew, empty. Throws platform::IoError naming it.
  explicit ScratchFile(std::string_view name);
  // A scratch file that never replaced anything is removed.
  ~ScratchFile() override;
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  void Put(std::string_view bytes) override;  // buffered; throws platform::IoError
  using ByteSink::Put;

  // Flushes everything to disk and renames the scratch file over the named
  // file, which keeps its permissions (through a symlink, its target is
  // replaced). Afterwards the scratch file no longer exists. Throws
  // platform::IoError; the named file is then untouched.
  void ReplaceFile(std::string_view targetName);

 private:
  void FlushBuffer();
  [[noreturn]] void Fail(int err, std::string_view name);

  std::string name_;  // as given
  std::string path_;  // resolved
  int fd_ = -1;
  bool replaced_ = false;
  std::string buffer_;
};

}  // namespace history
