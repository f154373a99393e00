// The text editor of the add and edit flows, where its text lives on the
// screen, and the one reader of it. The editor keeps no buffer: what the text
// area's cells show is the text, so the typing, the save and the keeper of
// typed text all go by these numbers.
#pragma once

#include <string>

#include "common/item_store.h"
#include "editor/kept_text.h"
#include "editor/screen_conventions.h"
#include "editor/vs6_state.h"
#include "toolkit/help_viewer.h"

namespace editor {

// What one run of the text editor keeps between its loop passes and across a
// save that failed and sent the operator back to the text.
struct TextAreaSession {
  bool insert = false;
};
// Keys into the text area until Esc.
void RunTextArea(Vs6State& state, toolkit::HelpTopic helpTopic, TextAreaSession& session);
// "Save this (Y/n) ?" on the status row: Y or Enter true, N false; true as
// well once the input has ended, so that the text is not lost unasked.
bool AskSave(Vs6State& state);

}  // namespace editor

namespace editor::text_area {

// Rows and columns of the editing window (window row r is screen row r + 2).
constexpr int kScreenRowOffset = kEditTop - 1;
constexpr int kFirstRow = 4;  // text line L is window row L + 3
constexpr int kLastRow = kFirstRow + common::NewsItem::kLineCount - 1;
constexpr int kFirstColumn = 4;                                     // character k of a line is column k + 3
constexpr int kLastColumn = kFirstColumn + common::kLineWidth - 1;  // shows and stores the 76th character
constexpr int kLastTypingColumn = kLastColumn - 1;                  // the cursor never types into column 79
constexpr int kFirstScreenRow = kFirstRow + kScreenRowOffset;
constexpr int kLastScreenRow = kLastRow + kScreenRowOffset;
static_assert(kLastRow == 21 && kLastColumn == 79 && kFirstScreenRow == 6 && kLastScreenRow == 23);

// The header field and the status row under the text (insert indicator, save
// question and its answer), in window coordinates.
constexpr int kHeaderColumn = 10;
constexpr int kHeaderRow = 2;
constexpr int kStatusRow = 22;
constexpr int kInsertIndicatorColumn = 75;
constexpr int kQuestionColumn = 4;
constexpr int kAnswerColumn = 22;

// The 18 rows as the screen shows them, 76 characters each.
common::ItemLines ReadRows();
// While the header's line is read: what the header field shows up to the
// cursor, up to the header's 70 characters (the line input keeps what was
// typed to itself); empty before the first key.
std::string HeaderTyped();
// The two, for the keeper of typed text.
inline constexpr TypedTextReader kTypedText{&HeaderTyped, &ReadRows};

}  // namespace editor::text_area
