// Board folders in the states a real one can be in: a FIFO, a socket or a
// folder at a fixed name, files that may not be read; and the programs run on
// them with a timeout of their own, so a program that blocks fails the test
// instead of hanging it, and as an ordinary user where the test needs one.
#pragma once

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "support/file_bytes.h"
#include "support/reachable_programs.h"
#include "support/shell.h"

namespace support {

enum class OddKind { Fifo, Socket, Folder };

inline const char* OddKindName(OddKind k) {
  switch (k) {
    case OddKind::Fifo: return "a named pipe (FIFO)";
    case OddKind::Socket: return "a socket";
    case OddKind::Folder: return "a folder";
  }
  return "";
}

// Puts a FIFO, a bound Unix socket or a folder at the path.
inline bool MakeOdd(const std::filesystem::path& path, OddKind kind) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  switch (kind) {
    case OddKind::Fifo: return mkfifo(path.c_str(), 0666) == 0;
    case OddKind::Folder: return std::filesystem::create_directory(path, ec);
    case OddKind::Socket: {
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      if (path.string().size() >= sizeof addr.sun_path) return false;
      std::strcpy(addr.sun_path, path.c_str());
      const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      if (fd < 0) return false;
      const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
      close(fd);  // the socket file stays
      return bound;
    }
  }
  return false;
}

struct ProgramOutcome {
  int code = -1;    // 124 or 137: the program was still running after the timeout
  std::string out;  // stdout and stderr together
  bool Hung() const { return code == 124 || code == 137; }
};

// The uid that a test runs a program as to see what an ordinary user sees (the
// superuser reads a file of mode 000). 0 when the test itself is not root: it
// is an ordinary user already.
inline uid_t OrdinaryUser() { return geteuid() == 0 ? 65534 : 0; }

// Runs "<bin>/<program> <args>" in the folder, stdin from `input`, killed after
// 20 seconds. With asUser set and the test run as root, as the user nobody,
// from a copy of the program that nobody can reach (ReachablePrograms).
// vs6's menus take their keys from `input` (VS6_KEYS_FROM_STDIN).
inline ProgramOutcome RunInFolder(const std::filesystem::path& folder, const std::string& program,
                                  const std::string& args, const std::string& input = "", bool asUser = false) {
  const std::filesystem::path in = folder.parent_path() / "stdin.txt";
  const std::filesystem::path out = folder.parent_path() / "out.txt";
  WriteFile(in, input);
  const bool otherUser = asUser && OrdinaryUser() != 0;
  const std::string path = otherUser ? ReachablePrograms::Path(program) : std::string(VS_BIN_DIR) + "/" + program;
  if (path.empty()) ADD_FAILURE() << "no copy of " << program << " that the user " << OrdinaryUser() << " can start";
  std::string command = "timeout -s KILL 20 " + ShellQuote(path) + " " + args;
  if (otherUser) {
    const std::string id = std::to_string(OrdinaryUser());
    command = "setpriv --reuid=" + id + " --regid=" + id + " --clear-groups " + command;
  }
  ProgramOutcome o;
  o.code =
      RunBash("cd " + ShellQuote(folder.string()) + " || exit 99; export PATH=/usr/bin:/bin VS6_KEYS_FROM_STDIN=1; " +
              command + " < " + ShellQuote(in.string()) + " > " + ShellQuote(out.string()) + " 2>&1");
  o.out = ReadFile(out);
  return o;
}

// Makes the folder and every folder above it up to /tmp open to the ordinary
// user, so that a program run as that user reaches the board.
inline void OpenToOrdinaryUser(const std::filesystem::path& board) {
  if (OrdinaryUser() == 0) return;
  chmod(board.c_str(), 0777);
  for (std::filesystem::path p = board.parent_path(); p.string().size() > 4 && p != "/tmp"; p = p.parent_path())
    chmod(p.c_str(), 0755);
}

// Gives the file to the ordinary user with the mode, as if that user had made it.
inline void OwnedByOrdinaryUser(const std::filesystem::path& file, mode_t mode) {
  if (OrdinaryUser() != 0 && chown(file.c_str(), OrdinaryUser(), OrdinaryUser()) != 0)
    ADD_FAILURE() << "chown " << file;
  chmod(file.c_str(), mode);
}

// The bytes of a file whatever its mode: a test run by an ordinary user reads
// back a file of mode 0200 that it made itself by allowing itself to read it
// for the while (as the owner may), then giving the mode back.
inline std::string ReadWhateverTheMode(const std::filesystem::path& file) {
  struct stat st {};
  if (stat(file.c_str(), &st) != 0) return ReadFile(file);
  const mode_t mode = st.st_mode & 07777;
  const bool closed = access(file.c_str(), R_OK) != 0;
  if (closed) chmod(file.c_str(), mode | S_IRUSR);
  std::string bytes = ReadFile(file);
  if (closed) chmod(file.c_str(), mode);
  return bytes;
}

}  // namespace support
