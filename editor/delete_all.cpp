#include "editor/delete_all.h"

#include "editor/yes_no_question.h"
#include "platform/console/console.h"
#include "platform/dos_errors.h"
#include "platform/files.h"
#include "platform/safe_text.h"

namespace editor {

int DeleteAllItems(Vs6State& state) {
  auto& con = platform::Con();

  // The file that Y removes is named: the /L file of the run, or vs6.dat.
  con.Write("Are you sure you wish to delete all of " + platform::SafeText(state.NewsFile) + " (Y/n) ??");
  con.WriteLn();

  YesNoQuestion question;
  question.twoCodeKeys = TwoCodeKeys::Skipped;
  int code = 0;
  // A batch run whose input has ended can give no answer; waiting for one
  // would hang it, so the end of input counts as no.
  if (!AskYesNo(question).value_or(false)) {
    con.Write("Aborted!");
    con.WriteLn();
  } else {
    // The line stands at column 1 of row 3. Line ends take the cursor there,
    // so that a run whose output is plain lines (a terminal, a file) shows the
    // same rows as the cells do; only the move itself would be lost there.
    while (con.WhereY() < 3) con.WriteLn();
    con.GotoXY(1, 3);
    con.Write("Deleting all!!");
    con.WriteLn();
    con.WriteLn();
    // "Deleting all!!" followed by a normal end while the file is still there
    // would tell the operator the board's news is gone when it is not.
    // A write-protected file stays, as DOS keeps it, and the line says so.
    // A script's `vs6 /D && ...` must not go on as if the file were gone. One
    // that went meanwhile leaves nothing to delete: that is no failure.
    const platform::FileResult deleted = platform::DeleteFile(state.NewsFile);
    if (!deleted && deleted.dosError() != platform::dos::kFileNotFound) {
      ReportFileProblem(deleted.message());
      code = deleted.dosError();
    }
  }
  con.ShowCursor(true);
  return code;
}

}  // namespace editor
