/*
 * Translates the settings record between its bytes on disk and a struct, and loads and saves it.
 * Both directions index through the same offsets, so a field that moves does so for reading and
 * writing alike. Loading starts from a probe, asks for one record and sorts the outcome into a
 * status; saving encodes the struct and hands the bytes to the whole-file replacement.
 */
#include "common/config_file.h"

#include <algorithm>
#include <utility>

#include "common/file_save.h"
#include "platform/byte_sink.h"
#include "platform/dos_errors.h"
#include "platform/file_probe.h"
#include "platform/record_reader.h"

namespace common {
namespace {

// Each offset after the first is the previous one plus the stored size of the field there. The
// 40-character prompt takes 41 bytes, so the reserved block starts at 2 + 41 = 43 and the byte
// behind it at 43 + 31 = 74.
constexpr size_t kLineCharAt = 0;
constexpr size_t kJustificationAt = 1;
constexpr size_t kPromptAt = 2;
constexpr size_t kReservedAt = kPromptAt + PString<40>::kStoredSize;
constexpr size_t kEzycomModeAt = kReservedAt + 31;
constexpr size_t kAnsiFileNameAt = kEzycomModeAt + 1;
constexpr size_t kAvatarFileNameAt = kAnsiFileNameAt + PString<12>::kStoredSize;
constexpr size_t kAsciiFileNameAt = kAvatarFileNameAt + PString<12>::kStoredSize;
constexpr size_t kPrinterOutputAt = kAsciiFileNameAt + PString<12>::kStoredSize;
constexpr size_t kHistoryOnAt = kPrinterOutputAt + 1;

// Pins the layout to plain numbers: a changed string size stops the build instead of shifting the
// later fields of existing files.
static_assert(kReservedAt == 43 && kEzycomModeAt == 74);
static_assert(kAnsiFileNameAt == 75 && kAvatarFileNameAt == 88 && kAsciiFileNameAt == 101);
static_assert(kPrinterOutputAt == 114 && kHistoryOnAt == 115);
static_assert(kHistoryOnAt + 1 == ConfigRecord::kSize && ConfigRecord::kSize == 116);

}  // namespace

ConfigRecord::Bytes ConfigRecord::Encode() const {
  Bytes b{};
  b[kLineCharAt] = LineChar;
  b[kJustificationAt] = Justification;
  Prompt.Encode(b.data() + kPromptAt);
  std::copy(Reserved.begin(), Reserved.end(), b.begin() + kReservedAt);
  b[kEzycomModeAt] = EzycomMode;
  AnsiFileName.Encode(b.data() + kAnsiFileNameAt);
  AvatarFileName.Encode(b.data() + kAvatarFileNameAt);
  AsciiFileName.Encode(b.data() + kAsciiFileNameAt);
  b[kPrinterOutputAt] = PrinterOutput;
  b[kHistoryOnAt] = HistoryOn;
  return b;
}

// Values are taken as they stand: a justification outside 1 to 3 gets through here and is dealt
// with where it is used.
ConfigRecord ConfigRecord::Decode(const uint8_t* bytes) {
  ConfigRecord c;
  c.LineChar = bytes[kLineCharAt];
  c.Justification = bytes[kJustificationAt];
  c.Prompt.Decode(bytes + kPromptAt);
  std::copy_n(bytes + kReservedAt, c.Reserved.size(), c.Reserved.begin());
  c.EzycomMode = bytes[kEzycomModeAt];
  c.AnsiFileName.Decode(bytes + kAnsiFileNameAt);
  c.AvatarFileName.Decode(bytes + kAvatarFileNameAt);
  c.AsciiFileName.Decode(bytes + kAsciiFileNameAt);
  c.PrinterOutput = bytes[kPrinterOutputAt];
  c.HistoryOn = bytes[kHistoryOnAt];
  return c;
}

ConfigLoad LoadConfig(std::string_view fileName) { return LoadConfig(platform::ProbeFile(fileName), fileName); }

ConfigLoad LoadConfig(platform::FileProbe&& probe, std::string_view shownName) {
  ConfigLoad load;
  if (probe.Missing()) return load;
  if (!probe.Usable()) {
    load.status = ConfigLoad::Status::Unusable;
    load.problem = probe.Problem(shownName);
    return load;
  }
  // Copied now because the probe is moved into the reader, and the damaged case below still
  // reports the size.
  const uint64_t size = probe.size;
  try {
    platform::RecordReader reader(std::move(probe), shownName, ConfigRecord::kSize);
    // One record is asked for. Whatever follows it in a longer file is ignored here, and the next
    // save drops it.
    if (const uint8_t* record = reader.Next()) {
      load.status = ConfigLoad::Status::Loaded;
      load.record = ConfigRecord::Decode(record);
      return load;
    }
  } catch (const platform::IoError& e) {
    load.status = ConfigLoad::Status::Unusable;
    load.problem = std::string(shownName) + " cannot be read: " + e.reason;
    return load;
  }
  // A file that exists but yields no whole record is damaged.
  load.status = ConfigLoad::Status::Damaged;
  load.size = size;
  return load;
}

platform::FileResult SaveConfig(const ConfigRecord& config, std::string_view fileName) {
  return SaveWholeFile(fileName, [&](platform::ByteSink& file) { PutRecord(file, config.Encode()); });
}

}  // namespace common
