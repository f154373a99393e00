/*
 * Walks once through the raw text of a JSON document, byte by byte, and gathers faults in nesting,
 * numbers and repeated keys. A stack of frames stands for the open objects and lists, and the top
 * frame tells whether the next string is a key or a value. Each read goes through Step, which
 * keeps the line and column in step with the offset. Broken syntax is passed over without a fault.
 */
#include "scripting/json_guard.h"

#include <cmath>
#include <cstdlib>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/utf8.h"

namespace scripting {
namespace {

constexpr size_t kMostFaults = 20;  // a document of nothing but faults is not listed whole
constexpr size_t kLongestShownNumber = 24;

struct Place {
  size_t line = 1, column = 1;
  std::string Text() const { return "line " + std::to_string(line) + ", column " + std::to_string(column); }
};

// One open object or list.
struct Frame {
  bool object = false;
  // True after "{" and after each comma in an object, false once a key was read. It tells a key
  // from a string value.
  bool expectKey = false;
  std::map<std::string, Place> keys;
};

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  std::vector<std::string> Run() {
    while (at_ < text_.size() && faults_.size() < kMostFaults) {
      const char c = text_[at_];
      if (c == '{' || c == '[') {
        // The test comes before the push: with 16 frames open, the seventeenth bracket is the
        // fault.
        if (frames_.size() >= static_cast<size_t>(kMaxJsonDepth)) {
          faults_.push_back(place_.Text() + ": the document nests deeper than " + std::to_string(kMaxJsonDepth) +
                            " levels");
          break;  // nothing after it is looked at, nor parsed
        }
        frames_.push_back(Frame{c == '{', c == '{', {}});
        Step();
      } else if (c == '}' || c == ']') {
        // Either bracket closes the top frame, and one too many is ignored; a mismatch such as
        // "[}" is left to the parser.
        if (!frames_.empty()) frames_.pop_back();
        Step();
      } else if (c == ',') {
        if (!frames_.empty() && frames_.back().object) frames_.back().expectKey = true;
        Step();
      } else if (c == '"') {
        String();
      } else if (c == '-' || (c >= '0' && c <= '9')) {
        Number();
      } else {
        Step();
      }
    }
    return std::move(faults_);
  }

 private:
  // One byte on; a line end starts a new line, and a column is a character.
  void Step() {
    const unsigned char c = static_cast<unsigned char>(text_[at_++]);
    if (c == '\n') {
      ++place_.line;
      place_.column = 1;
    } else if (!platform::IsUtf8Continuation(c)) {
      ++place_.column;
    }
  }

  void String() {
    const Place start = place_;
    const size_t from = at_;
    Step();
    bool closed = false;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '\\') {
        Step();
        // The byte after a backslash is skipped unseen, so that \" does not end the string.
        if (at_ < text_.size()) Step();
        continue;
      }
      Step();
      if (c == '"') {
        closed = true;
        break;
      }
      if (c == '\n') break;  // broken; the parser says where
    }
    if (!closed || frames_.empty() || !frames_.back().object || !frames_.back().expectKey) return;
    frames_.back().expectKey = false;
    std::string key;
    try {
      key = nlohmann::json::parse(text_.substr(from, at_ - from)).get<std::string>();
    } catch (const nlohmann::json::exception&) {
      return;  // a broken key: the parser names it
    }
    // emplace leaves an earlier entry alone, so each repeat points back to the first place.
    const auto [it, fresh] = frames_.back().keys.emplace(key, start);
    if (!fresh) {
      faults_.push_back(start.Text() + ": the key \"" + key + "\" is given twice in one object (first at " +
                        it->second.Text() + ")");
    }
  }

  void Number() {
    const Place start = place_;
    const size_t from = at_;
    // Takes the whole run of number characters, well formed or not; "1-2" is one token here, and
    // the parser refuses it.
    while (at_ < text_.size() && std::string_view("+-.eE0123456789").find(text_[at_]) != std::string_view::npos) {
      Step();
    }
    const std::string token(text_.substr(from, at_ - from));
    const double value = std::strtod(token.c_str(), nullptr);
    // strtod gives infinity for 1e400, which isfinite catches; 4294967296 is finite but one above
    // the limit.
    if (std::isfinite(value) && std::fabs(value) <= kLargestJsonNumber) return;
    const std::string shown = token.size() > kLongestShownNumber ? token.substr(0, kLongestShownNumber) + "..." : token;
    faults_.push_back(start.Text() + ": the number " + shown + " is out of range");
  }

  std::string_view text_;
  size_t at_ = 0;
  Place place_;
  std::vector<Frame> frames_;
  std::vector<std::string> faults_;
};

}  // namespace

std::vector<std::string> CheckJsonShape(std::string_view text) { return Scanner(text).Run(); }

}  // namespace scripting
