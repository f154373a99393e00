/*
 * Turns a news table into JSON and back, and makes the shorter forms of single items for display.
 * On export, text is written as UTF-8, and a string whose stored bytes its text cannot reproduce
 * also gets them in hex. Import runs in stages: the shape check, the parser, then a Reader that
 * walks the document and fills the table. A fault in either of the first two stages ends the
 * import, while the Reader goes on past faults and collects them. The table in the result is
 * therefore filled only in part when the error list is not empty.
 */
#include "scripting/json_table.h"

#include <cstdio>

#include "common/item_store.h"
#include "scripting/calendar.h"
#include "scripting/json_guard.h"
#include "scripting/text_codec.h"

namespace scripting {
namespace {

Json Colours(const common::NewsItem& item) {
  return Json{{"header", item.HeaderColour},
              {"line", item.LineColour},
              {"text", item.TextColour},
              {"background", item.BackColour}};
}

Json Date(const common::NewsItem& item) { return Json{{"day", item.Day}, {"month", item.Month}, {"year", item.Year}}; }

template <size_t N>
std::string Text(const common::PString<N>& s) {
  // Zero codes stay in the text, so ShownLines has to replace them itself.
  return Cp437ToUtf8Text(s.str(), Nul::Kept);
}

// The stored bytes of a string (length byte and every character byte) in hex,
// when the text alone would not give them back: bytes behind the value that
// are not zero, or a damaged length above the capacity.
template <size_t N>
std::optional<std::string> StoredBytes(const common::PString<N>& s) {
  // The value is set into a fresh string and the two are compared whole. Only if they differ is
  // the hex needed.
  common::PString<N> plain;
  plain.Set(s.str());
  if (plain == s) return std::nullopt;
  uint8_t raw[N + 1];
  s.Encode(raw);
  std::string hex;
  char buf[3];
  for (const uint8_t b : raw) {
    // Always two digits a byte, so a string of capacity N gives 2 * (N + 1) digits, the exact
    // length Stored asks for; a capacity of 4 gives 10.
    std::snprintf(buf, sizeof buf, "%02x", b);
    hex += buf;
  }
  return hex;
}

std::string TypeName(const Json& j) {
  if (j.is_null()) return "null";
  if (j.is_boolean()) return "true or false";
  // Must come before the is_number test, which is true for fractions as well.
  if (j.is_number_float()) return "a fraction";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a string";
  if (j.is_array()) return "a list";
  return "an object";
}

// Reading one document, gathering every fault.
class Reader {
 public:
  explicit Reader(ControlCodes controls) : controls_(controls) {}
  std::vector<std::string> errors;

  void Fault(const std::string& where, const std::string& what) { errors.push_back(where + ": " + what); }

  // False means that the value is no object or that a required field is absent. An unknown field
  // is a fault but does not change the result, so the caller still reads the fields it knows.
  // After true, the required fields can be indexed without another test.
  bool Object(const Json& j, const std::string& where, std::initializer_list<std::string_view> known,
              std::initializer_list<std::string_view> required) {
    if (!j.is_object()) {
      Fault(where, "an object is needed, found " + TypeName(j));
      return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool ok = false;
      for (std::string_view k : known) ok = ok || it.key() == k;
      if (!ok) Fault(where, "unknown field \"" + it.key() + "\"");
    }
    bool all = true;
    for (std::string_view k : required) {
      if (!j.contains(k)) {
        Fault(where, "the field \"" + std::string(k) + "\" is missing");
        all = false;
      }
    }
    return all;
  }

  // A whole number from lo to hi; false (and a fault) otherwise.
  bool Number(const Json& j, const std::string& where, long lo, long hi, long& out) {
    // The type counts, not the value: 3.0 is parsed as a fraction and refused. On either fault,
    // out keeps what it had.
    if (!j.is_number_integer()) {
      Fault(where, "a whole number is needed, found " + TypeName(j));
      return false;
    }
    // The look before parsing keeps every number well inside this range.
    const auto v = j.get<long long>();
    if (v < lo || v > hi) {
      Fault(where, std::to_string(v) + " is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
      return false;
    }
    out = static_cast<long>(v);
    return true;
  }

  template <size_t N>
  void String(const Json& j, const std::string& where, common::PString<N>& out) {
    if (!j.is_string()) {
      Fault(where, "a string is needed, found " + TypeName(j));
      return;
    }
    // The text is converted before it is measured, as the capacity counts code page 437 bytes: "é"
    // is two bytes in UTF-8 but one here.
    const Cp437Line line = Utf8ToCp437Line(j.get_ref<const std::string&>(), where, controls_);
    if (!line.error.empty()) {
      // Only a control code is let through by the option; a character that
      // code page 437 has no place for is refused either way.
      const bool control = controls_ == ControlCodes::Refused &&
                           Utf8ToCp437Line(j.get_ref<const std::string&>(), where, ControlCodes::Allowed).error.empty();
      errors.push_back(line.error + (control ? " (--keep-control-codes stores it)" : ""));
      return;
    }
    if (line.bytes.size() > N) {
      Fault(where, std::to_string(line.bytes.size()) + " characters; it holds at most " + std::to_string(N));
      return;
    }
    out.Set(line.bytes);
  }

  // The stored bytes of a string, which must hold the same value as its text.
  template <size_t N>
  void Stored(const Json& j, const std::string& where, common::PString<N>& out) {
    // Works on a string that already holds its text: out is compared with the decoded bytes and
    // then replaced by them, so it must be filled first.
    if (!j.is_string()) {
      Fault(where, "a string of hex digits is needed, found " + TypeName(j));
      return;
    }
    const std::string& hex = j.get_ref<const std::string&>();
    // With length and digits checked here, the stoul calls below cannot throw and raw is filled
    // exactly.
    if (hex.size() != 2 * (N + 1) || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
      Fault(where, "needs " + std::to_string(2 * (N + 1)) + " hex digits (" + std::to_string(N + 1) + " bytes)");
      return;
    }
    uint8_t raw[N + 1];
    for (size_t i = 0; i <= N; ++i) raw[i] = static_cast<uint8_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
    common::PString<N> stored;
    stored.Decode(raw);
    // Only what the value does not show may differ, such as the bytes behind it. Hex that spells
    // another text is refused, so an edited text with its old hex left in place is noticed.
    if (stored.str() != out.str()) {
      Fault(where, "the stored bytes hold another text than the field itself");
      return;
    }
    out = stored;
  }

 private:
  ControlCodes controls_;
};

// Fills one slot from one list entry. The number is the entry's place in the list, counted from 1,
// and begins every message. A bad field does not stop the others from being read, so one run names
// as many faults as it can.
void ReadItem(Reader& r, const Json& j, int number, common::NewsItem& item) {
  const std::string where = "item " + std::to_string(number);
  // The result is not used: when a required field is missing, those present are still read. Each
  // is therefore guarded by contains, because indexing a const Json with an absent key is
  // undefined.
  r.Object(j, where, {"number", "header", "date", "colours", "spare", "lines", "stored"},
           {"header", "date", "colours", "lines"});
  if (!j.is_object()) return;

  if (j.contains("number")) {
    long n = 0;
    // The number is optional and moves nothing: the place in the list decides the slot, and a
    // number that disagrees is a fault.
    if (r.Number(j["number"], where + " number", 1, common::NewsTable::kSlots, n) && n != number) {
      r.Fault(where + " number",
              std::to_string(n) + " does not match its place in the list (" + std::to_string(number) + ")");
    }
  }
  if (j.contains("header")) r.String(j["header"], where + " header", item.Header);

  if (j.contains("colours")) {
    const Json& c = j["colours"];
    const std::string at = where + " colours.";
    if (r.Object(c, where + " colours", {"header", "line", "text", "background"},
                 {"header", "line", "text", "background"})) {
      long v = 0;
      // Each colour is stored only if its own check passed, so v never carries a value over from
      // the field before.
      if (r.Number(c["header"], at + "header", 0, 15, v)) item.HeaderColour = static_cast<uint8_t>(v);
      if (r.Number(c["line"], at + "line", 0, 15, v)) item.LineColour = static_cast<uint8_t>(v);
      if (r.Number(c["text"], at + "text", 0, 15, v)) item.TextColour = static_cast<uint8_t>(v);
      // The background has only the eight dark colours, 0 to 7, where the others go up to 15.
      if (r.Number(c["background"], at + "background", 0, 7, v)) item.BackColour = static_cast<uint8_t>(v);
    }
  }

  if (j.contains("date")) {
    const Json& d = j["date"];
    const std::string at = where + " date.";
    if (r.Object(d, where + " date", {"day", "month", "year"}, {"day", "month", "year"})) {
      long day = 0, month = 0, year = 0;
      // Each part is checked, so that every bad one is named.
      const bool dayOk = r.Number(d["day"], at + "day", 0, 31, day);
      const bool monthOk = r.Number(d["month"], at + "month", 0, 12, month);
      const bool yearOk = r.Number(d["year"], at + "year", 0, 65535, year);
      // The parts were read into separate flags first, since calls joined directly with && would
      // stop at the first bad one.
      const bool ok = dayOk && monthOk && yearOk;
      if (ok) {
        // A date the clock can give, or none at all (0/0/0, an item never dated).
        const bool none = day == 0 && month == 0 && year == 0;
        // A date with only some parts zero, such as 0/5/1995, is refused, and so is 31/4/1995, as
        // April has 30 days. DaysInMonth is asked last, when the month is known to be 1 to 12.
        if (!none && (day == 0 || month == 0 || year == 0 || day > DaysInMonth(month, year))) {
          r.Fault(where + " date",
                  std::to_string(day) + "/" + std::to_string(month) + "/" + std::to_string(year) + " is not a date");
        }
        item.Day = static_cast<uint16_t>(day);
        item.Month = static_cast<uint16_t>(month);
        item.Year = static_cast<uint16_t>(year);
      }
    }
  }

  if (j.contains("spare")) {
    long v = 0;
    if (r.Number(j["spare"], where + " spare", 0, 65535, v)) item.Spare = static_cast<uint16_t>(v);
  }

  if (j.contains("lines")) {
    const Json& lines = j["lines"];
    if (!lines.is_array()) {
      r.Fault(where + " lines", "a list is needed, found " + TypeName(lines));
    } else if (lines.size() > common::NewsItem::kLineCount) {
      r.Fault(where + " lines", std::to_string(lines.size()) + " lines; an item holds at most 18");
    } else {
      for (size_t i = 0; i < lines.size(); ++i) {
        r.String(lines[i], where + " line " + std::to_string(i + 1), item.Lines[i]);
      }
    }
  }

  // This must follow the header and the lines, because Stored compares the hex with the text read
  // into them.
  if (j.contains("stored")) {
    const Json& s = j["stored"];
    if (!s.is_object()) {
      r.Fault(where + " stored", "an object is needed, found " + TypeName(s));
    } else {
      for (auto it = s.begin(); it != s.end(); ++it) {
        const std::string at = where + " stored." + it.key();
        if (it.key() == "header") {
          r.Stored(it.value(), at, item.Header);
          continue;
        }
        int line = 0;
        if (it.key().rfind("line ", 0) == 0) {
          try {
            size_t used = 0;
            line = std::stoi(it.key().substr(5), &used);
            if (used != it.key().size() - 5) line = 0;
          } catch (const std::exception&) {
            line = 0;
          }
        }
        if (line < 1 || line > common::NewsItem::kLineCount) {
          r.Fault(where + " stored", "unknown field \"" + it.key() + "\"");
          continue;
        }
        r.Stored(it.value(), at, item.Lines[static_cast<size_t>(line - 1)]);
      }
    }
  }
}

}  // namespace

Json ItemSummary(const common::NewsItem& item, int number) {
  return Json{{"number", number}, {"date", Date(item)}, {"colours", Colours(item)}, {"header", Text(item.Header)}};
}

namespace {

size_t TextLineCount(const common::NewsItem& item) {
  size_t last = 0;
  for (size_t i = 0; i < item.Lines.size(); ++i) {
    if (!common::IsBlankLine(item.Lines[i].str())) last = i + 1;
  }
  return last;
}

}  // namespace

// Adds the lines to the summary without the blank ones at the end. Unlike ExportTable it leaves
// out the spare field and the stored bytes, so it is a view and no full copy of the item.
Json ItemShown(const common::NewsItem& item, int number) {
  Json j = ItemSummary(item, number);
  Json lines = Json::array();
  for (size_t i = 0; i < TextLineCount(item); ++i) lines.push_back(Text(item.Lines[i]));
  j["lines"] = std::move(lines);
  return j;
}

std::vector<std::string> ShownLines(const common::NewsItem& item) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < TextLineCount(item); ++i) {
    // Only spaces are trimmed: a code 0 at the end shows as a space and stays.
    std::string text = Text(item.Lines[i]);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    for (char& c : text) {
      if (c == '\0') c = ' ';
    }
    lines.push_back(std::move(text));
  }
  return lines;
}

// Writes everything ImportTable reads back: all lines of an item, blank ones too, the spare field,
// and hex for the strings that need it.
std::string ExportTable(const common::NewsTable& table) {
  Json items = Json::array();
  for (int n = 1; n <= table.ItemCount; ++n) {
    const common::NewsItem& item = table.Item(n);
    Json j{{"number", n},
           {"header", Text(item.Header)},
           {"date", Date(item)},
           {"colours", Colours(item)},
           {"spare", item.Spare}};
    Json lines = Json::array();
    for (const auto& line : item.Lines) lines.push_back(Text(line));
    j["lines"] = std::move(lines);
    Json stored = Json::object();
    if (auto hex = StoredBytes(item.Header)) stored["header"] = *hex;
    for (size_t i = 0; i < item.Lines.size(); ++i) {
      if (auto hex = StoredBytes(item.Lines[i])) stored["line " + std::to_string(i + 1)] = *hex;
    }
    // The field appears only when some string needed it, so most of the time the text alone
    // describes the item.
    if (!stored.empty()) j["stored"] = std::move(stored);
    items.push_back(std::move(j));
  }
  const Json doc{{"format", kExportFormat}, {"version", kExportVersion}, {"items", std::move(items)}};
  return doc.dump(2) + "\n";
}

ImportResult ImportTable(std::string_view text, ControlCodes controls) {
  ImportResult result;
  result.errors = CheckJsonShape(text);
  // The parser must not see a document that failed the shape check, as nesting depth and number
  // range are bounded only there.
  if (!result.errors.empty()) return result;
  Json doc;
  try {
    doc = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    // The library's message names the line and column; its own tag is left out.
    std::string what = e.what();
    // The library begins its messages with a tag in square brackets; the text is kept from behind
    // the first "] ". A message without one is left whole.
    const size_t tag = what.find("] ");
    if (tag != std::string::npos) what.erase(0, tag + 2);
    result.errors.push_back("the JSON is broken: " + what);
    return result;
  }

  Reader r(controls);
  // If one of the three fields is missing, nothing further is read. A wrong format or version, on
  // the other hand, is noted and the items are still checked.
  if (r.Object(doc, "the document", {"format", "version", "items"}, {"format", "version", "items"})) {
    const Json& format = doc["format"];
    // The type is tested first because get<std::string> throws on a value that is not a string,
    // and nothing here would catch it.
    if (!format.is_string() || format.get<std::string>() != kExportFormat) {
      r.Fault("format", "\"" + std::string(kExportFormat) + "\" is needed, found " +
                            (format.is_string() ? "\"" + format.get<std::string>() + "\"" : TypeName(format)));
    }
    const Json& version = doc["version"];
    if (!version.is_number_integer()) {
      r.Fault("version", "a whole number is needed, found " + TypeName(version));
    } else if (version.get<long long>() != kExportVersion) {
      r.Fault("version", std::to_string(version.get<long long>()) + " is not a version this vsnews reads (" +
                             std::to_string(kExportVersion) + ")");
    }
    const Json& items = doc["items"];
    if (!items.is_array()) {
      // The count is checked before the loop, which writes to result.table.Items by index.
      r.Fault("items", "a list is needed, found " + TypeName(items));
    } else if (items.size() > static_cast<size_t>(common::NewsTable::kSlots)) {
      r.Fault("items", std::to_string(items.size()) + " items; the table holds at most 30");
    } else {
      for (size_t i = 0; i < items.size(); ++i) {
        ReadItem(r, items[i], static_cast<int>(i + 1), result.table.Items[i]);
      }
      result.table.ItemCount = static_cast<int16_t>(items.size());
    }
  }
  // Nothing is lost by this assignment: result.errors is empty here, since both earlier stages
  // return when they find a fault.
  result.errors = std::move(r.errors);
  return result;
}

}  // namespace scripting
