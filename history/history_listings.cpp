#include "history/history_listings.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include "common/history_file.h"
#include "history/listing_text.h"
#include "platform/atomic_file.h"
#include "platform/byte_sink.h"
#include "platform/chunk_sink.h"
#include "platform/descriptor.h"
#include "platform/record_reader.h"

namespace history {
namespace {

constexpr uint8_t kTitleColour = 8;
constexpr uint8_t kHeadingColour = 15;
constexpr uint8_t kRuleColour = 12;
constexpr uint8_t kDateColour = 7;
constexpr uint8_t kEventColour = 14;
constexpr uint8_t kEndingColour = 7;

// The bytes that select a colour in one kind of listing. The ANSI emitter's
// choice depends only on its state and the colour, so each choice is made once
// and its bytes reused: a listing uses a handful of them, a million times each.
class ColourCodes {
 public:
  ColourCodes(ListingKind kind, common::AnsiState& ansi) : kind_(kind), ansi_(ansi) { memo_.reserve(kMemoSize); }

  std::string_view For(uint8_t colour) {
    if (kind_ == ListingKind::Ascii) return {};
    for (const Memo& m : memo_) {
      if (m.colour == colour && Same(m.before, ansi_)) {
        ansi_ = m.after;
        return m.bytes.text;
      }
    }
    Memo m;
    m.colour = colour;
    m.before = ansi_;
    if (kind_ == ListingKind::Ansi) common::AnsiForeground(m.bytes, ansi_, colour);
    else  // on background 0 the attribute is the colour itself
      common::AvtSetAttribute(m.bytes, common::MakeAttribute(colour, 0));
    m.after = ansi_;
    if (memo_.size() < kMemoSize) {
      memo_.push_back(std::move(m));
      return memo_.back().bytes.text;
    }
    last_ = std::move(m.bytes.text);
    return last_;
  }

  common::AnsiState& state() { return ansi_; }
  static bool Same(const common::AnsiState& a, const common::AnsiState& b) {
    return a.AnsiBack == b.AnsiBack && a.AnsiBright == b.AnsiBright && a.AnsiBlink == b.AnsiBlink;
  }

 private:
  static constexpr size_t kMemoSize = 32;
  struct Memo {
    uint8_t colour = 0;
    common::AnsiState before, after;
    platform::StringSink bytes;
  };

  ListingKind kind_;
  common::AnsiState& ansi_;
  std::vector<Memo> memo_;
  std::string last_;
};

// The text of one record row, made once and shared by the three listings.
// The editor cannot type a control character into a header, so one in an
// event comes from a damaged or hand-made history; in the listing it would act
// on the caller's terminal (an escape sequence, a line break, a board code), so
// it is shown as a blank.
struct RowText {
  explicit RowText(const common::HistoryEntry& entry)
      : dateSize(static_cast<size_t>(PutDatePart(date, entry.Day, entry.Month, entry.Year) - date)),
        eventSize(entry.Event.size()) {
    // All the event's room is taken and blanked, a fixed count that the
    // compiler does many bytes at a time; only eventSize of it is shown.
    std::memcpy(eventChars, entry.Event.chars.data(), kEventCapacity);
    std::memset(eventChars + kEventCapacity, ' ', sizeof eventChars - kEventCapacity);
    for (char& ch : eventChars) {
      const auto c = static_cast<uint8_t>(ch);
      ch = static_cast<char>(c < 32 || c == 127 ? ' ' : c);
    }
    event = std::string_view(eventChars, eventSize);
  }
  RowText(const RowText&) = delete;  // `event` points into the object itself
  RowText& operator=(const RowText&) = delete;
  static constexpr size_t kEventCapacity = decltype(common::HistoryEntry::Event)::kCapacity;
  char date[kLongestDatePart];  // dateSize of it set
  size_t dateSize;
  char eventChars[(kEventCapacity + 15) / 16 * 16];  // the event's room in whole blocks of 16
  size_t eventSize;
  std::string_view event;
};

// Writes through a sink that gathers the rows into large pieces.
template <class Sink>
class ListingWriter {
 public:
  // Only the ANSI listing moves the run's ANSI state; the others keep a state
  // of their own that nothing reads.
  ListingWriter(Sink& out, ListingKind kind, common::AnsiState& ansi)
      : out_(out), kind_(kind), codes_(kind, kind == ListingKind::Ansi ? ansi : unused_) {}
  ListingWriter(const ListingWriter&) = delete;
  ListingWriter& operator=(const ListingWriter&) = delete;

  void Head() {
    Row(kTitleColour, kListingTitle);
    Row(kHeadingColour, kListingHeading);
    Row(kRuleColour, kListingRule);
  }
  void Record(const RowText& row) {
    // Every record row selects the same two colours; from the same state they
    // cost the same bytes and leave the same state.
    common::AnsiState& state = codes_.state();
    if (!haveRowCodes_ || !ColourCodes::Same(state, rowBefore_)) {
      rowBefore_ = state;
      dateCode_.Set(codes_.For(kDateColour), {});
      eventCode_.Set(codes_.For(kEventColour), kDateGap);
      rowAfter_ = state;
      haveRowCodes_ = true;
    } else {
      state = rowAfter_;
    }
    // Every piece is copied at its largest size, a copy the compiler makes in a
    // few moves, and the next piece starts where this one really ends.
    char* p = out_.Reserve(kRowRoom);
    p = CopyFixed(p, dateCode_);
    p = CopyFixed(p, row.date, row.dateSize);
    p = CopyFixed(p, eventCode_);
    p = CopyFixed(p, row.eventChars, row.eventSize);
    p = CopyFixed(p, kLineEnd.data(), kLineEnd.size(), std::integral_constant<size_t, 2>{});
    out_.Advance(p);
  }
  void Ending() {
    if (kind_ != ListingKind::Ascii) {
      out_.Put(codes_.For(kEndingColour));
      out_.Put(' ');
    }
    out_.Flush();
  }

 private:
  void Row(uint8_t colour, std::string_view text) {
    out_.Put(codes_.For(colour));
    out_.Put(text);
    out_.Put(kLineEnd);
  }
  // A colour code (at most "ESC[0;5;40;37m") and the gap that may follow it.
  struct Code {
    static constexpr size_t kRoom = 16;
    std::array<char, kRoom> bytes{};
    size_t size = 0;
    void Set(std::string_view code, std::string_view gap) {
      bytes.fill(0);
      size = std::min(code.size() + gap.size(), kRoom);
      // copy_n, not memcpy: an empty code or gap may have no bytes behind it at all.
      std::copy_n(code.data(), std::min(code.size(), kRoom), bytes.data());
      if (code.size() < kRoom)
        std::copy_n(gap.data(), std::min(gap.size(), kRoom - code.size()), bytes.data() + code.size());
    }
  };
  static constexpr size_t kEventRoom = sizeof(RowText::eventChars);
  static constexpr size_t kRowRoom = Code::kRoom + kLongestDatePart + Code::kRoom + kEventRoom + 2;

  template <size_t Room>
  static char* CopyFixed(char* p, const char* from, size_t size, std::integral_constant<size_t, Room>) {
    std::memcpy(p, from, Room);
    return p + size;
  }
  static char* CopyFixed(char* p, const Code& code) {
    return CopyFixed(p, code.bytes.data(), code.size, std::integral_constant<size_t, Code::kRoom>{});
  }
  template <size_t N>
  static char* CopyFixed(char* p, const char (&from)[N], size_t size) {
    return CopyFixed(p, from, size, std::integral_constant<size_t, N>{});
  }

  Sink& out_;
  ListingKind kind_;
  common::AnsiState unused_;
  ColourCodes codes_;
  bool haveRowCodes_ = false;
  common::AnsiState rowBefore_, rowAfter_;
  Code dateCode_, eventCode_;  // the event's code includes the gap before it
};

// One listing made on a thread of its own. The reader hands every listing the
// same block of records; each makes its rows of them and writes them to its
// file, and the block stays as it is until all of them are done with it. After
// the last block each ends its listing and syncs its file: making the rows,
// the system's taking them in and the waits for the disk go on for the three
// files side by side. A failure (a full disk) is kept and told by Wait() or
// Join(), in the listings' order. Where no thread can be started (a limit on
// processes), the listing is made on the caller's thread, block by block.
class ListingThread {
 public:
  ListingThread(platform::AtomicFile& file, ListingKind kind, common::AnsiState& ansi)
      : file_(file), chunks_(file), writer_(chunks_, kind, ansi) {
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      Try([this] { writer_.Head(); });
    }
  }
  ~ListingThread() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  ListingThread(const ListingThread&) = delete;
  ListingThread& operator=(const ListingThread&) = delete;

  void Give(const uint8_t* records, size_t count) {
    if (!thread_.joinable()) {
      if (!failure_) Try([&] { Make(records, count); });
      return;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      block_ = records;
      count_ = count;
      working_ = true;
    }
    changed_.notify_all();
  }
  // Until the block given is done; throws what failed.
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !working_; });
    if (failure_) std::rethrow_exception(failure_);
  }
  // No more blocks: the listing is ended and its file synced.
  void End() {
    if (!thread_.joinable()) {
      if (!failure_) Try([this] { Finish(); });
      return;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ending_ = true;
    }
    changed_.notify_all();
  }
  // Until that is done; throws what failed.
  void Join() {
    if (thread_.joinable()) thread_.join();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  void Make(const uint8_t* records, size_t count) {
    for (size_t i = 0; i < count; ++i)
      writer_.Record(RowText(common::HistoryEntry::Decode(records + i * common::HistoryEntry::kSize)));
  }
  void Finish() {
    writer_.Ending();
    file_.SyncData();
  }
  void Run() {
    Try([this] { writer_.Head(); });
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return stopping_ || working_ || ending_; });
      if (stopping_) return;
      if (working_) {
        const uint8_t* records = block_;
        const size_t count = count_;
        const bool failed = failure_ != nullptr;
        lock.unlock();
        if (!failed) Try([&] { Make(records, count); });
        lock.lock();
        working_ = false;
        changed_.notify_all();
        continue;
      }
      const bool failed = failure_ != nullptr;
      lock.unlock();
      if (!failed) Try([this] { Finish(); });
      return;
    }
  }
  template <class Work>
  void Try(Work work) {
    try {
      work();
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
    }
  }

  platform::AtomicFile& file_;
  platform::ChunkSink chunks_;
  ListingWriter<platform::ChunkSink> writer_;
  std::mutex mutex_;
  std::condition_variable changed_;
  const uint8_t* block_ = nullptr;
  size_t count_ = 0;
  bool working_ = false, ending_ = false, stopping_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

platform::Descriptor HoldOpen(std::string_view name) {
  // A FIFO or device at the name was refused when its new file was made; this
  // opens nothing that could wait.
  return platform::Descriptor(open(std::string(name).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

}  // namespace

void WriteListing(platform::ByteSink& out, ListingKind kind, common::AnsiState& ansi, std::string_view historyName) {
  platform::ChunkSink chunks(out);
  ListingWriter writer(chunks, kind, ansi);
  writer.Head();
  platform::RecordReader history(historyName, common::HistoryEntry::kSize, common::kHistoryReadBlock);
  while (const uint8_t* record = history.Next()) {
    const common::HistoryEntry entry = common::HistoryEntry::Decode(record);
    writer.Record(RowText(entry));
  }
  writer.Ending();
}

void WriteHistoryListings(common::AnsiState& ansi, std::string_view historyName) {
  // The three are made in one pass over the history, so they always show the
  // same records, and the history is read once instead of three times. Each
  // file replaces its old one only once all three are complete, in the order
  // ANS, AVT, ASC: a failure on the way leaves the old listings as they were.
  // Only the ANSI listing moves the run's ANSI state, on its own thread.
  platform::AtomicFile ansiFile(kAnsiListingName);
  platform::AtomicFile avatarFile(kAvatarListingName);
  platform::AtomicFile asciiFile(kAsciiListingName);
  for (platform::AtomicFile* file : {&ansiFile, &avatarFile, &asciiFile}) file->SetEarlyWriteBack();
  // Two blocks of half the usual size, one read while the other is worked on.
  // Made before the listings, so that it outlives them: they may still be
  // reading its block when a failure unwinds.
  platform::RecordReader history(historyName, common::HistoryEntry::kSize, common::kHistoryReadBlock / 2,
                                 platform::RecordReader::Blocks::Two);
  ListingThread listings[] = {
      ListingThread(ansiFile, ListingKind::Ansi, ansi),
      ListingThread(avatarFile, ListingKind::Avatar, ansi),
      ListingThread(asciiFile, ListingKind::Ascii, ansi),
  };
  const uint8_t* records = nullptr;
  for (size_t n = history.NextRecords(records); n != 0;) {
    for (ListingThread& l : listings) l.Give(records, n);
    // The next block is read while the listings work on this one.
    const uint8_t* next = nullptr;
    const size_t following = history.NextRecords(next);
    for (ListingThread& l : listings) l.Wait();
    records = next;
    n = following;
  }
  for (ListingThread& l : listings) l.End();
  for (ListingThread& l : listings) l.Join();
  // The old listings are held open over the renames, so that the system lets
  // go of their blocks when they are closed, the three at the same time, and
  // not file by file inside each rename.
  platform::Descriptor old[] = {HoldOpen(kAnsiListingName), HoldOpen(kAvatarListingName), HoldOpen(kAsciiListingName)};
  // One folder sync makes the three renames durable.
  platform::AtomicFile* const files[] = {&ansiFile, &avatarFile, &asciiFile};
  for (const std::string& notice : platform::CommitTogether(files)) platform::TellNotice(notice);
  std::vector<std::thread> closers;
  for (platform::Descriptor& d : old) {
    try {
      closers.emplace_back([&d] { d.Reset(); });
    } catch (const std::system_error&) {
      d.Reset();
    }
  }
  for (std::thread& t : closers) t.join();
}

}  // namespace history
