#include "common/file_save.h"

#include <exception>

#include "common/file_error.h"

namespace common {

std::string SaveWholeFile(std::string_view fileName, const std::function<void(platform::ByteSink&)>& write) {
  try {
    platform::AtomicFile file(fileName);
    write(file);
    file.Commit();
  } catch (const platform::IoError& e) {
    return FileErrorLine("Could not save", fileName, e.code);
  } catch (const std::exception&) {
    return FileErrorLine("Could not save", fileName, platform::dos::kDiskWriteError);
  }
  return {};
}

}  // namespace common
