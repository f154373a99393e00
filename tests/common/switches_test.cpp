// The switch module: one table of command lines and what each query answers.
#include <gtest/gtest.h>

#include <string>

#include "common/switches.h"

namespace common {
namespace {

struct SwitchCase {
  const char* tail;
  char letter;
  // The position of the first matching word, counted from 1, or 0 for none. The first match wins:
  // "/Wfoo /W" gives 1 and the value "foo".
  int found;  // FindSwitch
  const char* value;
  // 0 when the value is empty, is not a number to its last character or does not fit 32 bits, so 0
  // alone does not tell a missing switch from a bad number.
  int32_t number;
};

// GoogleTest finds this through the namespace of SwitchCase, so the two must stay together; a
// failure then shows the command line.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << '"' << c.tail << "\" letter " << c.letter; }

class SwitchTable : public testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchTable, Answers) {
  const SwitchCase& c = GetParam();
  const Switches s(c.tail);
  EXPECT_EQ(s.FindSwitch(c.letter), c.found);
  EXPECT_EQ(s.SwitchPresent(c.letter), c.found != 0);
  EXPECT_EQ(s.SwitchValue(c.letter), c.value);
  EXPECT_EQ(s.SwitchNumber(c.letter), c.number);
}

// Decimal values must fit a signed 32-bit number, while hex may use all 32 bits: $FFFFFFFF is -1
// and $1FFFFFFFF is 0. The value counts, not the digits, so $000000001 is 1. Folding by
// subtracting 20h from any character would turn '{' into '[', which the "/{" case rules out.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, SwitchTable,
    testing::Values(
        SwitchCase{"/w", 'W', 1, "", 0}, SwitchCase{"-W", 'W', 1, "", 0}, SwitchCase{"/W", 'w', 1, "", 0},
        SwitchCase{"/", 'W', 0, "", 0}, SwitchCase{"-", 'W', 0, "", 0}, SwitchCase{"x/W", 'W', 0, "", 0},
        SwitchCase{"--W", 'W', 0, "", 0}, SwitchCase{"/D30", 'D', 1, "30", 30}, SwitchCase{"/D", 'D', 1, "", 0},
        SwitchCase{"/D3x", 'D', 1, "3x", 0}, SwitchCase{"/D-5", 'D', 1, "-5", -5}, SwitchCase{"/D+7", 'D', 1, "+7", 7},
        SwitchCase{"/D$1E", 'D', 1, "$1E", 30}, SwitchCase{"/d$1e", 'D', 1, "$1e", 30},
        SwitchCase{"/D123456789012", 'D', 1, "123456789012", 0},
        SwitchCase{"/D2147483647", 'D', 1, "2147483647", 2147483647},
        SwitchCase{"/D2147483648", 'D', 1, "2147483648", 0},
        SwitchCase{"/D-2147483648", 'D', 1, "-2147483648", INT32_MIN},
        SwitchCase{"/D$FFFFFFFF", 'D', 1, "$FFFFFFFF", -1}, SwitchCase{"/D$1FFFFFFFF", 'D', 1, "$1FFFFFFFF", 0},
        SwitchCase{"/D$000000001", 'D', 1, "$000000001", 1}, SwitchCase{"/D-$10", 'D', 1, "-$10", -16},
        SwitchCase{"/D$", 'D', 1, "$", 0}, SwitchCase{"/D-", 'D', 1, "-", 0}, SwitchCase{"/D$1G", 'D', 1, "$1G", 0},
        SwitchCase{"/D 30", 'D', 1, "", 0}, SwitchCase{"/Wfoo /W", 'W', 1, "foo", 0},
        SwitchCase{"/WRITE", 'W', 1, "RITE", 0}, SwitchCase{"/Lnews.dat", 'L', 1, "news.dat", 0},
        SwitchCase{"/L", 'L', 1, "", 0}, SwitchCase{"", 'W', 0, "", 0}, SwitchCase{"   \t  ", 'W', 0, "", 0},
        SwitchCase{"/?", '?', 1, "", 0},
        // Only A-Z fold: "/[" is not "/{", and no code-page letter folds.
        SwitchCase{"/{", '[', 0, "", 0}, SwitchCase{"/\x8E", '\x84', 0, "", 0},
        SwitchCase{"/P /D30 /W", 'D', 2, "30", 30}, SwitchCase{"  /P\t\t/D10\x01/W  ", 'W', 3, "", 0},
        SwitchCase{"/P\x1F/D10", 'D', 2, "10", 10}));

TEST(Switches, WordsSplitAtEveryCodeUpToBlank) {
  std::string tail = "a";
  // All 32 separators stand in one run, which must yield a single split and no empty words.
  for (int c = 1; c <= 32; ++c) tail += static_cast<char>(c);
  // 7Fh and FFh belong to words; FFh would pass for a separator if compared as a negative char.
  // The literal is split because 'c' is a hex digit.
  tail +=
      "b\x7F"
      "c \xFF";
  const Switches s(tail);
  EXPECT_EQ(s.words(), (std::vector<std::string>{"a",
                                                 "b\x7F"
                                                 "c",
                                                 "\xFF"}));
}

TEST(Switches, FromArgsJoinsTheArgumentsWithoutTheProgram) {
  // The second argument holds a blank: the arguments are joined and split again, so "/w x" ends up
  // as two words.
  char prog[] = "/usr/bin/vs6his", a1[] = "/D30", a2[] = "/w x";
  char* argv[] = {prog, a1, a2, nullptr};
  const Switches s = Switches::FromArgs(3, argv);
  EXPECT_EQ(s.words(), (std::vector<std::string>{"/D30", "/w", "x"}));
  EXPECT_EQ(s.SwitchNumber('D'), 30);
  EXPECT_EQ(s.FindSwitch('U'), 0);  // "/usr/..." is the program, not a word
}

// A long command line is taken whole: a switch past the 127th character still
// counts, and a long /L path stays whole.
TEST(Switches, FromArgsKeepsALongCommandLineWhole) {
  // 11 + 150 + 8 = 169 characters, so the /W behind it lies well past the 127th.
  std::string path = "/L/srv/bbs/" + std::string(150, 'd') + "/vs6.dat";
  char prog[] = "vs6", w[] = "/W";
  char* argv[] = {prog, path.data(), w, nullptr};
  const Switches s = Switches::FromArgs(3, argv);
  EXPECT_EQ(s.SwitchValue('L'), path.substr(2));
  EXPECT_EQ(s.FindSwitch('W'), 2);
}

// A value too long for a DOS string is refused by its user, never read cut
// short: /D with 253 zeros and 1000 is not /D10.
TEST(Switches, AValueTooLongIsNeverReadCutShort) {
  // The limit is 255 characters of value, without the slash and letter: 251 zeros and "1000" just
  // fit, 253 zeros and "1000" make 257. The 255 sevens fit as text but overflow as a number, hence
  // 0.
  struct Case {
    std::string word;
    bool fits;
    int32_t number;
  } cases[] = {
      {"/L" + std::string(300, 'n'), false, 0},
      {"/D" + std::string(253, '0') + "1000", false, 0},
      {"/D" + std::string(251, '0') + "1000", true, 1000},
      {"/D" + std::string(255, '7'), true, 0},
  };
  for (const Case& c : cases) {
    const Switches s(c.word);
    const char letter = c.word[1];
    // The value comes back whole even when it does not fit, so a caller has to ask SwitchValueFits
    // before using it as a DOS string.
    EXPECT_EQ(s.SwitchValue(letter), c.word.substr(2));
    EXPECT_EQ(s.SwitchValueFits(letter), c.fits) << c.word.size();
    EXPECT_EQ(s.SwitchNumber(letter), c.number) << c.word.size();
  }
}

}  // namespace
}  // namespace common
