// A display file read the way a board's own source reads it: the lines the
// caller is shown (the terminal's codes taken out) and the places where the
// board stops and waits for a key. Only the codes inside the file are read;
// the pauses a board adds by itself every screen's height are left out.
//
// - A DOS board: the byte 01h waits.
// - Synchronet (sbbs_t::putmsg, sbbs_t::ctrl_a): Ctrl-A and the byte after it
//   are a code, never shown. Ctrl-A followed by a byte from 01h to 1Ah
//   switches the echo off, or back on, for a caller without that flag (none
//   here); Ctrl-A ) switches it on; Ctrl-A Z ends the file. With the echo off
//   nothing is shown and no other code acts; with it on, Ctrl-A P (or p)
//   waits, every other letter sets a colour.
// - The pipe codes (Mystic, WWIV): a | followed by two digits is a colour;
//   the board's own pause code waits; WWIV's |@ takes the byte after it as a
//   macro.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace layout::testing {

enum class Reader { Dos, Synchronet, Mystic, Wwiv };

struct Shown {
  bool pause = false;
  std::string line;  // a line the caller was shown, without its line end
};

class BoardReader {
 public:
  explicit BoardReader(Reader reader) : reader_(reader) {}

  std::vector<Shown> Read(std::string_view file) {
    for (size_t i = 0; i < file.size(); ++i) {
      const char c = file[i];
      const std::string_view rest = file.substr(i);
      if (c == '\x1b') {  // a terminal code: ESC [ parameters final
        size_t end = i + 1;
        if (end < file.size() && file[end] == '[') {
          ++end;
          while (end < file.size() && !(file[end] >= 0x40 && file[end] <= 0x7e)) ++end;
        }
        i = end;
        continue;
      }
      if (reader_ == Reader::Synchronet && c == '\x01' && i + 1 < file.size()) {
        const char x = file[++i];
        if (x >= 0x01 && x <= 0x1a) {
          echo_ = !echo_;
        } else if (x == ')') {
          echo_ = true;
        } else if (x == 'Z') {
          break;
        } else if (echo_ && (x == 'P' || x == 'p')) {
          Pause();
        }
        continue;
      }
      if (reader_ == Reader::Dos && c == '\x01') {
        Pause();
        continue;
      }
      if (c == '|' && (reader_ == Reader::Mystic || reader_ == Reader::Wwiv)) {
        const std::string_view code = reader_ == Reader::Mystic ? "|PA" : "|@!";
        if (rest.substr(0, 3) == code) {
          Pause();
          i += 2;
          continue;
        }
        if (rest.size() >= 3 && std::isdigit(static_cast<unsigned char>(rest[1])) &&
            std::isdigit(static_cast<unsigned char>(rest[2]))) {
          i += 2;
          continue;
        }
        if (reader_ == Reader::Wwiv && rest.size() >= 3 && rest[1] == '@') {
          i += 2;
          continue;
        }
      }
      if (c == '\n') {
        EndLine();
        continue;
      }
      if (c == '\r' || c == '\x04' || c == '\x05') continue;  // the Ezycom marks are no text
      if (echo_) line_ += c;
    }
    if (!line_.empty()) EndLine();
    return std::move(shown_);
  }

 private:
  void Pause() {
    if (!line_.empty()) EndLine();
    shown_.push_back({true, {}});
  }
  void EndLine() {
    // A line wholly hidden by the echo is not shown at all.
    if (echo_ || !line_.empty()) shown_.push_back({false, line_});
    line_.clear();
  }

  Reader reader_;
  bool echo_ = true;
  std::string line_;
  std::vector<Shown> shown_;
};

}  // namespace layout::testing
