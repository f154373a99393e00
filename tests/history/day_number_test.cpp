#include "history/day_number.h"

#include <gtest/gtest.h>

#include "common/history_file.h"
#include "history/history_purge.h"
#include "platform/clock.h"

namespace history {
namespace {

TEST(DayNumber, KnownDays) {
  // clang-format off
  struct Case {
    int month, day, year;
    int64_t expected;
  } cases[] = {
      {1, 1, 0, 1721060},       // the two-digit form's year 0
      {1, 1, 2000, 2451545},    // the Julian Day Number of 1 January 2000
      {3, 15, 1995, 2449792},
      {3, 1, 1995, 2449778},
      {10, 15, 1582, 2299161},  // the first Gregorian day
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(DayNumber(c.month, c.day, c.year), c.expected) << c.day << "." << c.month << "." << c.year;
}

// A record's age as the purge takes it: the day numbers of the full four-digit
// years, so a record from 1999 seen in 2000 is as old as the calendar says.
int64_t AgeInDays(const platform::Date& today, uint16_t day, uint16_t month, uint16_t year) {
  return DayNumber(today.month, today.day, today.year) - DayNumber(month, day, year);
}

struct AgeCase {
  platform::Date today;
  int day, month, year;
  int64_t age;
};

TEST(AgeInDays, TrueDifferences) {
  // clang-format off
  const AgeCase cases[] = {
      {{15, 3, 1995}, 1, 3, 1995, 14},
      {{15, 3, 1995}, 15, 3, 1995, 0},
      {{1, 3, 1996}, 28, 2, 1996, 2},  // leap day in between
      {{1, 3, 2000}, 28, 2, 2000, 2},  // 2000 is a leap year
      {{1, 3, 1995}, 28, 2, 1995, 1},
      {{1, 3, 1900}, 28, 2, 1900, 1},  // 1900 is not
      {{29, 2, 1996}, 28, 2, 1996, 1},
      {{1, 5, 1995}, 30, 4, 1995, 1},  // month ends
      {{1, 2, 1995}, 31, 1, 1995, 1},
      {{1, 8, 1995}, 31, 7, 1995, 1},
      {{1, 1, 1996}, 31, 12, 1995, 1},
      {{1, 1, 2000}, 31, 12, 1999, 1},  // across the century
      {{10, 1, 2000}, 15, 12, 1999, 26},
      {{15, 3, 2010}, 15, 3, 1999, 4018},
      {{1, 1, 2024}, 1, 1, 1900, 45290},  // beyond what 16 bits hold
      {{15, 3, 1995}, 20, 3, 1995, -5},   // dated after today
      {{5, 3, 1995}, 5, 3, 1994, 365},
      {{5, 3, 1997}, 5, 3, 1996, 365},
      {{5, 3, 1996}, 5, 3, 1995, 366},
  };
  // clang-format on
  for (const AgeCase& c : cases) {
    EXPECT_EQ(
        AgeInDays(c.today, static_cast<uint16_t>(c.day), static_cast<uint16_t>(c.month), static_cast<uint16_t>(c.year)),
        c.age)
        << c.day << "." << c.month << "." << c.year << " seen on " << c.today.day << "." << c.today.month << "."
        << c.today.year;
  }
}

// The two-digit year of the old rule: 1995 gives 95, 2003 gives 3.
int TwoDigitYear(int year) {
  int y = year < 2000 ? year - 1900 : year;
  if (y >= 2000) y -= 2000;
  return y;
}

TEST(AgeInDays, SameAsTwoDigitYearsWithinOneCentury) {
  // Every 13th day of two centuries against a few todays in the same century.
  for (const int century : {1900, 2000}) {
    for (const platform::Date today : {platform::Date{15, 3, century + 95}, platform::Date{29, 2, century + 96},
                                       platform::Date{31, 12, century + 99}, platform::Date{1, 1, century}}) {
      for (int64_t n = DayNumber(1, 1, century); n < DayNumber(1, 1, century + 100); n += 13) {
        // Back from the day number to a date, by stepping a calendar.
        static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int64_t left = n - DayNumber(1, 1, century);
        int year = century, month = 1;
        for (;;) {
          const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
          const int yearDays = leap ? 366 : 365;
          if (left < yearDays) break;
          left -= yearDays;
          ++year;
        }
        for (;;) {
          const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
          const int days = kMonthDays[month - 1] + (month == 2 && leap ? 1 : 0);
          if (left < days) break;
          left -= days;
          ++month;
        }
        const int day = static_cast<int>(left) + 1;
        const int64_t twoDigit =
            DayNumber(today.month, today.day, TwoDigitYear(today.year)) - DayNumber(month, day, TwoDigitYear(year));
        // 1900 is no leap year but its two-digit year 0 is; only dates on both
        // sides of 29 February 1900 differ, and there the full years are right.
        const bool acrossFeb1900 =
            century == 1900 && (year == 1900 && month <= 2) != (today.year == 1900 && today.month <= 2);
        if (acrossFeb1900) continue;
        ASSERT_EQ(
            AgeInDays(today, static_cast<uint16_t>(day), static_cast<uint16_t>(month), static_cast<uint16_t>(year)),
            twoDigit)
            << day << "." << month << "." << year;
      }
    }
  }
}

TEST(IsTooOld, OnlyAgesAboveTheLimit) {
  EXPECT_FALSE(IsTooOld(14, 14));
  EXPECT_TRUE(IsTooOld(14, 13));
  EXPECT_FALSE(IsTooOld(-400, 10));
  EXPECT_TRUE(IsTooOld(361, 360));
}

}  // namespace
}  // namespace history

namespace history {
namespace {

TEST(RecordDate, ReadsTheDateWordsOfAStoredRecord) {
  common::HistoryEntry entry;
  entry.Day = 31;
  entry.Month = 12;
  entry.Year = 1999;
  entry.Event.Set("x");
  const auto bytes = entry.Encode();
  EXPECT_EQ(RecordDate(bytes.data()), (platform::Date{31, 12, 1999}));
  entry.Day = 0x0102;
  entry.Month = 0x0304;
  entry.Year = 0xFFFF;
  const auto odd = entry.Encode();
  EXPECT_EQ(RecordDate(odd.data()), (platform::Date{0x0102, 0x0304, 0xFFFF}));
}

}  // namespace
}  // namespace history
