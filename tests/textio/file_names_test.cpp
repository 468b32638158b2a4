#include "textio/file_names.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include "textio/channel_fixture.h"

namespace vardel {
namespace {

using FileNamesTest = ChannelTest;

TEST_F(FileNamesTest, CompleteNamesAreAbsoluteAndNormalWithTheirCaseKept) {
  std::string here = directory_.string();
  EXPECT_EQ(here + "/Run1.DAT", CompleteName("Run1.DAT"));
  EXPECT_EQ(here + "/b.txt", CompleteName("./a/../b.txt"));
  EXPECT_EQ(here + "/a/b.txt", CompleteName("a//./b.txt"));
  EXPECT_EQ("/x/z.txt", CompleteName("/x/./y/../z.txt"));
  EXPECT_EQ("/z.txt", CompleteName("/../z.txt"));
}

TEST_F(FileNamesTest, TheCurrentDirectoryEndsInASlashOnlyAtTheRoot) {
  EXPECT_EQ(directory_.string(), CurrentDirectory());
  std::filesystem::create_directory(Path("Data Runs"));
  std::filesystem::current_path(Path("Data Runs"));
  EXPECT_EQ(directory_.string() + "/Data Runs", CurrentDirectory());
  std::filesystem::current_path("/");
  EXPECT_EQ("/", CurrentDirectory());
}

TEST_F(FileNamesTest, ARemovedCurrentDirectoryIsAPathNotFound) {
  std::filesystem::create_directory(Path("gone"));
  std::filesystem::current_path(Path("gone"));
  std::filesystem::remove(Path("gone"));
  EXPECT_EQ(kPathNotFound, ErrorOf([] { CurrentDirectory(); }));
}

TEST(ExamineNameTest, DeviceNamesAreKnownByTheirFirstFiveCharacters) {
  EXPECT_EQ(NameKind::kPrinter, ExamineName("lPt1:", NameUse::kOpen).kind);
  EXPECT_EQ(NameKind::kOtherDevice, ExamineName("Scrn:", NameUse::kOpen).kind);
  EXPECT_EQ(NameKind::kDiskFile, ExamineName("lpt1", NameUse::kOpen).kind);
  EXPECT_EQ(NameKind::kDiskFile, ExamineName("lpt1.txt", NameUse::kOpen).kind);
}

}  // namespace
}  // namespace vardel
