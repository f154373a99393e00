// The news table as JSON: the export document (every field of every record,
// versioned, so that an import writes vs6.dat back byte for byte) and the
// shorter forms of `list --json` and `show --json`. The format is described in
// docs/file-formats.md.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/news_file.h"
#include "scripting/text_codec.h"

namespace scripting {

using Json = nlohmann::ordered_json;

constexpr std::string_view kExportFormat = "vestamar-news";
constexpr int kExportVersion = 1;

// One item as `list --json` shows it: number, date, colours, header.
Json ItemSummary(const common::NewsItem& item, int number);
// One item as `show --json` shows it: the summary and the text lines, trailing
// blank lines left out.
Json ItemShown(const common::NewsItem& item, int number);

// The text lines of an item as `vsnews show` prints them: trailing blank lines
// left out, each line without its trailing blanks, code 0 as a space.
std::vector<std::string> ShownLines(const common::NewsItem& item);

// The whole table (slots 1 to ItemCount) as the export document, with a line end.
std::string ExportTable(const common::NewsTable& table);

// An export document read back. Everything is checked before anything is
// kept: on any fault `errors` names each bad field and `table` is of no use.
// Text that stands for a control code (U+0000, the glyphs of codes 1 to 30)
// is a fault, as in typed text, unless they are allowed: a table that holds
// such codes (from a DOS disk) comes back through its export only then.
struct ImportResult {
  common::NewsTable table;
  std::vector<std::string> errors;
};
ImportResult ImportTable(std::string_view text, ControlCodes controls = ControlCodes::Refused);

}  // namespace scripting
