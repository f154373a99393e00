// The built programs where another user can start them. A test run as root
// starts a program as another uid (setpriv), and the build folder may lie
// where that user cannot reach it: a clone in /root (mode 0700), or in a
// home folder that only its owner may enter. Then the program is copied, once
// per test process, into a folder of its own under /tmp that every user may
// enter, and the copy is removed when the process ends.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <system_error>

namespace support {

// Whether every user may start the file: it and each folder above it may be
// searched (and the file run) by others.
inline bool EveryoneCanRun(const std::filesystem::path& file) {
  struct stat st {};
  if (stat(file.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
  for (std::filesystem::path p = file.parent_path(); !p.empty(); p = p.parent_path()) {
    if (stat(p.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
    if (p == p.root_path()) break;
  }
  return true;
}

class ReachablePrograms {
 public:
  // The path of the built program `name` (vs6, vs6his, vs5to6, vsnews) that
  // any user may start: the build's own, or a copy. "" when no copy could be
  // made.
  static std::string Path(const std::string& name) {
    static ReachablePrograms programs;
    return programs.Get(name);
  }

  ReachablePrograms(const ReachablePrograms&) = delete;
  ReachablePrograms& operator=(const ReachablePrograms&) = delete;
  ~ReachablePrograms() {
    // A forked child that ends through exit() leaves the copies to the test.
    std::error_code ec;
    if (!folder_.empty() && getpid() == maker_) std::filesystem::remove_all(folder_, ec);
  }

 private:
  ReachablePrograms() = default;

  std::string Get(const std::string& name) {
    const std::filesystem::path built = std::filesystem::path(VS_BIN_DIR) / name;
    if (EveryoneCanRun(built)) return built.string();
    if (const auto it = copies_.find(name); it != copies_.end()) return it->second;
    if (folder_.empty()) {
      char pattern[] = "/tmp/vs_programs.XXXXXX";
      if (mkdtemp(pattern) == nullptr) return "";
      folder_ = pattern;
      maker_ = getpid();
      chmod(folder_.c_str(), 0755);
    }
    const std::filesystem::path copy = folder_ / name;
    std::error_code ec;
    std::filesystem::copy_file(built, copy, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec || chmod(copy.c_str(), 0755) != 0) return "";
    return copies_[name] = copy.string();
  }

  std::filesystem::path folder_;
  pid_t maker_ = 0;
  std::map<std::string, std::string> copies_;
};

}  // namespace support
