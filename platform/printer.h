// The printer LPT1. On Unix it is the system print spooler: the `lp` command
// found on PATH, started only when something is first printed, one print job per
// printout. Bytes go to it raw, without translation.
#pragma once

#include <sys/types.h>
#include <string_view>

#include "platform/descriptor.h"

namespace platform {

// Why a print job was lost: the spooler could not be started at all (no `lp`
// on PATH, the usual case on a server without CUPS), or it took the job and
// then failed or went away.
enum class PrintProblem { None, NoSpooler, SpoolerFailed };

class Printer {
 public:
  Printer() = default;
  ~Printer();  // ends a job in progress
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Sends bytes; false when the write failed (no `lp` on PATH, `lp` gone). Once
  // a job has failed, its later writes fail too, until EndJob.
  bool Write(std::string_view bytes);
  // Ends the print job in progress (closes `lp`'s input and waits for it);
  // false when `lp` reported a failure. The next Write starts a new job.
  bool EndJob();
  // Why the last job that EndJob ended was lost; None when it was printed.
  PrintProblem LastJobProblem() const { return lastJobProblem_; }

 private:
  bool Start();
  pid_t pid_ = -1;
  Descriptor fd_;                              // the write end of lp's input
  bool failed_ = false;                        // the job in progress has lost bytes
  PrintProblem problem_ = PrintProblem::None;  // why, while failed_
  PrintProblem lastJobProblem_ = PrintProblem::None;
  bool reaped_ = false;  // lp has ended and its status is in status_
  int status_ = 0;
};

// Two lines for the operator on a missing spooler: what is missing and the
// Debian package that brings it.
inline constexpr std::string_view kNoSpoolerMessage =
    "Nothing was printed: the print spooler lp was not found on PATH\n(it comes with the package cups-client).";

// The printer of the process.
Printer& Lpt1();

}  // namespace platform
