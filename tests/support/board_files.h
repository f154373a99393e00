// The files of a small board, for tests that run the programs on one: the
// settings with the three bulletin names, and news items.
#pragma once

#include <string>

#include "common/config_file.h"
#include "common/news_file.h"
#include "support/file_bytes.h"

namespace support {

inline common::ConfigRecord SampleConfig() {
  common::ConfigRecord config;
  config.LineChar = 0xC4;
  config.Justification = 1;
  config.Prompt = "Press ENTER";
  config.AnsiFileName = "NEWS.ANS";
  config.AvatarFileName = "NEWS.AVT";
  config.AsciiFileName = "NEWS.ASC";
  return config;
}

// `count` items, "<prefix>1" to "<prefix>count", one line of text each.
inline std::string NewsRecords(int count, const std::string& prefix = "Item ") {
  std::string s;
  for (int i = 1; i <= count; ++i) {
    common::NewsItem item;
    item.HeaderColour = 14;
    item.TextColour = 7;
    item.Header = prefix + std::to_string(i);
    item.Day = 1;
    item.Month = 2;
    item.Year = 1995;
    item.Lines[0] = "Text of " + prefix + std::to_string(i);
    s += Bytes(item.Encode());
  }
  return s;
}

}  // namespace support
