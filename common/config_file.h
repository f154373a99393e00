// config.dat: the editor's one 116-byte settings record.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "common/pstring.h"

namespace common {

struct ConfigRecord {
  static constexpr size_t kSize = 116;

  uint8_t LineChar = 0;       // character of the separator lines
  uint8_t Justification = 1;  // 1 left, 2 centre, 3 right
  PString<40> Prompt;
  std::array<uint8_t, 31> Reserved{};  // written back as read
  uint8_t EzycomMode = 0;
  PString<12> AnsiFileName;
  PString<12> AvatarFileName;
  PString<12> AsciiFileName;
  uint8_t PrinterOutput = 0;
  uint8_t HistoryOn = 0;

  using Bytes = std::array<uint8_t, kSize>;
  Bytes Encode() const;
  static ConfigRecord Decode(const uint8_t* bytes);  // kSize bytes
  bool operator==(const ConfigRecord&) const = default;
};

// The outcome of loading config.dat.
struct ConfigMissing {};
struct ConfigDamaged { uint64_t size; };  // shorter than one record
using ConfigLoad = std::variant<ConfigRecord, ConfigMissing, ConfigDamaged>;

ConfigLoad LoadConfig(std::string_view fileName = "config.dat");

// Replaces the file (atomically) by the one record. Returns an empty string on
// success, else one line naming the file and the reason.
std::string SaveConfig(const ConfigRecord& config, std::string_view fileName = "config.dat");

}  // namespace common
