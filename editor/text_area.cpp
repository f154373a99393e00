// The text editor of the add and edit flows. It keeps no buffer: keys write
// straight into the 18 rows of the text area on the screen, shifts read the row
// back cell by cell, and the store reads the rows out again.
#include "editor/text_area.h"

#include "editor/item_editor.h"
#include "editor/item_editor_internal.h"
#include "editor/recovery_file.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "toolkit/help_viewer.h"
#include "toolkit/mouse_services.h"
#include "toolkit/screen_services.h"

namespace editor {
namespace {

namespace keys = platform::keys;
using namespace text_area;

using toolkit::GotoCell;
uint8_t ShownAt(int x, int windowRow) {
  return toolkit::ReadScreenChar(static_cast<uint16_t>(x), static_cast<uint16_t>(windowRow + kScreenRowOffset));
}
void PutChar(uint8_t c) { detail::WriteCells(std::string_view(reinterpret_cast<const char*>(&c), 1)); }

// Moves the characters of columns from+1 to 79 one column left; 79 becomes blank.
void PullLeft(int from, int row) {
  toolkit::HideMouse();
  for (int k = from; k < kLastColumn; ++k) {
    GotoCell(k, row);
    PutChar(ShownAt(k + 1, row));
  }
  GotoCell(kLastColumn, row);
  PutChar(' ');
  toolkit::ShowMouse();
}

void TypeChar(uint8_t c, bool insert) {
  const int col = toolkit::CursorColumn();
  const int row = toolkit::CursorRow();
  if (col > kLastTypingColumn) return;
  if (insert) {
    // The character in column 78 falls off; column 79 is not part of the shift.
    toolkit::HideMouse();
    for (int k = kLastTypingColumn; k > col; --k) {
      GotoCell(k, row);
      PutChar(ShownAt(k - 1, row));
    }
    GotoCell(col, row);
    PutChar(c);
    toolkit::ShowMouse();
  } else {
    PutChar(c);
  }
}

// (a) past the typing columns on rows 4-20: on to the next row;
// (b) column 78 of the last row: back to 77, so typing there never runs off.
void ApplyEdgeRules() {
  int col = toolkit::CursorColumn();
  int row = toolkit::CursorRow();
  if (col == kLastColumn && row < kLastRow) GotoCell(kFirstColumn, row + 1);
  col = toolkit::CursorColumn();
  row = toolkit::CursorRow();
  if (col == kLastTypingColumn && row == kLastRow) GotoCell(kLastTypingColumn - 1, row);
}

void ApplyMovementKey(uint8_t key) {
  const int col = toolkit::CursorColumn();
  const int row = toolkit::CursorRow();
  switch (key) {
    case keys::kTab:
      GotoCell(col + 5 <= 73 ? col + 5 : kLastTypingColumn, row);
      break;
    case keys::kBackspace:
      if (col > kFirstColumn) {
        GotoCell(col - 1, row);
        PullLeft(col - 1, row);
        GotoCell(col - 1, row);
      }
      break;
    case keys::kEnter:
      GotoCell(kFirstColumn, row < kLastRow ? row + 1 : kLastRow);
      break;
    default:
      break;
  }
}

void ShowInsertIndicator(bool insert) {
  const int col = toolkit::CursorColumn();
  const int row = toolkit::CursorRow();
  GotoCell(kInsertIndicatorColumn, kStatusRow);
  detail::WriteCells(insert ? "INS" : "   ");
  GotoCell(col, row);
}

void ApplyExtendedKey(uint8_t scan, toolkit::HelpTopic helpTopic, detail::TextAreaSession& session) {
  const int col = toolkit::CursorColumn();
  const int row = toolkit::CursorRow();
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
        detail::ConsoleKeeper keep;
        toolkit::ShowHelp(helpTopic);
        toolkit::RestoreScreen(1);
      }
      toolkit::ShowMouse();
      break;
    }
    case keys::kUp:
      if (row > kFirstRow) GotoCell(col, row - 1);
      break;
    case keys::kDown:
      if (row < kLastRow) GotoCell(col, row + 1);
      break;
    case keys::kLeft:
      if (col > kFirstColumn) GotoCell(col - 1, row);
      break;
    case keys::kRight:
      if (col < kLastTypingColumn) GotoCell(col + 1, row);
      break;
    case keys::kHome:
      GotoCell(kFirstColumn, row);
      break;
    case keys::kEnd:
      GotoCell(kLastTypingColumn, row);
      break;
    case keys::kPgUp:
      GotoCell(col, kFirstRow);
      break;
    case keys::kPgDn:
      GotoCell(col, kLastRow);
      break;
    case keys::kDel:
      if (col < kLastTypingColumn) {
        PullLeft(col, row);
        GotoCell(col, row);
      }
      break;
    default:
      break;
  }
}

}  // namespace

namespace detail {

void RunTextArea(Vs6State& state, toolkit::HelpTopic helpTopic, TextAreaSession& session) {
  auto& con = platform::Con();
  auto& in = state.Input;
  for (;;) {
    toolkit::ShowMouse();
    if (session.insert) {
      toolkit::CursorInsertShape();
    } else {
      toolkit::CursorNormalShape();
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
      GotoCell(in.MouseColumn, in.MouseRow - kScreenRowOffset);
      toolkit::MoveTextCursor(in.MouseColumn, in.MouseRow);
    }
    if (key >= 31) TypeChar(key, session.insert);
    ApplyEdgeRules();
    ApplyMovementKey(key);
    if (key == keys::kEsc) return;
  }
}

}  // namespace detail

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
  toolkit::SetForeground(13);
  GotoCell(kQuestionColumn, kStatusRow);
  con.Write("Save this (Y/n) ? ");
  for (;;) {
    GotoCell(kAnswerColumn, kStatusRow);
    con.ClrEol();
    const uint8_t key = con.ReadKey();
    // With the input gone for good the text would be lost unasked; keep it.
    if (con.InputAtEnd()) return true;
    state.Input.LastKey = key;
    PutChar(key);
    const uint8_t answer = detail::UpCase(key);
    if (answer == 'Y' || answer == keys::kEnter) return true;
    if (answer == 'N') return false;
  }
}

}  // namespace editor
