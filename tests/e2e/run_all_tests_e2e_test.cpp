// The test command as a user without root runs it: a step that would have to
// install a system package is skipped with a line that says why.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/piped_run.h"
#include "support/temp_directory.h"

namespace vardel::testing {
namespace {

namespace fs = std::filesystem;

// A folder of stand-ins put first on PATH: a user who is not root, a sudo
// that may not be used, and a cmake that fails should the step build at all.
class WithoutRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Stub("id", "echo 1000");
    Stub("sudo", "echo 'sudo: a password is required' >&2; exit 1");
    Stub("cmake", "echo 'cmake: not to be run here' >&2; exit 1");
  }
  void Stub(const std::string& name, const std::string& body) const {
    stubs_.Write(name, "#!/bin/sh\n" + body + "\n");
    chmod((stubs_.path() / name).c_str(), 0755);
  }
  std::string Path() const {
    const char* path = std::getenv("PATH");
    return stubs_.path().string() + ":" + (path ? path : "/usr/bin:/bin");
  }

 private:
  TempDirectory stubs_;
};

TEST_F(WithoutRootTest, PackageStepIsSkippedWithAReason) {
  const fs::path script = fs::path(VARDEL_SOURCE_DIR) / "tools/run-all-tests";
  TempDirectory work;
  const PipedResult run =
      RunPiped("", work.path(), {{"PATH", Path()}}, {script.string(), "package"});
  EXPECT_EQ(0, run.status) << run.output << run.errors;
  EXPECT_NE(std::string::npos,
            run.output.find("skipped: installing a package needs root or sudo without a password"))
      << run.output;
  EXPECT_EQ(std::string::npos, run.output.find("cmake: not to be run here")) << run.output;
}

}  // namespace
}  // namespace vardel::testing
