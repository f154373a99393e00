/* The floor of `vs6 /W`: the least a program can do to put the same three
 * bulletin files on disk the same durable way. Each file's bytes are read
 * whole from a ready copy, written to a new file beside the target, flushed to
 * the disk and renamed over the target. Built against the shared libraries the
 * packaged vs6 loads, so that what is left between the two is our own work.
 *
 *   vs6_floor READY-FOLDER NAME...
 */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static char buffer[1 << 20];

static int copy_durably(const char* ready, const char* name) {
  char from[4096], temp[4096];
  snprintf(from, sizeof from, "%s/%s", ready, name);
  snprintf(temp, sizeof temp, ".%s.floor", name);
  int in = open(from, O_RDONLY | O_CLOEXEC);
  if (in < 0) return -1;
  ssize_t size = read(in, buffer, sizeof buffer);
  close(in);
  if (size < 0) return -1;
  int out = open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) return -1;
  if (write(out, buffer, (size_t)size) != size || fsync(out) != 0) {
    close(out);
    unlink(temp);
    return -1;
  }
  if (close(out) != 0 || rename(temp, name) != 0) return -1;
  return 0;
}

int main(int argc, char** argv) {
  for (int i = 2; i < argc; ++i) {
    if (copy_durably(argv[1], argv[i]) != 0) {
      perror(argv[i]);
      return 1;
    }
  }
  return 0;
}
