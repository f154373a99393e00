#include "editor/vs6_state.h"

#include <algorithm>
#include <array>

#include "platform/console/cells.h"
#include "platform/console/console.h"
#include "platform/console/pc_colours.h"
#include "platform/dos_errors.h"
#include "platform/message_lines.h"

namespace editor {

namespace {

void Report(const platform::FileResult& saved) {
  if (!saved) ReportFileProblem(saved.message());
  ReportFileNotice(saved.notice());
}

}  // namespace

platform::FileResult SaveTableReported(Vs6State& state) {
  platform::FileResult saved = common::SaveNewsTable(state.NewsFile, state.Table);
  Report(saved);
  return saved;
}

platform::FileResult SaveConfigReported(Vs6State& state) {
  platform::FileResult saved = common::SaveConfig(state.Config, state.ConfigFile);
  Report(saved);
  return saved;
}

void ReportFileNotice(const std::string& notice) {
  if (!notice.empty()) ReportFileProblem(notice);
}

void ReportFileProblem(std::string_view message, platform::TextRoute lineRoute) {
  auto& con = platform::Con();

  if (!con.IsFullScreen()) {
    // The run goes on, so the message stays on stdout unless the caller says
    // otherwise, and a quiet run shows it.
    const platform::TextRouteScope shown(lineRoute);
    const uint8_t attr = con.TextAttr();
    con.TextColor(platform::pc::kLightRed);
    for (const std::string& line : platform::MessageLines("vs6: ", message)) con.WriteLn(line);
    con.SetTextAttr(attr);
    return;
  }

  // On the screen the message takes the bottom row until a key is pressed, so it
  // cannot pass unseen; then the row is given back as it was.
  constexpr int kRow = platform::kScreenRows;
  auto& cells = platform::VideoMemory();
  std::array<uint8_t, platform::kScreenColumns * 2> saved{};
  const int offset = platform::CellBuffer::Offset(1, kRow);
  std::copy_n(cells.bytes.begin() + offset, saved.size(), saved.begin());

  const uint8_t attr = platform::pc::kLightRed;  // on black
  for (int x = 1; x <= platform::kScreenColumns; ++x) {
    const size_t i = static_cast<size_t>(x - 1);
    cells.Set(x, kRow, i < message.size() ? static_cast<uint8_t>(message[i]) : ' ', attr);
  }
  con.Present();
  if (con.ReadKey() == 0) con.ReadKey();

  std::copy(saved.begin(), saved.end(), cells.bytes.begin() + offset);
  con.Present();
}

}  // namespace editor
