// Pictures of the editor for the documentation. Runs the main menu and the
// viewer in-process over a board, with scripted keys, and saves the screen at
// chosen moments as DOS screen dumps (.BIN), which ansilove turns into PNG
// (docs/make_pictures.sh). With --pages it cuts an ANSI bulletin into the
// screens a caller sees, ready for ansilove.
//
//   make_screens BOARD OUT_DIR       BOARD holds config.dat, vs6.dat, vs6.hlp;
//                                    writes OUT_DIR/main_menu.bin, viewer.bin,
//                                    bulletins_written.bin, and the bulletin
//                                    files into BOARD ("Write Ansi/Ascii")
//   make_screens --pages FILE PREFIX writes PREFIX-1.ans, PREFIX-2.ans, ...
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "common/config_file.h"
#include "common/news_file.h"
#include "editor/main_menu.h"
#include "editor/vs6_state.h"
#include "platform/console/backend.h"
#include "platform/console/cells.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/console/line_backend.h"
#include "support/scripted_backend.h"
#include "toolkit/help_viewer.h"
#include "tools/screens/bulletin_pages.h"
#include "tools/screens/screen_dump.h"

namespace {

namespace fs = std::filesystem;

// A scripted run that saves the screen just before chosen key reads: the
// screen the operator looks at when pressing that key.
class Camera : public platform::ScriptedBackend {
 public:
  Camera& KeyShot(uint8_t code, std::string file) {
    shots_[keysQueued_] = std::move(file);
    return KeyAfterShot(code);
  }
  Camera& KeyAfterShot(uint8_t code) {
    Key(code);
    ++keysQueued_;
    return *this;
  }

  uint8_t ReadKeyCode() override {
    if (auto it = shots_.find(keysRead_); it != shots_.end()) {
      if (!screens::WriteScreenDump(it->second, platform::VideoMemory())) {
        std::fprintf(stderr, "make_screens: cannot write %s\n", it->second.c_str());
        failed = true;
      }
      ++taken;
    }
    ++keysRead_;
    return ScriptedBackend::ReadKeyCode();
  }

  int taken = 0;
  bool failed = false;

 private:
  std::map<int, std::string> shots_;
  int keysQueued_ = 0, keysRead_ = 0;
};

int Screens(const fs::path& board, const fs::path& outDir) {
  const fs::path out = fs::absolute(outDir);
  std::error_code ec;
  fs::current_path(board, ec);
  if (ec) {
    std::fprintf(stderr, "make_screens: no board folder %s\n", board.c_str());
    return 1;
  }

  editor::Vs6State state;
  common::ConfigLoad config = common::LoadConfig(state.ConfigFile);
  if (!config.Loaded()) {
    std::fprintf(stderr, "make_screens: %s/config.dat is missing or damaged\n", board.c_str());
    return 1;
  }
  state.Config = config.record;
  state.Config.PrinterOutput = 0;  // pictures, not printouts
  common::LoadNewsTable(state.NewsFile, state.Table);
  if (state.Table.ItemCount < 1) {
    std::fprintf(stderr, "make_screens: the board has no news items\n");
    return 1;
  }

  auto camera = std::make_unique<Camera>();
  Camera& script = *camera;
  platform::Con().SetBackend(std::move(camera));
  platform::Con().Reset();
  toolkit::SetHelpFileName(state.HelpFile);
  platform::Con().SetBrightBackground(true);  // as the editor's start-up sets the screen

  script.Pause();  // the menu first empties the keyboard buffer
  script.KeyShot('V', (out / "main_menu.bin").string());
  script.KeyShot('Q', (out / "viewer.bin").string());
  script.KeyAfterShot('W');
  script.KeyShot(' ', (out / "bulletins_written.bin").string());
  script.KeyAfterShot('Q');

  try {
    editor::MainMenu(state);
  } catch (const platform::InputEnded&) {
    std::fprintf(stderr, "make_screens: the menu did not take the scripted keys as expected\n");
    return 1;
  }
  platform::Con().SetBackend(platform::MakeLineBackend());
  if (script.failed || script.taken != 3) return 1;
  return 0;
}

int Pages(const fs::path& file, const std::string& prefix) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "make_screens: cannot read %s\n", file.c_str());
    return 1;
  }
  const std::string bulletin((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto pages = screens::CallerPages(bulletin);
  for (size_t i = 0; i < pages.size(); ++i) {
    const std::string name = prefix + "-" + std::to_string(i + 1) + ".ans";
    std::ofstream page(name, std::ios::binary | std::ios::trunc);
    page << pages[i];
    page.close();
    if (!page) {
      std::fprintf(stderr, "make_screens: cannot write %s\n", name.c_str());
      return 1;
    }
  }
  std::printf("%zu\n", pages.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--pages") return Pages(argv[2], argv[3]);
  if (argc == 3) return Screens(argv[1], argv[2]);
  std::fprintf(stderr,
               "usage: make_screens BOARD OUT_DIR\n"
               "       make_screens --pages BULLETIN PREFIX\n");
  return 2;
}
