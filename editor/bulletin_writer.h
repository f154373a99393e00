// The bulletin writer: the news table written out as the ANSI, AVATAR and ASCII
// bulletin files the board shows its callers (their bytes: layout/bulletin_file.h),
// and printed on the printer.
#pragma once
#include <array>
#include <cstdint>
#include "common/board_names.h"
#include "editor/vs6_state.h"
namespace editor {
// Interactive: the confirmation box follows the writing; silent: for /W.
enum class WriteMode : uint8_t { Interactive, Silent };
// Writes the ANSI, AVATAR and ASCII bulletin files. Each file replaces the
// old one whole or not at all; one that cannot be made or written throws
// platform::IoError and the files after it are not written. The three names
// are checked first (common::CheckSettingName): a name that is refused
// throws platform::IoError (DOS error 5) naming the setting, and no file is
// written.
void WriteBulletinFiles(Vs6State& state, WriteMode mode);
// The three bulletin names of the settings, ANSI, AVATAR and ASCII, each with
// its setting's label.
std::array<common::NamedSetting, 3> BulletinNames(const common::ConfigRecord& config);
// The news items as plain text on the printer, one print job; a printer that
// fails is reported once (ReportFileProblem) and the run goes on.
void PrintBulletin(Vs6State& state);
}  // namespace editor
