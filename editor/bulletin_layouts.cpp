#include "editor/bulletin_layouts.h"

#include <string>

#include "common/item_store.h"
#include "toolkit/text_services.h"

namespace editor {

namespace {

using common::AnsiState;
using common::ConfigRecord;
using common::NewsItem;
using platform::ByteSink;

constexpr std::string_view kLineEnd = "\r\n";
// The date line's rule after the date and its space.
constexpr int kDateRule = 67;

// A run of the line character; a count of zero or less writes nothing.
void PutRun(ByteSink& out, int count, uint8_t ch) {
  if (count <= 0) return;
  out.Put(std::string(static_cast<size_t>(count), static_cast<char>(ch)));
}

void PutNumber(ByteSink& out, unsigned value) { out.Put(std::to_string(value)); }

template <size_t N>
void PutText(ByteSink& out, const common::PString<N>& s) {
  out.Put(std::string_view(reinterpret_cast<const char*>(s.chars.data()), s.size()));
}

// One more character when both numbers are single digits keeps the date line as
// wide as the others.
int DateRuleLength(const NewsItem& item) {
  return kDateRule + ((item.Day < 10 && item.Month < 10) ? 1 : 0);
}

// Every prompt line is 77 characters: N, the bracketed prompt, N - 1 and one
// more when the prompt's length is odd. N is signed, and so is the test.
struct PromptRuns {
  int before, after;
};
PromptRuns PromptRunLengths(const ConfigRecord& config) {
  const std::string prompt = config.Prompt.str();
  const int n = toolkit::CentreFill(prompt);
  const int length = static_cast<int>(prompt.size());
  return {n, (n - 1) + ((2 * n + length < 76) ? 1 : 0)};
}

// A damaged record may hold a background above 7; only the low bits choose the
// ANSI digits.
uint8_t AnsiBackOf(const NewsItem& item) { return static_cast<uint8_t>(item.BackColour & 7); }

// The colour codes of the two coloured layouts: a foreground colour and a clear
// to the end of the row.
struct AnsiCodes {
  ByteSink& out;
  AnsiState& ansi;
  void Colour(uint8_t fg) { common::AnsiForeground(out, ansi, fg); }
  void ClearToEol() { common::AnsiClearToEol(out); }
};
struct AvatarCodes {
  ByteSink& out;
  uint8_t back;
  // Every colour change sends the whole attribute, the item's background with it.
  void Colour(uint8_t fg) { common::AvtSetAttribute(out, common::MakeAttribute(fg, back)); }
  void ClearToEol() { common::AvtClearToEol(out); }
};

// The rows of a coloured item from the header to the prompt line, alike in ANSI
// and AVATAR but for the codes; the header's colour is already set.
template <typename Codes>
void PutColouredRows(ByteSink& out, Codes& codes, const NewsItem& item, const ConfigRecord& config) {
  const uint8_t lc = config.LineChar;
  PutText(out, item.Header);
  out.Put(kLineEnd);

  codes.ClearToEol();
  codes.Colour(15);
  PutNumber(out, item.Day);
  codes.Colour(item.LineColour);
  out.Put('/');
  codes.Colour(15);
  PutNumber(out, item.Month);
  codes.Colour(item.LineColour);
  out.Put('/');
  codes.Colour(15);
  PutNumber(out, item.Year);
  codes.Colour(item.LineColour);
  out.Put(' ');
  PutRun(out, DateRuleLength(item), lc);
  out.Put(kLineEnd);

  codes.ClearToEol();
  out.Put(kLineEnd);

  codes.Colour(item.TextColour);
  const int last = LastTextLine(item);
  for (int n = 1; n <= last; ++n) {
    out.Put(' ');
    PutText(out, item.Lines[static_cast<size_t>(n - 1)]);
    codes.ClearToEol();
    out.Put(kLineEnd);
  }

  codes.Colour(item.LineColour);
  codes.ClearToEol();
  out.Put(kLineEnd);

  const PromptRuns runs = PromptRunLengths(config);
  codes.ClearToEol();
  PutRun(out, runs.before, lc);
  out.Put('[');
  codes.Colour(15);
  PutText(out, config.Prompt);
  codes.Colour(item.LineColour);
  out.Put(']');
  PutRun(out, runs.after, lc);
  out.Put(kLineEnd);
}

}  // namespace

int LastTextLine(const NewsItem& item) {
  int last = 1;
  for (int n = 1; n <= NewsItem::kLineCount; ++n)
    if (!common::IsBlankLine(item.Lines[static_cast<size_t>(n - 1)].str())) last = n;
  return last;
}

void WriteEzycomStart(ByteSink& out, const ConfigRecord& config) {
  if (config.EzycomMode != 1) return;
  out.Put(kEzycomStart);
  out.Put(kLineEnd);
}

void WriteAnsiItem(ByteSink& out, AnsiState& ansi, const NewsItem& item, const ConfigRecord& config) {
  using namespace common;
  AnsiBackground(out, ansi, 0);
  AnsiForeground(out, ansi, 8);
  AnsiClearScreen(out);
  out.Put(kCreditText);
  out.Put(kLineEnd);

  AnsiForeground(out, ansi, item.HeaderColour);
  AnsiBackground(out, ansi, AnsiBackOf(item));
  AnsiCodes codes{out, ansi};
  PutColouredRows(out, codes, item, config);

  AnsiForeground(out, ansi, 7);
  out.Put(kItemEnd);
  out.Put(kLineEnd);
}

void WriteAnsiEnding(ByteSink& out, AnsiState& ansi, const ConfigRecord& config) {
  common::AnsiForeground(out, ansi, 7);
  common::AnsiBackground(out, ansi, 0);
  out.Put(' ');
  if (config.EzycomMode == 1) {
    out.Put(kEzycomEnd);
    out.Put(kLineEnd);
  }
}

void WriteAvatarItem(ByteSink& out, const NewsItem& item, const ConfigRecord& config) {
  using namespace common;
  // ^L resets the attribute to 3 (cyan): the credit's colour goes after it.
  AvtClearScreen(out);
  AvtSetAttribute(out, MakeAttribute(8, 0));
  out.Put(kCreditText);
  out.Put(kLineEnd);

  AvatarCodes codes{out, item.BackColour};
  codes.Colour(item.HeaderColour);
  PutColouredRows(out, codes, item, config);

  AvtSetAttribute(out, MakeAttribute(7, 0));
  out.Put(kItemEnd);
  out.Put(kLineEnd);
}

void WriteAvatarEnding(ByteSink& out, const ConfigRecord& config) {
  common::AvtSetAttribute(out, common::MakeAttribute(7, 0));
  out.Put(' ');
  if (config.EzycomMode == 1) {
    out.Put(kEzycomEnd);
    out.Put(kLineEnd);
  }
}

void WriteAsciiItem(ByteSink& out, const NewsItem& item, const ConfigRecord& config, bool withItemEnd) {
  const uint8_t lc = config.LineChar;

  out.Put(kCreditText);
  out.Put(kLineEnd);

  PutText(out, item.Header);
  out.Put(kLineEnd);

  PutNumber(out, item.Day);
  out.Put('/');
  PutNumber(out, item.Month);
  out.Put('/');
  PutNumber(out, item.Year);
  out.Put(' ');
  PutRun(out, DateRuleLength(item), lc);
  out.Put(kLineEnd);

  if (item.Day < 10 || item.Month < 10 || item.Year < 10) out.Put(kLineEnd);

  const int last = LastTextLine(item);
  for (int n = 1; n <= last; ++n) {
    out.Put(' ');
    PutText(out, item.Lines[static_cast<size_t>(n - 1)]);
    out.Put(kLineEnd);
  }

  out.Put(kLineEnd);

  const PromptRuns runs = PromptRunLengths(config);
  PutRun(out, runs.before, lc);
  out.Put('[');
  PutText(out, config.Prompt);
  out.Put(']');
  PutRun(out, runs.after, lc);
  out.Put(kLineEnd);

  if (withItemEnd) out.Put(kItemEnd);
  out.Put(kLineEnd);
}

void WriteAsciiEnding(ByteSink& out, const ConfigRecord& config) {
  if (config.EzycomMode != 1) return;
  out.Put(kEzycomEnd);
  out.Put(kLineEnd);
}

}  // namespace editor
