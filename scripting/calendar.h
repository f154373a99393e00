// Calendar dates: the items' own (the day of their last save) and those that
// scripts write (YYYY-MM-DD), checked by one rule.
#pragma once

#include <optional>
#include <string_view>

#include "common/news_file.h"
#include "platform/clock.h"

namespace scripting {

// The days of a month (1 to 12) of the Gregorian calendar.
int DaysInMonth(long month, long year);

// The item's date when it is a day of the years 1 to 9999; nullopt for an item
// never saved (0/0/0) or a damaged date, which no command takes for a day.
std::optional<platform::Date> ItemDate(const common::NewsItem& item);

// "YYYY-MM-DD" exactly (four digits, two, two) naming a day that exists in the
// years 1 to 9999; nullopt for anything else ("2026-02-30", "2026-3-1").
std::optional<platform::Date> ParseIsoDate(std::string_view text);

// a is the same day as b or later.
bool OnOrAfter(const platform::Date& a, const platform::Date& b);

}  // namespace scripting
