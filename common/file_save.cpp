#include "common/file_save.h"

#include <exception>

#include "platform/atomic_file.h"

namespace common {

// Runs the caller's writer on an atomic file and commits only after it returns, so an exception
// skips the commit and becomes a failure result.
FileResult SaveWholeFile(std::string_view fileName, const std::function<void(platform::ByteSink&)>& write) {
  try {
    platform::AtomicFile file(fileName);
    write(file);
    return FileResult::Success(file.Commit());
  } catch (const platform::IoError& e) {
    return FileResult::Failure("Could not save", e);
  } catch (const std::exception&) {
    // These exceptions carry no DOS error number, so one is supplied.
    return FileResult::Failure("Could not save", fileName, platform::dos::kDiskWriteError);
  }
}

}  // namespace common
