/*
 * Tests which names, channel numbers and modes OpenChannel takes, and the error number it raises
 * for the others. The tests share the fixture's channel table and make their files and directories
 * in its test directory. Several also check what a refused open leaves behind: the channel stays
 * closed and the disk is unchanged.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "textio/channel_fixture.h"

namespace vardel {
namespace {

using ChannelOpenTest = ChannelTest;

TEST_F(ChannelOpenTest, ChannelNumbersAndNamesAreChecked) {
  WriteFile("data.txt", "1\r\n");
  EXPECT_EQ(kBadFileNameOrNumber,
            ErrorOf([&] { table.OpenChannel("data.txt", 0, OpenMode::kRead); }));
  EXPECT_EQ(kBadFileNameOrNumber,
            ErrorOf([&] { table.OpenChannel("data.txt", 256, OpenMode::kRead); }));
  EXPECT_EQ(kBadFileNameOrNumber, ErrorOf([&] { table.OpenChannel("", 4, OpenMode::kWrite); }));
  table.OpenChannel("data.txt", 255, OpenMode::kRead);
  // A busy channel is refused before the new name is acted on, so other.txt must not come into
  // being.
  EXPECT_EQ(kFileAlreadyOpen,
            ErrorOf([&] { table.OpenChannel("other.txt", 255, OpenMode::kWrite); }));
  EXPECT_FALSE(Exists("other.txt"));
}

TEST_F(ChannelOpenTest, ForbiddenCharactersInTheFileNameGive64) {
  // The explicit length 4 keeps the zero byte in the name; built from the bare literal, the string
  // would end at "nul", which has no forbidden character.
  const std::string refused[] = {"a*.txt", "a?.txt", "tab\there", std::string("nul\0", 4),
                                 "a:b",    "a+b",    "a,b",       "a;b",
                                 "a<b",    "a=b",    "a>b",       "a[b]",
                                 "a|b",    "\"a\"",  "dir\\name", "dir*/name"};
  for (const std::string& name : refused) {
    SCOPED_TRACE(::testing::PrintToString(name));
    EXPECT_EQ(kBadFileName, ErrorOf([&] { table.OpenChannel(name, 5, OpenMode::kWrite); }));
    EXPECT_FALSE(table.IsOpen(5));
  }
  // Writing normally creates a file, so an empty directory shows that each name was refused before
  // the host was asked to create anything.
  EXPECT_TRUE(std::filesystem::is_empty(directory_));
}

TEST_F(ChannelOpenTest, DirectoriesKeepTheirHostNames) {
  std::filesystem::create_directory(Path("c++ runs; 2024"));
  table.OpenChannel("c++ runs; 2024/Out A.dat", 5, OpenMode::kWrite);
  table.CloseChannels({5});
  EXPECT_TRUE(Exists("c++ runs; 2024/Out A.dat"));
}

TEST_F(ChannelOpenTest, AFileIsOpenForOneWriterOrManyReaders) {
  WriteFile("data.txt", "1\r\n");
  std::filesystem::create_directory(Path("sub"));
  // A hard link is a second name for the same file, so comparing paths, even resolved ones, would
  // miss it. The open files have to be compared by identity.
  std::filesystem::create_hard_link(Path("data.txt"), Path("link.txt"));
  table.OpenChannel("data.txt", 4, OpenMode::kRead);
  table.OpenChannel("./sub/../data.txt", 6, OpenMode::kRead);
  const std::string sameFile[] = {"data.txt", Path("data.txt"), "sub/../data.txt", "link.txt"};
  for (const std::string& name : sameFile) {
    SCOPED_TRACE(name);
    EXPECT_EQ(kFileAlreadyOpen, ErrorOf([&] { table.OpenChannel(name, 5, OpenMode::kWrite); }));
    EXPECT_EQ(kFileAlreadyOpen, ErrorOf([&] { table.OpenChannel(name, 5, OpenMode::kAppend); }));
  }
  // Both readers must go before a writer gets in; closing only one of them would still leave the
  // file in use.
  table.CloseChannels({4, 6});
  table.OpenChannel("data.txt", 5, OpenMode::kWrite);
  // The rule also holds the other way round: a writer keeps out readers and further writers.
  EXPECT_EQ(kFileAlreadyOpen, ErrorOf([&] { table.OpenChannel("data.txt", 4, OpenMode::kRead); }));
  EXPECT_EQ(kFileAlreadyOpen, ErrorOf([&] { table.OpenChannel("data.txt", 4, OpenMode::kWrite); }));
}

// The existence check opens the output file for reading on the channel that
// then writes it.
TEST_F(ChannelOpenTest, AClosedChannelTakesTheSameFileForWriting) {
  WriteFile("out.dat", "old\r\n");
  table.OpenChannel("out.dat", 5, OpenMode::kRead);
  table.CloseChannels({5});
  // This open would fail with kFileAlreadyOpen if the close had left the reader's claim on the
  // file behind.
  table.OpenChannel("out.dat", 5, OpenMode::kWrite);
  table.WriteLine(5, "new");
  table.CloseChannels({5});
  EXPECT_EQ("new\r\n", ReadFile("out.dat"));
}

struct HostFailure {
  std::string name;
  OpenMode mode;
  int error;
};

// Only a missing last component is "file not found", and only for reading. A missing directory, or
// a plain file used as one, gives kPathNotFound whatever the mode, and a directory in place of the
// file gives kPathFileAccessError. The name of 300 letters is longer than the 255 bytes that
// common Linux file systems allow.
TEST_F(ChannelOpenTest, HostFailuresHaveTheirNumbers) {
  WriteFile("plain.txt", "1\r\n");
  std::filesystem::create_directory(Path("folder"));
  const HostFailure cases[] = {
      {"missing.txt", OpenMode::kRead, kFileNotFound},
      {"nodir/data.txt", OpenMode::kRead, kPathNotFound},
      {"nodir/data.txt", OpenMode::kWrite, kPathNotFound},
      {"nodir/deeper/data.txt", OpenMode::kAppend, kPathNotFound},
      {"plain.txt/data.txt", OpenMode::kRead, kPathNotFound},
      {"plain.txt/data.txt", OpenMode::kWrite, kPathNotFound},
      {"folder", OpenMode::kRead, kPathFileAccessError},
      {"folder", OpenMode::kWrite, kPathFileAccessError},
      {"folder/", OpenMode::kAppend, kPathFileAccessError},
      {std::string(300, 'n'), OpenMode::kWrite, kBadFileName},
      {"KYBD:", OpenMode::kRead, kDeviceUnavailable},
      {"com1:", OpenMode::kWrite, kDeviceUnavailable},
  };
  for (const HostFailure& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.error, ErrorOf([&] { table.OpenChannel(c.name, 4, c.mode); }));
    EXPECT_FALSE(table.IsOpen(4));
  }
}

TEST_F(ChannelOpenTest, RefusedAccessGives75) {
  // The host does not apply the permission bits set below to root, so these opens would succeed
  // there.
  if (RunsAsRoot()) GTEST_SKIP() << "the superuser is never refused";
  WriteFile("readonly.txt", "1\r\n");
  WriteFile("writeonly.txt", "1\r\n");
  std::filesystem::create_directory(Path("locked"));
  chmod(Path("readonly.txt").c_str(), 0444);
  chmod(Path("writeonly.txt").c_str(), 0222);
  chmod(Path("locked").c_str(), 0555);
  EXPECT_EQ(kPathFileAccessError,
            ErrorOf([&] { table.OpenChannel("readonly.txt", 5, OpenMode::kWrite); }));
  EXPECT_EQ(kPathFileAccessError,
            ErrorOf([&] { table.OpenChannel("writeonly.txt", 5, OpenMode::kRead); }));
  // Append needs permission to read as well as to write: a file with mode 0222 is refused although
  // it could be written.
  EXPECT_EQ(kPathFileAccessError,
            ErrorOf([&] { table.OpenChannel("writeonly.txt", 5, OpenMode::kAppend); }));
  EXPECT_EQ(kPathFileAccessError,
            ErrorOf([&] { table.OpenChannel("locked/new.txt", 5, OpenMode::kWrite); }));
  // The refused open must not have emptied the file; mode 0444 still lets the test read it.
  EXPECT_EQ("1\r\n", ReadFile("readonly.txt"));
}

}  // namespace
}  // namespace vardel
