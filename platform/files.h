// Files at a name, as the programs use them: the one open of a board file
// under the link rule, whole files read, a file's size, its removal. Names are
// DOS names (platform/dos_names.h); a probe (platform/file_probe.h) is the
// other way in, for a file that is looked at before it is read.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/descriptor.h"
#include "platform/dos_errors.h"
#include "platform/file_probe.h"

namespace platform {

// The one open of a name by the programs: resolved by case and under the link
// rule, then opened with O_NOFOLLOW (a link swapped in after the look is
// refused too), O_NONBLOCK and O_CLOEXEC added; anything but a regular file is
// refused without waiting on it, and nothing is ever created at a link's
// target. An open for writing (in place) refuses a file with a second name, an
// open for reading what SecondNameReadRefusal refuses. Throws IoError naming
// the file as given.
Descriptor OpenUnderLinkRule(std::string_view name, int flags, mode_t mode = 0666);

bool FileExists(std::string_view name);  // a regular file that can be opened for reading (never blocks)
std::optional<uint64_t> FileSize(std::string_view name);
// Removes the file. A failure names the file as given ("Could not delete ...").
FileResult DeleteFile(std::string_view name);
// The whole file, or nullopt when it cannot be read or is not a regular file.
std::optional<std::vector<uint8_t>> ReadWholeFile(std::string_view name);
// The same for the file a probe found usable and holds open.
std::optional<std::vector<uint8_t>> ReadWholeFile(FileProbe&& probe);
// Its first atMost bytes (fewer only where the file is shorter): a reader that
// keeps only the start of a file never holds more of it in memory.
std::optional<std::vector<uint8_t>> ReadFileStart(FileProbe&& probe, size_t atMost);

}  // namespace platform
