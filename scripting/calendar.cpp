/*
 * Decides which combinations of day, month and year are real dates, for stored items and for
 * written text alike. ItemDate and ParseIsoDate each gather three numbers and pass them through
 * IsDay, which asks DaysInMonth for the month's length. OnOrAfter orders the dates that come out.
 */
#include "scripting/calendar.h"

#include <tuple>

namespace scripting {
namespace {

bool IsDay(long year, long month, long day) {
  // The month is checked before DaysInMonth runs, since that indexes a twelve-entry table with
  // month - 1.
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(month, year);
}

}  // namespace

int DaysInMonth(long month, long year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::optional<platform::Date> ItemDate(const common::NewsItem& item) {
  if (!IsDay(item.Year, item.Month, item.Day)) return std::nullopt;
  return platform::Date{item.Day, item.Month, item.Year};
}

std::optional<platform::Date> ParseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto number = [&](size_t from, size_t count) {
    long n = 0;
    for (size_t i = from; i < from + count; ++i) {
      // -1 marks a non-digit and fails IsDay, which needs each part to be at least 1.
      if (text[i] < '0' || text[i] > '9') return -1L;
      n = n * 10 + (text[i] - '0');
    }
    return n;
  };
  const long year = number(0, 4), month = number(5, 2), day = number(8, 2);
  if (!IsDay(year, month, day)) return std::nullopt;
  return platform::Date{static_cast<int>(day), static_cast<int>(month), static_cast<int>(year)};
}

bool OnOrAfter(const platform::Date& a, const platform::Date& b) {
  return std::tie(a.year, a.month, a.day) >= std::tie(b.year, b.month, b.day);
}

}  // namespace scripting
