// Builds config.dat from its readable source (data/config.txt): one
// "Name = value" line per setting. Refuses anything that the editor would not
// accept from its setup screen, so the shipped record is always a sound one.
//
//   make_config config.txt config.dat
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/config_file.h"
#include "data/source_file.h"
#include "platform/atomic_file.h"
#include "platform/dos_errors.h"

namespace {

using data::BadInput;
using data::Trim;

// Turns a text file of settings into the editor's binary configuration record. RunBuilder opens
// the source and calls Build, where Parse goes through the lines and the record is saved once the
// whole source has been accepted. Each setting line is split at its "=", cleaned by ValueOf and
// given to the checker for its kind, which stores the value or throws BadInput. ReadSourceLines
// puts the line number in front of such a message, and RunBuilder prints it and exits with 1.
std::string Lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 are where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The value part of a line: a quoted text is taken between its quotes,
// otherwise a "#" starts a comment.
std::string ValueOf(const std::string& raw) {
  const std::string t = Trim(raw);
  if (!t.empty() && t.front() == '"') {
    // There is no escape character: the first quote after the opening one ends the text. Blanks
    // and "#" between the quotes are kept, so "a # b" # note gives a # b.
    const size_t close = t.find('"', 1);
    if (close == std::string::npos) throw BadInput{"a quoted text has no closing quote"};
    const std::string rest = Trim(t.substr(close + 1));
    if (!rest.empty() && rest.front() != '#') throw BadInput{"text after the closing quote"};
    return t.substr(1, close - 1);
  }
  // Without a "#", find returns npos and substr takes the whole text.
  return Trim(t.substr(0, t.find('#')));
}

// Reads an unsigned decimal or hexadecimal number, the latter as 0x1E or 1Eh in either case. A
// sign, an inner blank or a stray letter gives nullopt, which Byte turns into a message.
std::optional<long> Number(const std::string& text) {
  std::string t = Lower(text);
  int base = 10;
  if (t.size() > 2 && t.compare(0, 2, "0x") == 0) {
    t = t.substr(2);
    base = 16;
  } else if (t.size() > 1 && t.back() == 'h') {
    t.pop_back();
    base = 16;
  }
  // The limit of eight digits counts leading zeros too, so 000000001 is refused although its value
  // is 1.
  if (t.empty() || t.size() > 8) return std::nullopt;
  long value = 0;
  for (char c : t) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else return std::nullopt;
    // For 1Eh the value goes from 1 to 1 * 16 + 14 = 30.
    value = value * base + d;
  }
  return value;
}

uint8_t Byte(const std::string& name, const std::string& text, long low, long high) {
  const auto n = Number(text);
  if (!n || *n < low || *n > high)
    throw BadInput{name + " must be a number from " + std::to_string(low) + " to " + std::to_string(high) + ", not \"" +
                   text + "\""};
  // The cast loses nothing as long as callers keep low and high within 0 to 255, as those here do.
  return static_cast<uint8_t>(*n);
}

uint8_t YesNo(const std::string& name, const std::string& text) {
  const std::string t = Lower(text);
  if (t == "1" || t == "yes" || t == "on") return 1;
  if (t == "0" || t == "no" || t == "off") return 0;
  throw BadInput{name + " must be 1 or 0 (yes or no), not \"" + text + "\""};
}

// A file name must name something: it is not empty and holds no blank.
enum class TextField { Words, FileName };

// N is the capacity of the target string, so the length limit follows the field's type. All checks
// come before the assignment, and an empty text is accepted for Words.
template <size_t N>
void Text(common::PString<N>& field, const std::string& name, const std::string& text, TextField kind) {
  const bool fileName = kind == TextField::FileName;
  if (text.size() > N) throw BadInput{name + " holds at most " + std::to_string(N) + " characters"};
  if (fileName && text.empty()) throw BadInput{name + " must not be empty"};
  // Read as unsigned, bytes from 128 up pass the control character test; as negative chars they
  // would fail it.
  for (unsigned char c : text) {
    if (c < 32) throw BadInput{name + " holds a control character"};
    if (fileName && c == ' ') throw BadInput{name + " must not hold blanks"};
  }
  field = text;
}

// Commas and blanks both separate, and a run of them counts as one, so "1,2 , 3" gives three
// bytes. Bytes that are not listed keep the value the record started with.
void Reserved(common::ConfigRecord& config, const std::string& text) {
  std::string t = text;
  for (char& c : t)
    if (c == ',') c = ' ';
  size_t at = 0, count = 0;
  while (true) {
    const size_t b = t.find_first_not_of(' ', at);
    if (b == std::string::npos) break;
    const size_t e = t.find(' ', b);
    const std::string word = t.substr(b, e == std::string::npos ? std::string::npos : e - b);
    // Tested before the store, so that a surplus word cannot write past the end of the array.
    if (count == config.Reserved.size()) throw BadInput{"Reserved holds at most 31 bytes"};
    config.Reserved[count++] = Byte("each Reserved byte", word, 0, 255);
    if (e == std::string::npos) break;
    at = e;
  }
}

common::ConfigRecord Parse(std::istream& in, const std::string& sourceName) {
  common::ConfigRecord config;
  // 0 lies outside the 1 to 3 accepted below. The setting is required, so no record is returned
  // with it.
  config.Justification = 0;
  // Lower-case name to line number; it serves both the duplicate message and the check for missing
  // settings.
  std::map<std::string, int> seen;
  // Reserved is accepted but not listed here, so it may be left out.
  const std::vector<std::string> required = {"LineChar",      "Prompt",       "Justification",
                                             "EzycomMode",    "AnsiFileName", "AvatarFileName",
                                             "AsciiFileName", "HistoryOn",    "PrinterOutput"};
  data::ReadSourceLines(in, sourceName, [&](const std::string& line, int number) {
    const std::string t = Trim(line);
    if (t.empty() || t.front() == '#') return;
    // Only the first "=" divides the line; later ones belong to the value, as in Prompt = a=b.
    const size_t eq = t.find('=');
    if (eq == std::string::npos) throw BadInput{"expected \"Name = value\""};
    const std::string name = Trim(t.substr(0, eq));
    const std::string key = Lower(name);
    const std::string value = ValueOf(t.substr(eq + 1));
    if (seen.count(key)) throw BadInput{name + " is set twice (first on line " + std::to_string(seen[key]) + ")"};
    seen[key] = number;

    if (key == "linechar") {
      // The setup screen refuses codes 9 to 30 (Tab, Enter, Esc among them).
      const uint8_t c = Byte(name, value, 0, 255);
      // The value is a character code, not the character itself: 196 and C4h mean the same, while
      // "-" is refused as no number.
      if (c >= 9 && c <= 30) throw BadInput{"LineChar may not be a code from 9 to 30"};
      config.LineChar = c;
    } else if (key == "prompt") {
      Text(config.Prompt, name, value, TextField::Words);
    } else if (key == "justification") {
      config.Justification = Byte(name, value, 1, 3);
    } else if (key == "ezycommode") {
      config.EzycomMode = YesNo(name, value);
    } else if (key == "ansifilename") {
      Text(config.AnsiFileName, name, value, TextField::FileName);
    } else if (key == "avatarfilename") {
      Text(config.AvatarFileName, name, value, TextField::FileName);
    } else if (key == "asciifilename") {
      Text(config.AsciiFileName, name, value, TextField::FileName);
    } else if (key == "historyon") {
      config.HistoryOn = YesNo(name, value);
    } else if (key == "printeroutput") {
      config.PrinterOutput = YesNo(name, value);
    } else if (key == "reserved") {
      Reserved(config, value);
    } else {
      throw BadInput{"unknown setting \"" + name + "\""};
    }
  });
  // This runs after the last line, outside ReadSourceLines, so the message has to add the source
  // name itself and carries no line number.
  for (const std::string& name : required)
    if (!seen.count(Lower(name))) throw BadInput{sourceName + ": the setting " + name + " is missing"};
  return config;
}

// The folder of the output is made when missing (a fresh build tree).
std::string Build(std::istream& in, const std::string& source, const std::string& output) {
  // Parse comes first, so a fault in the source throws before the output folder or file is
  // touched.
  const common::ConfigRecord config = Parse(in, source);
  const std::filesystem::path folder = std::filesystem::path(output).parent_path();
  std::error_code ec;
  // The error_code form reports failure without throwing; a filesystem_error would pass
  // RunBuilder, which catches only BadInput.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  const platform::FileResult saved = common::SaveConfig(config, output);
  platform::TellNotice(saved.notice());
  // An empty message means success to RunBuilder; other text is printed and makes the exit code 1.
  return saved.message();
}

}  // namespace

int main(int argc, char** argv) { return data::RunBuilder(argc, argv, "make_config", "config.txt config.dat", Build); }
