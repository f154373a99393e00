#include "scripting/vsnews.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <variant>

#include "common/board_lock.h"
#include "common/config_file.h"
#include "common/history_file.h"
#include "common/item_store.h"
#include "common/news_file.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "scripting/html_page.h"
#include "scripting/json_table.h"
#include "scripting/text_codec.h"

#ifndef VS_VERSION
#define VS_VERSION "6.22"
#endif

namespace scripting {
namespace {

constexpr size_t kMaxTextInput = 1 << 20;   // far more than any item; a wrong file is refused
constexpr size_t kMaxJsonInput = 16 << 20;  // a full table exports to about 150 kB

// What a command may be given.
enum Opt : unsigned {
  kJson = 1, kWrap = 2, kHeader = 4, kColours = 8, kAt = 16, kItem = 32, kOutput = 64,
};

struct Command {
  std::string_view name;
  unsigned options;
  int minArgs, maxArgs;
  std::string_view synopsis;
  std::string_view about;
};

constexpr Command kCommands[] = {
    {"list", kJson, 0, 0, "list [--json]", "One line per item: number, date, colours (header,line,text,background), header."},
    {"show", kJson, 1, 1, "show N [--json]", "Item N: its header, then its text, trailing blank lines left out."},
    {"add", kHeader | kColours | kAt | kWrap, 0, 1, "add [--header TEXT] [--colours H,L,T,B] [--at N] [--wrap] [FILE|-]",
     "A new item from FILE (or standard input): the first line is the header unless --header is\n"
     "given, the rest (at most 18 lines of at most 76 characters) its text. It is stored as the\n"
     "editor stores a saved item: dated today, placed by the justification of config.dat, and\n"
     "recorded in vs6his.dat when the history option is on. --at N puts it at number N (the\n"
     "items from N on move down one); without it the item comes last. Its colours are the\n"
     "item's before it (or yellow on black for the first) unless --colours gives them."},
    {"edit", kHeader | kColours | kWrap, 1, 2, "edit N [--header TEXT] [--colours H,L,T,B] [--wrap] [FILE|-]",
     "Changes item N. With FILE (or - for standard input) its text is replaced and stored as the\n"
     "editor stores it (dated, justified, recorded); the first line is the header unless --header\n"
     "is given. Without FILE only the header and the colours given change."},
    {"delete", 0, 1, 1, "delete N", "Removes item N; the items after it move up one."},
    {"move", 0, 2, 2, "move N M", "Moves item N to number M; the items between close up. Nothing else changes."},
    {"export", kJson, 0, 0, "export [--json]",
     "The whole table as one JSON document (every field of every record), on standard output."},
    {"import", 0, 1, 1, "import FILE|-",
     "Replaces vs6.dat by the table of an export document. The document is checked whole first;\n"
     "with any fault nothing is written and every bad field is named."},
    {"html", kItem | kOutput, 0, 0, "html [--item N] [--output FILE]",
     "The bulletin as one self-contained web page (no script, nothing loaded from elsewhere):\n"
     "each item as its ANSI bulletin screen shows it. config.dat gives the line character and\n"
     "the prompt."},
};

const Command* FindCommand(std::string_view name) {
  for (const Command& c : kCommands) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

constexpr std::string_view kGlobalOptions =
    "Options for every command:\n"
    "  -C DIR            work on the board in DIR instead of the current folder\n"
    "  --database FILE   the news database instead of vs6.dat (a missing one is empty)\n"
    "  --wait SECONDS    wait that long for an editor to let go of the board (writes only)\n"
    "  --help            this text, or a command's own with `vsnews COMMAND --help`\n"
    "  --version         the program and its version\n";

constexpr std::string_view kExitCodes =
    "Exit codes: 0 done, 1 refused input or a failed write (nothing changed), 2 usage,\n"
    "3 the board is open in an editor (or another write).\n";

void GeneralHelp(std::ostream& out) {
  out << "Usage: vsnews [-C DIR] [--database FILE] COMMAND [OPTIONS] [ARGS]\n\n"
         "The news table of a Vestamar board from scripts. Text is UTF-8 in and out and is stored\n"
         "in code page 437. Commands:\n";
  for (const Command& c : kCommands) out << "  vsnews " << c.synopsis << "\n";
  out << "\n" << kGlobalOptions << "\n" << kExitCodes << "\nSee vsnews(1) for more.\n";
}

void CommandHelp(std::ostream& out, const Command& c) {
  out << "Usage: vsnews " << c.synopsis << "\n\n" << c.about << "\n\n";
  if (c.options & kJson) out << "  --json            JSON for jq and friends\n";
  if (c.options & kHeader) out << "  --header TEXT     the header (at most 70 characters)\n";
  if (c.options & kColours) {
    out << "  --colours H,L,T,B header, separator line and text colour 0-15, background 0-7\n";
  }
  if (c.options & kAt) out << "  --at N            the new item's number\n";
  if (c.options & kWrap) out << "  --wrap            wrap lines longer than 76 characters at spaces\n";
  if (c.options & kItem) out << "  --item N          item N only\n";
  if (c.options & kOutput) out << "  --output FILE     write the page to FILE (replaced whole) instead of standard output\n";
  out << "\n" << kGlobalOptions << "\n" << kExitCodes;
}

struct Args {
  std::string dir;
  std::string database;
  double wait = 0;
  bool help = false, version = false, json = false, wrap = false;
  std::optional<std::string> header, colours, at, item, output;
  unsigned given = 0;  // the command options given
  std::vector<std::string> positional;
};

struct UsageError {
  std::string message;
};

// Parses the command line; global options may stand anywhere.
std::variant<Args, UsageError> ParseArgs(const std::vector<std::string>& args) {
  Args a;
  bool optionsEnd = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (optionsEnd || word == "-" || word.empty() || word[0] != '-') {
      a.positional.push_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnd = true;
      continue;
    }
    std::string name = word;
    std::optional<std::string> inlineValue;
    if (word.rfind("--", 0) == 0) {
      const size_t eq = word.find('=');
      if (eq != std::string::npos) {
        name = word.substr(0, eq);
        inlineValue = word.substr(eq + 1);
      }
    }
    auto value = [&]() -> std::optional<std::string> {
      if (inlineValue) return inlineValue;
      if (i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };
    auto needValue = [&](std::optional<std::string>& into, unsigned flag) -> std::optional<UsageError> {
      into = value();
      if (!into) return UsageError{name + " needs a value"};
      a.given |= flag;
      return std::nullopt;
    };
    auto noValue = [&]() -> std::optional<UsageError> {
      if (inlineValue) return UsageError{name + " takes no value"};
      return std::nullopt;
    };
    std::optional<UsageError> problem;
    if (name == "-h" || name == "--help") {
      problem = noValue();
      a.help = true;
    } else if (name == "--version") {
      problem = noValue();
      a.version = true;
    } else if (name == "--json") {
      problem = noValue();
      a.json = true;
      a.given |= kJson;
    } else if (name == "--wrap") {
      problem = noValue();
      a.wrap = true;
      a.given |= kWrap;
    } else if (name == "-C") {
      std::optional<std::string> v;
      problem = needValue(v, 0);
      if (v) a.dir = *v;
    } else if (name == "--database") {
      std::optional<std::string> v;
      problem = needValue(v, 0);
      if (v) a.database = *v;
    } else if (name == "--wait") {
      std::optional<std::string> v;
      problem = needValue(v, 0);
      if (v) {
        char* end = nullptr;
        errno = 0;
        const double s = std::strtod(v->c_str(), &end);
        if (v->empty() || *end != '\0' || errno != 0 || !(s >= 0) || s > 86400) {
          problem = UsageError{"--wait needs a number of seconds from 0 to 86400, not \"" + *v + "\""};
        } else {
          a.wait = s;
        }
      }
    } else if (name == "--header") {
      problem = needValue(a.header, kHeader);
    } else if (name == "--colours" || name == "--colors") {
      problem = needValue(a.colours, kColours);
    } else if (name == "--at") {
      problem = needValue(a.at, kAt);
    } else if (name == "--item") {
      problem = needValue(a.item, kItem);
    } else if (name == "--output") {
      problem = needValue(a.output, kOutput);
    } else {
      problem = UsageError{"unknown option " + name};
    }
    if (problem) return *problem;
  }
  return a;
}

// An item number from the command line: 1 to `highest`.
std::optional<int> ItemNumber(const std::string& word, int highest) {
  if (word.empty() || word.size() > 3 || word.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const int n = std::stoi(word);
  if (n < 1 || n > highest) return std::nullopt;
  return n;
}

struct Colours {
  uint8_t header, line, text, back;
};

std::variant<Colours, std::string> ParseColours(const std::string& text) {
  std::vector<long> v;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, ',')) {
    if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos) {
      return "--colours " + text + ": \"" + part + "\" is not a colour number";
    }
    v.push_back(std::stol(part));
  }
  if (v.size() != 4 || (!text.empty() && text.back() == ',')) {
    return "--colours " + text + ": four numbers are needed: header,line,text,background";
  }
  static constexpr const char* kNames[] = {"header", "line", "text", "background"};
  for (size_t i = 0; i < 4; ++i) {
    const long top = i == 3 ? 7 : 15;
    if (v[i] > top) {
      return "--colours " + text + ": the " + std::string(kNames[i]) + " colour " + std::to_string(v[i]) +
             " is out of range (0 to " + std::to_string(top) + ")";
    }
  }
  return Colours{static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2]),
                 static_cast<uint8_t>(v[3])};
}

class Run {
 public:
  Run(const Args& args, const Command& command, Streams io) : a_(args), cmd_(command), io_(io) {}

  int Go();

 private:
  std::ostream& Err() { return io_.err << "vsnews " << cmd_.name << ": "; }
  int Refuse(const std::string& message) {
    Err() << message << "\n";
    return kRefused;
  }
  int Refuse(const std::vector<std::string>& messages) {
    for (const std::string& m : messages) Err() << m << "\n";
    return kRefused;
  }
  int Usage(const std::string& message) {
    Err() << message << " (see vsnews " << cmd_.name << " --help)\n";
    return kUsage;
  }

  // The --colours option into `colours` when it is given; false once a bad
  // one is reported.
  bool ColoursOption(std::optional<Colours>& colours) {
    if (!a_.colours) return true;
    auto parsed = ParseColours(*a_.colours);
    if (auto* e = std::get_if<std::string>(&parsed)) {
      Refuse(*e);
      return false;
    }
    colours = std::get<Colours>(parsed);
    return true;
  }

  // The input of FILE or "-"; nullopt after the error is reported.
  std::optional<std::string> ReadInput(const std::string& name, size_t limit);
  std::optional<platform::FileProbe> ProbeDatabase();
  bool LoadTable();
  std::optional<common::ConfigRecord> LoadConfig();
  int Locked();
  int Save();
  // The item's new text as the command gives it.
  std::optional<ItemTextInput> ItemText(const std::optional<std::string>& source);

  int List();
  int Show();
  int Add();
  int Edit();
  int Delete();
  int Move();
  int Export();
  int Import();
  int Html();

  const Args& a_;
  const Command& cmd_;
  Streams io_;
  std::string newsFile_;
  std::string oversized_;  // why the table must not be written back, when it must not
  common::NewsTable table_;
  std::optional<common::BoardLock> lock_;
};

std::optional<std::string> Run::ReadInput(const std::string& name, size_t limit) {
  std::string text;
  if (name == "-") {
    text.assign(std::istreambuf_iterator<char>(io_.in), std::istreambuf_iterator<char>());
    if (io_.in.bad()) {
      Refuse("could not read standard input");
      return std::nullopt;
    }
  } else {
    const std::string path = platform::ResolveName(name);
    std::ifstream file(path, std::ios::binary);
    std::error_code ec;
    if (!file || std::filesystem::is_directory(path, ec)) {
      Refuse("cannot read " + name + ": " + (file ? std::string("it is a folder") : std::strerror(errno)));
      return std::nullopt;
    }
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad()) {
      Refuse("could not read " + name);
      return std::nullopt;
    }
  }
  if (text.size() > limit) {
    Refuse((name == "-" ? std::string("standard input") : name) + " is too large (" + std::to_string(text.size()) +
           " bytes; at most " + std::to_string(limit) + ")");
    return std::nullopt;
  }
  return text;
}

// The database as it stands on disk: missing is an empty table; anything
// else that is not a regular file we can read is refused, so that a backup
// never "succeeds" with an empty table and nothing is written over a file that
// could not be read first.
std::optional<platform::FileProbe> Run::ProbeDatabase() {
  const std::string name = a_.database.empty() ? "vs6.dat" : a_.database;
  newsFile_ = platform::ResolveName(name);
  const platform::FileProbe probe =
      name.size() > platform::kLongestFileName ? platform::NameTooLong(name) : platform::ProbeFile(newsFile_);
  if (!probe.Missing() && !probe.Usable()) {
    Refuse(probe.Problem(newsFile_));
    return std::nullopt;
  }
  return probe;
}

bool Run::LoadTable() {
  table_ = common::NewsTable{};
  oversized_.clear();
  const auto probe = ProbeDatabase();
  if (!probe) return false;
  if (probe->Missing()) return true;  // no database yet: an empty table
  // Read whole and strictly: a table written back after a read that broke off
  // would lose the items that were not read.
  const auto bytes = platform::ReadWholeFile(newsFile_);
  if (!bytes) {
    Refuse("cannot read " + newsFile_ + ": " + std::strerror(errno ? errno : EIO));
    return false;
  }
  const size_t whole = bytes->size() / common::NewsItem::kSize;
  const size_t rest = bytes->size() % common::NewsItem::kSize;
  if (whole > common::NewsTable::kSlots || rest > 0) {
    // The table keeps 30 whole records; a write would lose the rest. vs6 keeps
    // such a file whole beside itself before it first rewrites it.
    oversized_ = newsFile_ + " holds " + std::to_string(whole) + " records" +
                 (rest > 0 ? " and " + std::to_string(rest) + " bytes more" : std::string()) +
                 ", more than the table's 30 whole items; nothing was written (start vs6 there once: it keeps "
                 "the whole file as a .bak copy)";
  }
  const size_t records = std::min<size_t>(whole, common::NewsTable::kSlots);
  for (size_t k = 0; k < records; ++k) {
    table_.Items[k] = common::NewsItem::Decode(bytes->data() + k * common::NewsItem::kSize);
  }
  table_.ItemCount = static_cast<int16_t>(records);
  table_.SlotsHeld = table_.ItemCount;
  return true;
}

std::optional<common::ConfigRecord> Run::LoadConfig() {
  const std::string name = platform::ResolveName("config.dat");
  const common::ConfigLoad loaded = common::LoadConfig(name);
  if (loaded.Loaded()) return loaded.record;
  if (loaded.status == common::ConfigLoad::Status::Damaged) {
    Refuse(name + " is damaged (" + std::to_string(loaded.size) + " bytes, " +
           std::to_string(common::ConfigRecord::kSize) + " needed)");
  } else if (loaded.status == common::ConfigLoad::Status::Unusable) {
    Refuse(loaded.problem);
  } else {
    Refuse("config.dat not found in the board's folder; its settings (justification, history, line "
           "character, prompt) are needed here");
  }
  return std::nullopt;
}

std::string Seconds(double s) {
  std::ostringstream out;
  out << s;
  return out.str();
}

int Run::Locked() {
  Err() << "the board is open in an editor or another write, " << common::BoardLock::Holder().Describe()
        << "; nothing was changed"
        << (a_.wait > 0 ? " (after waiting " + Seconds(a_.wait) + " seconds)" : " (--wait SECONDS waits for it)")
        << "\n";
  return kLocked;
}

int Run::Save() {
  if (!oversized_.empty()) return Refuse(oversized_);
  const platform::FileResult saved = common::SaveNewsTable(newsFile_, table_);
  if (!saved) return Refuse(saved.message() + "; nothing was changed");
  return kDone;
}

std::optional<ItemTextInput> Run::ItemText(const std::optional<std::string>& source) {
  ItemTextInput input;
  if (source) {
    const auto text = ReadInput(*source, kMaxTextInput);
    if (!text) return std::nullopt;
    input = ParseItemText(*text, !a_.header, a_.wrap);
  }
  if (a_.header) {
    const Cp437Line header = Utf8ToCp437Line(*a_.header, "--header", false);
    if (!header.error.empty()) {
      input.errors.insert(input.errors.begin(), header.error);
    } else if (header.bytes.size() > 70) {
      input.errors.insert(input.errors.begin(), "--header: " + std::to_string(header.bytes.size()) +
                                                    " characters; a header holds at most 70");
    }
    input.header = header.bytes;
  }
  if (!input.errors.empty()) {
    Refuse(input.errors);
    return std::nullopt;
  }
  return input;
}

int Run::List() {
  if (!LoadTable()) return kRefused;
  if (a_.json) {
    Json items = Json::array();
    for (int n = 1; n <= table_.ItemCount; ++n) items.push_back(ItemSummary(table_.Item(n), n));
    io_.out << items.dump(2) << "\n";
    return kDone;
  }
  for (int n = 1; n <= table_.ItemCount; ++n) {
    const common::NewsItem& item = table_.Item(n);
    char head[64];
    std::snprintf(head, sizeof head, "%2d  %04u-%02u-%02u  %u,%u,%u,%u  ", n, item.Year, item.Month, item.Day,
                  item.HeaderColour, item.LineColour, item.TextColour, item.BackColour);
    io_.out << head << Cp437ToUtf8Text(item.Header.str(), false) << "\n";
  }
  return kDone;
}

int Run::Show() {
  if (!LoadTable()) return kRefused;
  const auto n = ItemNumber(a_.positional[1], table_.ItemCount);
  if (!n) return Refuse("no item " + a_.positional[1] + " (the table holds " + std::to_string(table_.ItemCount) + ")");
  const common::NewsItem& item = table_.Item(*n);
  if (a_.json) {
    io_.out << ItemShown(item, *n).dump(2) << "\n";
    return kDone;
  }
  io_.out << Cp437ToUtf8Text(item.Header.str(), false) << "\n";
  const Json shown = ItemShown(item, *n);
  for (const Json& line : shown["lines"]) {
    std::string text = line.get<std::string>();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    for (char& c : text) {
      if (c == '\0') c = ' ';
    }
    io_.out << text << "\n";
  }
  return kDone;
}

int Run::Add() {
  std::optional<Colours> colours;
  if (!ColoursOption(colours)) return kRefused;
  std::optional<std::string> source;
  if (a_.positional.size() > 1) {
    source = a_.positional[1];
  } else if (!io_.inIsTerminal) {
    source = "-";
  } else if (!a_.header) {
    return Usage("no text: give FILE, - for standard input, or --header");
  }
  const auto text = ItemText(source);
  if (!text) return kRefused;
  const auto config = LoadConfig();
  if (!config) return kRefused;

  lock_ = common::BoardLock::Take("vsnews", a_.wait);
  if (!lock_) return Locked();
  if (!LoadTable()) return kRefused;
  if (table_.ItemCount >= common::NewsTable::kSlots) {
    return Refuse("the table is full (30 items); nothing was added");
  }
  int at = table_.ItemCount + 1;
  if (a_.at) {
    const auto n = ItemNumber(*a_.at, table_.ItemCount + 1);
    if (!n) return Refuse("--at " + *a_.at + ": a number from 1 to " + std::to_string(table_.ItemCount + 1) + " is needed");
    at = *n;
  }

  // The new item is made where the editor makes one, in the slot after the
  // last item, and then takes its place.
  const int slot = table_.ItemCount + 1;
  table_.Item(slot) = common::NewsItem{};
  if (colours) {
    common::NewsItem& item = table_.Item(slot);
    item.HeaderColour = colours->header;
    item.LineColour = colours->line;
    item.TextColour = colours->text;
    item.BackColour = colours->back;
  } else if (at == slot) {
    common::GiveNewItemColours(table_, slot);
  } else {
    // Inserted: the colours of the item that will stand before it.
    common::NewsItem& item = table_.Item(slot);
    const common::NewsItem* before = at > 1 ? &table_.Item(at - 1) : nullptr;
    item.HeaderColour = before ? before->HeaderColour : common::kFirstHeaderColour;
    item.LineColour = before ? before->LineColour : common::kFirstLineColour;
    item.TextColour = before ? before->TextColour : common::kFirstTextColour;
    item.BackColour = before ? before->BackColour : common::kFirstBackColour;
  }
  common::ItemLines lines;
  for (size_t i = 0; i < text->lines.size(); ++i) lines[i] = text->lines[i];
  const auto record =
      common::StoreItemText(table_.Item(slot), text->header.value_or(""), lines, *config, platform::Today());
  ++table_.ItemCount;
  std::rotate(table_.Items.begin() + (at - 1), table_.Items.begin() + (slot - 1), table_.Items.begin() + slot);

  if (const int code = Save(); code != kDone) return code;
  if (record) {
    const platform::FileResult appended =
        common::AppendHistoryEntry(platform::ResolveName(common::kHistoryFileName), *record);
    if (!appended) return Refuse("item " + std::to_string(at) + " was added, but " + appended.message());
  }
  return kDone;
}

int Run::Edit() {
  std::optional<Colours> colours;
  if (!ColoursOption(colours)) return kRefused;
  std::optional<std::string> source;
  if (a_.positional.size() > 2) source = a_.positional[2];
  if (!source && !a_.header && !colours) return Usage("nothing to change: give FILE (or -), --header or --colours");
  const auto text = ItemText(source);
  if (!text) return kRefused;
  std::optional<common::ConfigRecord> config;
  if (source) {
    config = LoadConfig();
    if (!config) return kRefused;
  }

  lock_ = common::BoardLock::Take("vsnews", a_.wait);
  if (!lock_) return Locked();
  if (!LoadTable()) return kRefused;
  const auto n = ItemNumber(a_.positional[1], table_.ItemCount);
  if (!n) return Refuse("no item " + a_.positional[1] + " (the table holds " + std::to_string(table_.ItemCount) + ")");
  common::NewsItem& item = table_.Item(*n);
  if (colours) {
    item.HeaderColour = colours->header;
    item.LineColour = colours->line;
    item.TextColour = colours->text;
    item.BackColour = colours->back;
  }
  std::optional<common::HistoryEntry> record;
  if (source) {
    common::ItemLines lines;
    for (size_t i = 0; i < text->lines.size(); ++i) lines[i] = text->lines[i];
    const std::string header = text->header ? *text->header : item.Header.str();
    record = common::StoreItemText(item, header, lines, *config, platform::Today());
  } else if (text->header && item.Header.str() != *text->header) {
    item.Header.Set(*text->header);
  }
  if (const int code = Save(); code != kDone) return code;
  if (record) {
    const platform::FileResult appended =
        common::AppendHistoryEntry(platform::ResolveName(common::kHistoryFileName), *record);
    if (!appended) return Refuse("item " + std::to_string(*n) + " was changed, but " + appended.message());
  }
  return kDone;
}

int Run::Delete() {
  lock_ = common::BoardLock::Take("vsnews", a_.wait);
  if (!lock_) return Locked();
  if (!LoadTable()) return kRefused;
  const auto n = ItemNumber(a_.positional[1], table_.ItemCount);
  if (!n) return Refuse("no item " + a_.positional[1] + " (the table holds " + std::to_string(table_.ItemCount) + ")");
  std::rotate(table_.Items.begin() + (*n - 1), table_.Items.begin() + *n, table_.Items.begin() + table_.ItemCount);
  --table_.ItemCount;
  return Save();
}

int Run::Move() {
  lock_ = common::BoardLock::Take("vsnews", a_.wait);
  if (!lock_) return Locked();
  if (!LoadTable()) return kRefused;
  const auto from = ItemNumber(a_.positional[1], table_.ItemCount);
  if (!from) return Refuse("no item " + a_.positional[1] + " (the table holds " + std::to_string(table_.ItemCount) + ")");
  const auto to = ItemNumber(a_.positional[2], table_.ItemCount);
  if (!to) return Refuse("no number " + a_.positional[2] + " to move to (the table holds " + std::to_string(table_.ItemCount) + ")");
  auto first = table_.Items.begin();
  if (*from < *to) {
    std::rotate(first + (*from - 1), first + *from, first + *to);
  } else if (*from > *to) {
    std::rotate(first + (*to - 1), first + (*from - 1), first + *from);
  }
  return Save();
}

int Run::Export() {
  if (!LoadTable()) return kRefused;
  io_.out << ExportTable(table_);
  return kDone;
}

int Run::Import() {
  const auto text = ReadInput(a_.positional[1], kMaxJsonInput);
  if (!text) return kRefused;
  ImportResult imported = ImportTable(*text);
  if (!imported.errors.empty()) {
    imported.errors.push_back("nothing was written");
    return Refuse(imported.errors);
  }
  lock_ = common::BoardLock::Take("vsnews", a_.wait);
  if (!lock_) return Locked();
  // The old table is looked at first: one that cannot be read, or that holds
  // more than a table keeps, is not replaced.
  if (!LoadTable()) return kRefused;
  table_ = imported.table;
  return Save();
}

int Run::Html() {
  const auto config = LoadConfig();
  if (!config) return kRefused;
  if (!LoadTable()) return kRefused;
  std::vector<int> items;
  if (a_.item) {
    const auto n = ItemNumber(*a_.item, table_.ItemCount);
    if (!n) return Refuse("no item " + *a_.item + " (the table holds " + std::to_string(table_.ItemCount) + ")");
    items.push_back(*n);
  } else {
    for (int n = 1; n <= table_.ItemCount; ++n) items.push_back(n);
  }
  const std::string page = BulletinPage(table_, items, *config);
  if (!a_.output || *a_.output == "-") {
    io_.out << page;
    return kDone;
  }
  try {
    platform::AtomicFile file(*a_.output);
    file.Put(page);
    file.Commit(platform::AtomicFile::FolderSync::Skip);
  } catch (const platform::IoError& e) {
    return Refuse("could not write " + *a_.output + ": " + platform::DosErrorText(e.code));
  }
  return kDone;
}

int Run::Go() {
  const size_t args = a_.positional.size() - 1;
  if (static_cast<int>(args) < cmd_.minArgs || static_cast<int>(args) > cmd_.maxArgs) {
    return Usage(args < static_cast<size_t>(cmd_.minArgs) ? "too few arguments" : "too many arguments");
  }
  if (const unsigned extra = a_.given & ~cmd_.options) {
    static constexpr std::pair<unsigned, std::string_view> kNames[] = {
        {kJson, "--json"}, {kWrap, "--wrap"}, {kHeader, "--header"}, {kColours, "--colours"},
        {kAt, "--at"}, {kItem, "--item"}, {kOutput, "--output"}};
    for (const auto& [flag, name] : kNames) {
      if (extra & flag) return Usage(std::string(name) + " has no meaning here");
    }
  }
  if (cmd_.name == "list") return List();
  if (cmd_.name == "show") return Show();
  if (cmd_.name == "add") return Add();
  if (cmd_.name == "edit") return Edit();
  if (cmd_.name == "delete") return Delete();
  if (cmd_.name == "move") return Move();
  if (cmd_.name == "export") return Export();
  if (cmd_.name == "import") return Import();
  return Html();
}

}  // namespace

int RunVsnews(const std::vector<std::string>& argList, Streams io) {
  auto parsed = ParseArgs(argList);
  if (auto* e = std::get_if<UsageError>(&parsed)) {
    io.err << "vsnews: " << e->message << " (see vsnews --help)\n";
    return kUsage;
  }
  const Args& args = std::get<Args>(parsed);
  if (args.version) {
    io.out << "vsnews (Vestamar for Unix) " << VS_VERSION << "\n";
    return kDone;
  }
  const Command* command = args.positional.empty() ? nullptr : FindCommand(args.positional[0]);
  if (args.help) {
    if (command) {
      CommandHelp(io.out, *command);
    } else {
      GeneralHelp(io.out);
    }
    return kDone;
  }
  if (args.positional.empty()) {
    io.err << "vsnews: a command is needed (see vsnews --help)\n";
    return kUsage;
  }
  if (!command) {
    io.err << "vsnews: unknown command \"" << args.positional[0] << "\" (see vsnews --help)\n";
    return kUsage;
  }
  if (!args.dir.empty() && chdir(args.dir.c_str()) != 0) {
    io.err << "vsnews " << command->name << ": cannot work in " << args.dir << ": " << std::strerror(errno) << "\n";
    return kRefused;
  }
  try {
    return Run(args, *command, io).Go();
  } catch (const platform::IoError& e) {
    io.err << "vsnews " << command->name << ": " << e.file << ": " << platform::DosErrorText(e.code)
           << "; nothing was changed\n";
    return kRefused;
  } catch (const std::exception& e) {
    io.err << "vsnews " << command->name << ": " << e.what() << "\n";
    return kRefused;
  }
}

}  // namespace scripting
