// The bulletin writer: the news table written out as the ANSI, AVATAR and ASCII
// bulletin files the board shows its callers (their bytes: layout/bulletin_file.h),
// and printed on the printer.
#pragma once
#include <cstdint>
#include "editor/vs6_state.h"
namespace editor {
// Interactive: the confirmation box follows the writing; silent: for /W.
enum class WriteMode : uint8_t { Interactive, Silent };
// Writes the ANSI, AVATAR and ASCII bulletin files. Each file replaces the
// old one whole or not at all; one that cannot be made or written throws
// platform::IoError and the files after it are not written.
void WriteBulletinFiles(Vs6State& state, WriteMode mode);
// The news items as plain text on the printer, one print job; a printer that
// fails is reported once (ReportFileProblem) and the run goes on.
void PrintBulletin(Vs6State& state);
}  // namespace editor
