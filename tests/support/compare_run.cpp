#include "support/compare_run.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "support/temp_directory.h"

namespace vardel::testing {
namespace {}  // namespace

CompareRun RunCompareProgram(const std::vector<std::string>& arguments,
                             const std::filesystem::path& directory,
                             const std::vector<std::string>& environment,
                             const std::string& outputPath, const std::function<void()>& prepare) {
  TempDirectory capture;
  const std::string out = outputPath.empty() ? (capture.path() / "out").string() : outputPath;
  const std::string err = (capture.path() / "err").string();
  std::vector<std::string> words = {VARDEL_COMPARE_BINARY};
  words.insert(words.end(), arguments.begin(), arguments.end());
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int output = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errors = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || output < 0 || errors < 0 || chdir(directory.c_str()) != 0) _exit(126);
    dup2(in, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    dup2(errors, STDERR_FILENO);
    for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
    if (prepare) prepare();
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  CompareRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (outputPath.empty()) run.output = ReadFile(out);
  run.errors = ReadFile(err);
  return run;
}

}  // namespace vardel::testing
