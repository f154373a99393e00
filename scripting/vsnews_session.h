// One vsnews command at work on one board: what every command shares (its
// messages, the board's settings, the table, the lock, the save, input from
// outside) so that each command is only what it does.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/board_lock.h"
#include "common/config_file.h"
#include "common/history_file.h"
#include "common/news_file.h"
#include "scripting/command_io.h"
#include "scripting/text_codec.h"
#include "scripting/vsnews_args.h"

namespace scripting {

struct Command;

// A word of digits only: what an item number on the command line must be.
bool IsNumberWord(const std::string& word);

class Session {
 public:
  Session(const Args& args, const Command& command, Streams io);

  const Args& args() const { return a_; }
  std::ostream& out() { return io_.out; }
  bool InIsTerminal() const { return io_.inIsTerminal; }
  Streams& io() { return io_; }

  // A message on stderr, one line each, every byte from outside made safe.
  int Refuse(const std::string& message);
  int Refuse(const std::vector<std::string>& messages);
  int Usage(const std::string& message);
  // A line on stderr that ends nothing (an item left out, say).
  void Note(const std::string& message);

  // config.dat of the board folder, loaded once at the start of every command.
  bool LoadConfig();
  const common::ConfigRecord& config() const { return config_; }

  // The table of the database, read strictly; false once refused.
  bool LoadTable();
  common::NewsTable& table() { return table_; }
  // The lock of a write, then the table read under it; a code to end with on failure.
  std::optional<int> LockAndLoad();
  // The table written back.
  int Save();
  // The history record of an item that is stored already: its own code if it fails.
  int AppendHistory(const std::optional<common::HistoryEntry>& record, const std::string& done);

  // An item number of the command line: "no item N" for one the table does
  // not hold (highest: the largest number allowed, the table's count unless
  // given; the refusal then is the caller's), a usage error for a word that is
  // no number. `code` is what to end with when nullopt is returned.
  std::optional<int> Item(const std::string& word, std::optional<int>& code);
  std::optional<int> Item(const std::string& word, std::optional<int>& code, int highest, const std::string& refusal);

  // The --colours option when it is given; false once a bad one is reported.
  bool ColoursOption(std::optional<Colours>& colours);
  // The input of FILE or "-", at most `limit` bytes; nullopt once refused.
  std::optional<std::string> ReadInput(const std::string& name, size_t limit);
  // The item's new text as the command gives it.
  std::optional<ItemTextInput> ItemText(const std::optional<std::string>& source);
  // A page or document to --output FILE (replaced whole) or standard output.
  int Deliver(const std::string& text);

 private:
  // The message on stderr after "vsnews COMMAND: ", in lines that fit the
  // terminal, each named.
  void Err(const std::string& message, std::string_view tail = {});

  const Args& a_;
  const Command& cmd_;
  Streams io_;
  common::ConfigRecord config_;
  std::string newsFile_;
  std::string oversized_;  // why the table must not be written back, when it must not
  common::NewsTable table_;
  std::optional<common::BoardLock> lock_;
};

}  // namespace scripting
