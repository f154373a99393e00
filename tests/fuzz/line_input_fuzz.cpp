// Line and number input on any keys: a line holds only what can be typed
// (codes 32 and above), never more than its capacity; number input ends when
// the keys do (the sanitizers watch its parsing).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_board.h"
#include "fuzz_check.h"
#include "platform/console/backend.h"
#include "platform/console/console.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t capacity = 1 + data[0] % 126;
  platform::ScriptedBackend& lines = fuzz::QuietConsole();
  for (size_t i = 1; i < size; ++i) lines.Key(data[i]);
  try {
    for (;;) {
      const std::string line = platform::Con().ReadLine(capacity);
      FUZZ_CHECK(line.size() <= capacity);
      for (unsigned char c : line) FUZZ_CHECK(c >= 32);
    }
  } catch (const platform::InputEnded&) {}

  platform::ScriptedBackend& numbers = fuzz::QuietConsole();
  for (size_t i = 1; i < size; ++i) numbers.Key(data[i]);
  try {
    for (;;) {
      (void)platform::Con().ReadNumber();
    }
  } catch (const platform::InputEnded&) {}
  return 0;
}
