// The texts that the listing files and the printout share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace history {

constexpr std::string_view kListingTitle = "Vestamar History Processor - Vestamar for Unix";
constexpr std::string_view kListingHeading = "Date        News Event";
// 61 single horizontal lines of code page 437.
constexpr std::string_view kListingRule =
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4";
static_assert(kListingRule.size() == 61);
constexpr std::string_view kLineEnd = "\r\n";
// Between the date and the event.
constexpr std::string_view kDateGap = "  ";

// The date column of a record line: day in 2 positions, "-", month in 2, "-",
// year in 4, each right-aligned with spaces; a wider number is written whole.
void AppendDatePart(std::string& out, uint16_t day, uint16_t month, uint16_t year);
// The same into a buffer with room for kLongestDatePart bytes; gives the end.
constexpr size_t kLongestDatePart = 17;  // 65535-65535-65535
char* PutDatePart(char* out, uint16_t day, uint16_t month, uint16_t year);

}  // namespace history
