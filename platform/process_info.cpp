#include "platform/process_info.h"

#include <sys/sysmacros.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/safe_text.h"

namespace platform {
namespace {

std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// The numbers after "<key>:" on that line of /proc/PID/status.
std::vector<unsigned long> StatusNumbers(const std::string& status, const std::string& key) {
  std::vector<unsigned long> numbers;
  std::istringstream in(status);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key + ":", 0) != 0) continue;
    std::istringstream fields(line.substr(key.size() + 1));
    unsigned long n = 0;
    while (fields >> n) numbers.push_back(n);
    break;
  }
  return numbers;
}

// Whether the ids get all the permission bits wanted (r 4, w 2, x 1) on the
// folder, in the kernel's order: the owner, a named user, the groups (one
// matching entry that grants them all is enough), the others; with an access
// ACL the named entries and the groups are limited by its mask.
bool Granted(const ProcessIds& ids, const struct stat& folder, int folderFd, int want) {
  const mode_t mode = folder.st_mode;
  const auto all = [want](int perm) { return (perm & want) == want; };
  if (ids.uid == folder.st_uid) return all(static_cast<int>((mode >> 6) & 7));
  const auto inGroup = [&ids](gid_t g) {
    return ids.gid == g || std::find(ids.groups.begin(), ids.groups.end(), g) != ids.groups.end();
  };
  char acl[4096];
  const ssize_t n = fgetxattr(folderFd, "system.posix_acl_access", acl, sizeof acl);
  if (n < 4) {
    if (inGroup(folder.st_gid)) return all(static_cast<int>((mode >> 3) & 7));
    return all(static_cast<int>(mode & 7));
  }
  constexpr uint16_t kUser = 0x02, kGroupObj = 0x04, kGroup = 0x08, kMask = 0x10, kOther = 0x20;
  int mask = 7, other = 0, named = -1;
  std::vector<int> groups;
  for (ssize_t at = 4; at + 8 <= n; at += 8) {
    const auto* e = reinterpret_cast<const unsigned char*>(acl + at);
    const uint16_t tag = static_cast<uint16_t>(e[0] | (e[1] << 8));
    const int perm = e[2] & 7;
    const uint32_t id = static_cast<uint32_t>(e[4] | (e[5] << 8) | (e[6] << 16) | (static_cast<uint32_t>(e[7]) << 24));
    if (tag == kMask) mask = perm;
    if (tag == kOther) other = perm;
    if (tag == kUser && id == ids.uid) named = perm;
    if ((tag == kGroupObj && inGroup(folder.st_gid)) || (tag == kGroup && inGroup(static_cast<gid_t>(id))))
      groups.push_back(perm);
  }
  if (named >= 0) return all(named & mask);
  if (!groups.empty()) {
    return std::any_of(groups.begin(), groups.end(), [&](int perm) { return all(perm & mask); });
  }
  return all(other);
}

}  // namespace

namespace {

struct LockLine {
  std::string kind;  // FLOCK, POSIX, OFDLCK, ...
  long pid = 0;      // -1 for an open file description's lock
};

// The locks held (not waited for) on the file, as /proc/locks lists them:
// "1: FLOCK  ADVISORY  WRITE 4242 fe:00:10955724 0 EOF"; a waiter has "->".
std::vector<LockLine> LocksOn(const struct stat& file) {
  std::vector<LockLine> locks;
  std::ifstream in("/proc/locks");
  std::string line;
  char wanted[64];
  std::snprintf(wanted, sizeof wanted, "%02x:%02x:%llu", major(file.st_dev), minor(file.st_dev),
                static_cast<unsigned long long>(file.st_ino));
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string number, advisory, access, device;
    LockLine lock;
    if (!(fields >> number >> lock.kind) || lock.kind == "->") continue;
    if (!(fields >> advisory >> access >> lock.pid >> device)) continue;
    if (device == wanted) locks.push_back(lock);
  }
  return locks;
}

}  // namespace

std::vector<pid_t> FlockHolders(const struct stat& file) {
  std::vector<pid_t> holders;
  for (const LockLine& lock : LocksOn(file)) {
    if (lock.kind == "FLOCK" && lock.pid > 0) holders.push_back(static_cast<pid_t>(lock.pid));
  }
  return holders;
}

bool AnyLockOn(const struct stat& file) { return !LocksOn(file).empty(); }

std::string ProcessName(pid_t pid) {
  if (pid <= 0) return {};
  return SafeText(FirstLine("/proc/" + std::to_string(pid) + "/comm"));
}

std::optional<ProcessIds> IdsOfProcess(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  if (!in) return std::nullopt;
  std::stringstream all;
  all << in.rdbuf();
  const std::string status = all.str();
  const auto uids = StatusNumbers(status, "Uid"), gids = StatusNumbers(status, "Gid");
  if (uids.size() < 4 || gids.size() < 4) return std::nullopt;
  ProcessIds ids;
  ids.uid = static_cast<uid_t>(uids[3]);
  ids.gid = static_cast<gid_t>(gids[3]);
  for (const unsigned long g : StatusNumbers(status, "Groups")) ids.groups.push_back(static_cast<gid_t>(g));
  return ids;
}

std::optional<uint64_t> ProcessStartTime(pid_t pid) {
  if (pid <= 0) return std::nullopt;
  const std::string stat = FirstLine("/proc/" + std::to_string(pid) + "/stat");
  // The name in brackets may hold blanks and brackets of its own: the fields
  // are counted from the last ")".
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  for (int n = 3; n <= 22; ++n) {
    if (!(fields >> field)) return std::nullopt;
  }
  try {
    return std::stoull(field);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string BootId() { return FirstLine("/proc/sys/kernel/random/boot_id"); }

bool MayChangeFolder(const ProcessIds& ids, const struct stat& folder, int folderFd) {
  if (ids.uid == 0) return true;
  return Granted(ids, folder, folderFd, 3);
}

}  // namespace platform
