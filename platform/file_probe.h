// What stands at a name, found without ever waiting on it: a plain name is
// opened at once without following a link and without waiting (O_NOFOLLOW,
// O_NONBLOCK, O_NOCTTY), and the descriptor tells what it is; a name that is a
// link is judged by the link rule and its target looked at with stat before
// only a regular file is opened. A usable probe keeps the file open, so that
// the reader that comes next reads the very file that was looked at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/descriptor.h"
#include "platform/dos_errors.h"

namespace platform {

enum class FileKind { Missing, Regular, Folder, Fifo, Socket, Device, Other, RefusedLink };
struct FileProbe {
  FileKind kind = FileKind::Missing;
  std::string path;       // the resolved name
  std::string refusal;    // why the link is not followed (RefusedLink), or a regular file is not read
  int error = 0;          // errno of a stat or open that failed for another reason than absence
  bool readable = false;  // a regular file that opened for reading
  uint64_t size = 0;      // of a regular file
  Descriptor file;        // a usable file, open for reading at its start

  bool Missing() const { return kind == FileKind::Missing && error == 0; }
  bool Usable() const { return kind == FileKind::Regular && readable; }
  // Empty for a usable or a missing file; else one line naming the file and
  // what is wrong with it: "vs6.dat is a folder, not a file", "config.dat
  // cannot be read: Permission denied".
  std::string Problem(std::string_view shownName) const;
  // The same as a run-time I/O error, with the DOS error number.
  IoError AsIoError(std::string_view shownName) const;
};
FileProbe ProbeFile(std::string_view name);

// The longest name that the command line may give for a file (/L): a longer
// one is refused, never cut. Longer paths and names are refused where the
// system refuses them (ENAMETOOLONG), with the same words.
constexpr size_t kLongestFileName = 255;
FileProbe NameTooLong(std::string_view name);

}  // namespace platform
