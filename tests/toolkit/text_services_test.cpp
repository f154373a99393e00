#include "toolkit/text_services.h"

#include <gtest/gtest.h>

#include <string>

namespace toolkit {
namespace {

TEST(TextServices, CentreFillIsSignedAndTruncates) {
  struct Case {
    size_t length;
    int16_t fill;
  };
  const Case cases[] = {{0, 38}, {1, 37}, {10, 33}, {11, 32}, {40, 18}, {75, 0}, {76, 0}, {77, 0}, {78, -1},
                        {80, -2}, {255, -89}};
  for (const Case& c : cases) EXPECT_EQ(CentreFill(std::string(c.length, 'p')), c.fill) << c.length;
}

}  // namespace
}  // namespace toolkit
