#include "layout/item_rows.h"

#include <algorithm>
#include <charconv>

#include "common/item_store.h"

namespace layout {

namespace {

constexpr uint8_t kWhite = 15, kDarkGrey = 8;
// The date line's rule after the date and its space.
constexpr int kDateRule = 67;

template <size_t N>
std::string_view View(const common::PString<N>& s) {
  return {reinterpret_cast<const char*>(s.chars.data()), s.size()};
}

}  // namespace

uint8_t RoleColour(Role role, const common::NewsItem& item) {
  switch (role) {
    case Role::Credit: return kDarkGrey;
    case Role::Header: return item.HeaderColour;
    case Role::Figure: return kWhite;
    case Role::Rule: return item.LineColour;
    case Role::Text: return item.TextColour;
  }
  return item.TextColour;
}

int16_t CentreFill(std::string_view text) {
  return static_cast<int16_t>((common::kLineWidth - static_cast<int>(text.size())) / 2);
}

int LastTextLine(const common::NewsItem& item) {
  int last = 1;
  for (int n = 1; n <= common::NewsItem::kLineCount; ++n)
    if (!common::IsBlankLine(View(item.Lines[static_cast<size_t>(n - 1)]))) last = n;
  return last;
}

Row& ItemRows::Add(RowKind kind, Fill fill) {
  Row& row = rows_[count_++];
  row.kind = kind;
  row.fill = fill;
  row.runCount = 0;
  return row;
}

void ItemRows::AddRun(Row& row, Role role, std::string_view text) { row.runs[row.runCount++] = Run{role, text}; }

std::string_view ItemRows::Number(size_t slot, unsigned value) {
  auto& buffer = numbers_[slot];
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
  return {buffer.data(), static_cast<size_t>(end - buffer.data())};
}

// A count of zero or less is no run at all.
std::string_view ItemRows::LineChars(int count) const {
  return {lineChars_.data(), static_cast<size_t>(std::clamp(count, 0, static_cast<int>(lineChars_.size())))};
}

ItemRows::ItemRows(const common::NewsItem& item, const common::ConfigRecord& config, Form form) {
  lineChars_.fill(static_cast<char>(config.LineChar));
  const bool coloured = form == Form::Coloured;
  const Fill before = coloured ? Fill::BeforeRuns : Fill::None;
  const Fill after = coloured ? Fill::AfterRuns : Fill::None;

  AddRun(Add(RowKind::Credit, Fill::None), Role::Credit, kCreditText);
  AddRun(Add(RowKind::Header, Fill::None), Role::Header, View(item.Header));

  Row& date = Add(RowKind::Date, before);
  AddRun(date, Role::Figure, Number(0, item.Day));
  AddRun(date, Role::Rule, "/");
  AddRun(date, Role::Figure, Number(1, item.Month));
  AddRun(date, Role::Rule, "/");
  AddRun(date, Role::Figure, Number(2, item.Year));
  AddRun(date, Role::Rule, " ");
  // One more character when both numbers are single digits keeps the date line
  // as wide as the others.
  AddRun(date, Role::Rule, LineChars(kDateRule + ((item.Day < 10 && item.Month < 10) ? 1 : 0)));

  if (coloured || item.Day < 10 || item.Month < 10 || item.Year < 10) Add(RowKind::GapAfterDate, before);

  const int last = LastTextLine(item);
  for (int n = 1; n <= last; ++n) {
    Row& text = Add(RowKind::Text, after);
    AddRun(text, Role::Text, " ");
    AddRun(text, Role::Text, View(item.Lines[static_cast<size_t>(n - 1)]));
  }

  // The gap takes the line colour, so the prompt line starts in it.
  AddRun(Add(RowKind::GapBeforePrompt, after), Role::Rule, {});

  // Every prompt line is 77 characters: N, the bracketed prompt, N - 1 and one
  // more when the prompt's length is odd. N is signed, and so is the test.
  const std::string_view prompt = View(config.Prompt);
  const int n = CentreFill(prompt);
  const int length = static_cast<int>(prompt.size());
  Row& line = Add(RowKind::Prompt, before);
  AddRun(line, Role::Rule, LineChars(n));
  AddRun(line, Role::Rule, "[");
  AddRun(line, Role::Figure, prompt);
  AddRun(line, Role::Rule, "]");
  AddRun(line, Role::Rule, LineChars((n - 1) + ((2 * n + length < 76) ? 1 : 0)));
}

}  // namespace layout
