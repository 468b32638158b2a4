#pragma once

// What the front-end targets share: a sandbox directory set up afresh for
// every run, the input split into a file's bytes and arguments, standard
// output and error caught in files, and the test of visible text.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "textio/utf8.h"

namespace vardel::fuzz {

namespace fs = std::filesystem;

/// The sandbox, made at the first call under the temporary directory with
/// the name `prefix`-XXXXXX, and removed at exit.
inline const fs::path& Sandbox(std::string_view prefix = "vardel-fuzz") {
  static const fs::path* const sandbox = [prefix] {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    Check(mkdtemp(pattern.data()) != nullptr, "a sandbox directory can be made");
    auto* made = new fs::path(fs::canonical(pattern));
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(Sandbox(), ignored);
    });
    return made;
  }();
  return *sandbox;
}

inline std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

inline void WriteFile(const fs::path& path, std::string_view text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  Check(static_cast<bool>(file), "a sandbox file can be written");
}

/// Every entry of `folder` (and of its folders, as "sub/name") with its
/// contents; a link as "-> target", a folder as "/".
inline std::map<std::string, std::string> FilesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).string();
    if (entry.is_symlink()) {
      files[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      files[name] = "/";
    } else {
      files[name] = ReadFile(entry.path());
    }
  }
  return files;
}

inline std::map<std::string, std::string> SandboxFiles() { return FilesIn(Sandbox()); }

inline void ClearSandbox() {
  for (const fs::directory_entry& entry : fs::directory_iterator(Sandbox())) {
    fs::remove_all(entry.path());
  }
}

struct SplitInput {
  std::string_view bytes;
  std::vector<std::string> arguments;
};

/// The input's bytes up to the first byte 0, then the arguments, each ended
/// by a byte 0 (at most `most`, each at most `longest` bytes), every "/" of
/// an argument taken as "_" so that no name leaves the sandbox.
inline SplitInput Split(std::string_view input, std::size_t most = 24, std::size_t longest = 300) {
  const std::size_t end = std::min(input.find('\0'), input.size());
  std::string_view rest = end < input.size() ? input.substr(end + 1) : std::string_view();
  std::vector<std::string> arguments;
  while (!rest.empty() && arguments.size() < most) {
    const std::size_t stop = std::min(rest.find('\0'), rest.size());
    std::string argument(rest.substr(0, std::min(stop, longest)));
    std::replace(argument.begin(), argument.end(), '/', '_');
    arguments.push_back(std::move(argument));
    rest.remove_prefix(std::min(stop + 1, rest.size()));
  }
  return {input.substr(0, end), arguments};
}

/// Standard output or error of one run, caught in a file of the sandbox's
/// parent so that it is none of the sandbox's files.
class Capture {
 public:
  Capture(int fd, const char* name)
      : fd_(fd), path_(Sandbox().parent_path() / (Sandbox().filename().string() + name)) {
    std::fflush(nullptr);
    saved_ = dup(fd_);
    const int file = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Check(saved_ >= 0 && file >= 0, "the output can be caught");
    dup2(file, fd_);
    close(file);
  }
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  std::string Finish() {
    std::fflush(nullptr);
    dup2(saved_, fd_);
    close(saved_);
    std::string text = ReadFile(path_);
    fs::remove(path_);
    return text;
  }

 private:
  int fd_;
  fs::path path_;
  int saved_ = -1;
};

/// Valid UTF-8 without a control character but the line end and the tab.
inline bool IsVisibleText(std::string_view text) {
  if (!utf8::IsValid(text)) return false;
  for (std::size_t at = 0; at < text.size();) {
    const utf8::Decoded decoded = utf8::DecodeFirst(text.substr(at));
    const char32_t ch = decoded.codePoint;
    if ((ch < 0x20 && ch != '\n' && ch != '\t') || (ch >= 0x7F && ch < 0xA0)) return false;
    at += decoded.length;
  }
  return true;
}

/// A field that is a number, and nothing else.
inline bool IsNumber(const std::string& field) {
  char* end = nullptr;
  std::strtod(field.c_str(), &end);
  return !field.empty() && *end == '\0';
}

/// The C locale and no colours, whatever the fuzzer's own environment.
inline void PlainEnvironment() {
  setenv("LC_ALL", "C", 1);
  setenv("NO_COLOR", "1", 1);
}

/// The words of a command line as argv.
inline std::vector<char*> Argv(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return argv;
}

}  // namespace vardel::fuzz
