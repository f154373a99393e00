// The manual-page renderers of this machine, for the tests that read vsnews(1)
// as a user would: mandoc and groff, whichever are installed.
#pragma once

#include <string>
#include <vector>

#include "support/shell.h"

namespace scripting::testing {

inline std::vector<std::string> ManRenderers() {
  std::vector<std::string> found;
  for (const std::string renderer : {"mandoc -T ascii", "groff -man -T ascii"}) {
    const std::string tool = renderer.substr(0, renderer.find(' '));
    if (support::RunBash("command -v " + tool + " > /dev/null") == 0) found.push_back(renderer);
  }
  return found;
}

}  // namespace scripting::testing
