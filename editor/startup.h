// The editor program: start-up, the command line, the interactive run and
// shutdown. Returns the exit code.
#pragma once

namespace editor {

int RunVs6(int argc, char** argv);

}  // namespace editor
