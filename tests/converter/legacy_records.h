// Old vs5.dat records and the vs6.dat records they must become, built byte by
// byte from the two layouts for the tests.
#pragma once

#include <cstdint>
#include <string>

namespace vstest {

// An old record whose every field differs from its neighbours; the strings
// carry junk behind their text, which must not be carried over.
inline std::string LegacyRecord(int seed, const std::string& header) {
  std::string r(1230, '\0');
  for (size_t i = 0; i < r.size(); ++i) r[i] = static_cast<char>(0xA0 + (i + seed) % 31);  // junk everywhere
  r[0] = static_cast<char>(seed % 16);
  r[1] = static_cast<char>((seed + 1) % 16);
  r[2] = static_cast<char>((seed + 2) % 16);
  r[3] = static_cast<char>((seed + 3) % 8);
  r[6] = static_cast<char>(header.size());
  r.replace(7, header.size(), header);
  const unsigned words[4] = {static_cast<unsigned>(1 + seed % 28), 12, 1995, 0xBEEFu + static_cast<unsigned>(seed)};
  for (int w = 0; w < 4; ++w) {
    r[67 + 2 * w] = static_cast<char>(words[w] & 0xFF);
    r[68 + 2 * w] = static_cast<char>((words[w] >> 8) & 0xFF);
  }
  for (int n = 0; n < 15; ++n) {
    const std::string line =
        n % 4 == 3 ? "" : std::string("Item ") + std::to_string(seed) + std::string(" line ") + std::to_string(n + 1);
    r[75 + 77 * n] = static_cast<char>(line.size());
    r.replace(76 + 77 * n, line.size(), line);
  }
  return r;
}

// What the converter must make of it: the fields at their new places, every
// other byte 0.
inline std::string ExpectedNewsRecord(const std::string& old) {
  std::string r(1469, '\0');
  r.replace(0, 4, old.substr(0, 4));
  const size_t headerLength = static_cast<uint8_t>(old[6]);
  r[4] = old[6];
  r.replace(5, headerLength, old.substr(7, headerLength));
  r.replace(75, 8, old.substr(67, 8));  // Day, Month, Year, Spare
  for (int n = 0; n < 15; ++n) {
    const size_t at = 75 + 77 * static_cast<size_t>(n);
    const size_t length = static_cast<uint8_t>(old[at]);
    r[83 + 77 * n] = old[at];
    r.replace(84 + 77 * static_cast<size_t>(n), length, old.substr(at + 1, length));
  }
  return r;  // lines 16 to 18 stay length 0
}

}  // namespace vstest
