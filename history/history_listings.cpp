#include "history/history_listings.h"

#include <string>

#include "common/history_file.h"
#include "history/chunk_sink.h"
#include "history/listing_text.h"

namespace history {
namespace {

constexpr uint8_t kTitleColour = 8;
constexpr uint8_t kHeadingColour = 15;
constexpr uint8_t kRuleColour = 12;
constexpr uint8_t kDateColour = 7;
constexpr uint8_t kEventColour = 14;
constexpr uint8_t kEndingColour = 7;

class ListingWriter {
 public:
  ListingWriter(platform::ByteSink& out, ListingKind kind, common::AnsiState& ansi)
      : out_(out), kind_(kind), ansi_(ansi) {}

  void Colour(uint8_t colour) {
    switch (kind_) {
      case ListingKind::Ansi: common::AnsiForeground(out_, ansi_, colour); break;
      // On background 0 the attribute is the colour itself.
      case ListingKind::Avatar: common::AvtSetAttribute(out_, common::MakeAttribute(colour, 0)); break;
      case ListingKind::Ascii: break;
    }
  }
  void Row(uint8_t colour, std::string_view text) {
    Colour(colour);
    out_.Put(text);
    out_.Put(kLineEnd);
  }
  void Record(const uint8_t* bytes) {
    const common::HistoryEntry entry = common::HistoryEntry::Decode(bytes);
    Colour(kDateColour);
    std::string& buf = out_.buffer();
    AppendDatePart(buf, entry.Day, entry.Month, entry.Year);
    Colour(kEventColour);
    buf.append(kDateGap);
    buf.append(reinterpret_cast<const char*>(entry.Event.chars.data()), entry.Event.size());
    buf.append(kLineEnd);
    if (buf.size() >= ChunkSink::kChunk) out_.Flush();
  }
  void Ending() {
    if (kind_ == ListingKind::Ascii) return;
    Colour(kEndingColour);
    out_.Put(' ');
  }
  void Flush() { out_.Flush(); }

 private:
  ChunkSink out_;
  ListingKind kind_;
  common::AnsiState& ansi_;
};

}  // namespace

void WriteListing(platform::ByteSink& out, ListingKind kind, common::AnsiState& ansi,
                  std::string_view historyName) {
  ListingWriter writer(out, kind, ansi);
  writer.Row(kTitleColour, kListingTitle);
  writer.Row(kHeadingColour, kListingHeading);
  writer.Row(kRuleColour, kListingRule);
  platform::RecordReader history(historyName, common::HistoryEntry::kSize);
  common::HistoryEntry::Bytes record;
  while (history.Next(record.data())) writer.Record(record.data());
  writer.Ending();
  writer.Flush();
}

void WriteHistoryListings(common::AnsiState& ansi, std::string_view historyName) {
  const struct {
    std::string_view name;
    ListingKind kind;
  } listings[] = {
      {kAnsiListingName, ListingKind::Ansi},
      {kAvatarListingName, ListingKind::Avatar},
      {kAsciiListingName, ListingKind::Ascii},
  };
  for (const auto& listing : listings) {
    platform::AtomicFile file(listing.name);
    WriteListing(file, listing.kind, ansi, historyName);
    file.Commit();
  }
}

}  // namespace history
