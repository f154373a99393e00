// config.dat: the editor's one 116-byte settings record.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/pstring.h"
#include "platform/dos_errors.h"
#include "platform/file_probe.h"

namespace common {

// How an item's lines are placed, by the numbers config.dat stores for them.
enum class Justification : uint8_t { Left = 1, Centre = 2, Right = 3 };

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
struct ConfigLoad {
  enum class Status {
    Loaded,    // record holds the settings
    Missing,   // nothing at the name
    Damaged,   // a file shorter than one record (size)
    Unusable,  // something at the name that cannot be read as a file (problem)
  };
  Status status = Status::Missing;
  ConfigRecord record;
  uint64_t size = 0;
  std::string problem;  // "config.dat is a folder, not a file"
  bool Loaded() const { return status == Status::Loaded; }
};

// Never waits on what stands at the name (a FIFO, a device).
ConfigLoad LoadConfig(std::string_view fileName = "config.dat");
// The same for the file a probe found and holds open (nothing is looked at
// again); messages name it as shownName.
ConfigLoad LoadConfig(platform::FileProbe&& probe, std::string_view shownName);

// Replaces the file (atomically) by the one record.
platform::FileResult SaveConfig(const ConfigRecord& config, std::string_view fileName = "config.dat");

}  // namespace common
