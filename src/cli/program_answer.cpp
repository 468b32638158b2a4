#include "cli/program_answer.h"

#include <unistd.h>

#include <cstring>

#include "textio/write_all.h"

namespace vardel::cli {

void Complain(std::string_view program, std::string_view message) {
  std::string line(program);
  line += ": ";
  line += message;
  line += '\n';
  // Nothing is left to say where standard error cannot be written.
  static_cast<void>(WriteAll(STDERR_FILENO, line));
}

bool WriteStandardOutput(std::string_view program, std::string_view text) {
  if (const int err = WriteAll(STDOUT_FILENO, text); err != 0) {
    Complain(program, std::string("write error: ") + std::strerror(err));
    return false;
  }
  return true;
}

int AnswerSpecial(Special special, const ProgramTexts& texts) {
  const std::string text =
      special == Special::kHelp ? std::string(texts.usage) : std::string(texts.version) + "\n";
  return WriteStandardOutput(texts.name, text) ? 0 : kOutputFailedStatus;
}

int AnswerUsageError(const UsageError& error, const ProgramTexts& texts) {
  static_cast<void>(WriteAll(STDERR_FILENO, UsageErrorText(texts.name, error.message)));
  return kUsageStatus;
}

}  // namespace vardel::cli
