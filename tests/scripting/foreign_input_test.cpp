// Input from outside that could hurt the run or the operator's terminal: a
// pipe without end, JSON nested to exhaust the stack, numbers and keys the
// JSON library would take wrongly, and bytes that a message must never repeat
// raw.
#include <sstream>
#include <streambuf>

#include "scripting/json_guard.h"
#include "scripting/json_table.h"
#include "vsnews_fixture.h"

namespace scripting::testing {
namespace {

using ForeignInputTest = VsnewsTest;

// `yes |` as a stream: lines without end (up to a cap, so that a reader
// without a bound fails the test instead of hanging it), counting what it gave.
class EndlessInput : public std::streambuf {
 public:
  size_t given = 0;

 protected:
  int_type underflow() override {
    if (given >= kCap) return traits_type::eof();
    for (size_t i = 0; i < sizeof block_; i += 2) block_[i] = 'y', block_[i + 1] = '\n';
    setg(block_, block_, block_ + sizeof block_);
    given += sizeof block_;
    return traits_type::to_int_type(block_[0]);
  }

 private:
  static constexpr size_t kCap = 64u << 20;
  char block_[4096];
};

TEST_F(ForeignInputTest, AnEndlessInputIsRefusedAfterTheLimitAndOneByteMore) {
  struct Case {
    std::vector<std::string> args;
    size_t limit;
  };
  for (const Case& c : {Case{{"add"}, 1u << 20}, Case{{"import", "-"}, 16u << 20}}) {
    SCOPED_TRACE(c.args[0]);
    EndlessInput endless;
    std::istream in(&endless);
    std::ostringstream out, err;
    const int code = RunVsnews(c.args, {in, out, err, false});
    EXPECT_EQ(code, 1);
    EXPECT_EQ(err.str(), "vsnews " + c.args[0] + ": standard input is too large (more than " + std::to_string(c.limit) +
                             " bytes)\n");
    EXPECT_LE(endless.given, c.limit + 1 + 4096);  // what was read, give or take one block of the stream
    EXPECT_FALSE(std::filesystem::exists("vs6.dat"));
  }
  // Exactly at the limit is still read (and then judged as text).
  const std::string atLimit(1u << 20, 'x');
  EXPECT_EQ(Vsnews({"add"}, atLimit).err.find("too large"), std::string::npos);
}

std::string Nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST_F(ForeignInputTest, JsonTooDeepOutOfRangeOrWithATwiceGivenKeyIsRefusedWithItsPlace) {
  WriteTable(1);
  const auto before = Files();
  const std::string head = "{\"format\":\"vestamar-news\",\"version\":1,";
  const std::string item =
      "{\"header\":\"h\",\"date\":{\"day\":1,\"month\":1,\"year\":2024},"
      "\"colours\":{\"header\":1,\"line\":1,\"text\":%s,\"background\":0},\"lines\":[]}";
  auto withText = [&](const std::string& number) {
    std::string i = item;
    i.replace(i.find("%s"), 2, number);
    return head + "\"items\":[" + i + "]}";
  };
  struct Case {
    std::string what;
    std::string json;
    std::string says;
  };
  const std::vector<Case> cases = {
      // 200,000 lists in a member, then another member: the stack was exhausted.
      {"deep lists", "{\"format\":\"vestamar-news\",\"items\":" + Nested(200000) + ",\"version\":1}",
       "vsnews import: line 1, column 50: the document nests deeper than 16 levels\n"},
      {"deep objects",
       head + "\"items\":" +
           [] {
             std::string s;
             for (int i = 0; i < 30; ++i) s += "{\"a\":";
             return s + "1" + std::string(30, '}') + "}";
           }(),
       "line 1, column 122: the document nests deeper than 16 levels"},
      {"one level too deep", head + "\"items\":" + Nested(16) + "}", "nests deeper than 16 levels"},
      {"a number beyond any double", withText("1e400"), "line 1, column 139: the number 1e400 is out of range"},
      {"a negative one", withText("-1e400"), "the number -1e400 is out of range"},
      {"the largest unsigned 64-bit number", withText("18446744073709551615"),
       "the number 18446744073709551615 is out of range"},
      {"a long one, shortened in the message", withText(std::string(400, '9')),
       "the number " + std::string(24, '9') + "... is out of range"},
      {"a number the field cannot hold", withText("4294967295"),
       "item 1 colours.text: 4294967295 is out of range (0 to 15)"},
      {"a key twice", "{\"format\":\"vestamar-news\",\n \"version\":1,\n \"format\":\"x\", \"items\":[]}",
       "vsnews import: line 3, column 2: the key \"format\" is given twice in one object (first at line 1, column 2)"},
      {"a key twice, once escaped", head + "\"items\":[],\"it\\u0065ms\":[]}", "the key \"items\" is given twice"},
      {"a library error", "{\"format\":\"vestamar-news\", \"version\":1, \"items\":[1 2]}",
       "vsnews import: the JSON is broken: parse error at line 1, column 52: syntax error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = Vsnews({"import", "-"}, c.json);
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(FindSaid(o.err, c.says), std::string::npos) << o.err.substr(0, 400);
    EXPECT_NE(o.err.find("nothing was written"), std::string::npos);
    EXPECT_TRUE(Files() == before);
  }
  // Depth 16 itself, a key of one name in two objects, and the largest
  // number allowed pass the look before parsing.
  EXPECT_TRUE(CheckJsonShape(Nested(16)).empty());
  EXPECT_TRUE(CheckJsonShape("{\"a\":{\"a\":1},\"b\":[{\"a\":1},{\"a\":4294967295}]}").empty());
  EXPECT_TRUE(CheckJsonShape("[\"{{{{{{{{{{{{{{{{{{{{\\\"\"]").empty());  // brackets in strings are text
}

// No message repeats a control byte, a C1 control sent as UTF-8 or a bidi
// override raw: ESC ] 52 writes the clipboard, ESC ] 0 the window title.
TEST_F(ForeignInputTest, NoMessageRepeatsAControlOrBidiCharacterRaw) {
  WriteTable(1);
  const std::string osc52 = "\x1b]52;c;aGk=\x07";
  const std::string title = "\x1b]0;pwned\x07";
  // clang-format off
  const std::string csi = "\xC2\x9B" "31m";  // U+009B, the one-character CSI
  const std::string rlo = "\xE2\x80\xAE";    // U+202E, right-to-left override
  // clang-format on
  auto json = [](const std::string& s) { return Json(s).dump(); };
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string says;  // what stands escaped in the message
  };
  const std::vector<Case> cases = {
      {{"import", "-"},
       "{\"format\":\"vestamar-news\",\"version\":1,\"items\":[]," + json(osc52) + ":1}",
       "unknown field \"\\x1B]52;c;aGk=\\x07\""},
      {{"import", "-"}, "{\"format\":" + json(title) + ",\"version\":1,\"items\":[]}", "found \"\\x1B]0;pwned\\x07\""},
      {{"import", "-"},
       "{\"format\":\"vestamar-news\",\"version\":1,\"items\":[{\"header\":\"h\",\"date\":{\"day\":0,\"month\":0,"
       "\"year\":0},\"colours\":{\"header\":1,\"line\":1,\"text\":1,\"background\":0},\"lines\":[],\"stored\":{" +
           json("line " + csi) + ":\"00\"}}]}",
       "unknown field \"line \\u009B31m\""},
      {{"import", "-"},
       "{\"format\":\"vestamar-news\",\"version\":1,\"items\":[],\"x\":1,\"x\":" + csi + "}",
       "the key \"x\" is given twice"},
      {{"import", "-"}, "{\"format\":\"vestamar-news\" \x1b[2J}", "the JSON is broken"},
      {{"add"}, "Header\nline " + csi + "\n", "\"\\u009B\" (U+009B)"},
      {{"add"}, "Header " + rlo + "\n", "\"\\u202E\" (U+202E)"},
      {{"add"}, "Header\x1b[31m\n", "the control character U+001B"},
      {{"add", "--header", "a" + osc52}, "", "--header, column 2"},
      {{"add", "no-such-" + title}, "", "cannot read no-such-\\x1B]0;pwned\\x07"},
      {{"show", "1" + osc52}, "", "\"1\\x1B]52;c;aGk=\\x07\" is not an item number"},
      {{"list", "--bo" + title}, "", "unknown option --bo\\x1B]0;pwned\\x07"},
      {{"frob" + rlo}, "", "unknown command \"frob\\u202E\""},
      {{"--wait", csi, "list"}, "", "not \"\\u009B31m\""},
      {{"feed", "--url", "https://x/" + osc52}, "", "--url https://x/\\x1B]52"},
      {{"bulletin", "--since", "2024" + osc52}, "", "--since 2024\\x1B]52;c;aGk=\\x07: not a date"},
      {{"bulletin", "--format", title}, "", "--format \\x1B]0;pwned\\x07: not a format"},
      {{"bulletin", "--if-none", "none " + csi}, "", "\"\\u009B\" (U+009B)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.says);
    const Outcome o = Vsnews(c.args, c.input);
    EXPECT_NE(o.code, 0);
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    for (const char ch : o.err) {
      const auto b = static_cast<unsigned char>(ch);
      EXPECT_TRUE(b == '\n' || (b >= 0x20 && b != 0x7F)) << "raw byte " << int(b) << " in: " << o.err;
    }
    EXPECT_EQ(o.err.find("\xC2\x9B"), std::string::npos);
    EXPECT_EQ(o.err.find(rlo), std::string::npos);
  }
}

}  // namespace
}  // namespace scripting::testing
