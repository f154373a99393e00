#include "history/age_lines.h"

#include <string>

#include "platform/console.h"

namespace history {

void AgeLines::Show(int64_t age) {
  platform::Console& con = platform::Con();
  if (shown_ == 0) con.TextColor(7);
  con.Write("The # of days inbetween is = ");
  con.Write(std::to_string(age));
  con.WriteLn();
  ++shown_;
}

}  // namespace history
