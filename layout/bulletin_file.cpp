#include "layout/bulletin_file.h"

#include <cstring>

#include "layout/item_rows.h"
#include "platform/byte_sink.h"

namespace layout {

namespace {

using common::AnsiState;
using common::ConfigRecord;
using common::NewsItem;
using platform::ByteSink;

constexpr std::string_view kLineEnd = "\r\n";

// One page's bytes gathered before they go on to the file's sink: a page is a
// few hundred small pieces, and the sink is called once for it. A page that
// would not fit goes on in parts.
class PageBytes final : public ByteSink {
 public:
  explicit PageBytes(ByteSink& target) : target_(target) {}
  PageBytes(const PageBytes&) = delete;
  PageBytes& operator=(const PageBytes&) = delete;
  ~PageBytes() override = default;

  void Put(std::string_view bytes) override { Append(bytes); }
  using ByteSink::Put;
  void Append(std::string_view bytes) {
    if (bytes.size() > sizeof bytes_ - size_) {
      Flush();
      if (bytes.size() > sizeof bytes_) {
        target_.Put(bytes);
        return;
      }
    }
    if (bytes.empty()) return;
    std::memcpy(bytes_ + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
  }
  void Append(char c) {
    if (size_ == sizeof bytes_) Flush();
    bytes_[size_++] = c;
  }
  void Flush() {
    if (size_ == 0) return;
    target_.Put(std::string_view(bytes_, size_));
    size_ = 0;
  }

 private:
  ByteSink& target_;
  char bytes_[4096];
  size_t size_ = 0;
};

void PutRuns(PageBytes& out, const Row& row) {
  for (const Run& run : row.Runs()) out.Append(run.text);
}

// The coloured rows below the credit line, alike in ANSI and AVATAR but for
// the codes: a colour goes out where the role changes, the clears where the
// row has them. The header's colours are the page's first.
template <typename Codes>
void PutColouredRows(PageBytes& out, Codes& codes, const ItemRows& rows, const NewsItem& item) {
  Role last = Role::Credit;
  for (const Row& row : rows.Rows()) {
    if (row.kind == RowKind::Credit) continue;
    if (row.fill == Fill::BeforeRuns) codes.ClearToEol();
    for (const Run& run : row.Runs()) {
      if (run.role != last) codes.Colour(run.role, RoleColour(run.role, item));
      last = run.role;
      out.Append(run.text);
    }
    if (row.fill == Fill::AfterRuns) codes.ClearToEol();
    out.Append(kLineEnd);
  }
}

struct AnsiCodes {
  PageBytes& out;
  AnsiState& ansi;
  uint8_t back;
  void Colour(Role role, uint8_t colour) {
    common::AnsiForeground(out, ansi, colour);
    if (role == Role::Header) common::AnsiBackground(out, ansi, back);
  }
  void ClearToEol() { common::AnsiClearToEol(out); }
};

struct AvatarCodes {
  PageBytes& out;
  uint8_t back;
  // Every colour change sends the whole attribute, the item's background with it.
  void Colour(Role, uint8_t colour) { common::AvtSetAttribute(out, common::MakeAttribute(colour, back)); }
  void ClearToEol() { common::AvtClearToEol(out); }
};

void PutEzycomEnd(ByteSink& out, const ConfigRecord& config) {
  if (config.EzycomMode != 1) return;
  out.Put(kEzycomEnd);
  out.Put(kLineEnd);
}

void WriteItem(ByteSink& out, BulletinKind kind, const NewsItem& item, const ConfigRecord& config, AnsiState& ansi,
               PageEnd end) {
  switch (kind) {
    case BulletinKind::Ansi: WriteAnsiItem(out, ansi, item, config, end); return;
    case BulletinKind::Avatar: WriteAvatarItem(out, item, config, end); return;
    case BulletinKind::Ascii: WriteAsciiItem(out, item, config, end); return;
  }
}

void PutPageEnd(PageBytes& out, PageEnd end) {
  out.Append(end.marker);
  if (end.lineEnd) out.Append(kLineEnd);
}

// The start of a file: the Ezycom mark, and for ANSI the terminal's
// attributes back to normal before the first item's codes.
void WriteStart(ByteSink& out, BulletinKind kind, const ConfigRecord& config, AnsiState& ansi) {
  WriteEzycomStart(out, config);
  if (kind == BulletinKind::Ansi) common::AnsiReset(out, ansi);
}

void WriteEnding(ByteSink& out, BulletinKind kind, const ConfigRecord& config, AnsiState& ansi) {
  switch (kind) {
    case BulletinKind::Ansi: WriteAnsiEnding(out, ansi, config); return;
    case BulletinKind::Avatar: WriteAvatarEnding(out, config); return;
    case BulletinKind::Ascii: WriteAsciiEnding(out, config); return;
  }
}

// Each page is a little under 2 KB at its fullest (18 lines of 76 and the codes
// around them): room for that, so a whole file is gathered without regrowing.
constexpr size_t kPageRoom = 2048;

}  // namespace

void WriteEzycomStart(ByteSink& out, const ConfigRecord& config) {
  if (config.EzycomMode != 1) return;
  out.Put(kEzycomStart);
  out.Put(kLineEnd);
}

void WriteAnsiItem(ByteSink& file, AnsiState& ansi, const NewsItem& item, const ConfigRecord& config, PageEnd end) {
  using namespace common;
  const ItemRows rows(item, config, Form::Coloured);
  PageBytes out(file);
  AnsiBackground(out, ansi, 0);
  AnsiForeground(out, ansi, RoleColour(Role::Credit, item));
  AnsiClearScreen(out);
  PutRuns(out, rows.Rows().front());
  out.Append(kLineEnd);

  // A damaged record may hold a background above 7; only the low bits choose the
  // ANSI digits.
  AnsiCodes codes{out, ansi, static_cast<uint8_t>(item.BackColour & 7)};
  PutColouredRows(out, codes, rows, item);

  AnsiForeground(out, ansi, 7);
  PutPageEnd(out, end);
  out.Flush();
}

void WriteAnsiEnding(ByteSink& out, AnsiState& ansi, const ConfigRecord& config) {
  common::AnsiForeground(out, ansi, 7);
  common::AnsiBackground(out, ansi, 0);
  out.Put(' ');
  PutEzycomEnd(out, config);
}

void WriteAvatarItem(ByteSink& file, const NewsItem& item, const ConfigRecord& config, PageEnd end) {
  using namespace common;
  const ItemRows rows(item, config, Form::Coloured);
  PageBytes out(file);
  // ^L resets the attribute to 3 (cyan): the credit's colour goes after it.
  AvtClearScreen(out);
  AvtSetAttribute(out, MakeAttribute(RoleColour(Role::Credit, item), 0));
  PutRuns(out, rows.Rows().front());
  out.Append(kLineEnd);

  AvatarCodes codes{out, item.BackColour};
  PutColouredRows(out, codes, rows, item);

  AvtSetAttribute(out, MakeAttribute(7, 0));
  PutPageEnd(out, end);
  out.Flush();
}

void WriteAvatarEnding(ByteSink& out, const ConfigRecord& config) {
  common::AvtSetAttribute(out, common::MakeAttribute(7, 0));
  out.Put(' ');
  PutEzycomEnd(out, config);
}

void WriteAsciiItem(ByteSink& file, const NewsItem& item, const ConfigRecord& config, PageEnd end) {
  const ItemRows rows(item, config, Form::Plain);
  PageBytes out(file);
  for (const Row& row : rows.Rows()) {
    PutRuns(out, row);
    out.Append(kLineEnd);
  }
  PutPageEnd(out, end);
  out.Flush();
}

void WriteAsciiEnding(ByteSink& out, const ConfigRecord& config) { PutEzycomEnd(out, config); }

void WriteBulletin(ByteSink& out, BulletinKind kind, const common::NewsTable& table, std::span<const int> items,
                   const ConfigRecord& config, AnsiState& ansi, PageEnd end) {
  WriteStart(out, kind, config, ansi);
  for (const int n : items) WriteItem(out, kind, table.Item(n), config, ansi, end);
  WriteEnding(out, kind, config, ansi);
}

void WriteBulletin(ByteSink& out, BulletinKind kind, const common::NewsTable& table, const ConfigRecord& config,
                   AnsiState& ansi, PageEnd end) {
  WriteStart(out, kind, config, ansi);
  for (int n = 1; n <= table.ItemCount; ++n) WriteItem(out, kind, table.Item(n), config, ansi, end);
  WriteEnding(out, kind, config, ansi);
}

std::string BulletinBytes(BulletinKind kind, const common::NewsTable& table, std::span<const int> items,
                          const ConfigRecord& config, AnsiState& ansi, PageEnd end) {
  platform::StringSink sink;
  sink.text.reserve((items.size() + 1) * kPageRoom);
  WriteBulletin(sink, kind, table, items, config, ansi, end);
  return std::move(sink.text);
}

}  // namespace layout
