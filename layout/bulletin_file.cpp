#include "layout/bulletin_file.h"

#include "layout/item_rows.h"

namespace layout {

namespace {

using common::AnsiState;
using common::ConfigRecord;
using common::NewsItem;
using platform::ByteSink;

constexpr std::string_view kLineEnd = "\r\n";

void PutRuns(ByteSink& out, const Row& row) {
  for (const Run& run : row.Runs())
    if (!run.text.empty()) out.Put(run.text);
}

// The coloured rows below the credit line, alike in ANSI and AVATAR but for
// the codes: a colour goes out where the role changes, the clears where the
// row has them. The header's colours are the page's first.
template <typename Codes>
void PutColouredRows(ByteSink& out, Codes& codes, const ItemRows& rows, const NewsItem& item) {
  Role last = Role::Credit;
  for (const Row& row : rows.Rows()) {
    if (row.kind == RowKind::Credit) continue;
    if (row.fill == Fill::BeforeRuns) codes.ClearToEol();
    for (const Run& run : row.Runs()) {
      if (run.role != last) codes.Colour(run.role, RoleColour(run.role, item));
      last = run.role;
      if (!run.text.empty()) out.Put(run.text);
    }
    if (row.fill == Fill::AfterRuns) codes.ClearToEol();
    out.Put(kLineEnd);
  }
}

struct AnsiCodes {
  ByteSink& out;
  AnsiState& ansi;
  uint8_t back;
  void Colour(Role role, uint8_t colour) {
    common::AnsiForeground(out, ansi, colour);
    if (role == Role::Header) common::AnsiBackground(out, ansi, back);
  }
  void ClearToEol() { common::AnsiClearToEol(out); }
};

struct AvatarCodes {
  ByteSink& out;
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

void WriteItem(ByteSink& out, BulletinKind kind, const NewsItem& item, const ConfigRecord& config,
               AnsiState& ansi) {
  switch (kind) {
    case BulletinKind::Ansi: WriteAnsiItem(out, ansi, item, config); return;
    case BulletinKind::Avatar: WriteAvatarItem(out, item, config); return;
    case BulletinKind::Ascii: WriteAsciiItem(out, item, config); return;
  }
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

void WriteAnsiItem(ByteSink& out, AnsiState& ansi, const NewsItem& item, const ConfigRecord& config) {
  using namespace common;
  const ItemRows rows(item, config, Form::Coloured);
  AnsiBackground(out, ansi, 0);
  AnsiForeground(out, ansi, RoleColour(Role::Credit, item));
  AnsiClearScreen(out);
  PutRuns(out, rows.Rows().front());
  out.Put(kLineEnd);

  // A damaged record may hold a background above 7; only the low bits choose the
  // ANSI digits.
  AnsiCodes codes{out, ansi, static_cast<uint8_t>(item.BackColour & 7)};
  PutColouredRows(out, codes, rows, item);

  AnsiForeground(out, ansi, 7);
  out.Put(kItemEnd);
  out.Put(kLineEnd);
}

void WriteAnsiEnding(ByteSink& out, AnsiState& ansi, const ConfigRecord& config) {
  common::AnsiForeground(out, ansi, 7);
  common::AnsiBackground(out, ansi, 0);
  out.Put(' ');
  PutEzycomEnd(out, config);
}

void WriteAvatarItem(ByteSink& out, const NewsItem& item, const ConfigRecord& config) {
  using namespace common;
  const ItemRows rows(item, config, Form::Coloured);
  // ^L resets the attribute to 3 (cyan): the credit's colour goes after it.
  AvtClearScreen(out);
  AvtSetAttribute(out, MakeAttribute(RoleColour(Role::Credit, item), 0));
  PutRuns(out, rows.Rows().front());
  out.Put(kLineEnd);

  AvatarCodes codes{out, item.BackColour};
  PutColouredRows(out, codes, rows, item);

  AvtSetAttribute(out, MakeAttribute(7, 0));
  out.Put(kItemEnd);
  out.Put(kLineEnd);
}

void WriteAvatarEnding(ByteSink& out, const ConfigRecord& config) {
  common::AvtSetAttribute(out, common::MakeAttribute(7, 0));
  out.Put(' ');
  PutEzycomEnd(out, config);
}

void WriteAsciiItem(ByteSink& out, const NewsItem& item, const ConfigRecord& config, bool withItemEnd) {
  const ItemRows rows(item, config, Form::Plain);
  for (const Row& row : rows.Rows()) {
    PutRuns(out, row);
    out.Put(kLineEnd);
  }
  if (withItemEnd) out.Put(kItemEnd);
  out.Put(kLineEnd);
}

void WriteAsciiEnding(ByteSink& out, const ConfigRecord& config) { PutEzycomEnd(out, config); }

void WriteBulletin(ByteSink& out, BulletinKind kind, const common::NewsTable& table, std::span<const int> items,
                   const ConfigRecord& config, AnsiState& ansi) {
  WriteEzycomStart(out, config);
  for (const int n : items) WriteItem(out, kind, table.Item(n), config, ansi);
  WriteEnding(out, kind, config, ansi);
}

void WriteBulletin(ByteSink& out, BulletinKind kind, const common::NewsTable& table, const ConfigRecord& config,
                   AnsiState& ansi) {
  WriteEzycomStart(out, config);
  for (int n = 1; n <= table.ItemCount; ++n) WriteItem(out, kind, table.Item(n), config, ansi);
  WriteEnding(out, kind, config, ansi);
}

std::string BulletinBytes(BulletinKind kind, const common::NewsTable& table, std::span<const int> items,
                          const ConfigRecord& config, AnsiState& ansi) {
  platform::StringSink sink;
  sink.text.reserve((items.size() + 1) * kPageRoom);
  WriteBulletin(sink, kind, table, items, config, ansi);
  return std::move(sink.text);
}

}  // namespace layout
