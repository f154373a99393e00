// vs6 /? in-process: the summary of the switches on the console.
#include "editor/usage.h"

#include <gtest/gtest.h>

#include <string>

#include "flow_fixture.h"

namespace editor {
namespace {

using testing::FlowTest;

class UsageTest : public FlowTest {};

TEST_F(UsageTest, UsageNamesEverySwitchOnTheConsole) {
  ShowUsage();
  const std::string& out = script().Transcript();
  for (const char* sw : {"/L", "/?", "/W", "/V", "/D"}) EXPECT_NE(out.find(sw), std::string::npos) << sw;
  EXPECT_NE(out.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace editor
