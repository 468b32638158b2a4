#include "textio/file_reading.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/temp_directory.h"

namespace vardel {
namespace {

// A whole file up to its cap, or the reason why not: the open's errno, a
// directory, or more bytes than the cap (the first ones kept).
TEST(FileReadingTest, AWholeFileOrWhyNot) {
  const ::vardel::testing::TempDirectory directory;
  directory.Write("small.dat", "10,1\r\n");
  directory.Write("large.dat", std::string(100000, 'x'));
  const std::string path = directory.path().string();
  struct Case {
    std::string name;
    std::size_t cap;
    WholeFile::Outcome outcome;
    int error;
    std::size_t bytes;  // beyond the cap: at least this many
  };
  const Case cases[] = {
      {"small.dat", 6, WholeFile::Outcome::kRead, 0, 6},
      {"small.dat", 5, WholeFile::Outcome::kTooLarge, 0, 6},
      {"large.dat", 100000, WholeFile::Outcome::kRead, 0, 100000},
      {"large.dat", 1000, WholeFile::Outcome::kTooLarge, 0, 1001},
      {"missing.dat", 10, WholeFile::Outcome::kFailed, ENOENT, 0},
      {".", 10, WholeFile::Outcome::kDirectory, 0, 0},
  };
  for (const Case& c : cases) {
    const WholeFile file = ReadWholeFile(path + "/" + c.name, c.cap);
    EXPECT_EQ(c.outcome, file.outcome) << c.name << " " << c.cap;
    EXPECT_EQ(c.error, file.error) << c.name;
    if (c.outcome == WholeFile::Outcome::kTooLarge) {
      EXPECT_GE(file.bytes.size(), c.bytes) << c.name << " " << c.cap;
    } else {
      EXPECT_EQ(c.bytes, file.bytes.size()) << c.name;
    }
  }
  const OpenedFile opened = OpenFile(path + "/missing.dat", O_RDONLY);
  EXPECT_EQ(-1, opened.fd.get());
  EXPECT_EQ(ENOENT, opened.error);
}

}  // namespace
}  // namespace vardel
