// A stand-in for a system command (the print spooler, say), to be put first
// on PATH so that a test sees what the program hands it.
#pragma once

#include <filesystem>
#include <string>

#include "support/file_bytes.h"

namespace support {

// Writes `script` as an executable sh script at `path`.
inline void WriteStandInCommand(const std::filesystem::path& path, const std::string& script) {
  namespace fs = std::filesystem;
  WriteFile(path, "#!/bin/sh\n" + script);
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
}

}  // namespace support
