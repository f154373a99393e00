// One news item laid out as its bulletin page: the rows a caller sees (credit
// line, header, date line, text, prompt line), each a few runs of text with the
// colour role they are shown in. The bulletin files, the viewer's page and the
// web page all draw these rows; only the codes, cells or markup differ.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/config_file.h"
#include "common/news_file.h"
#include "common/version.h"

namespace layout {

// The first row of every bulletin page.
inline constexpr std::string_view kCreditText = "Vestamar " VESTAMAR_VERSION " news bulletin";

// What a run of a row is coloured by.
enum class Role : uint8_t {
  Credit,  // dark grey
  Header,  // the item's header colour
  Figure,  // white: the date's numbers and the prompt's text
  Rule,    // the item's line colour: the separator runs, the date's slashes, the prompt's brackets
  Text,    // the item's text colour
};
// The colour byte of a role as the item holds it (bright and blink bits
// included); each renderer takes the bits it can show.
uint8_t RoleColour(Role role, const common::NewsItem& item);

enum class RowKind : uint8_t { Credit, Header, Date, GapAfterDate, Text, GapBeforePrompt, Prompt };

// Where a coloured page clears the rest of a row in the colours in force.
enum class Fill : uint8_t { None, BeforeRuns, AfterRuns };

struct Run {
  Role role;
  std::string_view text;  // code page 437
};

struct Row {
  static constexpr size_t kMaxRuns = 8;
  RowKind kind = RowKind::Credit;
  Fill fill = Fill::None;
  uint8_t runCount = 0;
  std::array<Run, kMaxRuns> runs;  // the first runCount are set
  std::span<const Run> Runs() const { return {runs.data(), runCount}; }
};

// The coloured page (the ANSI and AVATAR files, the viewer, the web page) or
// the plain one (the ASCII file and the printout), which has no fills and a
// gap after the date only when one of its numbers has a single digit.
enum class Form : uint8_t { Coloured, Plain };

// The rows of one item. Runs point into the item, the settings and the rows'
// own storage, so the rows are neither copied nor kept past the item.
class ItemRows {
 public:
  ItemRows(const common::NewsItem& item, const common::ConfigRecord& config, Form form);
  // Runs would point into a temporary gone at the end of the statement.
  ItemRows(common::NewsItem&&, const common::ConfigRecord&, Form) = delete;
  ItemRows(const common::NewsItem&, common::ConfigRecord&&, Form) = delete;
  ItemRows(const ItemRows&) = delete;
  ItemRows& operator=(const ItemRows&) = delete;
  std::span<const Row> Rows() const { return {rows_.data(), count_}; }

 private:
  Row& Add(RowKind kind, Fill fill);
  void AddRun(Row& row, Role role, std::string_view text);
  std::string_view Number(size_t slot, unsigned value);
  std::string_view LineChars(int count) const;

  static constexpr size_t kMaxRows = 7 + common::NewsItem::kLineCount;
  std::array<Row, kMaxRows> rows_;  // the first count_ are set
  size_t count_ = 0;
  std::array<std::array<char, 6>, 3> numbers_;  // day, month, year
  std::array<char, 80> lineChars_;
};

// The number of the last text line shown: the last non-blank one, or 1 when
// every line is blank.
int LastTextLine(const common::NewsItem& item);

// The run of line characters on each side of a bracketed text: (76 - length)
// div 2, signed, so a text over 76 gives a negative count (no run).
int16_t CentreFill(std::string_view text);

}  // namespace layout
