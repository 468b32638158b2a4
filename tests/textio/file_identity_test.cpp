#include "textio/file_identity.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_directory.h"

namespace vardel {
namespace {

namespace fs = std::filesystem;

// A name that is a link counts as a name of its own, even when the link
// leads nowhere; the identity is that of the file it leads to.
TEST(FileIdentityTest, LinksAreNamesAndLeadToTheirTargets) {
  const ::vardel::testing::TempDirectory directory;
  const fs::path file = directory.path() / "file.dat";
  const fs::path link = directory.path() / "link.dat";
  const fs::path dangling = directory.path() / "dangling.dat";
  directory.Write("file.dat", "1 2\n");
  fs::create_symlink(file, link);
  fs::create_symlink(directory.path() / "gone.dat", dangling);
  EXPECT_TRUE(NameExists(dangling.string()));
  EXPECT_FALSE(IdentityOf(dangling.string()));
  EXPECT_FALSE(NameExists((directory.path() / "gone.dat").string()));
  ASSERT_TRUE(IdentityOf(link.string()));
  EXPECT_EQ(IdentityOf(file.string()), IdentityOf(link.string()));
}

}  // namespace
}  // namespace vardel
