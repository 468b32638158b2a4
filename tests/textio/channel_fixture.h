#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "support/error_of.h"
#include "support/temp_directory.h"
#include "textio/channel_table.h"

namespace vardel {

using testing::ErrorOf;

/// Each test works in a fresh temporary directory, which is the current
/// directory while it runs. The printer is a file in that directory.
class ChannelTest : public ::testing::Test {
 protected:
  void TearDown() override { table.CloseAll(); }

  std::string Path(std::string_view name) const { return (directory_ / name).string(); }

  void WriteFile(std::string_view name, std::string_view bytes) const { temp_.Write(name, bytes); }

  std::string ReadFile(std::string_view name) const { return temp_.Read(name); }

  bool Exists(std::string_view name) const { return temp_.Exists(name); }

  static bool RunsAsRoot() { return geteuid() == 0; }

 private:
  testing::TempDirectory temp_;
  testing::CurrentDirectoryScope inTemp_{temp_.path()};

 protected:
  const std::filesystem::path& directory_ = temp_.path();
  ChannelTable table{PrinterSettings{"printer.txt", true}};
};

}  // namespace vardel
