// vsnews on a shared board: what a member's files can make of its reads and
// of an import.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "common/news_file.h"
#include "shared_folder/shared_board.h"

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

}  // namespace
}  // namespace shared
