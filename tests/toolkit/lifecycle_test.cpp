/*
 * Checks the startup screen, the closing step and the reset of the screen services by what they
 * leave behind: the cells of the screen, the keys not yet read and the delay counted by the
 * script.
 */
#include <gtest/gtest.h>

#include "platform/console/console.h"
#include "toolkit/screen_services.h"
#include "toolkit/toolkit_lifecycle.h"
#include "toolkit/video_writer.h"
#include "toolkit_fixture.h"

namespace toolkit {
namespace {

using testing::ToolkitTest;

class LifecycleTest : public ToolkitTest {};

TEST_F(LifecycleTest, StartupScreenGoesAtTheNextKeyAndTakesIt) {
  FillScreen('.', 0x07);
  const platform::CellBuffer before = platform::VideoMemory();
  script().Pause(2).Key('A').Key('B');
  ASSERT_TRUE(Run([] { StartupScreen(); }));
  EXPECT_EQ(platform::VideoMemory().bytes, before.bytes);
  ASSERT_TRUE(platform::Con().KeyPressed());
  EXPECT_EQ(platform::Con().ReadKey(), 'B');
  // The two pauses before 'A' make up the whole delay; nothing is added once the key is there.
  EXPECT_EQ(script().TotalDelay(), 200);
}

TEST_F(LifecycleTest, StartupScreenTakesBothCodesOfATwoCodeKey) {
  // An extended key arrives as two codes. Were just the first taken, the read below would give the
  // second instead of 'C'.
  script().Extended(59).Key('C');
  ASSERT_TRUE(Run([] { StartupScreen(); }));
  EXPECT_EQ(platform::Con().ReadKey(), 'C');
}

TEST_F(LifecycleTest, StartupScreenGoesAfterAShortWaitWithoutAKey) {
  FillScreen('.', 0x07);
  const platform::CellBuffer before = platform::VideoMemory();
  // Far more pauses than the wait may last, so the screen has to go by itself.
  script().Pause(1000);
  ASSERT_TRUE(Run([] { StartupScreen(); }));
  EXPECT_EQ(platform::VideoMemory().bytes, before.bytes);
  EXPECT_GT(script().TotalDelay(), 0);
  EXPECT_LE(script().TotalDelay(), 2000);
}

TEST_F(LifecycleTest, StartupScreenShowsTheProgramWhileItWaits) {
  // With nothing in the script the wait ends at the first poll, the box still up.
  EXPECT_FALSE(Run([] { StartupScreen(); }));
  bool named = false;
  for (int y = 1; y <= 25; ++y) named |= Row(y).find("V E S T A M A R") != std::string::npos;
  EXPECT_TRUE(named);
  EXPECT_NE(Row(12).find("6.22"), std::string::npos);
}

TEST_F(LifecycleTest, ClosingStepIsBriefAndReadsNoKey) {
  FillScreen('.', 0x07);
  const platform::CellBuffer before = platform::VideoMemory();
  ASSERT_TRUE(Run([] { ClosingStep(); }));  // an empty script: no key is polled
  EXPECT_EQ(platform::VideoMemory().bytes, before.bytes);
  EXPECT_LE(script().TotalDelay(), 500);
}

// Slot 1 and the open box both hold rows of 's'. If either outlived the reset, the restore or the
// close would bring them back over the 'n'.
TEST_F(LifecycleTest, AResetForgetsSavedScreensAndBoxes) {
  FillScreen('s', 0x07);
  SaveScreen(1);
  DrawBox(10, 10, 20, 15, 7, 0, 1);
  ResetScreenServices();
  FillScreen('n', 0x07);
  RestoreScreen(1);
  CloseInfoBox();
  EXPECT_EQ(Row(12), std::string(80, 'n'));
}

}  // namespace
}  // namespace toolkit
