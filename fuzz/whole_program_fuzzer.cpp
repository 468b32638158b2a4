// The whole program, run as main runs it, on a random answer stream through
// plain streams, in a sandbox directory set up afresh before every run: two
// station records and one existing output file, so that both modes, the
// existing-file question, overwrite, append and another name are all within
// reach, and a file that stands for the printer.
//
// Every "/" of the input is taken as "_", so that a name never leaves the
// sandbox: the working directory is sandbox/work, and a location can reach
// one level up at most (".."), which is the sandbox itself.
//
// Checked after every run: the status is 0, 1 or 255 and nothing escaped;
// every descriptor the run opened is closed; the working directory is the
// same; the transcript is valid UTF-8; every file left ends its lines in
// CR LF; every hydrograph and corrected record the transcript shows written
// reads back line by line through the data template, a hydrograph with the
// number of points asked, a corrected record with the record's pairs shifted
// by the t of the results screen; and the same input run again gives the
// same status, transcript and files.
#include <dirent.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "dialogue/program_main.h"
#include "errors/interruption.h"
#include "fuzz_check.h"
#include "run_files_check.h"

namespace vardel::fuzz {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kStationA =
    "0,3.00000\r\n10,2.76172\r\n20,2.55074\r\n30,2.36304\r\n40,2.19533\r\n50,2.04485\r\n"
    "60,1.90934\r\n70,1.78686\r\n80,1.67580\r\n90,1.57478\r\n100,1.48263\r\n110,1.39833\r\n";
constexpr std::string_view kStationB = "0,2\r\n10,1.9\r\n20,1.8\r\n30,1.7\r\n";
constexpr std::string_view kExistingOutput = "old line\r\n";

struct Sandbox {
  fs::path root;  // what a location of ".." reaches
  fs::path work;  // the working directory of every run
};

const Sandbox& TheSandbox() {
  static const Sandbox* const sandbox = [] {
    std::string pattern = (fs::temp_directory_path() / "vardel-whole-XXXXXX").string();
    Check(mkdtemp(pattern.data()) != nullptr, "a sandbox directory can be made");
    auto* made = new Sandbox{fs::canonical(pattern), fs::canonical(pattern) / "work"};
    fs::create_directory(made->work);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(TheSandbox().root, ignored);
    });
    return made;
  }();
  return *sandbox;
}

void WriteFile(const fs::path& path, std::string_view text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  Check(static_cast<bool>(file), "a sandbox file can be written");
}

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Everything in the sandbox but the working directory goes, and everything in
// that; then the records and the existing output file are put back.
void ResetSandbox() {
  const Sandbox& sandbox = TheSandbox();
  for (const fs::path& directory : {sandbox.root, sandbox.work}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
      if (entry.path() != sandbox.work) fs::remove_all(entry.path());
    }
  }
  WriteFile(sandbox.work / "sta.dat", kStationA);
  WriteFile(sandbox.work / "stb.dat", kStationB);
  WriteFile(sandbox.work / "outb.txt", kExistingOutput);
}

// Every file in the sandbox with its contents, named relative to the root.
std::map<std::string, std::string> SandboxFiles() {
  const Sandbox& sandbox = TheSandbox();
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sandbox.root)) {
    if (entry.is_symlink() || !entry.is_regular_file()) continue;
    files[fs::relative(entry.path(), sandbox.root).string()] = ReadFile(entry.path());
  }
  return files;
}

std::set<std::string> OpenDescriptors() {
  std::set<std::string> descriptors;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
    descriptors.insert(entry.path().filename().string());
  }
  return descriptors;
}

bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  auto continuation = [&](std::size_t at) {
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
  };
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80                   ? 1
                         : lead >= 0xC2 && lead < 0xE0 ? 2
                         : lead >= 0xE0 && lead < 0xF0 ? 3
                         : lead >= 0xF0 && lead < 0xF5 ? 4
                                                       : 0;
    if (length == 0) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if (!continuation(i + k)) return false;
    }
    if (length == 3) {
      auto second = static_cast<unsigned char>(text[i + 1]);
      if (lead == 0xE0 && second < 0xA0) return false;   // overlong
      if (lead == 0xED && second >= 0xA0) return false;  // a surrogate's half
    }
    if (length == 4) {
      auto second = static_cast<unsigned char>(text[i + 1]);
      if ((lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) return false;
    }
    i += length;
  }
  return true;
}

bool LinesEndInCrLf(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
  }
  return true;
}

int MemoryFile(const char* name) {
  int fd = memfd_create(name, MFD_CLOEXEC);
  Check(fd >= 0, "a memory file can be made");
  return fd;
}

struct RunResult {
  int status = -1;
  std::string transcript;
  std::map<std::string, std::string> files;

  bool operator==(const RunResult&) const = default;
};

RunResult RunOnce(const std::string& answers) {
  ResetSandbox();
  int input = MemoryFile("answers");
  int output = MemoryFile("transcript");
  Check(write(input, answers.data(), answers.size()) == static_cast<ssize_t>(answers.size()),
        "the answers can be stored");
  lseek(input, 0, SEEK_SET);

  const std::set<std::string> descriptorsBefore = OpenDescriptors();
  // Only the run itself works in the sandbox: libFuzzer's own relative paths
  // (corpus, artifacts) are taken from the directory it was started in.
  const fs::path started = fs::current_path();
  fs::current_path(TheSandbox().work);
  ClearPendingSignals();
  const char* const argv[] = {"vardel", nullptr};
  ProgramStreams streams;  // no terminal: always the plain streams
  streams.input = input;
  streams.output = output;
  RunResult result;
  bool escaped = false;
  try {
    result.status = ProgramMain(1, argv, streams);
  } catch (...) {
    escaped = true;
  }
  const fs::path directoryAfter = fs::current_path();
  fs::current_path(started);
  Check(!escaped, "nothing escapes the program", answers);
  Check(result.status == 0 || result.status == 1 || result.status == 255,
        "the run ends with status 0, 1 or 255", answers);
  Check(OpenDescriptors() == descriptorsBefore, "every descriptor of the run is closed", answers);
  Check(directoryAfter == TheSandbox().work, "the working directory is unchanged", answers);

  off_t size = lseek(output, 0, SEEK_END);
  result.transcript.resize(static_cast<std::size_t>(size));
  Check(pread(output, result.transcript.data(), result.transcript.size(), 0) == size,
        "the transcript can be read back");
  close(input);
  close(output);
  Check(IsUtf8(result.transcript), "the transcript is valid UTF-8", answers);

  result.files = SandboxFiles();
  for (const auto& [name, text] : result.files) {
    Check(LinesEndInCrLf(text), ("every line of a file ends in CR LF: " + name).c_str(), answers);
  }
  return result;
}

// The files every run starts with, named as SandboxFiles names them.
const std::map<std::string, std::string>& StartingFiles() {
  static const std::map<std::string, std::string> files = {
      {"work/sta.dat", std::string(kStationA)},
      {"work/stb.dat", std::string(kStationB)},
      {"work/outb.txt", std::string(kExistingOutput)},
  };
  return files;
}

}  // namespace
}  // namespace vardel::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace vardel::fuzz;
  const Sandbox& sandbox = TheSandbox();
  setenv("VARDEL_PRINTER", (sandbox.work / "printer.out").c_str(), 1);
  // The run installs its handlers too; installed here, the wake-up pipe is
  // there before the first run counts the open descriptors.
  vardel::InstallSignalHandlers();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vardel::fuzz;
  std::string answers(reinterpret_cast<const char*>(data), size);
  std::replace(answers.begin(), answers.end(), '/', '_');
  RunResult first = RunOnce(answers);
  const Sandbox& sandbox = TheSandbox();
  CheckWrittenFiles(first.transcript, sandbox.root, sandbox.work, sandbox.work / "printer.out",
                    StartingFiles(), first.files, answers);
  RunResult second = RunOnce(answers);
  Check(first == second, "the same answers give the same status, transcript and files", answers);
  return 0;
}
