// The screens of an ANSI bulletin as a caller sees them, one at a time. A board
// shows a bulletin up to each byte 01h and waits for Return there; 05h and 04h
// switch its More prompt. None of the three reaches the caller's terminal.
//
// Each page comes out rewritten for ansilove, which draws an ANSI file on one
// canvas: clear-to-end-of-line (which ansilove skips) becomes the blanks that a
// terminal would show, in the colours then in force, and the page is padded to
// a whole 80 x 25 screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace screens {

std::vector<std::string> CallerPages(std::string_view bulletin);

}  // namespace screens
