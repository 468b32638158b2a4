/*
 * Tests DeleteFile with plain names and with wildcards. The tests create files in the fixture's
 * directory, delete through the channel table, which also knows the files it has open, and then
 * look at what is left on disk.
 */
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "textio/channel_fixture.h"

namespace vardel {
namespace {

using FileDeleteTest = ChannelTest;

TEST_F(FileDeleteTest, DeletesTheNamedFileOrEveryFileTheWildcardsMatch) {
  for (const char* name : {"a.dat", "b.dat", "ab.dat", "c.txt", ".hidden.dat"})
    WriteFile(name, "1");
  std::filesystem::create_directory(Path("d.dat"));
  table.DeleteFile("c.txt");
  EXPECT_FALSE(Exists("c.txt"));
  // The question mark stands for exactly one character, so ab.dat stays.
  table.DeleteFile("?.dat");
  EXPECT_FALSE(Exists("a.dat"));
  EXPECT_FALSE(Exists("b.dat"));
  EXPECT_TRUE(Exists("ab.dat"));
  // Wildcards also work behind an absolute path. The star does not match a leading dot, and the
  // directory d.dat is passed over without an error although its name fits.
  table.DeleteFile(Path("*.dat"));
  EXPECT_FALSE(Exists("ab.dat"));
  EXPECT_TRUE(Exists(".hidden.dat"));
  EXPECT_TRUE(Exists("d.dat"));
}

TEST_F(FileDeleteTest, RefusalsDeleteNothing) {
  WriteFile("a.dat", "1");
  WriteFile("b.dat", "1");
  std::filesystem::create_directory(Path("folder"));
  table.OpenChannel("b.dat", 4, OpenMode::kRead);
  // One open match refuses the whole pattern: a.dat must survive too, so all matches are checked
  // before the first is deleted.
  EXPECT_EQ(kFileAlreadyOpen, ErrorOf([&] { table.DeleteFile("*.dat"); }));
  EXPECT_EQ(kFileAlreadyOpen, ErrorOf([&] { table.DeleteFile("./b.dat"); }));
  table.CloseChannels({4});
  // The host would allow this deletion, since removing a file needs write permission on its
  // directory, not on the file. The refusal comes from DeleteFile's own check.
  chmod(Path("b.dat").c_str(), 0444);
  EXPECT_EQ(kPathFileAccessError, ErrorOf([&] { table.DeleteFile("*.dat"); }));
  EXPECT_TRUE(Exists("a.dat"));
  EXPECT_TRUE(Exists("b.dat"));

  EXPECT_EQ(kFileNotFound, ErrorOf([&] { table.DeleteFile("missing.dat"); }));
  EXPECT_EQ(kFileNotFound, ErrorOf([&] { table.DeleteFile("*.none"); }));
  // A missing directory counts as "file not found" here, while OpenChannel gives kPathNotFound for
  // it.
  EXPECT_EQ(kFileNotFound, ErrorOf([&] { table.DeleteFile("nodir/a.dat"); }));
  EXPECT_EQ(kFileNotFound, ErrorOf([&] { table.DeleteFile("nodir/*.dat"); }));
  EXPECT_EQ(kPathFileAccessError, ErrorOf([&] { table.DeleteFile("folder"); }));
  EXPECT_EQ(kBadFileName, ErrorOf([&] { table.DeleteFile("fold*/a.dat"); }));
  EXPECT_EQ(kBadFileName, ErrorOf([&] { table.DeleteFile("lpt1:"); }));
  EXPECT_EQ(kBadFileNameOrNumber, ErrorOf([&] { table.DeleteFile(""); }));
}

TEST_F(FileDeleteTest, AFileInAReadOnlyDirectoryIsNotDeleted) {
  if (RunsAsRoot()) GTEST_SKIP() << "the superuser is never refused";
  std::filesystem::create_directory(Path("locked"));
  WriteFile("locked/a.dat", "1");
  // The file itself stays writable; without write permission on the directory, its entry cannot be
  // removed.
  chmod(Path("locked").c_str(), 0555);
  EXPECT_EQ(kPathFileAccessError, ErrorOf([&] { table.DeleteFile("locked/a.dat"); }));
  EXPECT_TRUE(Exists("locked/a.dat"));
}

}  // namespace
}  // namespace vardel
