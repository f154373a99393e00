/*
 * Loops over console keys, calling the question's optional hooks, until one answers or the input
 * ends.
 */
#include "editor/yes_no_question.h"

#include "editor/screen_conventions.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"

namespace editor {

std::optional<bool> AskYesNo(const YesNoQuestion& question) {
  namespace keys = platform::keys;
  auto& con = platform::Con();
  for (;;) {
    if (question.beforeKey) question.beforeKey();
    const uint8_t key = con.ReadKey();
    // Checked before onKey, so what was read at the end of input is neither passed on nor judged.
    if (con.InputAtEnd()) return std::nullopt;
    if (question.onKey) question.onKey(key);
    // Under AsTwoKeys the second code instead gets a full pass of its own, hooks included.
    if (key == keys::kExtended && question.twoCodeKeys == TwoCodeKeys::Skipped) {
      con.ReadKey();  // its second code is no answer
      continue;
    }
    const uint8_t answer = UpCase(key);
    if (answer == 'Y' || answer == keys::kEnter) return true;
    if (answer == 'N') return false;
  }
}

}  // namespace editor
