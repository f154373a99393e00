// The door's parts that need no caller: the callers' last calls in
// vsnews-calls.dat, the day a call leaves, the caller's keys, and a page in
// UTF-8.
#include "scripting/call_record.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>

#include "platform/console/cp437.h"
#include "platform/utf8.h"
#include "scripting/door_caller.h"
#include "support/file_bytes.h"
#include "support/open_descriptors.h"
#include "support/temp_dir.h"

namespace scripting {
namespace {

using platform::Date;

// The key is one word in a line of vsnews-calls.dat, where a space parts the day from the key, so
// a space in a name is written as %20. The percent sign is escaped too, or a name holding "%20"
// and one holding a space would share a key. A record number wins over the name: caller 42 is
// called Joe here, and the key is still n:42.
TEST(CallerKey, ARecordNumberOrANameOfAnyBytesKeptAsPrintableText) {
  const auto named = [](std::string name) { return Caller{std::nullopt, std::move(name)}; };
  const auto numbered = [](uint64_t n) { return Caller{n, "Joe"}; };
  EXPECT_EQ(CallerKey(numbered(42)), "n:42");
  EXPECT_EQ(CallerKey(numbered(0)), "n:0");
  EXPECT_EQ(CallerKey(named("Joe Caller")), "u:Joe%20Caller");
  EXPECT_EQ(CallerKey(named("100%")), "u:100%25");
  EXPECT_EQ(CallerKey(named("\x1b[2J\x07\r\n")), "u:%1B[2J%07%0D%0A");
  EXPECT_EQ(CallerKey(named("Ren\xC3\xA9")), "u:Ren%C3%A9");
  EXPECT_EQ(CallerKey(named("n:42")), "u:n:42");  // a name is never taken for a number
}

// The result is the earliest day among the items not shown, but no later than today: with 20 and
// 18 March left it is 18 March. A single item without a date makes the result empty, even beside
// one of 18 March.
TEST(LastCallAfter, TodayWhenAllWasShownElseTheEarliestDayNotShown) {
  const Date today{25, 3, 2025};
  struct Case {
    std::string what;
    std::vector<std::optional<Date>> notShown;
    std::optional<Date> next;
  };
  for (const Case& c : std::vector<Case>{
           {"everything shown", {}, today},
           {"two left", {Date{20, 3, 2025}, Date{18, 3, 2025}}, Date{18, 3, 2025}},
           {"one of today left", {today}, today},
           {"one dated after today: never later than today", {Date{1, 1, 2030}}, today},
           {"one never saved, at a first call: nothing recorded", {Date{18, 3, 2025}, std::nullopt}, std::nullopt},
       }) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LastCallAfter(c.notShown, today), c.next);
  }
}

class CallsFileTest : public ::testing::Test {
 protected:
  std::string Calls() const { return support::ReadFile(file_); }
  // A helper that returns a value cannot use ASSERT, so a failed read is reported and an empty
  // record handed back. The std::get in the message runs only when the check has failed. On a good
  // read it would throw, as the variant then holds no string.
  LastCalls Read() const {
    auto read = ReadLastCalls(file_.string());
    EXPECT_TRUE(std::holds_alternative<LastCalls>(read)) << std::get<std::string>(read);
    return std::holds_alternative<LastCalls>(read) ? std::get<LastCalls>(read) : LastCalls{};
  }

  // Must stay above file_, whose initializer asks it for the path; members are initialized in the
  // order they are declared.
  support::TempDir temp_{"vscalls"};
  const std::filesystem::path file_ = temp_.path() / "vsnews-calls.dat";
};

// A file that does not exist yet reads as no calls, not as an error. RecordCall takes the key, the
// day, the seconds it may wait for the lock, and the path, and returns "" on success. The call of
// 23 March also returns "", though the later 24 March stays.
TEST_F(CallsFileTest, EachCallerKeepsItsOwnDayAndALaterDayStays) {
  EXPECT_TRUE(Read().empty());
  EXPECT_EQ(RecordCall("n:42", {24, 3, 2025}, 1, file_.string()), "");
  EXPECT_EQ(RecordCall("u:Joe%20Caller", {25, 3, 2025}, 1, file_.string()), "");
  EXPECT_EQ(RecordCall("n:42", {23, 3, 2025}, 1, file_.string()), "");  // an earlier day leaves the later one
  EXPECT_EQ(Calls(), "# vsnews door: the day of each caller's last call\n2025-03-24 n:42\n2025-03-25 u:Joe%20Caller\n");
  EXPECT_EQ(RecordCall("n:42", {26, 3, 2025}, 1, file_.string()), "");
  const LastCalls calls = Read();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls.at("n:42"), (Date{26, 3, 2025}));
  EXPECT_EQ(calls.at("u:Joe%20Caller"), (Date{25, 3, 2025}));
}

TEST_F(CallsFileTest, TheFileIsForTheBoardsGroupWhateverTheUmask) {
  // With this mask, a mode of 0660 passed to open would end as 0600, so the file's mode has to be
  // set apart from its creation. The mask belongs to the whole process, so it is put back before
  // anything else runs.
  const mode_t mask = umask(077);
  EXPECT_EQ(RecordCall("n:1", {25, 3, 2025}, 1, file_.string()), "");
  umask(mask);
  struct stat st {
  }, folder{};
  ASSERT_EQ(stat(file_.c_str(), &st), 0);
  ASSERT_EQ(stat(temp_.path().c_str(), &folder), 0);
  EXPECT_EQ(st.st_mode & 0777, 0660u);
  EXPECT_EQ(st.st_gid, folder.st_gid);
  // A rewrite keeps the mode, and leaves no temporary behind.
  EXPECT_EQ(RecordCall("n:2", {25, 3, 2025}, 1, file_.string()), "");
  ASSERT_EQ(stat(file_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0660u);
  EXPECT_EQ(support::SortedNames(temp_.path()), std::vector<std::string>{"vsnews-calls.dat"});
}

TEST_F(CallsFileTest, HandWrittenLinesAreReadAndADamagedOneIsRefusedWithItsNumber) {
  // Caller n:7 has two lines, the later day first, so taking simply the last line would give 1
  // February instead of 1 March. Comments, blank lines and both line ends are accepted.
  support::WriteFile(file_, "# kept by hand\r\n\r\n2025-03-01 n:7\r\n2025-02-01 n:7\n2025-03-02 u:Ann\n");
  const LastCalls calls = Read();
  EXPECT_EQ(calls.at("n:7"), (Date{1, 3, 2025}));
  EXPECT_EQ(calls.at("u:Ann"), (Date{2, 3, 2025}));
  // Each line breaks one rule: a day the calendar lacks, no space after the date, a key without n:
  // or u:, a bare space in a name, an escape that is not hexadecimal, a letter after the number,
  // and a word for a date.
  for (const std::string bad : {"2025-02-30 n:7\n", "2025-03-01n:7\n", "2025-03-01 Ann\n", "2025-03-01 u:A B\n",
                                "2025-03-01 u:A%G1\n", "2025-03-01 n:7x\n", "yesterday n:7\n"}) {
    SCOPED_TRACE(bad);
    // The comment line in front puts the bad line second, which shows that the number in the
    // message counts comments too.
    support::WriteFile(file_, "# calls\n" + bad);
    const auto read = ReadLastCalls(file_.string());
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    EXPECT_NE(std::get<std::string>(read).find("line 2 is no record of a call"), std::string::npos)
        << std::get<std::string>(read);
    // Nor is it written over: the call is not recorded, the file stays.
    EXPECT_NE(RecordCall("n:8", {25, 3, 2025}, 1, file_.string()).find("the call was not recorded"), std::string::npos);
    EXPECT_EQ(Calls(), "# calls\n" + bad);
  }
}

TEST_F(CallsFileTest, ALinkAtTheNameIsNeverFollowed) {
  const auto elsewhere = temp_.path() / "elsewhere";
  // The target holds a sound record, so the refusal can come only from the link and not from
  // damaged contents.
  support::WriteFile(elsewhere, "2025-03-01 n:7\n");
  std::filesystem::create_symlink(elsewhere, file_);
  EXPECT_NE(RecordCall("n:8", {25, 3, 2025}, 1, file_.string()).find("symbolic link"), std::string::npos);
  EXPECT_EQ(support::ReadFile(elsewhere), "2025-03-01 n:7\n");
}

TEST_F(CallsFileTest, AWriterWaitsForTheOneThatHoldsTheFileAndKeepsItsRecord) {
  ASSERT_EQ(RecordCall("n:1", {24, 3, 2025}, 1, file_.string()), "");
  // A flock lock belongs to the open file description, so this separate open shuts out
  // RecordCall's own, even within one process.
  const int held = open(file_.c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  // Held for longer than it waits: refused, and nothing written.
  EXPECT_NE(RecordCall("n:2", {25, 3, 2025}, 0.2, file_.string()).find("held by another door"), std::string::npos);
  // The lock is still held here, so this also shows that reading does not wait for it.
  EXPECT_EQ(Read().count("n:2"), 0u);
  // The holder replaces the file while the next writer waits on the old one.
  std::thread holder([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    support::WriteFile(temp_.path() / "new", "2025-03-24 n:1\n2025-03-25 n:3\n");
    // The rename has to come before the close that frees the lock. The waiting writer then gets
    // its lock on a file that no longer bears the name, and must open the new one or lose n:3. The
    // other way round, the rename could wipe out the writer's own n:2.
    std::filesystem::rename(temp_.path() / "new", file_);
    close(held);
  });
  EXPECT_EQ(RecordCall("n:2", {25, 3, 2025}, 10, file_.string()), "");
  // No ASSERT may stand between the start of the thread and this line, since leaving the test with
  // the thread unjoined would end the whole program.
  holder.join();
  const LastCalls calls = Read();
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls.count("n:3"), 1u) << Calls();
}

TEST_F(CallsFileTest, NoWayThroughLeavesADescriptorOpen) {
  const auto elsewhere = temp_.path() / "elsewhere";
  int held = -1;
  struct Case {
    const char* what;
    std::function<void()> setUp;
    const char* problem;  // a part of what RecordCall says, "" when it records
  };
  // The order matters, as each case starts from what the one before left at the name: the second
  // rewrites the file that the first made, and later ones remove the file, folder or link they
  // find.
  const Case cases[] = {
      {"a first call makes the file", [] {}, ""},
      {"a later call rewrites it", [] {}, ""},
      {"a damaged file", [&] { support::WriteFile(file_, "damaged\n"); }, "is no record of a call"},
      {"a folder at the name",
       [&] {
         std::filesystem::remove(file_);
         std::filesystem::create_directory(file_);
       },
       "is not a file"},
      {"a link at the name",
       [&] {
         std::filesystem::remove(file_);
         support::WriteFile(elsewhere, "");
         std::filesystem::create_symlink(elsewhere, file_);
       },
       "symbolic link"},
      {"a file held by another door",
       [&] {
         // This removes the link itself and not its target. Were it left, the write and the lock
         // below would land on `elsewhere`.
         std::filesystem::remove(file_);
         support::WriteFile(file_, "");
         held = open(file_.c_str(), O_RDONLY);
         ASSERT_EQ(flock(held, LOCK_EX), 0);
       },
       "held by another door"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.setUp();
    // Counted after setUp, because the last case leaves its own descriptor open to hold the lock,
    // and that one must not pass for a leak.
    const size_t before = support::OpenDescriptors();
    const std::string problem = RecordCall("n:1", {25, 3, 2025}, 0.1, file_.string());
    EXPECT_EQ(support::OpenDescriptors(), before);
    // The empty text needs its own comparison, since find("") succeeds in any string and would let
    // every problem through.
    if (*c.problem == '\0') {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
  }
  if (held >= 0) close(held);
}

TEST(CallerKeys, ReturnInEachFormQuitAndKeysThatAreNeither) {
  struct Case {
    std::string what, bytes;
    std::vector<CallerAnswer> answers;
  };
  using A = CallerAnswer;
  // A CR answers at once, and one LF or NUL straight after it is swallowed, so CR LF twice gives
  // two Returns. An escape sequence is skipped to its end, while Esc before any other key leaves
  // that key its meaning. The NUL case gives its length, or the string would stop at the CR.
  for (const Case& c : std::vector<Case>{
           {"CR", "\r", {A::Return}},
           {"LF", "\n", {A::Return}},
           {"CR LF: one Return", "\r\n", {A::Return}},
           {"CR NUL: one Return", std::string("\r\0", 2), {A::Return}},
           {"two Returns", "\r\r", {A::Return, A::Return}},
           {"CR LF twice", "\r\n\r\n", {A::Return, A::Return}},
           {"LF CR: two", "\n\r", {A::Return, A::Return}},
           {"Q", "Q", {A::Quit}},
           {"q", "q", {A::Quit}},
           {"other keys", "ax 1", {}},
           {"F2 is ESC O Q, no Quit", "\x1bOQ", {}},
           {"a cursor key", "\x1b[A", {}},
           {"a key with modifiers", "\x1b[1;5A\r", {A::Return}},
           {"Esc, then Q", "\x1bQ", {A::Quit}},
           {"Esc, then Return", "\x1b\r", {A::Return}},
       }) {
    SCOPED_TRACE(c.what);
    // The reader remembers what came before, so each case needs a new one: after the lone CR of
    // the first case, the LF of the second would be swallowed.
    CallerKeys keys;
    std::vector<CallerAnswer> got;
    for (const char ch : c.bytes) {
      if (const auto answer = keys.Take(ch)) got.push_back(*answer);
    }
    EXPECT_EQ(got, c.answers);
  }
}

TEST(PageAsUtf8, GlyphsBecomeCharactersAndCodesStay) {
  EXPECT_EQ(PageAsUtf8("\x1b[1;37m\xC9\xCD\xBB Caf\x82\r\n"), "\x1b[1;37m╔═╗ Café\r\n");
  // 7Fh has a glyph in code page 437, so it is converted although it lies below 80h.
  EXPECT_EQ(PageAsUtf8("\x7f"), "⌂");
  // AVATAR: the attribute byte after 16h 01h is a code, whatever its value.
  EXPECT_EQ(PageAsUtf8("\x16\x01\x7f\xB0\x0c\x16\x07"), "\x16\x01\x7f░\x0c\x16\x07");
  // Every byte from 80h up has its character in the table.
  for (int b = 0x80; b <= 0xff; ++b) {
    // The expected character comes from the platform's own table, so this loop checks that no high
    // byte is passed over or treated as a code; the literal glyphs above check actual values.
    std::string want;
    platform::AppendUtf8(want, platform::Cp437ToUnicode(static_cast<uint8_t>(b)));
    EXPECT_EQ(PageAsUtf8(std::string(1, static_cast<char>(b))), want) << b;
  }
}

}  // namespace
}  // namespace scripting
