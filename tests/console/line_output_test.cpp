// Text that the line backend writes to a terminal: a control byte in it (from
// a file name in a message, say) shows as its code page 437 glyph and never
// acts on the terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/console/backend.h"
#include "platform/console/console.h"
#include "platform/console/line_backend.h"

namespace platform {
namespace {

TEST(LineOutputOnATerminal, ControlBytesInTextShowAsGlyphs) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string slaveName = ptsname(master);
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(20);
    const int slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    dup2(slave, 0);
    dup2(slave, 1);
    close(slave);
    close(master);
    Con().SetBackend(MakeLineBackend());
    Con().Reset();
    Con().Write(std::string("name \x1b[2J\r\bz", 12));
    Con().WriteLn();
    Con().SetBackend(MakeLineBackend());  // flushes
    _exit(0);
  }
  std::string out;
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) break;
    char buf[512];
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
    if (out.find('z') != std::string::npos && out.find('\n') != std::string::npos) break;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  EXPECT_EQ(out.find("\x1b[2J"), std::string::npos) << "the escape sequence was sent";
  // ESC, CR and BS as the glyphs the PC shows for them: left arrow, note, inverse bullet.
  EXPECT_NE(out.find("name \xe2\x86\x90[2J\xe2\x99\xaa\xe2\x97\x98z"), std::string::npos) << out;
}

}  // namespace
}  // namespace platform
