/*
 * Gives the commands one way to load a board, check their input, save the table and report
 * trouble. A write goes through LockAndLoad, changes the table in memory, then calls Save and,
 * where an item was stored, AppendHistory. LoadTable sets the file name and the bar on writing
 * that Save relies on, so a load must come first. Most helpers report their own failure and hand
 * back a code, false or nullopt, so the caller just stops.
 */
#include "scripting/vsnews_session.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/program_info.h"
#include "common/safe_text.h"
#include "platform/atomic_file.h"
#include "platform/dos_errors.h"
#include "platform/dos_names.h"
#include "platform/message_lines.h"
#include "scripting/bounded_input.h"
#include "scripting/command_entry.h"

namespace scripting {

// The arguments and the command are kept as references, so both must outlive the session.
Session::Session(const Args& args, const Command& command, Streams io) : a_(args), cmd_(command), io_(io) {}

// Does not call SafeText itself: a caller passes outside text through it first, as Note and Usage
// do.
void Session::Err(const std::string& message, std::string_view tail) {
  io_.err << platform::MessageText("vsnews " + std::string(cmd_.name) + ": ", message, tail);
}

int Session::Refuse(const std::string& message) {
  Note(message);
  return kRefused;
}

int Session::Refuse(const std::vector<std::string>& messages) {
  for (const std::string& m : messages) Note(m);
  return kRefused;
}

void Session::Note(const std::string& message) { Err(common::SafeText(message)); }

int Session::Usage(const std::string& message) {
  Err(common::SafeText(message), " (see vsnews " + std::string(cmd_.name) + " --help)");
  return kUsage;
}

bool Session::LoadConfig() {
  const std::string name = platform::ResolveName("config.dat");
  const common::ConfigLoad loaded = common::LoadConfig(name);
  if (loaded.Loaded()) {
    config_ = loaded.record;
    return true;
  }
  if (loaded.status == common::ConfigLoad::Status::Damaged) {
    Refuse(name + " is damaged (" + std::to_string(loaded.size) + " bytes, " +
           std::to_string(common::ConfigRecord::kSize) + " needed)");
  } else if (loaded.status == common::ConfigLoad::Status::Unusable) {
    Refuse(loaded.problem);
  } else {
    // The error_code form does not throw when the current folder cannot be told; the message then
    // uses general words for it.
    std::error_code ec;
    const std::string here = std::filesystem::current_path(ec).string();
    Refuse({"config.dat not found in " + (ec ? std::string("the board's folder") : here),
            "a board's folder holds config.dat; -C DIR names one elsewhere"});
    for (const std::string& line : common::ShippedFilesHint("vsnews " + std::string(cmd_.name)))
      io_.err << line << "\n";
  }
  return false;
}

bool Session::LoadTable() {
  newsFile_ = platform::ResolveName(a_.database.empty() ? "vs6.dat" : a_.database);
  const common::StrictLoad load =
      common::LoadNewsTable(a_.database.empty() ? "vs6.dat" : a_.database, table_, common::kStrict);
  // A table can be read and still be barred from writing: the reason is kept here, and Save
  // refuses with it, so reading commands still work on such a table.
  oversized_ = load.oversized;
  if (!load.Read()) Refuse(load.refused);
  return load.Read();
}

// Here nullopt means success. The lock comes before the read, so the table cannot go stale between
// the two, and it stays in the session, still held when Save runs.
std::optional<int> Session::LockAndLoad() {
  common::BoardLockRefusal refused;
  lock_ = common::BoardLock::Take("vsnews", a_.wait, ".", &refused);
  if (!lock_ && !refused.busy) return Refuse("the board cannot be locked: " + refused.reason + "; nothing was changed");
  if (!lock_) {
    Err("the board is held by " + common::SafeText(refused.reason) + ", an editor or a write;\nnothing was changed" +
        (a_.wait > 0 ? " (after waiting " + Seconds(a_.wait) + ")" : " (--wait SECONDS waits for it)"));
    return kLocked;
  }
  if (!LoadTable()) return kRefused;
  return std::nullopt;
}

int Session::Save() {
  if (!oversized_.empty()) return Refuse(oversized_);
  const platform::FileResult saved = common::SaveNewsTable(newsFile_, table_);
  if (!saved) return Refuse(saved.message() + "; nothing was changed");
  platform::TellNotice(saved.notice());
  return kDone;
}

// Call it only after Save has succeeded. With no record, as when edit changes just the colours,
// there is nothing to do. A failure has its own code because the item is already stored, and a
// second add would store it twice.
int Session::AppendHistory(const std::optional<common::HistoryEntry>& record, const std::string& done) {
  if (!record) return kDone;
  const platform::FileResult appended =
      common::AppendHistoryEntry(platform::ResolveName(common::kHistoryFileName), *record);
  if (appended) return kDone;
  Note(done + ", but " + appended.message());
  return kStoredWithoutHistory;
}

bool IsNumberWord(const std::string& word) {
  return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
}

std::optional<int> Session::Item(const std::string& word, std::optional<int>& code) {
  return Item(word, code, table_.ItemCount,
              "no item " + word + " (the table holds " + std::to_string(table_.ItemCount) + ")");
}

std::optional<int> Session::Item(const std::string& word, std::optional<int>& code, int highest,
                                 const std::string& refusal) {
  if (!IsNumberWord(word)) {
    code = Usage("\"" + word + "\" is not an item number");
    return std::nullopt;
  }
  // Past three digits (leading zeros aside) no table holds the number.
  const size_t digits = word.find_first_not_of('0');
  int n = 0;
  // Leading zeros are skipped: "007" gives 7, and "000" leaves n at 0, which is refused below.
  // "1000" has four digits left and becomes highest + 1, refused too, so std::stoi never meets a
  // number too big for an int.
  if (digits != std::string::npos) n = word.size() - digits > 3 ? highest + 1 : std::stoi(word.substr(digits));
  if (n < 1 || n > highest) {
    code = Refuse(refusal);
    return std::nullopt;
  }
  return n;
}

bool Session::ColoursOption(std::optional<Colours>& colours) {
  if (!a_.colours) return true;
  auto parsed = ParseColours(*a_.colours);
  if (auto* e = std::get_if<std::string>(&parsed)) {
    Refuse(*e);
    return false;
  }
  colours = std::get<Colours>(parsed);
  return true;
}

std::optional<std::string> Session::ReadInput(const std::string& name, size_t limit) {
  BoundedInput got;
  if (name == "-") {
    got = ReadBounded(io_.in, limit);
  } else {
    const std::string path = platform::ResolveName(name);
    std::ifstream file(path, std::ios::binary);
    std::error_code ec;
    // Opening a folder as a file can succeed on Linux, so that case is tested apart from a failed
    // open.
    if (!file || std::filesystem::is_directory(path, ec)) {
      Refuse("cannot read " + name + ": " + (file ? std::string("it is a folder") : std::strerror(errno)));
      return std::nullopt;
    }
    got = ReadBounded(file, limit);
  }
  const std::string shown = name == "-" ? std::string("standard input") : name;
  if (got.failed) {
    Refuse("could not read " + shown);
    return std::nullopt;
  }
  if (got.tooLarge) {
    Refuse(shown + " is too large (more than " + std::to_string(limit) + " bytes)");
    return std::nullopt;
  }
  return std::move(got.text);
}

std::optional<ItemTextInput> Session::ItemText(const std::optional<std::string>& source) {
  constexpr size_t kMaxTextInput = 1 << 20;  // far more than any item; a wrong file is refused
  ItemTextInput input;
  if (source) {
    const auto text = ReadInput(*source, kMaxTextInput);
    if (!text) return std::nullopt;
    input = ParseItemText(*text, a_.header ? HeaderIn::Apart : HeaderIn::FirstLine,
                          a_.wrap ? LongLines::Wrapped : LongLines::Refused);
  }
  // The length is counted after conversion to code page 437, one byte a character, so "é" counts
  // once. 70 pass and 71 are refused. A header fault goes in front of the text's faults, and all
  // are reported together.
  if (a_.header) {
    const Cp437Line header = Utf8ToCp437Line(*a_.header, "--header", ControlCodes::Refused);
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

int Session::Deliver(const std::string& text) {
  if (!a_.output || *a_.output == "-") {
    // A failed write to standard output is not noticed here; main finds it when it flushes.
    io_.out << text;
    return kDone;
  }
  try {
    platform::AtomicFile file(*a_.output);
    file.Put(text);
    platform::TellNotice(file.Commit(platform::AtomicFile::FolderSync::Skip));
  } catch (const platform::IoError& e) {
    return Refuse("could not write " + *a_.output + ": " + platform::DosErrorText(e.code));
  }
  return kDone;
}

}  // namespace scripting
