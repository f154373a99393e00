/*
 * Turns errno values into DOS error numbers and those numbers into short English reasons, and
 * wraps them for a throw or for a report to the operator. A number from DosErrorFromErrno can go
 * into an IoError or a FileResult, and both take their words from DosErrorText unless the IoError
 * brings its own reason. A FileResult tells failure from success by its number alone, 0 being
 * success.
 */
#include "platform/dos_errors.h"

#include <cerrno>
#include <utility>

#include "platform/safe_text.h"

namespace platform {

int DosErrorFromErrno(int err, FailedCall call) {
  switch (err) {
    case ENOENT: return dos::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return dos::kPathNotFound;
    case EMFILE:
    case ENFILE: return dos::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EEXIST:
    case EBUSY: return dos::kAccessDenied;
    case EBADF: return dos::kInvalidHandle;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return dos::kDiskWriteError;
    default: return call == FailedCall::Write ? dos::kDiskWriteError : dos::kDiskReadError;
  }
}

std::string DosErrorText(int code) {
  switch (code) {
    case dos::kFileNotFound: return "file not found";
    case dos::kPathNotFound: return "path not found";
    case dos::kTooManyOpenFiles: return "too many open files";
    case dos::kAccessDenied: return "file access denied";
    case dos::kInvalidHandle: return "invalid file handle";
    case 12: return "invalid file access code";
    case 15: return "invalid drive number";
    case dos::kDiskReadError: return "disk read error";
    case dos::kDiskWriteError: return "disk write error";
    case 102: return "file not assigned";
    case 103: return "file not open";
    case 104: return "file not open for input";
    case 105: return "file not open for output";
    case 106: return "invalid numeric format";
    default: return "I/O error";
  }
}

IoError::IoError(int code, std::string file) : IoError(code, std::move(file), DosErrorText(code)) {}

// The base is built before the members, so file and reason are still whole when the text is put
// together and are moved from only afterwards. Code 5 with "vs6.dat" and no reason of its own
// reads "Runtime error 5: file access denied (vs6.dat)".
IoError::IoError(int code, std::string file, std::string reason)
    : std::runtime_error("Runtime error " + std::to_string(code) + ": " + reason + " (" + file + ")"),
      code(code),
      file(std::move(file)),
      reason(std::move(reason)) {}

FileResult FileResult::Success(std::string notice) {
  FileResult r;
  r.notice_ = std::move(notice);
  return r;
}

FileResult FileResult::Failure(std::string_view action, std::string_view fileName, int dosError) {
  FileResult r;
  // A 0 here would make ok() call the failure a success, so it becomes 101.
  r.dosError_ = dosError != 0 ? dosError : dos::kDiskWriteError;
  r.message_ = std::string(action) + ' ' + SafeText(fileName) + ": " + DosErrorText(r.dosError_) + " (DOS error " +
               std::to_string(r.dosError_) + ')';
  return r;
}

FileResult FileResult::Failure(std::string_view action, const IoError& error) {
  // The other overload settles the number; the line is then written again with the error's own
  // reason.
  FileResult r = Failure(action, error.file, error.code);
  r.message_ = std::string(action) + ' ' + SafeText(error.file) + ": " + SafeText(error.reason) + " (DOS error " +
               std::to_string(r.dosError_) + ')';
  return r;
}

}  // namespace platform
