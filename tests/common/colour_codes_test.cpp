// The colour-code emitters: worked sequences byte for byte, and every bright and
// blink change of the ANSI foreground against the rule it follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/colour_codes.h"
#include "platform/byte_sink.h"

namespace common {
namespace {

enum class Op { Fore, Back };
struct Step {
  Op op;
  uint8_t colour;
  const char* bytes;  // after ESC
};
struct ColourCase {
  const char* name;
  std::vector<Step> steps;
};

// The case's name stands for it in the test list, not its raw bytes.
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class AnsiSequences : public testing::TestWithParam<ColourCase> {};

TEST_P(AnsiSequences, FromTheStartState) {
  AnsiState state;
  for (const Step& step : GetParam().steps) {
    platform::StringSink out;
    if (step.op == Op::Fore) AnsiForeground(out, state, step.colour);
    else AnsiBackground(out, state, step.colour);
    EXPECT_EQ(out.text, std::string("\x1B") + step.bytes) << "colour " << int(step.colour);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Worked, AnsiSequences,
    testing::Values(
        ColourCase{"WhiteThenGrey", {{Op::Fore, 15, "[1;37m"}, {Op::Fore, 7, "[0;40;37m"}}},
        ColourCase{"ResetResendsBackground",
                   {{Op::Back, 4, "[41m"}, {Op::Fore, 15, "[1;37m"}, {Op::Fore, 7, "[0;41;37m"}}},
        ColourCase{"GreyTwice", {{Op::Fore, 7, "[37m"}, {Op::Fore, 7, "[37m"}}},
        ColourCase{"DarkGrey", {{Op::Fore, 8, "[1;30m"}}},
        ColourCase{"BlinkingYellowThenYellow", {{Op::Fore, 142, "[1;5;33m"}, {Op::Fore, 14, "[0;1;40;33m"}}},
        ColourCase{"BackgroundDigits",
                   {{Op::Back, 0, "[40m"},
                    {Op::Back, 1, "[44m"},
                    {Op::Back, 2, "[42m"},
                    {Op::Back, 3, "[46m"},
                    {Op::Back, 5, "[45m"},
                    {Op::Back, 6, "[43m"},
                    {Op::Back, 7, "[47m"}}},
        ColourCase{"ForegroundDigits",
                   {{Op::Fore, 0, "[30m"},
                    {Op::Fore, 1, "[34m"},
                    {Op::Fore, 2, "[32m"},
                    {Op::Fore, 3, "[36m"},
                    {Op::Fore, 4, "[31m"},
                    {Op::Fore, 5, "[35m"},
                    {Op::Fore, 6, "[33m"}}},
        // Bits 4 to 6 of a foreground colour are ignored.
        ColourCase{"HighBitsIgnored", {{Op::Fore, 0x71, "[34m"}}},
        // A background out of range is taken modulo 8, never read past the table.
        ColourCase{"DamagedBackground", {{Op::Back, 12, "[41m"}, {Op::Fore, 15, "[1;37m"}, {Op::Fore, 1, "[0;41;34m"}}},
        ColourCase{"DamagedBackground255", {{Op::Back, 255, "[47m"}}}),
    [](const testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

// The sequence for any change of bright and blink, derived from what the forms
// mean: a change that turns something off resets (and re-sends the background),
// then switches back on what stays on; otherwise only what comes on is sent.
std::string ExpectedForeground(int oldBright, int newBright, int oldBlink, int newBlink, const std::string& back,
                               const std::string& fore) {
  const bool goesOff = (oldBright && !newBright) || (oldBlink && !newBlink);
  std::string s = "\x1B[";
  if (goesOff) {
    s += "0;";
    if (newBright) s += "1;";
    if (newBlink) s += "5;";
    s += back + ";";
  } else {
    if (newBright && !oldBright) s += "1;";
    if (newBlink && !oldBlink) s += "5;";
  }
  return s + fore + "m";
}

TEST(AnsiForeground, EveryBrightAndBlinkChange) {
  for (int index = 0; index < 16; ++index) {
    const int oldBright = index & 1, newBright = (index >> 1) & 1;
    const int oldBlink = (index >> 2) & 1, newBlink = (index >> 3) & 1;
    AnsiState state;
    platform::StringSink setup;
    AnsiBackground(setup, state, 6);
    state.AnsiBright = static_cast<uint8_t>(oldBright);
    state.AnsiBlink = static_cast<uint8_t>(oldBlink);
    platform::StringSink out;
    AnsiForeground(out, state, static_cast<uint8_t>(2 + 8 * newBright + 128 * newBlink));
    EXPECT_EQ(out.text, ExpectedForeground(oldBright, newBright, oldBlink, newBlink, "43", "32")) << "index " << index;
    EXPECT_EQ(state.AnsiBright, newBright);
    EXPECT_EQ(state.AnsiBlink, newBlink);
    EXPECT_EQ(state.AnsiBack, 6);
  }
}

TEST(AnsiForeground, DamagedStateStaysInsideTheTables) {
  AnsiState state;
  state.AnsiBack = 200;  // 200 & 7 = 0
  state.AnsiBright = 3;
  platform::StringSink out;
  AnsiForeground(out, state, 0);  // bright goes off
  EXPECT_EQ(out.text, "\x1B[0;40;30m");
}

TEST(FixedCodes, Bytes) {
  struct Case {
    const char* name;
    void (*emit)(platform::ByteSink&);
    std::string bytes;
  };
  const Case cases[] = {
      {"AnsiClearToEol", AnsiClearToEol, "\x1B[K"},
      {"AnsiClearScreen", AnsiClearScreen, "\x1B[H\x1B[2J"},
      {"AvtClearToEol", AvtClearToEol, std::string("\x16\x07", 2)},
      {"AvtClearScreen", AvtClearScreen, "\x0C"},
  };
  for (const Case& c : cases) {
    platform::StringSink out;
    c.emit(out);
    EXPECT_EQ(out.text, c.bytes) << c.name;
  }
}

TEST(AvtSetAttribute, DropsTheBlinkBit) {
  const struct {
    uint8_t attribute;
    std::string bytes;
  } cases[] = {
      {MakeAttribute(15, 1), std::string("\x16\x01\x1F", 3)},
      {142, std::string("\x16\x01\x0E", 3)},
      {MakeAttribute(0, 0), std::string("\x16\x01\x00", 3)},
      {MakeAttribute(14, 7), std::string("\x16\x01\x7E", 3)},
      {0xFF, std::string("\x16\x01\x7F", 3)},
  };
  for (const auto& c : cases) {
    platform::StringSink out;
    AvtSetAttribute(out, c.attribute);
    EXPECT_EQ(out.text, c.bytes) << int(c.attribute);
  }
}

}  // namespace
}  // namespace common
