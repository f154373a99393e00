// Failures of file operations as the DOS run-time reports them: a DOS error
// number, the file as the program named it and the reason. Failures that the
// programs check are thrown as IoError; a save that the program reports itself
// returns a FileResult.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// DOS error numbers that Unix errors map to.
namespace dos {
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kInvalidHandle = 6;
constexpr int kDiskReadError = 100;
constexpr int kDiskWriteError = 101;
}  // namespace dos
// An error of an unknown kind (EIO among them) counts as a disk read error,
// or as a disk write error when the call that failed wrote.
enum class FailedCall { Read, Write };
int DosErrorFromErrno(int err, FailedCall call = FailedCall::Read);
// A short English reason for a DOS error number ("disk write error").
std::string DosErrorText(int code);

struct IoError : std::runtime_error {
  IoError(int code, std::string file);
  // With a reason of its own in place of the error number's text ("a named
  // pipe (FIFO), not a file").
  IoError(int code, std::string file, std::string reason);
  int code;            // DOS error number
  std::string file;    // the name as the program gave it
  std::string reason;  // what the report says went wrong
};

// The outcome of a save, an append, a create or a delete that the program
// reports itself: success, or one line for the operator naming the file and
// the reason, with the DOS error number that a run-time error would carry.
class [[nodiscard]] FileResult {
 public:
  FileResult() = default;  // success
  // Success, with what the new file could not keep of the old one (a line to
  // tell; see AtomicFile::Commit).
  static FileResult Success(std::string notice);
  // "<action> <file>: <reason> (DOS error <code>)", e.g.
  // "Could not save vs6.dat: file access denied (DOS error 5)".
  static FileResult Failure(std::string_view action, std::string_view fileName, int dosError);
  static FileResult Failure(std::string_view action, const IoError& error);

  bool ok() const { return dosError_ == 0; }
  explicit operator bool() const { return ok(); }
  int dosError() const { return dosError_; }               // 0 on success
  const std::string& message() const { return message_; }  // empty on success
  const std::string& notice() const { return notice_; }    // of a success; usually empty

 private:
  int dosError_ = 0;
  std::string message_;
  std::string notice_;
};

}  // namespace platform
