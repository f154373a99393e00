#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <string>

#include "support/test_clock.h"

namespace platform {
namespace {

TEST(Clock, TestsCanFixTheDate) {
  SetTodayForTests(Date{29, 2, 2024});
  EXPECT_EQ(Today(), (Date{29, 2, 2024}));
  SetTodayForTests(std::nullopt);
  const Date d = Today();
  EXPECT_GE(d.year, 2024);
  EXPECT_TRUE(d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31);
}

// The date is the local one: zones 26 hours apart never share a date.
TEST(Clock, DateIsTheLocalDate) {
  const char* old = getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", "XXX-14", 1);
  const Date east = Today();
  setenv("TZ", "YYY+12", 1);
  const Date west = Today();
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
  EXPECT_NE(east, west);
}

}  // namespace
}  // namespace platform
