// The text of an item that was being typed when the run was ended from outside
// (a dropped connection's SIGHUP, SIGTERM, the terminal closed): the editor
// writes what its editing screen held to a file in the board folder, and the
// next start there offers it back. The format is ours, not a DOS one; it is
// plain text that an operator can read:
//
//   Vestamar unsaved item
//   database vs6.dat
//   item 3                     ("item new" for an item being added)
//   original <header>          (an edited item's header as its file holds it)
//   header <header>
//   line <text of row 1>       (18 of them, trailing blanks left off)
//
// Bytes 00h-1Fh, 7Fh and the backslash are written as \xHH; the rest are the
// screen's code page 437 bytes as they are.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/item_store.h"
#include "common/news_file.h"
#include "editor/vs6_state.h"
#include "platform/end_of_run_hook.h"

namespace editor {

inline constexpr const char* kKeptTextFile = "vs6-unsaved.txt";

struct KeptText {
  std::string database;                                          // the news database file of the run
  int item = 0;                                                  // the item being edited; 0 for a new one
  std::string originalHeader;                                    // of an edited item, to know it again in its file
  std::string header;                                            // up to 70 characters
  std::array<std::string, common::NewsItem::kLineCount> rows{};  // up to 76 characters each
  bool operator==(const KeptText&) const = default;
};

std::string EncodeKeptText(const KeptText& kept);
// nullopt when the bytes are not kept text (a damaged or foreign file).
std::optional<KeptText> DecodeKeptText(std::string_view bytes);

// Replaces the file atomically; throws platform::IoError. What the new file
// could not keep is reported (ReportFileNotice).
void WriteKeptText(const std::string& file, const KeptText& kept);
struct KeptTextLoad {
  bool exists = false;           // a file of that name is there
  std::optional<KeptText> kept;  // what it holds, when it reads as kept text
};
KeptTextLoad ReadKeptText(const std::string& file);

// How the keeper reads what is being typed, which only the screen holds (the
// editor keeps no buffer): the header typed so far while its line is read
// (empty before the first key), and the 18 rows of the text area.
struct TypedTextReader {
  std::string (*headerSoFar)();
  common::ItemLines (*rows)();
};

// In force while an item's header or text is typed into slot n (a new item
// when n is above ItemCount): an end of the run from outside writes what the
// editing screen holds, as `typed` reads it, to kKeptTextFile. The flow tells
// it how far it is.
class KeepTypedText {
 public:
  KeepTypedText(Vs6State& state, int n, TypedTextReader typed);
  ~KeepTypedText();
  KeepTypedText(const KeepTypedText&) = delete;
  KeepTypedText& operator=(const KeepTypedText&) = delete;

  // The header line has been read into the item; its text is not on the
  // screen yet (an edited item's text is still the stored one).
  void HeaderTaken() { stage_ = Stage::HeaderTaken; }
  // The 18 rows of the text area hold the text from now on.
  void TextOnScreen() { stage_ = Stage::TextOnScreen; }
  // What would be kept now (the hook writes this).
  KeptText Capture() const;

 private:
  friend class HoldKeptRows;
  enum class Stage { TypingHeader, HeaderTaken, TextOnScreen };
  Vs6State& state_;
  int n_;
  TypedTextReader typed_;
  bool isNew_;
  std::string originalHeader_;
  Stage stage_ = Stage::TypingHeader;
  std::optional<std::array<std::string, common::NewsItem::kLineCount>> heldRows_;
  KeepTypedText* previous_;
  platform::EndOfRunHook hook_;
};

// While something (the help) covers the text area: the rows as they stand when
// it opens are the ones kept.
class HoldKeptRows {
 public:
  HoldKeptRows();
  ~HoldKeptRows();
  HoldKeptRows(const HoldKeptRows&) = delete;
  HoldKeptRows& operator=(const HoldKeptRows&) = delete;

 private:
  KeepTypedText* keeper_;
};

}  // namespace editor
