#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "textio/channel_fixture.h"
#include "textio/printer.h"

namespace vardel {
namespace {

using ChannelPrinterTest = ChannelTest;

TEST_F(ChannelPrinterTest, LptOneInAnyCaseIsThePrinter) {
  // Blanks may stand around the optional BIN, but not inside it, and nothing else may follow the
  // colon.
  const std::string accepted[] = {"lpt1:", "LPT1:", "Lpt1:", "lpt1:  ", "LPT1:BIN", "lpt1: bin "};
  for (const std::string& name : accepted) {
    SCOPED_TRACE(name);
    table.OpenChannel(name, 10, OpenMode::kWrite);
    table.WriteLine(10, name);
    // The file is read before the close, so the line must already be there. It holds this name
    // alone because each open starts a new job.
    EXPECT_EQ(name + "\r\n", ReadFile("printer.txt"));
    table.CloseChannels({10});
  }
  const std::string refused[] = {"lpt1:x", "LPT1:BINX", "lpt1:b in"};
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    EXPECT_EQ(kBadFileName, ErrorOf([&] { table.OpenChannel(name, 10, OpenMode::kWrite); }));
  }
  EXPECT_EQ(kBadFileMode, ErrorOf([&] { table.OpenChannel("lpt1:", 10, OpenMode::kRead); }));
  EXPECT_FALSE(table.IsOpen(10));
}

TEST_F(ChannelPrinterTest, APrintJobStartsAfreshAndIsNotBuffered) {
  // Even append mode drops the last job, and it does so at the open, where a disk file keeps its
  // contents until data is written or the channel closed.
  WriteFile("printer.txt", "last job\r\n");
  table.OpenChannel("lpt1:", 10, OpenMode::kAppend);
  EXPECT_EQ("", ReadFile("printer.txt"));
  table.WriteText(10, "RESULTS");
  EXPECT_EQ("RESULTS", ReadFile("printer.txt"));
}

TEST_F(ChannelPrinterTest, AMissingPrinterGives68) {
  // The variable is set only while the table is built and is gone before the open, so the table
  // must take its printer at construction. The last check then sees the default device.
  setenv("VARDEL_PRINTER", "/nonexistent/dir/lp", 1);
  ChannelTable run;
  unsetenv("VARDEL_PRINTER");
  EXPECT_EQ(kDeviceUnavailable, ErrorOf([&] { run.OpenChannel("lpt1:", 10, OpenMode::kWrite); }));
  EXPECT_FALSE(run.IsOpen(10));
  EXPECT_EQ("/dev/lp0", PrinterSettings::FromEnvironment().device);
}

// A printer that stands for one of the run's records, under any name, is
// not available: the record is a measurement that cannot be made again.
TEST_F(ChannelPrinterTest, APrinterThatIsARecordOfTheRunGives68) {
  WriteFile("station.dat", "10,0.15\r\n");
  ASSERT_EQ(0, symlink("station.dat", "printer-link"));
  for (const char* device : {"station.dat", "./station.dat", "printer-link"}) {
    SCOPED_TRACE(device);
    ChannelTable run(PrinterSettings(device, true));
    run.NoteRunInput("station.dat");
    EXPECT_EQ(kDeviceUnavailable, ErrorOf([&] { run.OpenChannel("lpt1:", 10, OpenMode::kWrite); }));
    EXPECT_FALSE(run.IsOpen(10));
  }
  EXPECT_EQ("10,0.15\r\n", ReadFile("station.dat"));
}

// A print spooler `lp` first on PATH for the life of the object, written as
// `body`; VARDEL_PRINTER unset meanwhile.
class SpoolerOnPath {
 public:
  explicit SpoolerOnPath(const std::string& body) {
    folder_.Write("lp", "#!/bin/sh\n" + body + "\n");
    chmod((folder_.path() / "lp").c_str(), 0755);
    const char* path = getenv("PATH");
    oldPath_ = path ? path : "/usr/bin:/bin";
    setenv("PATH", (folder_.path().string() + ":" + oldPath_).c_str(), 1);
    unsetenv("VARDEL_PRINTER");
  }
  ~SpoolerOnPath() { setenv("PATH", oldPath_.c_str(), 1); }
  SpoolerOnPath(const SpoolerOnPath&) = delete;
  SpoolerOnPath& operator=(const SpoolerOnPath&) = delete;

  /// What the spooler wrote into its folder.
  std::string Read(std::string_view name) const { return folder_.Read(name); }

 private:
  testing::TempDirectory folder_;
  std::string oldPath_;
};

// Without VARDEL_PRINTER, a system with a spooler prints through it: the
// job's bytes on its standard input, with the printer's line rule, handed
// over when the channel closes.
TEST_F(ChannelPrinterTest, TheSpoolerOnPathPrintsTheJob) {
  const SpoolerOnPath lp("cat > \"${0%/*}/job.txt\"");
  ChannelTable run(PrinterSettings::FromEnvironment());
  run.OpenChannel("lpt1:", 10, OpenMode::kWrite);
  run.WriteLine(10, "RESULTS");
  run.WriteLine(10, std::string(85, 'c'));
  run.CloseChannels({10});
  EXPECT_EQ("RESULTS\r\n" + std::string(80, 'c') + "\r\n" + std::string(5, 'c') + "\r\n",
            lp.Read("job.txt"));

  // VARDEL_PRINTER still names the printer.
  setenv("VARDEL_PRINTER", Path("printer.txt").c_str(), 1);
  ChannelTable named(PrinterSettings::FromEnvironment());
  unsetenv("VARDEL_PRINTER");
  named.OpenChannel("lpt1:", 10, OpenMode::kWrite);
  named.WriteLine(10, "NAMED");
  named.CloseChannels({10});
  EXPECT_EQ("NAMED\r\n", ReadFile("printer.txt"));
}

// A spooler that refuses the job is a printer that is not there: 68, as the
// dialogue has always reported it, and nothing of the spooler's own talk on
// the program's screen.
TEST_F(ChannelPrinterTest, ASpoolerThatRefusesTheJobGives68) {
  const SpoolerOnPath lp("cat >/dev/null; echo 'lp: no default destination'; exit 1");
  ChannelTable run(PrinterSettings::FromEnvironment());
  ::testing::internal::CaptureStdout();
  run.OpenChannel("lpt1:", 10, OpenMode::kWrite);
  run.WriteLine(10, "RESULTS");
  EXPECT_EQ(kDeviceUnavailable, ErrorOf([&] { run.CloseChannels({10}); }));
  EXPECT_EQ("", ::testing::internal::GetCapturedStdout());
  EXPECT_FALSE(run.IsOpen(10));
}

TEST_F(ChannelPrinterTest, LinesAreBrokenAtEightyColumns) {
  table.OpenChannel("lpt1:", 10, OpenMode::kWrite);
  // 70 + 20 passes 80 columns, so the 20 letters move whole to a new line. The 85 letters start at
  // column 0 and do not fit any line, so they are cut into 80 and 5.
  table.WriteText(10, std::string(70, 'a'));
  table.WriteLine(10, std::string(20, 'b'));
  table.WriteLine(10, std::string(85, 'c'));
  table.CloseChannels({10});
  EXPECT_EQ(std::string(70, 'a') + "\r\n" + std::string(20, 'b') + "\r\n" + std::string(80, 'c') +
                "\r\n" + std::string(5, 'c') + "\r\n",
            ReadFile("printer.txt"));
}

struct LineCase {
  std::string before;  // written first, without a line end
  std::string text;
  bool lineEnd;
  std::string sent;  // what the printer receives for `text`
};

// A line that reaches column 80 is ended at once, so a line end asked for as well gives a second
// one. Text that fits exactly stays (70 + 10), and text that does not gets the break in front (70
// + 11). The fit counts printable bytes only: after 79, "\b\bxy" counts as 2 and breaks, although
// the backspaces would make room.
TEST(PrinterLineTest, EveryLineEndIsOneCarriageReturnAndOneLineFeed) {
  const LineCase cases[] = {
      {"", "abc", true, "abc\r\n"},
      {"", "a\r\nb", false, "a\r\nb"},
      {"", "a\rb", false, "a\r\nb"},
      {"", "a\nb", false, "a\nb"},
      {"", std::string(80, 'x'), false, std::string(80, 'x') + "\r\n"},
      {"", std::string(80, 'x'), true, std::string(80, 'x') + "\r\n\r\n"},
      {std::string(70, 'a'), std::string(10, 'b'), false, std::string(10, 'b') + "\r\n"},
      {std::string(70, 'a'), std::string(11, 'b'), false, "\r\n" + std::string(11, 'b')},
      {std::string(79, 'a'), "\b\bxy", false, "\r\n\b\bxy"},
      {std::string(79, 'a') + "\b", "xy", false, "xy\r\n"},
      {std::string(78, 'a'), "\x07z", false, "\x07z"},
      {std::string(79, 'a'), "", true, "\r\n"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.before + "|" + c.text));
    PrinterLine line;
    // The output of this call is dropped; it only brings the line to the starting column.
    line.Render(c.before, false);
    EXPECT_EQ(c.sent, line.Render(c.text, c.lineEnd));
  }
}

TEST(PrinterLineTest, TheColumnCountsPrintableBytesSinceTheLastReturn) {
  PrinterLine line;
  // The return sets the column to 0, "de" makes it 2, the backspace 1, \x01 adds nothing and \xe9
  // makes it 2 again.
  line.Render("abc\rde\b\x01\xe9", false);
  EXPECT_EQ(2, line.column());
}

}  // namespace
}  // namespace vardel
