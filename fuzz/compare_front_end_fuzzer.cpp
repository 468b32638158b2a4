// vardel-compare's whole front end, run as main runs it, on a random command
// line in a sandbox directory set up afresh for every run: two curves, a
// record, and a file of the input's own bytes (both as a curve and as a
// record), so that the options, the readers, the statistics, the table, the
// TSV, the figure and its temporary file are all within reach.
//
// The input is the file's bytes up to the first byte 0, then the arguments,
// each ended by a byte 0; every "/" of an argument is taken as "_", so that
// no name leaves the sandbox.
//
// Checked after every run: the status is 0, 1 or 2; a usage error writes
// nothing to standard output; the inputs are as they were and nothing is
// written but the figure asked for, and that only by a run that succeeded;
// the figure is well-formed XML; the TSV's lines have the header's columns
// and numbers in them; standard output and error are visible text (the C
// locale, no terminal); no temporary file is left, as no file but the figure
// is new.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "compare/command_line.h"
#include "compare/compare_program.h"
#include "front_end_sandbox.h"
#include "fuzz_check.h"
#include "textio/utf8.h"

namespace vardel::fuzz {
namespace {

constexpr std::size_t kMostArguments = 24;
constexpr std::size_t kLongestArgument = 300;
constexpr std::string_view kCurve =
    "  200.000    0.400\r\n  150.000    0.700\r\n  120.000    1.100\r\n  100.000    1.500\r\n";
constexpr std::string_view kOther = "  180.000    0.500\r\n   90.000    1.700\r\n";
constexpr std::string_view kRecord = "95,1.6\r\n110,1.3\r\n130,0.9\r\n160,0.6\r\n210,0.35\r\n";

std::map<std::string, std::string> ResetSandbox(std::string_view bytes) {
  ClearSandbox();
  WriteFile(Sandbox() / "curve.txt", kCurve);
  WriteFile(Sandbox() / "other.txt", kOther);
  WriteFile(Sandbox() / "rec.dat", kRecord);
  WriteFile(Sandbox() / "fuzz.dat", bytes);
  WriteFile(Sandbox() / "old.svg", "old figure\n");
  return SandboxFiles();
}

// A small check of XML's well-formedness: tags nest and close, attribute
// values are quoted, and text holds no "<" and only the five entities.
bool IsWellFormedXml(std::string_view xml) {
  if (!xml.starts_with("<?xml ") || !utf8::IsValid(xml)) return false;
  std::vector<std::string> open;
  std::size_t at = xml.find("?>");
  if (at == std::string_view::npos) return false;
  for (at += 2; at < xml.size();) {
    if (xml[at] != '<') {
      const std::size_t next = std::min(xml.find('<', at), xml.size());
      const std::string_view text = xml.substr(at, next - at);
      for (std::size_t amp = text.find('&'); amp != std::string_view::npos;
           amp = text.find('&', amp + 1)) {
        const std::string_view entity = text.substr(amp);
        if (!entity.starts_with("&amp;") && !entity.starts_with("&lt;") &&
            !entity.starts_with("&gt;") && !entity.starts_with("&quot;") &&
            !entity.starts_with("&apos;")) {
          return false;
        }
      }
      for (char ch : text) {
        const auto code = static_cast<unsigned char>(ch);
        if (code < 0x20 && ch != '\n' && ch != '\t') return false;
      }
      at = next;
      continue;
    }
    const std::size_t close = xml.find('>', at);
    if (close == std::string_view::npos) return false;
    std::string_view tag = xml.substr(at + 1, close - at - 1);
    at = close + 1;
    if (tag.starts_with('/')) {
      if (open.empty() || open.back() != tag.substr(1)) return false;
      open.pop_back();
      continue;
    }
    const bool empty = tag.ends_with('/');
    if (empty) tag.remove_suffix(1);
    const std::size_t nameEnd = std::min(tag.find(' '), tag.size());
    // Every attribute value in quotes: an even count of them.
    if (std::count(tag.begin(), tag.end(), '"') % 2 != 0) return false;
    if (!empty) open.emplace_back(tag.substr(0, nameEnd));
  }
  return open.empty();
}

bool IsNumberOrNa(const std::string& field) {
  if (field == "n/a") return true;
  char* end = nullptr;
  std::strtod(field.c_str(), &end);
  return !field.empty() && *end == '\0';
}

void CheckTsv(const std::string& tsv, std::string_view input) {
  std::istringstream lines(tsv);
  std::string header;
  Check(static_cast<bool>(std::getline(lines, header)), "the TSV has a header", input);
  const auto columns = std::count(header.begin(), header.end(), '\t');
  for (std::string line; std::getline(lines, line);) {
    Check(std::count(line.begin(), line.end(), '\t') == columns, "a TSV line has every column",
          input);
    std::istringstream fields(line);
    std::string field;
    std::getline(fields, field, '\t');  // the file's name
    while (std::getline(fields, field, '\t')) {
      Check(IsNumberOrNa(field), "a TSV field is a number or n/a", input);
    }
  }
}

void RunOnce(std::string_view input) {
  Sandbox("vardel-compare-fuzz");
  const auto [bytes, arguments] = Split(input, kMostArguments, kLongestArgument);
  const std::map<std::string, std::string> before = ResetSandbox(bytes);
  std::vector<std::string> words = {"vardel-compare"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = Argv(words);
  // The program's own parse says which files are its inputs and its figure.
  const compare::CompareCommandLine parsed =
      compare::ParseCommandLine(static_cast<int>(words.size()), argv.data());
  const auto* options = std::get_if<compare::CompareOptions>(&parsed);

  const fs::path started = fs::current_path();
  fs::current_path(Sandbox());
  Capture output(STDOUT_FILENO, ".out");
  Capture errors(STDERR_FILENO, ".err");
  const int status = compare::RunCompare(static_cast<int>(words.size()), argv.data());
  const std::string errorText = errors.Finish();
  const std::string outputText = output.Finish();
  fs::current_path(started);

  Check(status == 0 || status == 1 || status == 2, "the run ends with status 0, 1 or 2", input);
  // A print size is a usage error too when the figure, once read, does not fit it.
  const bool sizeRefused = options != nullptr && options->size &&
                           errorText.starts_with("vardel-compare: --size ") &&
                           errorText.find(": too small for this figure; ") != std::string::npos;
  Check((status == 2) == (std::holds_alternative<cli::UsageError>(parsed) || sizeRefused),
        "status 2 for a usage error and for nothing else", input);
  Check(status != 2 || outputText.empty(), "a usage error writes nothing to standard output",
        input);
  Check(status == 0 || errorText.starts_with("vardel-compare: "), "a failure says why", input);
  Check(IsVisibleText(outputText), "standard output is visible text", input);
  Check(IsVisibleText(errorText), "standard error is visible text", input);

  const std::string figure = options != nullptr && options->svg ? *options->svg : "";
  const std::map<std::string, std::string> after = SandboxFiles();
  for (const auto& [name, contents] : after) {
    const auto found = before.find(name);
    if (found != before.end() && found->second == contents) continue;
    Check(status == 0 && name == figure, "nothing is written but the figure asked for", input);
    Check(IsWellFormedXml(contents), "the figure is well-formed XML", input);
  }
  Check(after.size() >= before.size(), "no file of the sandbox goes", input);
  Check(status != 0 || figure.empty() || after.count(figure) != 0,
        "a run that succeeded wrote its figure", input);
  if (status == 0 && options != nullptr && options->tsv) CheckTsv(outputText, input);
}

}  // namespace
}  // namespace vardel::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vardel::fuzz::PlainEnvironment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  vardel::fuzz::RunOnce(std::string_view(reinterpret_cast<const char*>(bytes), size));
  return 0;
}
