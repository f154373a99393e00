// The editor's one way of reading a yes or no: Y or Enter says yes, N says no,
// in either case, and every other key is read again. Each question draws
// itself; only what it does around each key differs.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace editor {

// A two-code key (an arrow, a function key) at the question: read whole and
// passed over, or its two codes taken as two keys, as the DOS questions did
// (so that its second code answers when it is the code of Y or N).
enum class TwoCodeKeys : uint8_t { AsTwoKeys, Skipped };

struct YesNoQuestion {
  // Before each key is read: where the answer is typed, and for a question
  // asked again at every key, the question.
  std::function<void()> beforeKey;
  // Each key as read, before it is judged (the save question echoes it).
  std::function<void(uint8_t key)> onKey;
  TwoCodeKeys twoCodeKeys = TwoCodeKeys::AsTwoKeys;
};

// True for Y or Enter, false for N; nullopt once the input has ended for
// good, when no answer can come (each question says what that means).
std::optional<bool> AskYesNo(const YesNoQuestion& question);

}  // namespace editor
