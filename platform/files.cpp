#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>

namespace platform {

namespace {

std::string FoldCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

int OpenRead(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }

}  // namespace

int DosErrorFromErrno(int err) { return DosErrorFromErrno(err, false); }

int DosErrorFromErrno(int err, bool writing) {
  switch (err) {
    case ENOENT:
      return dos::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return dos::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return dos::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EEXIST:
    case EBUSY:
      return dos::kAccessDenied;
    case EBADF:
      return dos::kInvalidHandle;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return dos::kDiskWriteError;
    default:
      return writing ? dos::kDiskWriteError : dos::kDiskReadError;
  }
}

std::string DosErrorText(int code) {
  switch (code) {
    case dos::kFileNotFound: return "file not found";
    case dos::kPathNotFound: return "path not found";
    case dos::kTooManyOpenFiles: return "too many open files";
    case dos::kAccessDenied: return "file access denied";
    case dos::kInvalidHandle: return "invalid file handle";
    case 12: return "invalid file access code";
    case 15: return "invalid drive number";
    case dos::kDiskReadError: return "disk read error";
    case dos::kDiskWriteError: return "disk write error";
    case 102: return "file not assigned";
    case 103: return "file not open";
    case 104: return "file not open for input";
    case 105: return "file not open for output";
    case 106: return "invalid numeric format";
    default: return "I/O error";
  }
}

IoError::IoError(int code, std::string file)
    : std::runtime_error("Runtime error " + std::to_string(code) + ": " + DosErrorText(code) + " (" + file + ")"),
      code(code),
      file(std::move(file)) {}

std::string ResolveName(std::string_view name) {
  std::string path(name);
  struct stat st;
  if (path.empty() || lstat(path.c_str(), &st) == 0) return path;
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
  return dir + *std::min_element(matches.begin(), matches.end());
}

bool FileExists(std::string_view name) {
  const std::string path = ResolveName(name);
  const int fd = OpenRead(path);
  if (fd < 0) return false;
  struct stat st;
  const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  close(fd);
  return regular;
}

std::optional<uint64_t> FileSize(std::string_view name) {
  struct stat st;
  if (stat(ResolveName(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

bool DeleteFile(std::string_view name, int* dosError) {
  if (unlink(ResolveName(name).c_str()) == 0) return true;
  if (dosError != nullptr) *dosError = DosErrorFromErrno(errno, true);
  return false;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(std::string_view name) {
  const int fd = OpenRead(ResolveName(name));
  if (fd < 0) return std::nullopt;
  std::vector<uint8_t> bytes;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) bytes.reserve(static_cast<size_t>(st.st_size));
  uint8_t chunk[65536];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n > 0) {
      bytes.insert(bytes.end(), chunk, chunk + n);
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      close(fd);
      return std::nullopt;
    }
  }
  close(fd);
  return bytes;
}

}  // namespace platform
