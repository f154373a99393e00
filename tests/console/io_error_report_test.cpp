#include "console_fixture.h"
#include "platform/console/io_error_report.h"
#include "platform/dos_errors.h"

namespace platform::testing {
namespace {

using IoErrorReport = ConsoleTest;

TEST_F(IoErrorReport, NamesTheFileAndTheNumberInTheConventionsColours) {
  con().GotoXY(1, 4);
  con().SetTextAttr(0x1F);
  EXPECT_EQ(ReportIoError(IoError(101, "NEWSHIS.ANS"), "vs6his"), 101);
  EXPECT_EQ(script().Transcript(), "\nERROR!\nvs6his: Runtime error 101: disk write error (NEWSHIS.ANS)\n");
  EXPECT_EQ(Row(5, 1, 6), "ERROR!");
  EXPECT_EQ(AttrAt(1, 5) & 0x0F, 12);
  EXPECT_EQ(Row(6, 1, 57), "vs6his: Runtime error 101: disk write error (NEWSHIS.ANS)");
  EXPECT_EQ(AttrAt(1, 6) & 0x0F, 7);
  EXPECT_EQ(con().WhereY(), 7);
}

TEST_F(IoErrorReport, ReturnsTheErrorNumber) {
  for (const int code : {2, 3, 5, 100}) EXPECT_EQ(ReportIoError(IoError(code, "f"), "vs6"), code);
}

// A name from outside may make the report longer than a line: it goes on in
// a second line, named as well.
TEST_F(IoErrorReport, ALongReportGoesOnInANamedLine) {
  const std::string name = "/bbs/news/" + std::string(50, 'n') + ".ans";
  ReportIoError(IoError(5, name), "vs6");
  EXPECT_EQ(script().Transcript(), "\nERROR!\nvs6: Runtime error 5: file access denied\nvs6: (" + name + ")\n");
}

}  // namespace
}  // namespace platform::testing
