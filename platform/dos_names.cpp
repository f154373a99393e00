/*
 * Finds the existing file that a DOS name stands for: the exact name by lstat first, and only when
 * that fails a scan of its folder for names equal once lower-cased.
 */
#include "platform/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace platform {

namespace {

std::string FoldCase(std::string_view s) {
  std::string out(s);
  // tolower is undefined for a negative char, hence the cast for bytes above 127.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string ResolveName(std::string_view name) {
  struct stat st;
  return ResolveName(name, &st);
}

std::string ResolveName(std::string_view name, struct stat* found) {
  std::string path(name);
  found->st_mode = 0;
  if (path.empty() || lstat(path.c_str(), found) == 0) return path;
  found->st_mode = 0;
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string wanted = FoldCase(slash == std::string::npos ? path : path.substr(slash + 1));
  if (wanted.empty()) return path;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return path;
  std::vector<std::string> matches;
  while (const dirent* e = readdir(d)) {
    if (FoldCase(e->d_name) == wanted) matches.emplace_back(e->d_name);
  }
  closedir(d);
  if (matches.empty()) return path;
  // readdir promises no order, so the smallest name is taken: "CONFIG.DAT" wins over "Config.dat",
  // as 'O' sorts before 'o'.
  path = dir + *std::min_element(matches.begin(), matches.end());
  if (lstat(path.c_str(), found) != 0) found->st_mode = 0;
  return path;
}

}  // namespace platform
