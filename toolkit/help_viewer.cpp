// The help service. The help file is plain text (code page 437, lines ending in
// LF or CR LF):
//
//   @# a comment line, anywhere
//   @topic 1 The main menu
//   text of topic 1, up to the next @topic line
//
// Lines before the first @topic line are comments too. A topic is shown in a
// framed box over the work area and scrolled with the cursor keys; Esc, Enter or
// a click on the box's close mark leaves it.

#include "toolkit/help_viewer.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/file_probe.h"
#include "platform/files.h"
#include "toolkit/mouse_services.h"
#include "toolkit/screen_parts.h"
#include "toolkit/video_writer.h"

namespace toolkit {
namespace {

using platform::Con;
namespace keys = platform::keys;

constexpr int kTextWidth = 76;
constexpr int kBoxLeft = 1, kBoxRight = 80, kBoxTop = 3, kBoxBottom = 24;
constexpr int kTextLeft = kBoxLeft + 2;  // a blank column inside each side of the frame
constexpr int kTextTop = kBoxTop + 1;
constexpr int kTextRows = kBoxBottom - kBoxTop - 1;
constexpr int kCloseMarkX = kBoxLeft + 3;  // "[" at +2, the mark, "]" at +4

constexpr uint8_t kBg = 1;
constexpr uint8_t kFrameAttr = platform::MakeAttribute(11, kBg);
constexpr uint8_t kTextAttr = platform::MakeAttribute(15, kBg);
constexpr uint8_t kTitleAttr = platform::MakeAttribute(14, kBg);

// The help file is read once per run, on the first F1, and kept: a help file
// is a few KB, and one larger than this bound is not read at all (a file of a
// gigabyte at that name would otherwise be taken into memory on every F1).
constexpr uint64_t kLargestHelpFile = 1024 * 1024;

struct HelpText {
  std::string name = "vs6.hlp";
  bool read = false;
  std::optional<std::vector<std::string>> lines;  // nullopt: could not be read
  uint64_t tooLarge = 0;                          // the size of a file over the bound
};

HelpText& Help() {
  static HelpText help;
  return help;
}

std::string& HelpFileName() { return Help().name; }

struct LoadedTopic {
  std::string title;
  std::vector<std::string> lines;
};

std::vector<std::string> SplitLines(const std::vector<uint8_t>& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (uint8_t b : bytes) {
    if (b == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line.push_back(static_cast<char>(b));
    }
  }
  if (!line.empty()) {
    if (line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

// The number of a topic line ("@topic 3 Title" gives 3 and "Title"); nullopt for
// a line that opens no topic.
std::optional<long> TopicNumber(std::string_view line, std::string& title) {
  constexpr std::string_view kMark = "@topic";
  if (line.substr(0, kMark.size()) != kMark) return std::nullopt;
  std::string_view rest = line.substr(kMark.size());
  if (rest.empty() || (rest[0] != ' ' && rest[0] != '\t')) return std::nullopt;
  auto skipBlanks = [&] {
    while (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) rest.remove_prefix(1);
  };
  skipBlanks();
  long n = 0;
  size_t digits = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9' && digits < 6) {
    n = n * 10 + (rest[digits] - '0');
    ++digits;
  }
  if (digits == 0) return -1;  // a topic line without a number: a topic nobody asks for
  rest.remove_prefix(digits);
  skipBlanks();
  title = std::string(rest);
  return n;
}

std::optional<LoadedTopic> FindTopic(const std::vector<std::string>& lines, long wanted) {
  std::optional<LoadedTopic> found;
  bool inWanted = false;
  for (const std::string& line : lines) {
    std::string title;
    if (const auto n = TopicNumber(line, title)) {
      if (inWanted) break;
      if (*n == wanted) {
        inWanted = true;
        found = LoadedTopic{title.substr(0, kTextWidth - 10), {}};
      }
      continue;
    }
    if (!inWanted || line.rfind("@#", 0) == 0) continue;
    found->lines.push_back(line.substr(0, kTextWidth));
  }
  if (found) {
    while (!found->lines.empty() && found->lines.back().find_first_not_of(' ') == std::string::npos)
      found->lines.pop_back();
  }
  return found;
}

void ReadHelpOnce() {
  HelpText& help = Help();
  if (help.read) return;
  help.read = true;
  // Looked at before it is opened, so that a FIFO or a device there is never
  // waited on, and a huge file never read.
  const platform::FileProbe probe = platform::ProbeFile(help.name);
  if (!probe.Usable()) return;
  if (probe.size > kLargestHelpFile) {
    help.tooLarge = probe.size;
    return;
  }
  const auto bytes = platform::ReadWholeFile(probe.path);
  if (!bytes) return;
  if (bytes->size() > kLargestHelpFile) {
    help.tooLarge = bytes->size();
    return;
  }
  help.lines = SplitLines(*bytes);
}

LoadedTopic LoadTopic(uint16_t topic) {
  ReadHelpOnce();
  const HelpText& help = Help();
  std::string shownName = HelpFileName();
  std::transform(shownName.begin(), shownName.end(), shownName.begin(),
                 [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; });
  if (help.tooLarge > 0) {
    return {"Help",
            {"",
             parts::Join({"  The help file ", shownName, " is too large (",
                          parts::Decimal(static_cast<long>(help.tooLarge)), " bytes; at most 1 MB)."}),
             "", "  Press Esc to go back."}};
  }
  if (!help.lines) {
    return {"Help",
            {"", parts::Join({"  The help file ", shownName, " could not be read."}), "",
             "  It belongs in the folder the editor runs in.", "", "  Press Esc to go back."}};
  }
  if (auto found = FindTopic(*help.lines, topic)) return *found;
  return {
      "Help",
      {"", parts::Join({"  There is no help on this screen (topic ", parts::Decimal(topic), ") in ", shownName, "."}),
       "", "  Press Esc to go back."}};
}

void DrawFrameAndTitle(const LoadedTopic& topic) {
  DrawFilledFrame(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, 11, kBg, 2);
  parts::Put(kCloseMarkX - 1, kBoxTop, kFrameAttr, "[");
  parts::Put(kCloseMarkX, kBoxTop, platform::MakeAttribute(10, kBg), std::string(1, parts::kCloseMark));
  parts::Put(kCloseMarkX + 1, kBoxTop, kFrameAttr, "]");
  parts::PutCentred(kBoxLeft + 6, kBoxRight - 6, kBoxTop, kTitleAttr, parts::Join({" ", topic.title, " "}));
}

void DrawPage(const LoadedTopic& topic, int top) {
  ClearArea(kBoxLeft + 1, kTextTop, kBoxRight - 1, kBoxBottom - 1, 15, kBg);
  for (int r = 0; r < kTextRows; ++r) {
    const size_t i = static_cast<size_t>(top + r);
    if (i >= topic.lines.size()) break;
    parts::Put(kTextLeft, kTextTop + r, kTextAttr, topic.lines[i]);
  }
  // The bottom edge: the keys, and where in the topic the page is.
  std::string edge(static_cast<size_t>(kBoxRight - kBoxLeft - 1), static_cast<char>(0xCD));
  parts::Put(kBoxLeft + 1, kBoxBottom, kFrameAttr, edge);
  const int count = static_cast<int>(topic.lines.size());
  std::string keysText = " Esc Close ";
  if (count > kTextRows) {
    keysText += std::string(" ") + static_cast<char>(0x18) + static_cast<char>(0x19) + " PgUp PgDn Home End ";
    const std::string where =
        parts::Join({" ", parts::Decimal(top + 1), "-", parts::Decimal(std::min(top + kTextRows, count)), " of ",
                     parts::Decimal(count), " "});
    parts::Put(kBoxRight - 1 - static_cast<int>(where.size()), kBoxBottom, kFrameAttr, where);
  }
  parts::Put(kBoxLeft + 2, kBoxBottom, kTitleAttr, keysText);
}

bool OnCloseMark(uint16_t column, uint16_t row) {
  return row == kBoxTop && column >= kCloseMarkX - 1 && column <= kCloseMarkX + 1;
}

}  // namespace

void SetHelpFileName(std::string_view name) {
  Help() = HelpText{};
  Help().name = std::string(name);
}

void ShowHelp(HelpTopic which) {
  const LoadedTopic topic = LoadTopic(static_cast<uint16_t>(which));
  const int maxTop = std::max(0, static_cast<int>(topic.lines.size()) - kTextRows);
  const bool cursorWasVisible = Con().display().cursorVisible;
  Con().ShowCursor(false);
  DrawFrameAndTitle(topic);
  int top = 0;
  DrawPage(topic, top);
  // The caller hid the pointer; it shows while help is up and is hidden again
  // when help goes.
  ShowMouse();
  // Each pass polls the mouse, then the keyboard, as the menus do.
  for (;;) {
    uint16_t buttons = 0, column = 0, row = 0;
    MouseStatus(0, buttons, column, row);
    if (buttons > 0 && OnCloseMark(column, row)) {
      // Let the button go before the screen below gets the mouse back; a key
      // ends the wait too.
      while (buttons > 0 && !Con().KeyPressed()) MouseStatus(0, buttons, column, row);
      break;
    }
    if (!Con().KeyPressed()) {
      if (buttons == 0) Con().WaitForInput();
      continue;
    }
    const uint8_t key = Con().ReadKey();
    if (key == keys::kEsc || key == keys::kEnter) break;
    if (key != keys::kExtended) continue;
    int next = top;
    switch (Con().ReadKey()) {
      case keys::kUp: next = top - 1; break;
      case keys::kDown: next = top + 1; break;
      case keys::kPgUp: next = top - kTextRows; break;
      case keys::kPgDn: next = top + kTextRows; break;
      case keys::kHome: next = 0; break;
      case keys::kEnd: next = maxTop; break;
      default: break;
    }
    next = std::clamp(next, 0, maxTop);
    if (next != top) {
      top = next;
      HideMouse();
      DrawPage(topic, top);
      ShowMouse();
    }
  }
  HideMouse();
  if (cursorWasVisible) Con().ShowCursor(true);
}

}  // namespace toolkit
