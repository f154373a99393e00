// The one yes-or-no reader: which keys answer, which are read again, and what
// a two-code key does under each of the two rules.
#include "editor/yes_no_question.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "flow_fixture.h"
#include "platform/console/keys.h"

namespace editor {
namespace {

using testing::FlowTest;
namespace keys = platform::keys;

class YesNoQuestionTest : public FlowTest {};

TEST_F(YesNoQuestionTest, YOrEnterIsYesNIsNoAndEveryOtherKeyIsReadAgain) {
  struct Case {
    const char* what;
    std::vector<int> keys;  // above 255: a two-code key with that scan code (minus 256)
    TwoCodeKeys twoCodeKeys;
    bool answer;
    int keysRead;  // beforeKey calls, one per key read as an answer
  };
  constexpr int kUp = 256 + keys::kUp;
  constexpr int kScanOfY = 256 + 'Y';  // Shift-F6 sends 0, then the code of Y
  const Case cases[] = {
      {"y", {'y'}, TwoCodeKeys::AsTwoKeys, true, 1},
      {"Y", {'Y'}, TwoCodeKeys::AsTwoKeys, true, 1},
      {"Enter", {keys::kEnter}, TwoCodeKeys::AsTwoKeys, true, 1},
      {"n", {'n'}, TwoCodeKeys::AsTwoKeys, false, 1},
      {"N after others", {'x', ' ', keys::kEsc, 'N'}, TwoCodeKeys::AsTwoKeys, false, 4},
      {"an arrow, its codes read as two keys", {kUp, 'y'}, TwoCodeKeys::AsTwoKeys, true, 3},
      {"an arrow, passed over whole", {kUp, 'y'}, TwoCodeKeys::Skipped, true, 2},
      {"a second code that is Y answers, as in DOS", {kScanOfY}, TwoCodeKeys::AsTwoKeys, true, 2},
      {"a second code that is Y, passed over", {kScanOfY, 'n'}, TwoCodeKeys::Skipped, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script_ = &support::InstallScriptedBackend();  // no key left over from the case before
    for (const int key : c.keys) {
      if (key > 255) {
        script().Extended(static_cast<uint8_t>(key - 256));
      } else {
        script().Key(static_cast<uint8_t>(key));
      }
    }
    int keysRead = 0;
    std::string seen;
    YesNoQuestion question;
    question.beforeKey = [&keysRead] { ++keysRead; };
    question.onKey = [&seen](uint8_t key) { seen += static_cast<char>(key); };
    question.twoCodeKeys = c.twoCodeKeys;
    std::optional<bool> answer;
    ASSERT_TRUE(Run([&] { answer = AskYesNo(question); }));
    EXPECT_FALSE(Run([] { platform::Con().ReadKey(); })) << "a key was left after the answer";
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(keysRead, c.keysRead);
    // Every key reaches onKey as it was read, before any upper-casing.
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.keysRead));
    if (!c.keys.empty() && c.keys[0] < 256) {
      EXPECT_EQ(seen[0], static_cast<char>(c.keys[0]));
    }
  }
}

}  // namespace
}  // namespace editor
