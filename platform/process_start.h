// What every program does first, before it opens any file.
#pragma once

namespace platform {

// Started from cron or a script with stdin, stdout or stderr closed, the first
// file a program opens would take that number and the console's text would be
// written into it: into a database or the history. Such a stream is opened on
// /dev/null instead. A printer that went away (SIGPIPE) or a file-size limit
// reached while writing (SIGXFSZ) must come back as a failed write that the
// program reports, not as a signal that kills it halfway through a file.
void PrepareProcess();

}  // namespace platform
