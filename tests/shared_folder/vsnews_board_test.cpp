// vsnews on a shared board: what a member's files can make of its reads and
// of an import.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "common/news_file.h"
#include "shared_folder/shared_board.h"
#include "support/message_body.h"

namespace shared {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressChecker = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressChecker = true;
#else
constexpr bool kAddressChecker = false;
#endif
#else
constexpr bool kAddressChecker = false;
#endif

using VsnewsOnSharedBoard = SharedBoard;

// A vs6.dat that a member made sparse and 2 GB large: the table is its first
// 30 records, and a machine with 1 GB of address space for the run still
// lists it (the file is never read beyond them).
TEST_F(VsnewsOnSharedBoard, AHugeSparseTableIsReadOnlyAsFarAsTheTable) {
  if (kAddressChecker) GTEST_SKIP() << "the address checker cannot run under an address-space limit";
  ASSERT_EQ(truncate(B("vs6.dat").c_str(), 2LL * 1024 * 1024 * 1024), 0);
  for (const char* command : {"list", "export", "show 2"}) {
    SCOPED_TRACE(command);
    const auto r = RunCommand(kAliceUser, support::ShellQuote(ProgramFolder() + "/vsnews") + " " + command, "",
                              "ulimit -v 1048576; ");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("Item 2"), std::string::npos) << r.out;
  }
  // A write is still refused whole: the file holds more than the table keeps.
  const auto del =
      RunCommand(kAliceUser, support::ShellQuote(ProgramFolder() + "/vsnews") + " delete 1", "", "ulimit -v 1048576; ");
  EXPECT_EQ(del.code, 1) << del.out;
  EXPECT_NE(del.out.find("more than the table's 30 whole items"), std::string::npos) << del.out;
  EXPECT_EQ(fs::file_size(B("vs6.dat")), 2ULL * 1024 * 1024 * 1024);
}

// The control codes of code page 437 come into vs6.dat through an import no
// more than through add: a header "a←b" would put a raw Esc (1Bh) into every
// bulletin that root's nightly vs6 /W writes. The item, the field and the
// column are named; nothing is written. A table that holds such codes already
// comes back byte for byte with --keep-control-codes.
TEST_F(VsnewsOnSharedBoard, AnImportRefusesControlCodesUnlessTheyAreKeptOnPurpose) {
  const std::string vsnews = support::ShellQuote(ProgramFolder() + "/vsnews");
  const auto exported = RunCommand(kBobUser, vsnews + " export");
  ASSERT_EQ(exported.code, 0) << exported.out;
  const std::string header = "\"header\": \"Item 1\"";
  ASSERT_NE(exported.out.find(header), std::string::npos) << exported.out;
  struct Case {
    const char* what;
    const char* header;
    const char* refusal;
  } cases[] = {
      {"the arrow that stands for Esc", "a\u2190b",
       "item 1 header, column 2: \"\u2190\" (U+2190) stands for code 27 of code page 437"},
      {"U+0000 written out", "a\\u0000b", "item 1 header, column 2: the control character U+0000"},
      {"the smiling face, code 1", "\u263a", "item 1 header, column 1: \"\u263a\" (U+263A) stands for code 1"},
  };
  const std::string before = support::ReadFile(B("vs6.dat"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string doc = exported.out;
    doc.replace(doc.find(header), header.size(), std::string("\"header\": \"") + c.header + "\"");
    const auto refused = RunCommand(kBobUser, vsnews + " import -", doc);
    EXPECT_EQ(refused.code, 1) << refused.out;
    EXPECT_EQ(refused.out.rfind("vsnews import: ", 0), 0u) << refused.out;
    EXPECT_EQ(support::MessageBody(refused.out).find(c.refusal), 0u) << refused.out;
    EXPECT_NE(support::MessageBody(refused.out).find("--keep-control-codes"), std::string::npos) << refused.out;
    EXPECT_NE(support::MessageBody(refused.out).find("nothing was written"), std::string::npos) << refused.out;
    EXPECT_TRUE(support::ReadFile(B("vs6.dat")) == before) << "vs6.dat was changed";
    EXPECT_EQ(Run(kRoot, "vs6", "--quiet /W").code, 0);
    EXPECT_EQ(support::ReadFile(B("NEWS.ASC")).find('\x1b'), std::string::npos);
  }
  // The round trip of a table that holds an Esc already.
  std::string dirty = before;
  dirty[4 + 1 + 1] = '\x1b';  // "I\x1bem 1"
  support::WriteFile(B("vs6.dat"), dirty);
  const auto again = RunCommand(kBobUser, vsnews + " export");
  ASSERT_EQ(again.code, 0) << again.out;
  support::WriteFile(B("vs6.dat"), before);
  EXPECT_EQ(RunCommand(kBobUser, vsnews + " import -", again.out).code, 1);
  EXPECT_TRUE(support::ReadFile(B("vs6.dat")) == before) << "vs6.dat was changed";
  const auto kept = RunCommand(kBobUser, vsnews + " import --keep-control-codes -", again.out);
  EXPECT_EQ(kept.code, 0) << kept.out;
  EXPECT_TRUE(support::ReadFile(B("vs6.dat")) == dirty) << "the table did not come back";
}

}  // namespace
}  // namespace shared
