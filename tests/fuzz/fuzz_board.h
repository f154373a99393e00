// A scratch board folder for fuzz targets that work on files by name, and a
// console that takes the programs' messages without printing them.
#pragma once

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/cells.h"
#include "platform/console/console.h"
#include "support/scripted_backend.h"

namespace fuzz {

// Made once per process, in the fuzzer's temporary folder; each input writes
// its files over the last ones.
inline const std::string& BoardDir() {
  static const std::string dir = [] {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vs_fuzz_XXXXXX";
    if (!mkdtemp(pattern.data())) abort();
    return pattern;
  }();
  return dir;
}

inline std::string BoardFile(std::string_view name) { return BoardDir() + "/" + std::string(name); }

inline void WriteBoardFile(std::string_view name, std::string_view bytes) {
  std::ofstream(BoardFile(name), std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The names in the board folder, sorted.
inline std::vector<std::string> BoardEntries() {
  std::vector<std::string> names;
  if (DIR* dir = opendir(BoardDir().c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string ReadBoardFile(std::string_view name) {
  std::ifstream in(BoardFile(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A quiet console on a scripted backend (what it was told stays in its
// transcript); returns the backend for keys and assertions.
inline platform::ScriptedBackend& QuietConsole() {
  platform::VideoMemory() = platform::CellBuffer{};
  auto backend = std::make_unique<platform::ScriptedBackend>();
  platform::ScriptedBackend& installed = *backend;
  platform::Con().SetBackend(std::move(backend));
  platform::Con().Reset();
  return installed;
}

}  // namespace fuzz
