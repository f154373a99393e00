// Whole files as byte strings, for tests that build a file and read it back.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace support {

// The file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the file (creating it) with exactly these bytes.
inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The whole records of a file's bytes, decoded (a partial tail is left out).
template <class Record>
std::vector<Record> DecodeRecords(std::span<const uint8_t> bytes) {
  std::vector<Record> records;
  for (size_t at = 0; at + Record::kSize <= bytes.size(); at += Record::kSize) {
    records.push_back(Record::Decode(bytes.data() + at));
  }
  return records;
}
template <class Record>
std::vector<Record> DecodeRecords(std::string_view bytes) {
  return DecodeRecords<Record>(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// An encoded record as a byte string.
template <size_t N>
std::string Bytes(const std::array<uint8_t, N>& encoded) {
  return std::string(reinterpret_cast<const char*>(encoded.data()), encoded.size());
}

// A file held open: while it is, its inode is not given to another file, so a
// test can tell a rewrite (a new file at the name) from a write in place.
class HeldFile {
 public:
  explicit HeldFile(const std::filesystem::path& p) : fd_(open(p.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~HeldFile() {
    if (fd_ >= 0) close(fd_);
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  // Whether the name still stands for the file held.
  bool IsAt(const std::filesystem::path& p) const {
    struct stat held {
    }, named{};
    return fd_ >= 0 && fstat(fd_, &held) == 0 && stat(p.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
           held.st_dev == named.st_dev;
  }

 private:
  int fd_;
};

}  // namespace support
