// What the system tells of the processes on this machine (/proc): who holds a
// lock on a file, a process's name, its users and groups and when it started,
// and whether such a process may change a folder. The board lock asks, so that
// a refusal names the process that really holds the board and a lock taken
// by someone who may not change the board is no board lock.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The processes holding an flock on the file (its device and inode), as
// /proc/locks lists them; waiters and locks of no process are left out.
std::vector<pid_t> FlockHolders(const struct stat& file);
// Whether any lock at all (flock, fcntl, an open file description's) is held
// on the file, whoever holds it.
bool AnyLockOn(const struct stat& file);

// The name the process runs under (/proc/PID/comm), made safe to show; empty
// when it is gone or the system does not say.
std::string ProcessName(pid_t pid);

// The ids the process's file accesses are checked against.
struct ProcessIds {
  uid_t uid = 0;  // the file-system uid
  gid_t gid = 0;  // the file-system gid
  std::vector<gid_t> groups;
};
std::optional<ProcessIds> IdsOfProcess(pid_t pid);

// When the process started, in clock ticks after the boot (field 22 of
// /proc/PID/stat): with the pid, it tells a process from a later one that
// was given the same number. nullopt when it is gone.
std::optional<uint64_t> ProcessStartTime(pid_t pid);

// This boot of this machine (/proc/sys/kernel/random/boot_id); empty when
// the system does not say.
std::string BootId();

// Whether a process with these ids may make and remove files in the folder
// (write and search permission), by its mode and its access ACL, as the
// kernel decides it; the superuser may.
bool MayChangeFolder(const ProcessIds& ids, const struct stat& folder, int folderFd);

}  // namespace platform
