// Opening a file from a folder anyone may have filled: only a regular file
// is opened, and nothing in the file's place makes the open wait.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "shell/RegularFile.h"
#include "tests/support/testsupport.h"

namespace {

// Bind puts the entry in the folder and closing the descriptor does not take it away, so the name
// still stands for a socket after this returns, with nothing listening behind it.
bool MakeSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  const bool bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) close(fd);
  return bound;
}

}  // namespace

TEST(RegularFile, OnlyARegularFileIsOpenedAndNothingElseWaits) {
  TWatchdog watchdog;
  TempDir dir;
  WriteFile(dir.File("file"), "bytes");
  ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0644), 0);
  ASSERT_EQ(mkdir(dir.File("folder").c_str(), 0755), 0);
  ASSERT_TRUE(MakeSocket(dir.File("socket")));
  ASSERT_EQ(symlink(dir.File("file").c_str(), dir.File("link-to-file").c_str()), 0);
  ASSERT_EQ(symlink(dir.File("pipe").c_str(), dir.File("link-to-pipe").c_str()), 0);
  // Each row is one name with one setting of RefuseLinks. Error counts only where the file stays
  // closed and Kind is empty, so the 0 in the rows with a kind is a filler and not an expected
  // value.
  struct Case {
    std::string Name;
    bool RefuseLinks;
    bool Opened;
    int Error;         // when not opened and not of another kind
    const char* Kind;  // "" when none
    const char* Why;
  } cases[] = {
      {dir.File("file"), false, true, 0, "", ""},
      {dir.File("file"), true, true, 0, "", ""},
      {dir.File("none"), false, false, ENOENT, "", "No such file or directory"},
      {dir.File("pipe"), false, false, 0, "a named pipe", "it is a named pipe, not a regular file"},
      {dir.File("pipe"), true, false, 0, "a named pipe", "it is a named pipe, not a regular file"},
      {dir.File("folder"), false, false, 0, "a folder", "it is a folder, not a regular file"},
      {dir.File("socket"), false, false, 0, "a socket", "it is a socket, not a regular file"},
      {"/dev/null", false, false, 0, "a device", "it is a device, not a regular file"},
      {dir.File("link-to-file"), false, true, 0, "", ""},
      {dir.File("link-to-file"), true, false, ELOOP, "", "it is a symbolic link"},
      {dir.File("link-to-pipe"), false, false, 0, "a named pipe", "it is a named pipe, not a regular file"},
  };
  for (const Case& c : cases) {
    // The same path stands in several rows that differ only in RefuseLinks, so a failure message
    // needs the suffix to tell them apart.
    const std::string name = c.Name + (c.RefuseLinks ? " (links refused)" : "");
    TRegularFile file = OpenRegularToRead(c.Name, c.RefuseLinks);
    EXPECT_EQ(file.Fd >= 0, c.Opened) << name;
    EXPECT_EQ(file.Kind, c.Kind) << name;
    // Missing() has to mean ENOENT alone: the refused link gives ELOOP and the pipe gives a kind,
    // and neither may pass for a file that is not there.
    EXPECT_EQ(file.Missing(), c.Error == ENOENT) << name;
    if (!c.Opened) {
      EXPECT_EQ(file.Why(), c.Why) << name;
      if (!*c.Kind) {
        EXPECT_EQ(file.Error, c.Error) << name;
      }
      continue;
    }
    // Eight zeroed bytes for five read: the three left over end the string for the comparison
    // below.
    char bytes[8] = {};
    EXPECT_EQ(read(file.Fd, bytes, sizeof bytes), 5) << name;
    EXPECT_STREQ(bytes, "bytes") << name;
    // Opening a pipe to read waits for a writer unless O_NONBLOCK is given, but the flag must not
    // stay on the descriptor handed back. F_GETFL reads this status flag; close-on-exec is a
    // descriptor flag and needs F_GETFD.
    EXPECT_EQ(fcntl(file.Fd, F_GETFL) & O_NONBLOCK, 0) << name << ": reads as any file once open";
    EXPECT_NE(fcntl(file.Fd, F_GETFD) & FD_CLOEXEC, 0) << name << ": no program started inherits it";
    close(file.Fd);
  }
}

TEST(RegularFile, AFileOpenedToWriteOrMadeIsAlsoNeverAPipe) {
  TWatchdog watchdog;
  TempDir dir;
  // With mode 0444 a plain read-write open by an ordinary user fails for want of permission, yet
  // the answer must still be the kind of file and not just the refusal.
  ASSERT_EQ(mkfifo(dir.File("lock").c_str(), 0444), 0);
  // Read-write, as a lock is taken first, then read-only, as a player who
  // may not write the lock takes it: neither waits, neither opens the pipe.
  for (int flags : {O_RDWR | O_CREAT | O_NOFOLLOW, O_RDONLY | O_NOFOLLOW}) {
    // The name is taken, so O_CREAT makes nothing and the mode 0666 goes unused.
    TRegularFile lock = OpenRegularFile(dir.File("lock"), flags, 0666);
    EXPECT_EQ(lock.Fd, -1) << flags;
    EXPECT_EQ(lock.Kind, "a named pipe") << flags;
  }
  // Here the name is free and O_CREAT makes the file. 0600 gives group and others nothing, so a
  // usual umask such as 022 takes no bit from it and the mode can be compared exactly.
  TRegularFile made = OpenRegularFile(dir.File("new"), O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
  ASSERT_GE(made.Fd, 0) << made.Why();
  struct stat st;
  // Asks about the open descriptor, not the name, so the answer is for the very file that was
  // opened.
  ASSERT_EQ(fstat(made.Fd, &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "made with the mode asked for";
  close(made.Fd);
}

TEST(RegularFile, AStreamSaysWhyItIsNotOpenAndTheKindOfAName) {
  TWatchdog watchdog;
  TempDir dir;
  WriteFile(dir.File("file"), "5,5,\n");
  ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0644), 0);
  std::string why;
  FILE* stream = OpenRegularStream(dir.File("file"), why);
  ASSERT_NE(stream, nullptr);
  // The line is five characters with its newline, which fgets keeps; with the closing zero it
  // takes six of the eight bytes.
  char line[8] = {};
  EXPECT_STREQ(fgets(line, sizeof line, stream), "5,5,\n");
  fclose(stream);
  EXPECT_EQ(OpenRegularStream(dir.File("pipe"), why), nullptr);
  // errno tells the two failures apart: EINVAL for a file of another kind, ENOENT for a name that
  // is not there. It is read right after the call, before another call can change it.
  EXPECT_EQ(errno, EINVAL) << "a file of another kind";
  EXPECT_EQ(why, "it is a named pipe, not a regular file");
  EXPECT_EQ(OpenRegularStream(dir.File("none"), why), nullptr);
  EXPECT_EQ(errno, ENOENT);

  ASSERT_EQ(symlink(dir.File("pipe").c_str(), dir.File("link").c_str()), 0);
  EXPECT_EQ(IrregularKindAt(dir.File("pipe")), "a named pipe");
  EXPECT_EQ(IrregularKindAt(dir.File("file")), "");
  // The link leads to the pipe, so following it would give "a named pipe". An empty kind therefore
  // does not prove a regular file: a link and a missing name give it too.
  EXPECT_EQ(IrregularKindAt(dir.File("link")), "") << "a link is looked at in its own place";
  EXPECT_EQ(IrregularKindAt(dir.File("none")), "");
  EXPECT_EQ(IrregularKindAt("/dev/null"), "a device");
}
