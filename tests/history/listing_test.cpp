// The listing rows byte for byte, for the three kinds of file and the printout.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "history/history_listings.h"
#include "history/listing_text.h"
#include "history_records.h"
#include "platform/byte_sink.h"
#include "platform/dos_errors.h"
#include "program_runner.h"
#include "support/temp_dir.h"

namespace history {
namespace {

namespace fs = std::filesystem;
using vstest::HistoryRecord;

const std::string kCrLf = "\r\n";
const std::string kTitle = "Vestamar History Processor - Vestamar for Unix";
const std::string kHeading = "Date        News Event";
const std::string kRule(61, '\xC4');

std::string Esc(const std::string& s) { return "\x1B[" + s; }
std::string Avt(uint8_t attr) { return std::string("\x16\x01") + static_cast<char>(attr); }

class ListingTest : public ::testing::Test {
 protected:
  std::string Listing(ListingKind kind, const std::string& records) {
    vstest::WriteFile(history_, records);
    platform::StringSink sink;
    WriteListing(sink, kind, ansi_, history_);
    return sink.text;
  }
  support::TempDir temp_{"vs_list"};
  const fs::path dir_ = temp_.path();
  const std::string history_ = (dir_ / "vs6his.dat").string();
  common::AnsiState ansi_;
};

TEST(DatePart, FieldsRightAlignedAndWiderNumbersWhole) {
  struct Case {
    uint16_t day, month, year;
    const char* expected;
  } cases[] = {
      {5, 3, 1995, " 5- 3-1995"},
      {15, 12, 1995, "15-12-1995"},
      {1, 1, 2000, " 1- 1-2000"},
      {31, 10, 95, "31-10-  95"},
      {0, 0, 0, " 0- 0-   0"},
      {123, 7, 12345, "123- 7-12345"},
      {65535, 65535, 65535, "65535-65535-65535"},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendDatePart(out, c.day, c.month, c.year);
    EXPECT_EQ(out, c.expected);
  }
}

TEST_F(ListingTest, EmptyHistoryGivesTheHeadRowsAndTheEnding) {
  EXPECT_EQ(Listing(ListingKind::Ansi, ""), Esc("1;30m") + kTitle + kCrLf + Esc("37m") + kHeading + kCrLf + Esc("31m") +
                                                kRule + kCrLf + Esc("0;40;37m") + " ");
  EXPECT_EQ(Listing(ListingKind::Avatar, ""),
            Avt(8) + kTitle + kCrLf + Avt(15) + kHeading + kCrLf + Avt(12) + kRule + kCrLf + Avt(7) + " ");
  EXPECT_EQ(Listing(ListingKind::Ascii, ""), kTitle + kCrLf + kHeading + kCrLf + kRule + kCrLf);
}

TEST_F(ListingTest, OneRowPerRecordInFileOrder) {
  const std::string event70(70, 'x');
  const std::string records = HistoryRecord(5, 3, 1995, "Board moved", '#') + HistoryRecord(15, 12, 1995, "") +
                              HistoryRecord(1, 1, 2000, event70) +
                              std::string("\x07\x00\x03", 3);  // a record that broke off
  const std::string head = kTitle + kCrLf + kHeading + kCrLf + kRule + kCrLf;
  const std::string rows[] = {" 5- 3-1995", "  Board moved", "15-12-1995", "  ", " 1- 1-2000", "  " + event70};

  std::string ascii = head;
  for (int i = 0; i < 3; ++i) ascii += rows[2 * i] + rows[2 * i + 1] + kCrLf;
  EXPECT_EQ(Listing(ListingKind::Ascii, records), ascii);

  std::string avatar = Avt(8) + kTitle + kCrLf + Avt(15) + kHeading + kCrLf + Avt(12) + kRule + kCrLf;
  for (int i = 0; i < 3; ++i) avatar += Avt(7) + rows[2 * i] + Avt(14) + rows[2 * i + 1] + kCrLf;
  EXPECT_EQ(Listing(ListingKind::Avatar, records), avatar + Avt(7) + " ");

  // Every date goes back from bright yellow to plain grey, a reset that
  // carries the background; every event turns bright again.
  std::string ansi = Esc("1;30m") + kTitle + kCrLf + Esc("37m") + kHeading + kCrLf + Esc("31m") + kRule + kCrLf;
  for (int i = 0; i < 3; ++i) ansi += Esc("0;40;37m") + rows[2 * i] + Esc("1;33m") + rows[2 * i + 1] + kCrLf;
  EXPECT_EQ(Listing(ListingKind::Ansi, records), ansi + Esc("0;40;37m") + " ");
}

TEST_F(ListingTest, ControlBytesOfADamagedEventShowAsBlanks) {
  // An escape sequence, a line break, a board code and DEL in an event would act
  // on the caller's terminal or the board; the row keeps its width, the code
  // page 437 characters above them stay.
  const std::string records = HistoryRecord(5, 3, 1995,
                                            std::string("a\x1B[2Jb\r\nc\x01\x7F\xC4"
                                                        "d"));
  const std::string event =
      "  a [2Jb  c  \xC4"
      "d";
  EXPECT_EQ(Listing(ListingKind::Ascii, records),
            kTitle + kCrLf + kHeading + kCrLf + kRule + kCrLf + " 5- 3-1995" + event + kCrLf);
  const std::string avatar = Listing(ListingKind::Avatar, records);
  EXPECT_NE(avatar.find(Avt(14) + event + kCrLf), std::string::npos);
  const std::string ansi = Listing(ListingKind::Ansi, records);
  EXPECT_NE(ansi.find(Esc("1;33m") + event + kCrLf), std::string::npos);
}

TEST_F(ListingTest, AnsiStateCarriesOnFromTheRunBefore) {
  // The state belongs to the run: a listing after one that left bright on
  // starts with a form that knows it.
  ansi_.AnsiBright = 1;
  ansi_.AnsiBack = 4;
  const std::string text = Listing(ListingKind::Ansi, "");
  EXPECT_EQ(text.substr(0, 5), Esc("30m"));  // dark grey is bright: no change to send
  EXPECT_EQ(text.substr(text.size() - 11), Esc("0;41;37m") + " ");
}

TEST_F(ListingTest, MissingHistoryIsAFileError) {
  platform::StringSink sink;
  try {
    WriteListing(sink, ListingKind::Ascii, ansi_, (dir_ / "nothere.dat").string());
    FAIL() << "no error";
  } catch (const platform::IoError& e) {
    EXPECT_EQ(e.code, 2);
  }
}

}  // namespace
}  // namespace history
