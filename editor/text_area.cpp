// The text editor of the add and edit flows. It keeps no buffer: keys write
// straight into the 18 rows of the text area on the screen, shifts read the row
// back cell by cell, and the store reads the rows out again.
#include "editor/text_area.h"

#include <algorithm>
#include <string>

#include "editor/kept_text.h"
#include "editor/screen_conventions.h"
#include "editor/yes_no_question.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "toolkit/help_viewer.h"
#include "toolkit/mouse_services.h"
#include "toolkit/screen_services.h"

namespace editor {

using platform::Con;
using CursorShape = platform::DisplayState::CursorShape;

namespace {

namespace keys = platform::keys;
using namespace text_area;

uint8_t ShownAt(int x, int windowRow) {
  return toolkit::ReadScreenChar(static_cast<uint16_t>(x), static_cast<uint16_t>(windowRow + kScreenRowOffset));
}
void PutChar(uint8_t c) { WriteCells(std::string_view(reinterpret_cast<const char*>(&c), 1)); }

// Moves the characters of columns from+1 to 79 one column left; 79 becomes blank.
void PullLeft(int from, int row) {
  toolkit::HideMouse();
  for (int k = from; k < kLastColumn; ++k) {
    Con().GotoXY(k, row);
    PutChar(ShownAt(k + 1, row));
  }
  Con().GotoXY(kLastColumn, row);
  PutChar(' ');
  toolkit::ShowMouse();
}

void TypeChar(uint8_t c, bool insert) {
  const int col = Con().WhereX();
  const int row = Con().WhereY();
  if (col > kLastTypingColumn) return;
  if (insert) {
    // The character in column 78 falls off; column 79 is not part of the shift.
    toolkit::HideMouse();
    for (int k = kLastTypingColumn; k > col; --k) {
      Con().GotoXY(k, row);
      PutChar(ShownAt(k - 1, row));
    }
    Con().GotoXY(col, row);
    PutChar(c);
    toolkit::ShowMouse();
  } else {
    PutChar(c);
  }
}

// (a) past the typing columns on rows 4-20: on to the next row;
// (b) column 78 of the last row: back to 77, so typing there never runs off.
void ApplyEdgeRules() {
  int col = Con().WhereX();
  int row = Con().WhereY();
  if (col == kLastColumn && row < kLastRow) Con().GotoXY(kFirstColumn, row + 1);
  col = Con().WhereX();
  row = Con().WhereY();
  if (col == kLastTypingColumn && row == kLastRow) Con().GotoXY(kLastTypingColumn - 1, row);
}

void ApplyMovementKey(uint8_t key) {
  const int col = Con().WhereX();
  const int row = Con().WhereY();
  switch (key) {
    case keys::kTab: Con().GotoXY(col + 5 <= 73 ? col + 5 : kLastTypingColumn, row); break;
    case keys::kBackspace:
      if (col > kFirstColumn) {
        Con().GotoXY(col - 1, row);
        PullLeft(col - 1, row);
        Con().GotoXY(col - 1, row);
      }
      break;
    case keys::kEnter: Con().GotoXY(kFirstColumn, row < kLastRow ? row + 1 : kLastRow); break;
    default: break;
  }
}

void ShowInsertIndicator(bool insert) {
  const int col = Con().WhereX();
  const int row = Con().WhereY();
  Con().GotoXY(kInsertIndicatorColumn, kStatusRow);
  WriteCells(insert ? "INS" : "   ");
  Con().GotoXY(col, row);
}

void ApplyExtendedKey(uint8_t scan, toolkit::HelpTopic helpTopic, TextAreaSession& session) {
  const int col = Con().WhereX();
  const int row = Con().WhereY();
  switch (scan) {
    case keys::kIns:
      session.insert = !session.insert;
      ShowInsertIndicator(session.insert);
      break;
    case keys::kF1: {
      toolkit::HideMouse();
      toolkit::SaveScreen(1);
      {
        // The help covers the text: a hang-up meanwhile keeps the text.
        const HoldKeptRows hold;
        // The help may set its own window, colours and cursor; the text area
        // goes on exactly where it was.
        ConsoleKeeper keep;
        toolkit::ShowHelp(helpTopic);
        toolkit::RestoreScreen(1);
      }
      toolkit::ShowMouse();
      break;
    }
    case keys::kUp:
      if (row > kFirstRow) Con().GotoXY(col, row - 1);
      break;
    case keys::kDown:
      if (row < kLastRow) Con().GotoXY(col, row + 1);
      break;
    case keys::kLeft:
      if (col > kFirstColumn) Con().GotoXY(col - 1, row);
      break;
    case keys::kRight:
      if (col < kLastTypingColumn) Con().GotoXY(col + 1, row);
      break;
    case keys::kHome: Con().GotoXY(kFirstColumn, row); break;
    case keys::kEnd: Con().GotoXY(kLastTypingColumn, row); break;
    case keys::kPgUp: Con().GotoXY(col, kFirstRow); break;
    case keys::kPgDn: Con().GotoXY(col, kLastRow); break;
    case keys::kDel:
      if (col < kLastTypingColumn) {
        PullLeft(col, row);
        Con().GotoXY(col, row);
      }
      break;
    default: break;
  }
}

}  // namespace

void RunTextArea(Vs6State& state, toolkit::HelpTopic helpTopic, TextAreaSession& session) {
  auto& con = platform::Con();
  auto& in = state.Input;
  for (;;) {
    toolkit::ShowMouse();
    if (session.insert) {
      Con().SetCursorShape(CursorShape::Insert);
    } else {
      Con().SetCursorShape(CursorShape::Normal);
    }
    // The pointer may still be hidden on the first pass (the screens on the
    // way here hid it more often than they showed it); a button pressed while
    // this read waits is still this screen's.
    const uint8_t key = con.ReadKeyBeforeMouse();
    in.LastKey = key;
    toolkit::MouseStatus(0, in.MouseButtons, in.MouseColumn, in.MouseRow);
    if (key == keys::kExtended) {
      ApplyExtendedKey(con.ReadKey(), helpTopic, session);
      continue;
    }
    // A key read while a button is held over the text area acts where the
    // pointer is. The border columns 4 and 78 are left out.
    if (in.MouseButtons != 0 && in.MouseColumn > kFirstColumn && in.MouseColumn < kLastTypingColumn &&
        in.MouseRow >= kFirstScreenRow && in.MouseRow <= kLastScreenRow) {
      Con().GotoXY(in.MouseColumn, in.MouseRow - kScreenRowOffset);
      toolkit::MoveTextCursor(in.MouseColumn, in.MouseRow);
    }
    if (key >= 31) TypeChar(key, session.insert);
    ApplyEdgeRules();
    ApplyMovementKey(key);
    if (key == keys::kEsc) return;
  }
}

std::string text_area::HeaderTyped() {
  // The line is cut to the header's capacity when it ends; so is what it shows.
  constexpr int kCapacity = decltype(common::NewsItem::Header)::kCapacity;
  const int typed =
      std::min((Con().WhereY() - kHeaderRow) * platform::kScreenColumns + Con().WhereX() - kHeaderColumn, kCapacity);
  std::string header;
  for (int x = kHeaderColumn; x < kHeaderColumn + typed; ++x) header += static_cast<char>(ShownAt(x, kHeaderRow));
  return header;
}

common::ItemLines text_area::ReadRows() {
  common::ItemLines rows;
  for (int row = kFirstRow; row <= kLastRow; ++row) {
    std::string& text = rows[static_cast<size_t>(row - kFirstRow)];
    text.reserve(common::kLineWidth);
    for (int x = kFirstColumn; x <= kLastColumn; ++x) text += static_cast<char>(ShownAt(x, row));
  }
  return rows;
}

bool AskSave(Vs6State& state) {
  auto& con = platform::Con();
  con.TextColor(13);
  con.GotoXY(kQuestionColumn, kStatusRow);
  con.Write("Save this (Y/n) ? ");
  YesNoQuestion question;
  question.beforeKey = [&con] {
    con.GotoXY(kAnswerColumn, kStatusRow);
    con.ClrEol();
  };
  question.onKey = [&state](uint8_t key) {
    state.Input.LastKey = key;
    PutChar(key);
  };
  // With the input gone for good the text would be lost unasked; keep it.
  return AskYesNo(question).value_or(true);
}

}  // namespace editor
