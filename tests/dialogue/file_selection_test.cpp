/*
 * Drives the file-name dialogues of stations A and B with typed lines, then compares the
 * FileSelection values, the screen and the files in a scratch directory with what is expected.
 * Replies are queued before a Select call, which takes them as it asks; a call that runs out of
 * them ends with InputEnded and leaves its last screen standing. A successful call leaves channel
 * 5 open on the chosen output, so the tests write a marker line there and close it before they
 * read the file. The FileSelection object lives through the whole test, so a createdFlag set by
 * one call changes what a later call asks.
 */
#include "dialogue/file_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/screen.h"
#include "errors/basic_error.h"
#include "errors/error_codes.h"
#include "errors/error_state.h"
#include "errors/program_end.h"
#include "support/run_io_fixture.h"
#include "support/scripted_backend.h"
#include "support/temp_directory.h"
#include "textio/channel_table.h"

namespace vardel {
namespace {

using testing::Row;

// The prompts are kept without the "? " that follows them on the screen, so the tests add it.
// Their trailing blanks count, because the "?" comes after them.
constexpr std::string_view kOutputPromptA =
    "Enter the output filename for corrected hydrograph data (station A).  ";
constexpr std::string_view kInputPromptB =
    "Enter the input filename of hydrograph data from station B.  ";
constexpr std::string_view kOutputPromptB =
    "Enter the output filename for corrected hydrograph data (station B).  ";
// Station A shows this question bare and station B shows it with "? " behind it, so the expected
// rows of the two dialogues differ by those two characters.
constexpr std::string_view kQuestion =
    "Enter Y = Overwrite, A = Append, or else N to enter a different name. ";

// A slash goes in just where the location lacks one: "/data/runs" gains it, while "/" and "/data/"
// keep the one they have. An empty location must add none, or "a.dat" would turn into "/a.dat" in
// the root directory.
TEST(FullFileNameTest, JoinsWithASingleSlash) {
  struct Case {
    std::string_view location, name, expected;
  } cases[] = {
      {"/data/runs", "OUTA.DAT", "/data/runs/OUTA.DAT"},
      {"/", "OUTA.DAT", "/OUTA.DAT"},
      {"/data/", "OUTA.DAT", "/data/OUTA.DAT"},
      {"runs", "a.dat", "runs/a.dat"},
      {"", "a.dat", "a.dat"},  // relative to the current directory
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, FullFileName(c.location, c.name)) << c.location << " + " << c.name;
  }
}

// A row as Row gives it: without trailing blanks.
std::string Trimmed(std::string text) {
  // For a text of blanks alone, or an empty one, find_last_not_of gives npos, and npos + 1 wraps
  // to 0, so the whole text is erased. For "ab  " it gives 1 and the erase starts at 2.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Rows 1 to 24 that hold any text.
std::vector<std::string> TextRows(const Screen& screen) {
  std::vector<std::string> rows;
  for (int row = 1; row <= Screen::kRows; ++row) {
    // Blank rows are dropped and the row numbers go with them, so a test that cares where a text
    // stands has to ask Row as well.
    if (!Row(screen, row).empty()) rows.push_back(Row(screen, row));
  }
  return rows;
}

// Both end columns belong to the range. One differing cell is enough for false.
bool HasColours(const Screen& screen, int row, int first, int last, Colours colours) {
  for (int column = first; column <= last; ++column) {
    if (screen.cell(row, column).colours != colours) return false;
  }
  return true;
}

// The keys, console, channels and io used by the tests come from the base fixture. Each test gets
// a new fixture object, so no file choice carries over from one test to the next.
class FileSelectionTest : public testing::RunIoTest {
 protected:
  // Adds to the lines already queued, so a test can call it again before a second dialogue. An
  // empty string is a bare [RETURN].
  void Reply(std::initializer_list<std::string_view> replies) {
    for (std::string_view reply : replies) keys.TypeLine(reply);
  }
  // Writes one line on channel 5 and closes it, so the file can be read.
  void FinishOutput(std::string_view line) {
    // The expected contents show that the channel ends the line with "\r\n".
    channels.WriteLine(5, line);
    channels.CloseChannels({5});
  }
  std::string Full(std::string_view name) const {
    return scratch.path().string() + "/" + std::string(name);
  }
  const Screen& screen() const { return console.screen(); }

  testing::TempDirectory scratch;
  // Must stay below scratch: members are built in the order of declaration, and this one reads
  // scratch.path(). On the way out it is destroyed first, while scratch still exists.
  testing::CurrentDirectoryScope inScratch{scratch.path()};
  FileSelection files;
};

TEST_F(FileSelectionTest, WorkingDirectoryScreenThenAMissingOutputIsCreatedSilently) {
  // Has to come before the dialogue, because the location screen is gone once the call returns and
  // can then be found just in the recording.
  keys.RecordScreens();
  Reply({"", "in.dat", "out.dat"});
  SelectStationAFiles(io, files);

  const Screen& first = keys.screensAtWaits().front();
  EXPECT_EQ("The current drive and working directory are " + scratch.path().string(),
            Row(first, 1));
  EXPECT_EQ("This will be the location of your input and output files.", Row(first, 2));
  EXPECT_EQ("Press [RETURN] to accept the current drive and working directory,", Row(first, 3));
  // RowText keeps trailing blanks where Row drops them. The 38 characters are the 37 of the
  // sentence and the blank after it.
  EXPECT_EQ("or else enter the new drive and path. ", first.RowText(4).substr(0, 38));
  EXPECT_TRUE(HasColours(first, 3, 1, 6, kNormalColours));
  // "Press " fills columns 1 to 6, so the eight characters of "[RETURN]" stand in 7 to 14, and
  // they alone are in reverse video.
  EXPECT_TRUE(HasColours(first, 3, 7, 14, kReverseColours));
  EXPECT_TRUE(HasColours(first, 3, 15, 80, kNormalColours));

  // The empty first reply took the current directory as the location.
  EXPECT_EQ(scratch.path().string(), files.location);
  EXPECT_EQ("in.dat", files.inputNameA);
  EXPECT_EQ("out.dat", files.outputNameA);
  // The flag is set because out.dat was not there and had to be created. No question was needed,
  // so the screen is blank at the end.
  EXPECT_TRUE(files.createdFlag);
  EXPECT_FALSE(files.appendChosen);
  EXPECT_TRUE(TextRows(screen()).empty());
  FinishOutput("new");
  EXPECT_EQ("new\r\n", scratch.Read("out.dat"));
}

TEST_F(FileSelectionTest, TypedLocationWithTrailingSlashAndEmptyNamesAskedAgain) {
  std::filesystem::create_directory("runs");
  std::string location = scratch.path().string() + "/runs/";
  // The two empty lines are the refused replies, one for the input name and one for the output
  // name. If either were accepted, the names behind it would shift by one question.
  Reply({location, "", "in.dat", "", "out.dat"});
  SelectStationAFiles(io, files);
  // The location is stored as typed, slash included. Opening runs/out.dat still works, as
  // FullFileName adds no second slash.
  EXPECT_EQ(location, files.location);
  EXPECT_EQ("in.dat", files.inputNameA);
  EXPECT_EQ("out.dat", files.outputNameA);
  FinishOutput("new");
  EXPECT_EQ("new\r\n", scratch.Read("runs/out.dat"));
}

TEST_F(FileSelectionTest, ExistingOutputShowsItsNameInReverseVideoThenTheQuestion) {
  scratch.Write("old.dat", "old\r\n");
  Reply({"", "in.dat", "old.dat"});
  // No reply is queued for the overwrite question, so the input ends there and the question is
  // still on the screen for the checks below.
  EXPECT_THROW(SelectStationAFiles(io, files), InputEnded);

  std::string message = Full("old.dat") + " already exits.";
  EXPECT_EQ((std::vector<std::string>{message, Trimmed(std::string(kQuestion))}),
            TextRows(screen()));
  EXPECT_EQ("", Row(screen(), 1));
  EXPECT_EQ(message, Row(screen(), 2));
  EXPECT_EQ(std::string(kQuestion), screen().RowText(3).substr(0, kQuestion.size()));
  int length = static_cast<int>(message.size());
  // Reverse video must stop with the last character of the message. Its length depends on the
  // scratch path, so the column is computed and not written as a number.
  EXPECT_TRUE(HasColours(screen(), 2, 1, length, kReverseColours));
  EXPECT_TRUE(HasColours(screen(), 2, length + 1, 80, kNormalColours));
  EXPECT_EQ(kNormalColours, screen().colours());
  // The output is not opened before the question has its answer, so an unanswered question leaves
  // the old file alone.
  EXPECT_FALSE(channels.IsOpen(5));
}

// The contents tell the two answers apart: "old" survives an append and is lost in an overwrite.
struct AnswerCase {
  std::vector<std::string_view> replies;  // to the existing-file question
  int asked;                              // how often the question was shown
  std::string_view contents;              // of the file after one line "new"
};

TEST_F(FileSelectionTest, StationAWantsExactlyOneLetter) {
  // A longer word is refused even if its first letter would do: "yes" and the empty reply are both
  // asked again before "y" is taken. Upper and lower case count the same.
  const AnswerCase cases[] = {
      {{"yes", "", "y"}, 3, "new\r\n"},
      {{"Y"}, 1, "new\r\n"},
      {{"append", "a"}, 2, "old\r\nnew\r\n"},
      {{"A"}, 1, "old\r\nnew\r\n"},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.replies.front());
    // Written afresh for each case, since the case before has changed it. As the file exists each
    // time, createdFlag stays false and the question keeps being asked.
    scratch.Write("old.dat", "old\r\n");
    Reply({"", "in.dat", "old.dat"});
    for (std::string_view reply : c.replies) keys.TypeLine(reply);
    SelectStationAFiles(io, files);
    // The first question stands on row 3 and each repeat one row lower, so row - 3 is the index of
    // the reply. For "yes", "", "y" these are rows 3, 4 and 5.
    for (int row = 3; row < 3 + c.asked; ++row) {
      // The question ends in a blank that Row drops when the reply is empty, so the expected text
      // has to be trimmed too.
      EXPECT_EQ(Trimmed(std::string(kQuestion) + std::string(c.replies[row - 3])),
                Row(screen(), row));
    }
    // False after the call even in the cases answered with "a". That the file was appended to can
    // be seen from its contents alone.
    EXPECT_FALSE(files.appendChosen);
    FinishOutput("new");
    EXPECT_EQ(c.contents, scratch.Read("old.dat"));
  }
}

TEST_F(FileSelectionTest, StationBTakesTheFirstLetter) {
  // Here "yes" and "append" are accepted at once by their first letter, while an empty reply and
  // "x" are asked again.
  const AnswerCase cases[] = {
      {{"yes"}, 1, "new\r\n"},
      {{"", "x", "y"}, 3, "new\r\n"},
      {{"append"}, 1, "old\r\nnew\r\n"},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.replies.front());
    scratch.Write("old.dat", "old\r\n");
    // Station B does not ask for a location but uses the one station A left, so without that
    // dialogue it has to be set by hand.
    files.location = scratch.path().string();
    Reply({"inb.dat", "old.dat"});
    for (std::string_view reply : c.replies) keys.TypeLine(reply);
    SelectStationBFiles(io, files);
    EXPECT_EQ("inb.dat", files.inputNameB);
    EXPECT_EQ("old.dat", files.outputNameB);
    for (int row = 3; row < 3 + c.asked; ++row) {
      EXPECT_EQ(Trimmed(std::string(kQuestion) + "? " + std::string(c.replies[row - 3])),
                Row(screen(), row));
    }
    FinishOutput("new");
    EXPECT_EQ(c.contents, scratch.Read("old.dat"));
  }
}

// The screen at the wait for the first key typed after `prompt` on `row`.
const Screen* ScreenAtPrompt(const std::vector<Screen>& screens, int row, std::string_view prompt) {
  // The match is exact, so a row that already shows part of a reply does not count. Row has
  // dropped the blank behind the "?", which is why "?" alone is added.
  auto found = std::find_if(screens.begin(), screens.end(), [&](const Screen& screen) {
    return Row(screen, row) == std::string(prompt) + "?";
  });
  // The pointer leads into the caller's vector and holds as long as that vector is unchanged.
  // Callers must test for null before they use it.
  return found == screens.end() ? nullptr : &*found;
}

TEST_F(FileSelectionTest, ReplyNAsksOnlyTheOutputNameAgain) {
  scratch.Write("old.dat", "old\r\n");
  keys.RecordScreens();
  // Just one name follows the "N". A dialogue that went back to the location or the input name
  // would take new.dat for that instead.
  Reply({"", "in.dat", "old.dat", "N", "new.dat"});
  SelectStationAFiles(io, files);

  // The message is on row 2 and the question on row 3, so the repeated prompt lands on row 4, with
  // no clearing in between.
  const Screen* again = ScreenAtPrompt(keys.screensAtWaits(), 4, kOutputPromptA);
  ASSERT_NE(nullptr, again);
  EXPECT_EQ(
      (std::vector<std::string>{Full("old.dat") + " already exits.", std::string(kQuestion) + "N",
                                std::string(kOutputPromptA) + "?"}),
      TextRows(*again));
  EXPECT_EQ(scratch.path().string(), files.location);
  EXPECT_EQ("in.dat", files.inputNameA);
  EXPECT_EQ("new.dat", files.outputNameA);
  FinishOutput("new");
  EXPECT_EQ("old\r\n", scratch.Read("old.dat"));
  EXPECT_EQ("new\r\n", scratch.Read("new.dat"));
}

TEST_F(FileSelectionTest, ReplyNEmptiesTheStationAOutputName) {
  scratch.Write("old.dat", "old\r\n");
  Reply({"", "in.dat", "old.dat", "n"});
  // The input ends at the repeated prompt, which shows the state between the "n" and the next
  // name: the old name is already gone and nothing is open.
  EXPECT_THROW(SelectStationAFiles(io, files), InputEnded);
  EXPECT_EQ(std::string(kOutputPromptA) + "?", Row(screen(), 4));
  EXPECT_EQ("", files.outputNameA);
  EXPECT_FALSE(channels.IsOpen(5));
}

TEST_F(FileSelectionTest, ReplyNAtStationBAsksTheOutputNameAgain) {
  scratch.Write("old.dat", "old\r\n");
  files.location = scratch.path().string();
  keys.RecordScreens();
  // The word "no" is enough here, since station B goes by the first letter.
  Reply({"inb.dat", "old.dat", "no", "new.dat"});
  SelectStationBFiles(io, files);
  EXPECT_NE(nullptr, ScreenAtPrompt(keys.screensAtWaits(), 4, kOutputPromptB));
  EXPECT_EQ("inb.dat", files.inputNameB);
  EXPECT_EQ("new.dat", files.outputNameB);
  FinishOutput("new");
  EXPECT_EQ("old\r\n", scratch.Read("old.dat"));
}

TEST_F(FileSelectionTest, OnceAFileWasCreatedExistingOutputsAreAppendedToWithoutAQuestion) {
  Reply({"", "in.dat", "out.dat"});
  SelectStationAFiles(io, files);
  // Channel 5 is left open on purpose. Station B's selection has to bring this line into the file
  // before its own output follows.
  channels.WriteLine(5, "A");

  // Station B names the same file while channel 5 still holds it.
  Reply({"inb.dat", "out.dat"});
  SelectStationBFiles(io, files);
  // A blank screen proves that no question was asked, although out.dat now exists: createdFlag
  // from station A's call decides it.
  EXPECT_EQ(std::vector<std::string>{}, TextRows(screen()));
  FinishOutput("B");
  EXPECT_EQ("A\r\nB\r\n", scratch.Read("out.dat"));

  // The next pass after a restart: the flag has stayed set.
  files.outputNameA.clear();
  // The wipe keeps leftovers of the earlier dialogue out of the next check for a blank screen.
  console.ClearScreen();
  Reply({"", "in.dat", "out.dat"});
  SelectStationAFiles(io, files);
  EXPECT_TRUE(TextRows(screen()).empty());
  FinishOutput("A2");
  EXPECT_EQ("A\r\nB\r\nA2\r\n", scratch.Read("out.dat"));
}

TEST_F(FileSelectionTest, StationBSameNameAsAnExistingStationAFileIsAsked) {
  scratch.Write("out.dat", "old\r\n");
  // The file was there before the run, so it is not created and createdFlag stays false. That is
  // why station B has to ask about the same name again.
  Reply({"", "in.dat", "out.dat", "A"});
  SelectStationAFiles(io, files);
  channels.WriteLine(5, "A");
  Reply({"inb.dat", "out.dat", "A"});
  SelectStationBFiles(io, files);
  EXPECT_EQ(std::string(kQuestion) + "? A", Row(screen(), 3));
  FinishOutput("B");
  // Each "A" reply kept what was there, so the lines stand in the order they were written.
  EXPECT_EQ("old\r\nA\r\nB\r\n", scratch.Read("out.dat"));
  EXPECT_FALSE(files.createdFlag);
}

constexpr std::string_view kInputOfThisRun =
    "That is an input file of this run; enter another name.";

// The station-A record under any of its names is refused as its output before
// anything is opened, and the output name alone is asked again.
TEST_F(FileSelectionTest, TheStationRecordIsRefusedAsItsOutput) {
  scratch.Write("a.dat", "10,1\r\n");
  // The target of a symbolic link is looked up from the link's own directory, so the bare name
  // finds a.dat beside it. The hard link is a second name of the same file, which no comparison of
  // path texts could reveal.
  std::filesystem::create_symlink("a.dat", scratch.path() / "link.dat");
  std::filesystem::create_hard_link(scratch.path() / "a.dat", scratch.path() / "hard.dat");
  keys.RecordScreens();
  Reply({"", "a.dat", "a.dat", "./a.dat", "link.dat", "hard.dat", "outa.dat"});
  SelectStationAFiles(io, files);
  // The first output prompt is on row 6, and each of the four refused names takes two rows, its
  // prompt and the refusal. The fifth prompt is therefore on row 6 + 4 * 2 = 14.
  const Screen* last = ScreenAtPrompt(keys.screensAtWaits(), 14, kOutputPromptA);
  ASSERT_NE(nullptr, last);
  int row = 6;
  for (std::string_view name : {"a.dat", "./a.dat", "link.dat", "hard.dat"}) {
    EXPECT_EQ(std::string(kOutputPromptA) + "? " + std::string(name), Row(*last, row++));
    EXPECT_EQ(kInputOfThisRun, Row(*last, row++));
  }
  EXPECT_EQ("outa.dat", files.outputNameA);
  FinishOutput("new");
  // The unchanged record shows that none of the refused names was opened for output.
  EXPECT_EQ("10,1\r\n", scratch.Read("a.dat"));
  EXPECT_EQ("new\r\n", scratch.Read("outa.dat"));
}

// Station B refuses both records of the run, even once createdFlag would have
// it append without a question.
TEST_F(FileSelectionTest, StationBRefusesBothRecordsOfTheRun) {
  scratch.Write("sta.dat", "10,1\r\n");
  scratch.Write("stb.dat", "20,2\r\n");
  Reply({"", "sta.dat", "outa.dat"});
  SelectStationAFiles(io, files);
  // Without the flag the test would prove less: it is what would otherwise let station B append to
  // an existing file without asking.
  ASSERT_TRUE(files.createdFlag);
  keys.RecordScreens();
  // The first name is station B's input. The next two are refused as outputs, and outb.dat is
  // taken.
  Reply({"stb.dat", "sta.dat", "stb.dat", "outb.dat"});
  SelectStationBFiles(io, files);
  // One row for the input prompt and two for each refused name put the third output prompt on row
  // 6.
  const Screen* last = ScreenAtPrompt(keys.screensAtWaits(), 6, kOutputPromptB);
  ASSERT_NE(nullptr, last);
  EXPECT_EQ((std::vector<std::string>{
                std::string(kInputPromptB) + "? stb.dat", std::string(kOutputPromptB) + "? sta.dat",
                std::string(kInputOfThisRun), std::string(kOutputPromptB) + "? stb.dat",
                std::string(kInputOfThisRun), std::string(kOutputPromptB) + "?"}),
            TextRows(*last));
  FinishOutput("B");
  EXPECT_EQ("10,1\r\n", scratch.Read("sta.dat"));
  EXPECT_EQ("20,2\r\n", scratch.Read("stb.dat"));
  EXPECT_EQ("B\r\n", scratch.Read("outb.dat"));
}

// A record that does not exist holds no data to protect: its name is taken.
TEST_F(FileSelectionTest, AMissingRecordIsNoReasonToRefuse) {
  Reply({"", "missing.dat", "missing.dat"});
  SelectStationAFiles(io, files);
  EXPECT_EQ("missing.dat", files.outputNameA);
  // The output was created under the name given for the input, so it counts as a new file.
  EXPECT_TRUE(files.createdFlag);
}

TEST_F(FileSelectionTest, AnotherErrorOfTheCheckGivesTheFatalReport) {
  // The directory does not exist, so looking for the output fails with something other than a
  // missing file. That error is reported on the screen and ends the run.
  Reply({scratch.path().string() + "/missing", "in.dat", "out.dat"});
  try {
    SelectStationAFiles(io, files);
    FAIL() << "the run should have ended";
  } catch (const ProgramExit& exit) {
    // The fatal report ends the run with status 0, so the status alone does not tell it from a
    // normal end.
    EXPECT_EQ(0, exit.status);
  }
  EXPECT_EQ((std::vector<std::string>{"ERROR DETECTED.   76", "LINE DETECTED.   0",
                                      "Debug and restart program."}),
            TextRows(screen()));
  // Checks the blank after the number, which Row would have dropped. The text up to and with that
  // blank is 21 characters long.
  EXPECT_EQ("ERROR DETECTED.   76 ", screen().RowText(1).substr(0, 21));
  EXPECT_FALSE(files.createdFlag);
  EXPECT_FALSE(channels.IsOpen(5));
}

TEST_F(FileSelectionTest, AnOutputThatCannotBeCreatedIsAnUntrappedError) {
  // /sys reports a missing file, then refuses to create it, even to root.
  if (!std::filesystem::is_directory("/sys/kernel")) GTEST_SKIP() << "no /sys here";
  Reply({"/sys", "in.dat", "vardel_out.dat"});
  try {
    SelectStationAFiles(io, files);
    FAIL() << "the run should have ended";
  } catch (const UntrappedError& untrapped) {
    // A failure to create the file takes another way than the failed check of the test before: it
    // leaves the dialogue as an UntrappedError that carries its code.
    EXPECT_EQ(kPathFileAccessError, untrapped.error.code);
  }
  // The flag must not be set by an attempt that failed, or later outputs would be appended to
  // without a question.
  EXPECT_FALSE(files.createdFlag);
  EXPECT_FALSE(channels.IsOpen(5));
}

}  // namespace
}  // namespace vardel
