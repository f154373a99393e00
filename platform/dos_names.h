// Names are DOS names: a fixed or configured name finds an existing file
// whatever the case of its name on disk (CONFIG.DAT copied from a DOS disk
// answers to "config.dat"); a new file is created as named.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace platform {

// The path to use for a DOS name: an existing file matched by name without
// regard to case (exact match first, then the first case-folded match in sorted
// order), or the name as given when none exists. Only the last component is
// folded; a directory part is taken as written.
std::string ResolveName(std::string_view name);
// The same, with the lstat of the resolved name in *found (st_mode 0 when
// nothing is there).
std::string ResolveName(std::string_view name, struct stat* found);

}  // namespace platform
