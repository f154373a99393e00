// The kept-text file: its format, and the keeper that writes it when a run is
// ended from outside while an item is typed.
#include "editor/kept_text.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/dos_errors.h"
#include "platform/files.h"

namespace editor {

namespace {

// Saves a half-typed item as escaped text lines and reads such a file back. When a run is cut off,
// the hook of KeepTypedText calls Capture, which picks header and rows by the stage reached, and
// WriteKeptText encodes the result. At a later start ReadKeptText checks the size, reads the bytes
// and decodes them. Encoder and decoder must agree on the order of the fields, because the decoder
// takes the lines strictly in sequence. The shared activeKeeper lets HoldKeptRows find the keeper
// in force without being handed it.
constexpr std::string_view kMagic = "Vestamar unsaved item";
constexpr size_t kHeaderCapacity = 70;
constexpr size_t kRowCapacity = common::kLineWidth;

std::string Escaped(std::string_view value) {
  std::string out;
  for (const char ch : value) {
    // Without the cast, a byte from 80h up could be a negative char, pass the test below 0x20 and
    // be escaped too.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F || c == '\\') {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += ch;
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> Unescaped(std::string_view value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    const char ch = value[i];
    if (ch != '\\') {
      out += ch;
      continue;
    }
    // The escape needs three more characters: "\x41" has size 4, so 0 + 3 passes, while "\x4" has
    // size 3 and is refused.
    if (i + 3 >= value.size() || value[i + 1] != 'x') return std::nullopt;
    const int hi = HexDigit(value[i + 2]), lo = HexDigit(value[i + 3]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 3;
  }
  return out;
}

// An all-blank row comes out empty, which ReopenKeptText then does not pad to full width. Leading
// blanks stay.
std::string WithoutTrailingBlanks(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

common::ItemLines RowsTyped(const TypedTextReader& typed) {
  common::ItemLines rows = typed.rows();
  for (std::string& row : rows) row = WithoutTrailingBlanks(std::move(row));
  return rows;
}

// The keeper built last. Keepers nest: each remembers the one before it and puts it back, so they
// must end in reverse order.
KeepTypedText* activeKeeper = nullptr;

}  // namespace

std::string EncodeKeptText(const KeptText& kept) {
  std::string out(kMagic);
  out += "\ndatabase " + Escaped(kept.database) + "\n";
  out += kept.item == 0 ? std::string("item new\n") : "item " + std::to_string(kept.item) + "\n";
  // DecodeKeptText asks for this line exactly when the item is not "new", so both conditions must
  // change together.
  if (kept.item != 0) out += "original " + Escaped(kept.originalHeader) + "\n";
  out += "header " + Escaped(kept.header) + "\n";
  for (const std::string& row : kept.rows) out += "line " + Escaped(row) + "\n";
  return out;
}

std::optional<KeptText> DecodeKeptText(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // cut short
    lines.push_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 1);
  }
  size_t at = 0;
  // "key value" on the next line; nullopt when the line is another one.
  auto field = [&](std::string_view key) -> std::optional<std::string> {
    if (at >= lines.size()) return std::nullopt;
    const std::string_view line = lines[at];
    // An empty value still needs the blank after its key: an empty row is "line ", 5 characters,
    // and a bare "line" makes the whole file unreadable.
    if (line.size() < key.size() + 1 || line.substr(0, key.size()) != key || line[key.size()] != ' ')
      return std::nullopt;
    ++at;
    return Unescaped(line.substr(key.size() + 1));
  };
  if (lines.empty() || lines[at++] != kMagic) return std::nullopt;
  KeptText kept;
  const auto database = field("database");
  const auto item = field("item");
  if (!database || database->empty() || !item) return std::nullopt;
  kept.database = *database;
  if (*item != "new") {
    int n = 0;
    for (const char c : *item) {
      // Testing n before it is multiplied keeps a long run of digits from overflowing the int; the
      // check after the loop catches what the last digit added.
      if (c < '0' || c > '9' || n > common::NewsTable::kSlots) return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (item->empty() || n < 1 || n > common::NewsTable::kSlots) return std::nullopt;
    kept.item = n;
    const auto original = field("original");
    // The limit applies after unescaping, so a header of 70 control bytes passes although it takes
    // 280 characters in the file.
    if (!original || original->size() > kHeaderCapacity) return std::nullopt;
    kept.originalHeader = *original;
  }
  const auto header = field("header");
  if (!header || header->size() > kHeaderCapacity) return std::nullopt;
  kept.header = *header;
  for (std::string& row : kept.rows) {
    const auto line = field("line");
    if (!line || line->size() > kRowCapacity) return std::nullopt;
    row = *line;
  }
  if (at != lines.size()) return std::nullopt;
  return kept;
}

void WriteKeptText(const std::string& file, const KeptText& kept) {
  platform::AtomicFile out(file);
  out.Put(EncodeKeptText(kept));
  ReportFileNotice(out.Commit());
}

KeptTextLoad ReadKeptText(const std::string& file) {
  KeptTextLoad load;
  if (!platform::FileSize(file)) return load;
  // Set before the remaining checks, so that a later failure reads as a file that is there but
  // unusable, which OfferKeptText tells the operator.
  load.exists = true;
  // A kept item is under 2 KB even with every byte escaped; anything much
  // larger is not one, and is not read whole.
  if (const auto size = platform::FileSize(file); !size || *size > 16384) return load;
  const auto bytes = platform::ReadWholeFile(file);
  if (!bytes) return load;
  load.kept = DecodeKeptText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  return load;
}

// Members are built in the order the class declares them: isNew_ before originalHeader_, which
// depends on it, and hook_ last, once all that Capture reads is ready. Destruction runs the other
// way, so the hook goes before the data it uses.
KeepTypedText::KeepTypedText(Vs6State& state, int n, TypedTextReader typed)
    : state_(state),
      n_(n),
      typed_(typed),
      isNew_(n > state.Table.ItemCount),
      originalHeader_(isNew_ ? std::string() : state.Table.Item(n).Header.str()),
      previous_(activeKeeper),
      hook_([this]() -> std::string {
        try {
          WriteKeptText(kKeptTextFile, Capture());
          return std::string("vs6: the item being typed was kept in ") + kKeptTextFile +
                 "; the next start here offers it back.";
        } catch (const platform::IoError& error) {
          return std::string("vs6: the item being typed could not be kept in ") + kKeptTextFile + " (" +
                 platform::DosErrorText(error.code) + ").";
        }
      }) {
  activeKeeper = this;
}

KeepTypedText::~KeepTypedText() {
  if (activeKeeper == this) activeKeeper = previous_;
}

// A new item has no rows until its text is on the screen, so they stay empty; an edited item falls
// back on its stored lines.
KeptText KeepTypedText::Capture() const {
  const common::NewsItem& item = state_.Table.Item(n_);
  KeptText kept;
  kept.database = state_.NewsFile;
  kept.item = isNew_ ? 0 : n_;
  kept.originalHeader = originalHeader_;
  if (stage_ == Stage::TypingHeader) {
    // Nothing typed yet: an edit keeps its header.
    std::string typed = typed_.headerSoFar();
    // DecodeKeptText refuses a file whose header is over 70 characters, so a longer one would cost
    // the typed text as well.
    if (typed.size() > kHeaderCapacity) typed.resize(kHeaderCapacity);
    kept.header = typed.empty() ? originalHeader_ : std::move(typed);
  } else {
    kept.header = item.Header.str();
  }
  if (stage_ == Stage::TextOnScreen) {
    kept.rows = heldRows_ ? *heldRows_ : RowsTyped(typed_);
  } else if (!isNew_) {
    for (size_t i = 0; i < kept.rows.size(); ++i) kept.rows[i] = WithoutTrailingBlanks(item.Lines[i].str());
  }
  return kept;
}

// Must be built before the text area is covered, since the rows are read off the screen here.
// Before the TextOnScreen stage it holds nothing.
HoldKeptRows::HoldKeptRows() : keeper_(activeKeeper) {
  if (keeper_ != nullptr && keeper_->stage_ == KeepTypedText::Stage::TextOnScreen)
    keeper_->heldRows_ = RowsTyped(keeper_->typed_);
}

HoldKeptRows::~HoldKeptRows() {
  // From here Capture reads the live screen again, so the text area must be back in place by now.
  if (keeper_ != nullptr) keeper_->heldRows_.reset();
}

}  // namespace editor
