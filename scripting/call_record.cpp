#include "scripting/call_record.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/atomic_file.h"
#include "platform/descriptor.h"
#include "platform/dos_errors.h"
#include "platform/dos_names.h"
#include "platform/file_probe.h"
#include "platform/files.h"
#include "platform/link_rule.h"
#include "scripting/calendar.h"

namespace scripting {
namespace {

// A board of many thousand callers is some hundred kilobytes.
constexpr uint64_t kLargestCallsFile = 16 << 20;

constexpr std::string_view kHeader = "# vsnews door: the day of each caller's last call\n";

bool KeyByte(unsigned char c) { return c > 0x20 && c < 0x7f && c != '%'; }

bool HexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

bool ValidKey(std::string_view key) {
  if (key.size() > 2 && key.substr(0, 2) == "n:")
    return key.size() <= 22 && key.find_first_not_of("0123456789", 2) == std::string_view::npos;
  if (key.size() < 2 || key.substr(0, 2) != "u:") return false;
  for (size_t i = 2; i < key.size(); ++i) {
    if (key[i] == '%') {
      if (i + 2 >= key.size() || !HexDigit(key[i + 1]) || !HexDigit(key[i + 2])) return false;
      i += 2;
    } else if (!KeyByte(static_cast<unsigned char>(key[i]))) {
      return false;
    }
  }
  return true;
}

std::string IsoDate(const platform::Date& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

void Keep(LastCalls& calls, const std::string& key, const platform::Date& day) {
  const auto [at, added] = calls.emplace(key, day);
  if (!added && !OnOrAfter(at->second, day)) at->second = day;
}

std::variant<LastCalls, std::string> Parse(std::string_view text, std::string_view shown) {
  LastCalls calls;
  size_t number = 0;
  while (!text.empty()) {
    ++number;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    const std::optional<platform::Date> day = line.size() > 11 ? ParseIsoDate(line.substr(0, 10)) : std::nullopt;
    if (!day || line[10] != ' ' || !ValidKey(line.substr(11)))
      return std::string(shown) + " line " + std::to_string(number) +
             " is no record of a call (a day as YYYY-MM-DD, a space and the caller)";
    Keep(calls, std::string(line.substr(11)), *day);
  }
  return calls;
}

std::string Text(const LastCalls& calls) {
  std::string text(kHeader);
  for (const auto& [key, day] : calls) text += IsoDate(day) + " " + key + "\n";
  return text;
}

// The file made empty where there is none yet, for its lock: readable and
// writable by the group of the board's folder, whatever the creator's umask,
// since the board's other users run the door as well.
// Should the group or the mode not take, the file is still the door's own and
// works for its creator: the other users' doors then say they cannot open it.
platform::Descriptor CreateEmpty(const std::string& path) {
  platform::Descriptor file(open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0660));
  if (file.get() < 0) return file;
  struct stat folder {};
  if (stat(platform::FolderOf(path).c_str(), &folder) == 0) {
    [[maybe_unused]] const int kept = fchown(file.get(), static_cast<uid_t>(-1), folder.st_gid);
  }
  [[maybe_unused]] const int moded = fchmod(file.get(), 0660);
  return file;
}

std::optional<std::string> ReadAll(int fd) {
  std::string text;
  char buf[65536];
  for (off_t at = 0;;) {
    const ssize_t n = pread(fd, buf, sizeof buf, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
    at += n;
    if (text.size() > kLargestCallsFile) {
      errno = EFBIG;
      return std::nullopt;
    }
  }
  return text;
}

}  // namespace

std::string CallerKey(const Caller& caller) {
  if (caller.record) return "n:" + std::to_string(*caller.record);
  std::string key = "u:";
  for (const char c : caller.name) {
    const auto b = static_cast<unsigned char>(c);
    if (KeyByte(b)) {
      key += c;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", b);
      key += hex;
    }
  }
  return key;
}

std::variant<LastCalls, std::string> ReadLastCalls(std::string_view fileName) {
  platform::FileProbe probe = platform::ProbeFile(fileName);
  if (probe.Missing()) return LastCalls{};
  if (!probe.Usable()) return probe.Problem(fileName);
  if (probe.size > kLargestCallsFile)
    return std::string(fileName) + " is " + std::to_string(probe.size) + " bytes, more than a calls file holds";
  const auto bytes = platform::ReadWholeFile(std::move(probe));
  if (!bytes) return std::string(fileName) + " could not be read";
  return Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), fileName);
}

std::optional<platform::Date> LastCallAfter(const std::vector<std::optional<platform::Date>>& notShown,
                                            const platform::Date& today) {
  std::optional<platform::Date> next = today;
  for (const std::optional<platform::Date>& day : notShown) {
    if (!day) return std::nullopt;
    if (!OnOrAfter(*day, *next)) next = *day;
  }
  return next;
}

std::string RecordCall(const std::string& key, const platform::Date& day, double seconds, std::string_view fileName) {
  const std::string shown(fileName);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    const std::string path = platform::ResolveName(fileName);
    platform::Descriptor held(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (held.get() < 0 && errno == ENOENT) {
      held = CreateEmpty(path);
      if (held.get() < 0 && errno == EEXIST) continue;  // another door made it first
    }
    if (held.get() < 0) {
      if (errno == ELOOP) return shown + " is a symbolic link, which is never followed for this file";
      return shown + ": " + std::strerror(errno);
    }
    const int fd = held.get();
    struct stat locked {};
    if (fstat(fd, &locked) != 0 || !S_ISREG(locked.st_mode)) return shown + " is not a file";

    // Only one door at a time reads, changes and writes the file. A lock that
    // cannot be taken at all (a file system without locks) means no write: a
    // rewrite without it could lose another node's call.
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR)
        return shown + " cannot be locked (" + std::strerror(errno) + "); the call was not recorded";
      if (std::chrono::steady_clock::now() >= deadline)
        return shown + " is held by another door (waited " + std::to_string(static_cast<int>(seconds)) + " seconds)";
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The writer before us may have replaced the file while we waited: the
    // lock is only worth the file that still stands at the name.
    struct stat named {};
    if (lstat(path.c_str(), &named) != 0 || named.st_ino != locked.st_ino || named.st_dev != locked.st_dev) continue;

    const std::optional<std::string> text = ReadAll(fd);
    if (!text) return shown + " could not be read: " + std::strerror(errno);
    auto parsed = Parse(*text, shown);
    if (auto* problem = std::get_if<std::string>(&parsed)) return *problem + "; the call was not recorded";
    LastCalls& calls = std::get<LastCalls>(parsed);
    Keep(calls, key, day);
    try {
      platform::AtomicFile file(path);
      file.Put(Text(calls));
      platform::TellNotice(file.Commit(platform::AtomicFile::FolderSync::Wait));
    } catch (const platform::IoError& e) {
      return shown + ": " + (e.reason.empty() ? platform::DosErrorText(e.code) : e.reason);
    }
    return {};
  }
}

}  // namespace scripting
