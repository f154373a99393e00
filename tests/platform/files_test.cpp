#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/dos_errors.h"
#include "platform/dos_names.h"
#include "platform/file_probe.h"
#include "platform/files.h"
#include "platform/record_reader.h"
#include "support/open_descriptors.h"
#include "temp_dir.h"

namespace platform::testing {
namespace {

using Files = TempDirTest;
namespace fs = std::filesystem;

TEST_F(Files, ResolveName) {
  fs::create_directory("sub");
  fs::create_directory("Data");
  WriteFile("CONFIG.DAT", "a");
  WriteFile("Config.dat", "b");
  WriteFile("VS6.DAT", "c");
  WriteFile("sub/Vs6His.Dat", "d");
  WriteFile("Data/news.ans", "e");
  struct Case {
    std::string name, path;
  };
  const Case cases[] = {
      {"Config.dat", "Config.dat"},  // the exact name first
      {"config.dat", "CONFIG.DAT"},  // else the first match in sorted order
      {"vs6.dat", "VS6.DAT"},
      {"VS6.DAT", "VS6.DAT"},
      {"sub/VS6HIS.DAT", "sub/Vs6His.Dat"},  // the last component folded...
      {"SUB/vs6his.dat", "SUB/vs6his.dat"},  // ...the folder part taken as written
      {"data/NEWS.ANS", "data/NEWS.ANS"},
      {"Data/NEWS.ANS", "Data/news.ans"},
      {"./vs6.dat", "./VS6.DAT"},
      {"new.dat", "new.dat"},  // none there: the name as given
      {"vs6", "vs6"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveName(c.name), c.path) << c.name;
  EXPECT_EQ(ResolveName((dir_ / "vs6.dat").string()), (dir_ / "VS6.DAT").string());
}

TEST_F(Files, ExistsSizeReadDelete) {
  // The explicit length keeps the leading NUL, and the byte FFh must come back as 255, so the read
  // is checked as binary.
  WriteFile("VS6HIS.DAT", std::string("\x00\x01\xff", 3));
  fs::create_directory("folder");
  fs::create_symlink("nowhere", "dangling");
  EXPECT_TRUE(FileExists("vs6his.dat"));
  EXPECT_FALSE(FileExists("folder"));
  EXPECT_FALSE(FileExists("dangling"));
  EXPECT_FALSE(FileExists("missing.dat"));
  EXPECT_EQ(FileSize("vs6his.dat"), 3u);
  EXPECT_EQ(FileSize("missing.dat"), std::nullopt);
  EXPECT_EQ(FileSize("folder"), std::nullopt);
  EXPECT_EQ(ReadWholeFile("Vs6his.dat"), (std::vector<uint8_t>{0, 1, 255}));
  EXPECT_EQ(ReadWholeFile("missing.dat"), std::nullopt);

  const FileResult missing = DeleteFile("missing.dat");
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.dosError(), dos::kFileNotFound);
  EXPECT_EQ(missing.message(), "Could not delete missing.dat: file not found (DOS error 2)");
  EXPECT_EQ(DeleteFile("folder").dosError(), dos::kAccessDenied);
  // Here just the failure is required, not a particular number.
  EXPECT_FALSE(DeleteFile("nofolder/x.dat"));
  const FileResult deleted = DeleteFile("vs6his.dat");
  EXPECT_TRUE(deleted);
  EXPECT_EQ(deleted.dosError(), 0);
  EXPECT_EQ(deleted.message(), "");
  EXPECT_FALSE(fs::exists("VS6HIS.DAT"));
}

// What stands at a name, found without opening anything that could block: a
// FIFO with no writer would hang an open for reading.
TEST_F(Files, ProbeTellsWhatStandsAtANameWithoutBlocking) {
  WriteFile("VS6.DAT", "abc");
  fs::create_directory("folder");
  ASSERT_EQ(mkfifo("fifo", 0644), 0);
  fs::create_symlink("nowhere", "dangling");
  struct Case {
    std::string name;
    FileKind kind;
    bool missing, usable;
    std::string problem;
  } cases[] = {
      {"vs6.dat", FileKind::Regular, false, true, ""},
      {"missing.dat", FileKind::Missing, true, false, ""},
      {"dangling", FileKind::Missing, true, false, ""},
      {"nofolder/x.dat", FileKind::Missing, true, false, ""},
      {"folder", FileKind::Folder, false, false, "folder is a folder, not a file"},
      {"fifo", FileKind::Fifo, false, false, "fifo is a named pipe (FIFO), not a file"},
      {"/dev/null", FileKind::Device, false, false, "/dev/null is a device, not a file"},
      {std::string(300, 'n'), FileKind::Missing, false, false,
       std::string(24, 'n') + "... (300 characters): the name is too long to use"},
  };
  for (const Case& c : cases) {
    const FileProbe p = ProbeFile(c.name);
    EXPECT_EQ(p.kind, c.kind) << c.name;
    EXPECT_EQ(p.Missing(), c.missing) << c.name;
    EXPECT_EQ(p.Usable(), c.usable) << c.name;
    EXPECT_EQ(p.Problem(c.name), c.problem) << c.name;
    EXPECT_EQ(FileExists(c.name), c.usable) << c.name;
  }
  EXPECT_EQ(ProbeFile("vs6.dat").size, 3u);
  EXPECT_EQ(ProbeFile("fifo").AsIoError("fifo").code, dos::kAccessDenied);
  EXPECT_EQ(ProbeFile(std::string(300, 'n')).AsIoError("n").code, dos::kPathNotFound);
  EXPECT_EQ(ReadWholeFile("fifo"), std::nullopt);
  EXPECT_THROW(RecordReader("fifo", 77), IoError);
}

// A write-protected file (no write permission) is not deleted, as DOS keeps a
// read-only file; the superuser too is refused.
TEST_F(Files, DeleteKeepsAWriteProtectedFile) {
  WriteFile("vs6.dat", "abc");
  // Unlinking asks for write permission on the folder, not on the file, so the system itself would
  // allow this delete. The refusal has to come from DeleteFile looking at the file's mode.
  chmod("vs6.dat", 0444);
  const FileResult r = DeleteFile("vs6.dat");
  EXPECT_EQ(r.dosError(), dos::kAccessDenied);
  EXPECT_EQ(r.message(), "Could not delete vs6.dat: it is write-protected (DOS error 5)");
  EXPECT_TRUE(fs::exists("vs6.dat"));
}

TEST_F(Files, ReadWholeFileOfSeveralChunks) {
  std::string big(200000, '\0');
  // Steps of 7 cut to a byte pass through all 256 values before they repeat, so NUL and bytes
  // above 7Fh are part of the data.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  WriteFile("big", big);
  const auto bytes = ReadWholeFile("big");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), big);
}

TEST(DosErrors, FromErrno) {
  struct Case {
    int err;
    int read, write;
  };
  const Case cases[] = {
      {ENOENT, 2, 2},     {ENOTDIR, 3, 3},   {ENAMETOOLONG, 3, 3}, {EMFILE, 4, 4},  {ENFILE, 4, 4},
      {EACCES, 5, 5},     {EPERM, 5, 5},     {EROFS, 5, 5},        {EISDIR, 5, 5},  {EBADF, 6, 6},
      {ENOSPC, 101, 101}, {EFBIG, 101, 101}, {EDQUOT, 101, 101},   {EIO, 100, 101}, {EINVAL, 100, 101},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DosErrorFromErrno(c.err), c.read) << c.err;
    EXPECT_EQ(DosErrorFromErrno(c.err, FailedCall::Read), c.read) << c.err;
    EXPECT_EQ(DosErrorFromErrno(c.err, FailedCall::Write), c.write) << c.err;
  }
}

TEST(DosErrors, TextAndIoError) {
  EXPECT_EQ(DosErrorText(2), "file not found");
  EXPECT_EQ(DosErrorText(3), "path not found");
  EXPECT_EQ(DosErrorText(5), "file access denied");
  EXPECT_EQ(DosErrorText(100), "disk read error");
  EXPECT_EQ(DosErrorText(101), "disk write error");
  // An unlisted number must still give some text, whatever its wording.
  EXPECT_FALSE(DosErrorText(999).empty());
  const IoError e(101, "NEWSHIS.ANS");
  EXPECT_EQ(e.code, 101);
  EXPECT_EQ(e.file, "NEWSHIS.ANS");
  EXPECT_STREQ(e.what(), "Runtime error 101: disk write error (NEWSHIS.ANS)");
}

// Every way through the opens, the probe, the reader and the durable writer
// lets go of each descriptor it took, the failures' ways above all: a run of
// the editor or of the purge makes thousands of these.
TEST_F(Files, EveryWayThroughLetsGoOfItsDescriptors) {
  WriteFile("vs6.dat", std::string(2 * 77, 'x'));
  WriteFile("two.dat", "a file of two names");
  ASSERT_EQ(link("two.dat", "second.dat"), 0);
  WriteFile("read-only.dat", "old");
  ASSERT_EQ(chmod("read-only.dat", 0444), 0);
  fs::create_directory("sub");
  fs::create_directory("folder");
  ASSERT_EQ(mkfifo("fifo", 0644), 0);
  struct Case {
    const char* what;
    void (*run)();
  };
  const Case cases[] = {
      {"a probe of a file", [] { ProbeFile("vs6.dat"); }},
      {"a probe of a folder", [] { ProbeFile("folder"); }},
      {"a probe of a FIFO", [] { ProbeFile("fifo"); }},
      {"a probe of a file of two names", [] { ProbeFile("second.dat"); }},
      {"an open", [] { OpenUnderLinkRule("vs6.dat", O_RDONLY); }},
      {"an open refused: two names", [] { OpenUnderLinkRule("second.dat", O_RDWR); }},
      {"an open refused: a FIFO", [] { OpenUnderLinkRule("fifo", O_RDWR); }},
      {"an open refused: a folder", [] { OpenUnderLinkRule("folder", O_RDONLY); }},
      {"a whole file read", [] { ReadWholeFile("vs6.dat"); }},
      {"a whole file read of a probe", [] { ReadWholeFile(ProbeFile("vs6.dat")); }},
      {"a reader read through",
       [] {
         RecordReader reader("vs6.dat", 77, 77, RecordReader::Blocks::Two);
         while (reader.Next() != nullptr) {}
       }},
      {"a reader refused", [] { RecordReader("folder", 77); }},
      {"a rewrite committed",
       [] {
         AtomicFile f("vs6.dat");
         f.Put("new");
         EXPECT_EQ(f.Commit(), "");
       }},
      {"a rewrite in another folder committed",
       [] {
         AtomicFile f("sub/new.dat");
         f.Put("new");
         EXPECT_EQ(f.Commit(), "");
       }},
      {"a rewrite given up",
       [] {
         AtomicFile f("sub/given-up.dat");
         f.Put("half");
       }},
      {"a rewrite refused: read-only", [] { AtomicFile f("read-only.dat"); }},
      {"a rewrite refused: no such folder", [] { AtomicFile f("missing/new.dat"); }},
      {"files committed together",
       [] {
         AtomicFile one("one.dat"), other("sub/other.dat");
         AtomicFile* const files[] = {&one, &other};
         EXPECT_TRUE(CommitTogether(files).empty());
       }},
  };
  for (const Case& c : cases) {
    const size_t before = support::OpenDescriptors();
    try {
      c.run();
    } catch (const IoError&) {}
    EXPECT_EQ(support::OpenDescriptors(), before) << c.what;
  }
}

using Atomic = TempDirTest;

// The permission bits of the file, with the setuid, setgid and sticky bits but without the file
// type. The name must exist, as st is filled only when stat succeeds; a link is followed to its
// target.
mode_t ModeOf(const std::string& name) {
  struct stat st;
  stat(name.c_str(), &st);
  return st.st_mode & 07777;
}

TEST_F(Atomic, ReplacesTheFileOnlyAtCommit) {
  WriteFile("vs6.dat", "old contents");
  {
    AtomicFile f("vs6.dat");
    f.Put("new ");
    f.Put('c');
    f.Put(std::string_view("ontents\0x", 9));
    EXPECT_EQ(ReadFile("vs6.dat"), "old contents");
    EXPECT_EQ(f.Commit(), "");
    EXPECT_EQ(f.name(), "vs6.dat");
  }
  EXPECT_EQ(ReadFile("vs6.dat"), std::string("new contents\0x", 14));
  EXPECT_EQ(Listing(), "vs6.dat");  // no temporary left behind
}

TEST_F(Atomic, AbandonedRewriteLeavesNothing) {
  WriteFile("vs6.dat", "old");
  {
    // No Commit follows, so the end of the block destroys f with its output pending. The old file
    // must survive that, and in the second block a name that was free must stay free.
    AtomicFile f("vs6.dat");
    f.Put("half");
  }
  EXPECT_EQ(ReadFile("vs6.dat"), "old");
  EXPECT_EQ(Listing(), "vs6.dat");
  {
    AtomicFile f("fresh.dat");
    f.Put("x");
  }
  EXPECT_EQ(Listing(), "vs6.dat");
}

TEST_F(Atomic, LargeOutputPassesTheBuffer) {
  std::string big;
  for (int i = 0; i < 100000; ++i) big += static_cast<char>('a' + i % 26);
  // Pieces buffered and pieces written straight through, the latter sent on
  // to the disk at once or not: the file is the bytes in their order.
  for (const bool early : {false, true}) {
    AtomicFile f("big.dat");
    if (early) f.SetEarlyWriteBack();
    f.Put(big.substr(0, 10));
    f.Put(big.substr(10, 70000));  // larger than the buffer in one piece
    for (size_t i = 70010; i < 80000; ++i) f.Put(big[i]);
    f.Put(big.substr(80000, 20000));  // a large piece after buffered ones
    EXPECT_EQ(f.Commit(), "");
    EXPECT_EQ(ReadFile("big.dat"), big) << (early ? "early write-back" : "plain");
  }
}

// Small pieces are gathered, large ones go to the file as they are: whatever
// the mix, the bytes arrive whole and in order, with a buffer of any size.
TEST_F(Atomic, PiecesOfEverySizeArriveInOrder) {
  struct Case {
    size_t buffer;
    std::vector<size_t> pieces;
  };
  const Case cases[] = {
      {64 * 1024, {16 * 1024 - 1, 16 * 1024, 1, 20 * 1024, 50 * 1024, 64 * 1024, 3}},
      {64 * 1024, {100, 64 * 1024 - 100, 1, 200 * 1024}},
      {64 * 1024, {0, 70 * 1024, 0, 5}},
      {8, {1, 2, 3, 4, 16, 7}},
      {1, {1, 0, 5, 1}},
  };
  for (const Case& c : cases) {
    std::string want;
    {
      AtomicFile f("mixed.dat", AtomicFile::ReadOnly::Refuse, c.buffer);
      for (const size_t size : c.pieces) {
        std::string piece;
        for (size_t i = 0; i < size; ++i) piece += static_cast<char>('a' + (want.size() + i) % 23);
        f.Put(piece);
        want += piece;
      }
      EXPECT_EQ(f.Commit(), "");
    }
    EXPECT_TRUE(ReadFile("mixed.dat") == want) << c.buffer << " " << c.pieces.size();
  }
}

TEST_F(Atomic, CaseFoldedNameRewritesTheFileThere) {
  WriteFile("CONFIG.DAT", "old");
  AtomicFile f("config.dat");
  f.Put("new");
  EXPECT_EQ(f.Commit(), "");
  EXPECT_EQ(Listing(), "CONFIG.DAT");
  EXPECT_EQ(ReadFile("CONFIG.DAT"), "new");
}

TEST_F(Atomic, KeepsPermissionsAndNewFilesFollowTheUmask) {
  WriteFile("kept.dat", "old");
  chmod("kept.dat", 0640);
  {
    AtomicFile f("kept.dat");
    EXPECT_EQ(f.Commit(), "");
  }
  EXPECT_EQ(ModeOf("kept.dat"), 0640u);
  const mode_t old = umask(027);
  {
    AtomicFile f("new.dat");
    EXPECT_EQ(f.Commit(), "");
  }
  umask(old);
  EXPECT_EQ(ModeOf("new.dat"), 0640u);
  EXPECT_EQ(ReadFile("new.dat"), "");
}

TEST_F(Atomic, ThroughASymlinkTheTargetIsReplaced) {
  fs::create_directory("real");
  WriteFile("real/VS6.DAT", "old");
  fs::create_symlink("real/VS6.DAT", "vs6.dat");
  fs::create_symlink("nowhere/new.dat", "dangling");
  {
    AtomicFile f("vs6.dat");
    f.Put("new");
    EXPECT_EQ(f.Commit(), "");
  }
  EXPECT_TRUE(fs::is_symlink("vs6.dat"));
  EXPECT_EQ(ReadFile("real/VS6.DAT"), "new");
  EXPECT_EQ(Listing("real"), "VS6.DAT");
  // A link into a folder that does not exist: path not found, the link stays.
  try {
    AtomicFile f("dangling");
    ADD_FAILURE() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code, dos::kPathNotFound);
    EXPECT_EQ(e.file, "dangling");
  }
  EXPECT_TRUE(fs::is_symlink("dangling"));
}

TEST_F(Atomic, ReadOnlyTargetIsRefusedWithAccessDenied) {
  WriteFile("VS6.DAT", "old");
  // Renaming over a file needs rights on the folder alone, so the mode of the target must be
  // checked on purpose, and before a temporary appears in the listing.
  chmod("VS6.DAT", 0444);
  try {
    AtomicFile f("vs6.dat");
    ADD_FAILURE() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code, dos::kAccessDenied);
    EXPECT_EQ(e.file, "vs6.dat");
  }
  EXPECT_EQ(ReadFile("VS6.DAT"), "old");
  EXPECT_EQ(Listing(), "VS6.DAT");
}

TEST_F(Atomic, FolderOrTargetThatCannotTakeIt) {
  // The name asked for below folds to this folder, which gives access denied; a missing parent
  // folder gives path not found.
  fs::create_directory("VS6.DAT");
  struct Case {
    std::string name;
    int code;
  };
  for (const Case& c : {Case{"vs6.dat", dos::kAccessDenied}, Case{"nofolder/x.dat", dos::kPathNotFound}}) {
    try {
      AtomicFile f(c.name);
      ADD_FAILURE() << c.name;
    } catch (const IoError& e) {
      EXPECT_EQ(e.code, c.code) << c.name;
    }
  }
}

// Runs the write in a child that may not make a file larger than `bytes`; the
// child's wait status, with exit code 0 when the write failed with 101 (disk
// write error) and 1 when it did not.
int StatusOfLimitedWrite(rlim_t bytes, const std::function<void()>& writeIt) {
  // Emptied before the fork, so that the child inherits no pending output that it could print a
  // second time.
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with EFBIG, which becomes error 101.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    // Lowering the hard limit cannot be undone without privilege, which is why it happens in a
    // child and not in the test process.
    setrlimit(RLIMIT_FSIZE, &limit);
    int code = 0;
    try {
      writeIt();
    } catch (const IoError& e) {
      code = e.code;
    }
    // _exit skips exit handlers and the destructors of the fixture, whose folder the parent still
    // needs. The AtomicFile has been destroyed by then, as it lives inside writeIt.
    _exit(code == 101 ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// A writer outside the old file's group cannot give the new file back to it:
// the rewrite is done all the same, and each commit hands back the one line
// that says so (CommitTogether the lines of the files that lost theirs, in
// their order), for the program to tell where it tells such things.
TEST_F(Atomic, AGroupThatCannotBeKeptComesBackFromTheCommit) {
  if (geteuid() != 0) GTEST_SKIP() << "a writer outside the file's group needs another user";
  ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
  for (const char* name : {"vs6.dat", "NEWS.ANS", "NEWS.AVT", "own.dat"}) {
    WriteFile(name, "old");
    ASSERT_EQ(chmod(name, 0666), 0);
  }
  for (const char* name : {"vs6.dat", "NEWS.ANS", "NEWS.AVT"}) ASSERT_EQ(chown(name, 2001, 3001), 0);
  ASSERT_EQ(chown("own.dat", 2010, 3002), 0);
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    // The child's findings as its exit code: 0 when each line is as it must be.
    int failed = 0;
    if (setgroups(0, nullptr) != 0 || setgid(3002) != 0 || setuid(2010) != 0) _exit(99);
    try {
      AtomicFile one("vs6.dat");
      one.Put("new");
      const std::string notice = one.Commit();
      if (notice !=
          "vs6.dat: the new file could not be given back to group 3001 (this user is not in it); "
          "it now belongs to group 3002.")
        failed |= 1;
      if (!one.Commit().empty()) failed |= 2;  // told once
      AtomicFile ans("NEWS.ANS"), own("own.dat"), avt("NEWS.AVT");
      AtomicFile* const files[] = {&ans, &own, &avt};
      const std::vector<std::string> notices = CommitTogether(files);
      if (notices.size() != 2 || notices[0].rfind("NEWS.ANS: the new file could not", 0) != 0 ||
          notices[1].rfind("NEWS.AVT: the new file could not", 0) != 0)
        failed |= 4;
    } catch (const IoError&) {
      failed |= 8;
    }
    _exit(failed);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the line, 2: told twice, 4: the lines of the files together, 8: refused";
  EXPECT_EQ(ReadFile("vs6.dat"), "new");
  struct stat st {};
  ASSERT_EQ(stat("NEWS.AVT", &st), 0);
  EXPECT_EQ(st.st_gid, 3002u);
}

// A write that the disk refuses (a file size limit stands in for a full disk):
// the old file stays whole and no temporary is left.
TEST_F(Atomic, FailedWriteLeavesTheOldFileWhole) {
  const std::string old(5000, 'o');
  WriteFile("vs6his.dat", old);
  const int status = StatusOfLimitedWrite(4096, [] {
    AtomicFile f("vs6his.dat");
    for (int i = 0; i < 100; ++i) f.Put(std::string(1000, 'n'));
    static_cast<void>(f.Commit());
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not fail with 101";
  EXPECT_EQ(ReadFile("vs6his.dat"), old);
  EXPECT_EQ(Listing(), "vs6his.dat");
}

TEST_F(Atomic, FailureAtCommitLeavesTheOldFileWhole) {
  // The last bytes stay in the buffer until Commit, which must report them.
  WriteFile("vs6.dat", "old");
  const int status = StatusOfLimitedWrite(10, [] {
    AtomicFile f("vs6.dat");
    f.Put("more than ten bytes");
    static_cast<void>(f.Commit());
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadFile("vs6.dat"), "old");
  EXPECT_EQ(Listing(), "vs6.dat");
}

// Files replaced together, here and through a link into another folder: each
// is replaced whole in its own folder, with no temporary left, and data
// synced beforehand changes nothing of that.
TEST_F(Atomic, FilesCommittedTogetherAreEachReplaced) {
  fs::create_directory("other");
  WriteFile("NEWSHIS.ANS", "old ans");
  WriteFile("NEWSHIS.AVT", "old avt");
  WriteFile("other/listing.asc", "old asc");
  fs::create_symlink("other/listing.asc", "NEWSHIS.ASC");
  {
    AtomicFile ans("NEWSHIS.ANS"), avt("NEWSHIS.AVT"), asc("NEWSHIS.ASC");
    ans.Put("new ans");
    avt.Put("new ");
    avt.SyncData();
    avt.Put("avt");
    asc.Put("new asc");
    asc.SyncData();
    EXPECT_EQ(ReadFile("NEWSHIS.AVT"), "old avt");
    AtomicFile* const files[] = {&ans, &avt, &asc};
    EXPECT_TRUE(CommitTogether(files).empty());
  }
  EXPECT_EQ(ReadFile("NEWSHIS.ANS"), "new ans");
  EXPECT_EQ(ReadFile("NEWSHIS.AVT"), "new avt");
  EXPECT_EQ(ReadFile("other/listing.asc"), "new asc");
  EXPECT_TRUE(fs::is_symlink("NEWSHIS.ASC"));
  EXPECT_EQ(Listing(), "NEWSHIS.ANS NEWSHIS.ASC NEWSHIS.AVT other");
  EXPECT_EQ(Listing("other"), "listing.asc");
}

using Records = TempDirTest;

TEST_F(Records, StreamsWholeRecordsAndIgnoresAPartialTail) {
  std::string bytes;
  for (int r = 0; r < 3; ++r) bytes += std::string(77, static_cast<char>('A' + r));
  // The file now has 3 * 77 + 40 = 271 bytes, and 271 / 77 rounds down to the three records
  // expected.
  bytes += std::string(40, 'Z');  // a record cut short
  WriteFile("VS6HIS.DAT", bytes);
  RecordReader reader("vs6his.dat", 77);
  EXPECT_EQ(reader.RecordCount(), 3u);
  uint8_t rec[77];
  for (int r = 0; r < 3; ++r) {
    ASSERT_TRUE(reader.Next(rec));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(rec), 77), std::string(77, static_cast<char>('A' + r)));
  }
  EXPECT_FALSE(reader.Next(rec));
  // Asking again after the end must give false again, not an error or a stale record.
  EXPECT_FALSE(reader.Next(rec));
}

// Records taken a block at a time come in file order, whole, each once, as
// many as a block holds, and mixed with single ones.
TEST_F(Records, WholeBlocksOfRecords) {
  std::string bytes;
  for (int r = 0; r < 10; ++r) bytes += std::string(7, static_cast<char>('a' + r));
  bytes += "cut";  // a record cut short
  WriteFile("h.dat", bytes);
  RecordReader reader("h.dat", 7, 3 * 7 + 5);  // three whole records a block
  std::string seen, sizes;
  const uint8_t* first = nullptr;
  ASSERT_NE(reader.Next(), nullptr);  // a
  for (size_t n; (n = reader.NextRecords(first)) != 0;) {
    seen.append(reinterpret_cast<const char*>(first), n * 7);
    sizes += std::to_string(n);
  }
  EXPECT_EQ(sizes, "2331");  // the rest of the first block, then whole ones
  EXPECT_EQ(seen, bytes.substr(7, 9 * 7));
  EXPECT_EQ(reader.NextRecords(first), 0u);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(reader.Next(), nullptr);

  // With two blocks, what was handed out stays as it was while the next block
  // is read.
  RecordReader two("h.dat", 7, 3 * 7 + 5, RecordReader::Blocks::Two);
  std::string kept;
  const uint8_t* before = nullptr;
  size_t beforeCount = two.NextRecords(before);
  for (const uint8_t* next; beforeCount != 0;) {
    const size_t n = two.NextRecords(next);
    kept.append(reinterpret_cast<const char*>(before), beforeCount * 7);
    before = next;
    beforeCount = n;
  }
  EXPECT_EQ(kept, bytes.substr(0, 10 * 7));
}

TEST_F(Records, EmptyAndMissingFiles) {
  WriteFile("empty.dat", "");
  RecordReader empty("empty.dat", 1469);
  uint8_t rec[1469];
  EXPECT_EQ(empty.RecordCount(), 0u);
  EXPECT_FALSE(empty.Next(rec));
  fs::create_directory("folder");
  struct Case {
    std::string name;
    int code;
  };
  // A missing folder reads as 2 here, while AtomicFile reports 3 for the same name: for a reader
  // the file is simply not found.
  for (const Case& c : {Case{"missing.dat", 2}, Case{"nofolder/x.dat", 2}, Case{"folder", 5}}) {
    try {
      RecordReader r(c.name, 77);
      ADD_FAILURE() << c.name;
    } catch (const IoError& e) {
      EXPECT_EQ(e.code, c.code) << c.name;
      EXPECT_EQ(e.file, c.name);
    }
  }
}

TEST_F(Records, FileCutShortWhileReading) {
  WriteFile("h.dat", std::string(77 * 4, 'x'));
  RecordReader reader("h.dat", 77);
  // The reader was opened on four records and the file is cut to one behind its back. Next has to
  // go by the bytes it really gets, not by the size seen at opening.
  ASSERT_EQ(truncate("h.dat", 77), 0);
  uint8_t rec[77];
  EXPECT_TRUE(reader.Next(rec));
  EXPECT_FALSE(reader.Next(rec));
  EXPECT_FALSE(reader.Next(rec));
}

// A reader given a probe reads the file the probe looked at, whatever has
// been put at the name since: a file renamed over it, the name removed, a
// FIFO that an open would wait on, or a link.
TEST_F(Records, ReaderFromAProbeReadsTheFileThatWasLookedAt) {
  const std::string looked = std::string(77, 'L') + std::string(77, 'M');
  struct Case {
    const char* what;
    std::function<void()> swap;
  };
  const Case cases[] = {
      {"a file renamed over it",
       [] {
         WriteFile("other", std::string(77 * 3, 'O'));
         fs::rename("other", "VS6.DAT");
       }},
      {"the name removed", [] { fs::remove("VS6.DAT"); }},
      {"a FIFO",
       [] {
         fs::remove("VS6.DAT");
         ASSERT_EQ(mkfifo("VS6.DAT", 0644), 0);
       }},
      {"a link",
       [] {
         WriteFile("elsewhere", "x");
         fs::remove("VS6.DAT");
         fs::create_symlink("elsewhere", "VS6.DAT");
       }},
  };
  for (const Case& c : cases) {
    fs::remove("VS6.DAT");
    fs::remove("elsewhere");
    WriteFile("VS6.DAT", looked + "tail");
    FileProbe probe = ProbeFile("vs6.dat");
    ASSERT_TRUE(probe.Usable()) << c.what;
    EXPECT_EQ(probe.path, "VS6.DAT") << c.what;
    EXPECT_EQ(probe.size, looked.size() + 4) << c.what;
    c.swap();
    RecordReader reader(std::move(probe), "vs6.dat", 77);
    EXPECT_EQ(reader.RecordCount(), 2u) << c.what;
    std::string read;
    while (const uint8_t* record = reader.Next()) read.append(reinterpret_cast<const char*>(record), 77);
    EXPECT_EQ(read, looked) << c.what;
  }
}

// Only a usable probe holds its file open; whatever else it found is closed
// again at once, and a reader refuses such a probe as the name's reader does.
TEST_F(Records, OnlyAUsableProbeHoldsItsFile) {
  WriteFile("vs6.dat", std::string(77, 'x'));
  fs::create_directory("folder");
  ASSERT_EQ(mkfifo("fifo", 0644), 0);
  struct Case {
    std::string name;
    bool held;
    int code;  // of the reader's refusal, 0 when it reads
  };
  for (const Case& c : {Case{"vs6.dat", true, 0}, Case{"missing.dat", false, dos::kFileNotFound},
                        Case{"folder", false, dos::kAccessDenied}, Case{"fifo", false, dos::kAccessDenied}}) {
    FileProbe probe = ProbeFile(c.name);
    // A descriptor of 0 or more means the file is open.
    EXPECT_EQ(probe.file.get() >= 0, c.held) << c.name;
    try {
      RecordReader reader(std::move(probe), c.name, 77);
      // Reached only when the reader was accepted, so it fails for a probe that should have been
      // refused. The opposite mistake, refusing a usable one, fails in the handler, where the
      // number is compared with 0.
      EXPECT_EQ(c.code, 0) << c.name;
      EXPECT_NE(reader.Next(), nullptr) << c.name;
    } catch (const IoError& e) {
      EXPECT_EQ(e.code, c.code) << c.name;
      EXPECT_EQ(e.file, c.name);
    }
  }
}

}  // namespace
}  // namespace platform::testing
