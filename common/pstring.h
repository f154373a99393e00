// A string of fixed capacity N as the records store it: one length byte, then N
// character bytes (code page 437), of which only the first `length` belong to the
// value. The raw bytes are kept as read, so a record that passes through unchanged
// is written back byte for byte; a length above N (a damaged file) reads as N.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace common {

template <size_t N>
struct PString {
  static_assert(N <= 255);
  static constexpr size_t kCapacity = N;
  static constexpr size_t kStoredSize = N + 1;

  uint8_t length = 0;
  std::array<uint8_t, N> chars{};

  size_t size() const { return std::min<size_t>(length, N); }
  bool empty() const { return size() == 0; }
  std::string str() const { return std::string(reinterpret_cast<const char*>(chars.data()), size()); }
  uint8_t operator[](size_t i) const { return chars[i]; }  // 0-based

  // Stores the first N bytes of s; the bytes behind the new length become zero,
  // so nothing of an older value lives on in a file.
  void Set(std::string_view s) {
    const size_t n = std::min(s.size(), N);
    length = static_cast<uint8_t>(n);
    chars.fill(0);
    std::copy_n(reinterpret_cast<const uint8_t*>(s.data()), n, chars.begin());
  }
  PString& operator=(std::string_view s) {
    Set(s);
    return *this;
  }
  bool operator==(const PString&) const = default;

  void Encode(uint8_t* out) const {
    out[0] = length;
    std::copy(chars.begin(), chars.end(), out + 1);
  }
  void Decode(const uint8_t* in) {
    length = in[0];
    std::copy_n(in + 1, N, chars.begin());
  }
};

// Little-endian 16-bit fields.
inline uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline void PutU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace common
