// The built program driven through pipes: a file of answers in, a plain
// transcript out.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <regex>

#include "support/piped_run.h"
#include "support/temp_directory.h"

namespace vardel::testing {
namespace {

const std::vector<std::string> kToTheMenu = {"", ""};  // title and warning screens

std::vector<std::string> Answers(std::vector<std::string> rest) {
  std::vector<std::string> answers = kToTheMenu;
  answers.insert(answers.end(), rest.begin(), rest.end());
  return answers;
}

TEST(PipeEndToEndTest, FrameTranscriptIsPlainText) {
  TempDirectory directory;
  PipedResult run = RunPiped(Lines(Answers({"0", "abc", "2", "0.1", "0.5", "10", "2", "n", "n"})),
                             directory.path());
  EXPECT_EQ(0, run.status) << run.errors;
  EXPECT_EQ(std::string::npos, run.output.find('\x1b'));  // no escape sequences
  EXPECT_NE(std::string::npos,
            run.output.find(
                "press any key to continue\n                              *** IMPORTANT ***\n"));
  EXPECT_NE(std::string::npos, run.output.find("to continue with the program PRESS ANY KEY.\n"));
  // The refused reply is echoed as it stood, then the refusal under it.
  EXPECT_NE(std::string::npos,
            run.output.find(" Enter 1 or 2                           abc\n\nRedo from start\n"
                            " Enter 1 or 2                           2\n"));
  EXPECT_NE(std::string::npos, run.output.find("Enter the slope of the channel.  0.1\n"));
  EXPECT_NE(std::string::npos, run.output.find("                ALL DONE.                 \n"));
}

TEST(PipeEndToEndTest, OwnParameterRunWritesTheSameFilesWithCrLfAnswers) {
  TempDirectory directory;
  std::string answers = Lines(Answers({"2", "0.1", "0.5", "10", "2", "Y", "2", "20", "dim.txt", "Y",
                                       "nondim.txt", "Y", "150", "20", "big.txt", "N", "N"}));
  // The same answers with CR LF line ends.
  std::string crlf = std::regex_replace(answers, std::regex("\n"), "\r\n");
  PipedResult run = RunPiped(crlf, directory.path());
  EXPECT_EQ(0, run.status) << run.errors;
  EXPECT_EQ("    0.861    1.500\r\n    0.000    2.000\r\n", directory.Read("dim.txt"));
  EXPECT_EQ("    0.192    0.750\r\n    0.000    1.000\r\n", directory.Read("nondim.txt"));
  std::string big = directory.Read("big.txt");
  EXPECT_EQ(150 * 20u, big.size());
  EXPECT_TRUE(big.ends_with("    0.000    2.000\r\n"));
}

TEST(PipeEndToEndTest, EndOfInputEndsTheRunWithStatus1) {
  TempDirectory directory;
  PipedResult run = RunPiped(Lines(Answers({"abc"})), directory.path());
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos, run.errors.find("input ended"));
  EXPECT_EQ(1, std::count(run.errors.begin(), run.errors.end(), '\n'));
}

// A resize means nothing to a transcript: the next answer is still read.
TEST(PipeEndToEndTest, AResizeLeavesTheReadingAlone) {
  TempDirectory directory;
  PipedProcess process(directory.path());
  process.Write(Lines(kToTheMenu));
  ASSERT_TRUE(process.WaitForOutput(" Enter 1 or 2"));
  process.Signal(SIGWINCH);
  // The answer may be read before the signal is taken; the one after it not.
  process.Write(Lines({"2"}));
  ASSERT_TRUE(process.WaitForOutput("Enter the slope of the channel.", std::chrono::seconds(10)));
  process.Write(Lines({"0.1"}));
  EXPECT_TRUE(
      process.WaitForOutput("Enter the slope of the channel.  0.1\n", std::chrono::seconds(10)));
  process.Signal(SIGKILL);
}

// A closed standard input is an input that has ended.
TEST(PipeEndToEndTest, ClosedStandardInputEndsTheRunWithStatus1) {
  TempDirectory directory;
  const std::string command = "cd '" + directory.path().string() + "' && timeout -s KILL 5 '" +
                              VARDEL_BINARY + "' <&- >out.txt 2>err.txt; echo $? >status.txt";
  ASSERT_EQ(0, std::system(command.c_str()));
  EXPECT_EQ("1\n", directory.Read("status.txt"));
  EXPECT_NE(std::string::npos, directory.Read("err.txt").find("input ended"));
  EXPECT_NE(std::string::npos, directory.Read("out.txt").find("press any key to continue"));
}

TEST(PipeEndToEndTest, UntrappedErrorReportAndStatus255WithoutKeyWait) {
  TempDirectory directory;
  PipedResult run = RunPiped(Lines(Answers({"2", "0", "0.5", "10", "2"})), directory.path());
  EXPECT_EQ(255, run.status);
  EXPECT_TRUE(std::regex_search(
      run.output,
      std::regex("Enter the height, H, of the initial debris mass\\.  2\n\n"
                 "Division by zero in line No line number in module Vardel   at address "
                 "[0-9A-F]{4}:[0-9A-F]{4}\n$")))
      << run.output;
  EXPECT_EQ(std::string::npos, run.output.find("Hit any key"));
}

TEST(PipeEndToEndTest, ZeroOverZeroIsAnOverflow) {
  TempDirectory directory;
  PipedResult run = RunPiped(Lines(Answers({"2", "0", "0.5", "10", "0"})), directory.path());
  EXPECT_EQ(255, run.status);
  EXPECT_NE(std::string::npos, run.output.find("\nOverflow in line No line number in module"));
}

TEST(PipeEndToEndTest, NonAsciiAnswersAreTakenAsInTheTerminal) {
  TempDirectory directory;
  directory.Write("h1.txt", "kept\r\n");
  PipedResult run = RunPiped(Lines(Answers({"2", "0.1", "0.5", "10", "2", "Y", "2", "20",
                                            "h\xE2\x82\xAC"
                                            "1.txt",
                                            "caf\xC3\xA9.txt", "n", "N"})),
                             directory.path());
  EXPECT_EQ(0, run.status) << run.errors;
  // €, which the code page lacks, makes the line unreadable: it names no file.
  EXPECT_EQ("kept\r\n", directory.Read("h1.txt"));
  EXPECT_NE(std::string::npos, run.output.find("(dimensional).  \n\nRedo from start\n"));
  // é is the code page's byte 130 in the name.
  EXPECT_TRUE(std::filesystem::exists(directory.path() / "caf\x82.txt"));
  EXPECT_NE(std::string::npos, run.output.find("(dimensional).  caf\xC3\xA9.txt\n"));
}

TEST(PipeEndToEndTest, HelpAndVersionAnswerAndEnd) {
  TempDirectory directory;
  // Arguments cannot be passed through RunPiped; the binary is run directly.
  std::string command = std::string(VARDEL_BINARY) + " --version";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(nullptr, pipe);
  char line[128] = {};
  ASSERT_NE(nullptr, fgets(line, sizeof line, pipe));
  EXPECT_EQ(0, pclose(pipe));
  EXPECT_TRUE(std::string(line).starts_with("vardel "));
}

}  // namespace
}  // namespace vardel::testing
