// The programs' messages in lines of at most 80 columns, each named.
#include "platform/message_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::MessageLines;

TEST(MessageLines, EachLineNamedAndNoneWiderThanItsColumns) {
  struct Case {
    std::string what, text;
    // The width includes the prefix. "vs6: " takes five columns, so 16 leave 11: the 11 characters
    // of "abcde fghij" just fit, and one letter more sends the second word to a line of its own.
    size_t columns;
    std::vector<std::string> lines;
  };
  // One word with no blank to break at. At 12 columns the prefix leaves seven, so its first 14
  // letters come out as two lines of seven.
  const std::string name300(300, 'x');
  const std::vector<Case> cases = {
      {"short", "config.dat cannot be read", 80, {"vs6: config.dat cannot be read"}},
      {"exactly the width", "abcde fghij", 16, {"vs6: abcde fghij"}},
      {"one past it: broken at the blank", "abcde fghijk", 16, {"vs6: abcde", "vs6: fghijk"}},
      {"a clause kept whole where the line's second half has its end",
       "could not save vs6.dat: disk full; nothing was changed",
       50,
       {"vs6: could not save vs6.dat: disk full;", "vs6: nothing was changed"}},
      {"a parenthesis starts the next line",
       "line 3 holds 77 characters (--wrap wraps it)",
       40,
       {"vs6: line 3 holds 77 characters", "vs6: (--wrap wraps it)"}},
      {"a clause end early in the line is passed over",
       "a: b c d e f g h i j k l",
       20,
       {"vs6: a: b c d e f g", "vs6: h i j k l"}},
      {"the line ends of the text kept", "first;\nsecond", 80, {"vs6: first;", "vs6: second"}},
      {"blanks inside a line kept, those at a break dropped", "a  b    c", 10, {"vs6: a  b", "vs6: c"}},
      {"a word longer than a line is cut",
       "see " + name300.substr(0, 14),
       12,
       {"vs6: see", "vs6: xxxxxxx", "vs6: xxxxxxx"}},
      {"UTF-8 counted in characters",
       "\u2190\u2190\u2190 \u2190\u2190",
       10,
       {"vs6: \u2190\u2190\u2190", "vs6: \u2190\u2190"}},
      {"an empty text is one named line", "", 80, {"vs6: "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MessageLines("vs6: ", c.text, c.columns), c.lines);
  }
  // No width is passed, so the default has to keep within 80. This prefix leaves 63 columns for
  // the text, and as everything is ASCII, size() counts columns as well as bytes.
  for (const std::string& line : MessageLines("vsnews bulletin: ", "the name " + name300 + " is too long")) {
    EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(line.rfind("vsnews bulletin: ", 0), 0u) << line;
  }
  EXPECT_EQ(platform::MessageText("vs6his: ", "one\ntwo"), "vs6his: one\nvs6his: two\n");
  // A tail stays whole: on the last line where it fits, else on its own.
  EXPECT_EQ(platform::MessageText("x: ", "one two", " (see x --help)", 30), "x: one two (see x --help)\n");
  // Prefix and text take 21 columns and the tail 15, together 36 and over the 30 allowed; in the
  // call above it was 10 and 15. On its own line the tail loses its leading blank.
  EXPECT_EQ(platform::MessageText("x: ", "one two three four", " (see x --help)", 30),
            "x: one two three four\nx: (see x --help)\n");
}

}  // namespace
