#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "errors/basic_error.h"
#include "textio/channel_table.h"

namespace vardel {

/// The error number a step raises, or 0 when it succeeds.
template <typename Step>
int ErrorOf(Step&& step) {
  try {
    step();
  } catch (const BasicError& error) {
    return error.code;
  }
  return 0;
}

/// Each test works in a fresh temporary directory, which is the current
/// directory while it runs. The printer is a file in that directory.
class ChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vardel-channels-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_);
  }

  void TearDown() override {
    table.CloseAll();
    std::filesystem::current_path(previous_);
    // Directories a test made read-only are opened up again to be removed.
    std::error_code ignored;
    AllowWriting(directory_);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory_, ignored)) {
      if (entry.is_directory(ignored)) AllowWriting(entry.path());
    }
    std::filesystem::remove_all(directory_, ignored);
  }

  std::string Path(std::string_view name) const { return (directory_ / name).string(); }

  void WriteFile(std::string_view name, std::string_view bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }

  std::string ReadFile(std::string_view name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  bool Exists(std::string_view name) const { return std::filesystem::exists(Path(name)); }

  static void AllowWriting(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }

  static bool RunsAsRoot() { return geteuid() == 0; }

  std::filesystem::path directory_;
  std::filesystem::path previous_;
  ChannelTable table{PrinterSettings{"printer.txt", true}};
};

}  // namespace vardel
