#include "console/stream_backend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "errors/interruption.h"
#include "errors/program_end.h"

namespace vardel {
namespace {

// The plain-stream console on pipes: the input is given whole, then ends;
// the transcript is read back once the backend is done.
class PipedConsole {
 public:
  explicit PipedConsole(const std::string& input) {
    ClearPendingSignals();
    if (write(input_.write, input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
      throw std::runtime_error("input too long for the pipe");
    }
    input_.CloseWrite();
  }

  Console& console() { return console_; }

  std::string Transcript() {
    backend_.Finish(console_.screen());
    output_.CloseWrite();
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(output_.read, buffer, sizeof buffer)) > 0;) {
      text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
  }

 private:
  struct Pipe {
    Pipe() {
      int fds[2];
      if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
      read = fds[0];
      write = fds[1];
    }
    ~Pipe() {
      close(read);
      CloseWrite();
    }
    void CloseWrite() {
      if (write >= 0) close(std::exchange(write, -1));
    }
    int read = -1;
    int write = -1;
  };

  Pipe input_;
  Pipe output_;
  StreamBackend backend_{input_.read, output_.write};
  Console console_{backend_};
};

constexpr const char* kRefused = "Name? \n\nRedo from start\n";

TEST(StreamBackendTest, ALineWithACharacterTheCodePageLacksIsRefusedWhole) {
  const char* lines[] = {
      "h\xE2\x82\xAC"
      "1.txt",                     // the euro sign
      "h\xED\xA0\x80.txt",         // an encoded surrogate (half of a character beyond 16 bits)
      "h\xF0\x9F\x98\x80.txt",     // a character beyond 16 bits
      "h\xE2\x98\xBA.txt",         // the smiley of Ctrl+A: no typed character becomes an editor key
      "\xC3\xA9\xE2\x82\xAC\x03",  // refused before its Ctrl+C could act
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    PipedConsole stream(std::string(line) + "\nh2.txt\n");
    EXPECT_EQ("h2.txt", stream.console().PromptText("Name", Suffix::kQuestionMark));
    EXPECT_EQ(std::string(kRefused) + "Name? h2.txt\n", stream.Transcript());
  }
}

TEST(StreamBackendTest, BytesThatAreNoUtf8CharacterAreTakenAsSingleBytes) {
  const struct {
    std::string line;
    std::string reply;
  } cases[] = {
      {"caf\xC3\xA9.txt", "caf\x82.txt"},  // é is the code page's byte 130
      {"\x82t\x82", "\x82t\x82"},          // single-byte text of the code page itself
      {"\xC0\xAF", "\xC0\xAF"},            // an overlong "/" stays two bytes
      {"\xE0\x80\xAF", "\xE0\x80\xAF"},    // and so does a longer one
      {"a\xE2\x82", "a\xE2\x82"},          // a cut sequence
      {"\xFF\xFE", "\xFF\xFE"},
  };
  for (const auto& [line, reply] : cases) {
    SCOPED_TRACE(line);
    PipedConsole stream(line + "\n");
    EXPECT_EQ(reply, stream.console().PromptText("Name", Suffix::kQuestionMark));
  }
}

TEST(StreamBackendTest, AKeyWaitLineStartingWithAMissingCharacterIsRefusedLikeTheKey) {
  PipedConsole stream("\xE2\x82\xAC\n \ny\xE2\x82\xAC\n");
  EXPECT_EQ(" ", stream.console().WaitForKey());  // the euro line is taken and dropped
  EXPECT_EQ("y", stream.console().WaitForKey());  // only the first character counts
}

TEST(StreamBackendTest, ControlCharactersOfAReplyShowTheirGlyphs) {
  // Ctrl+A, Ctrl+D and Ctrl+Z are no editor keys: they stay in the reply.
  PipedConsole stream("a\x01\x04\x1A\n");
  EXPECT_EQ("a\x01\x04\x1A", stream.console().PromptText("Name", Suffix::kQuestionMark));
  EXPECT_EQ("Name? a\xE2\x98\xBA\xE2\x99\xA6\xE2\x86\x92\n", stream.Transcript());
}

std::string Repeated(std::string_view text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// Lines far longer than a reply can hold: every key of the line acts as if
// typed, so what the reply holds is decided by the whole line.
TEST(StreamBackendTest, EveryKeyOfALongLineActs) {
  const std::string many(10000, 'x');
  const struct {
    std::string line;
    std::string reply;
  } cases[] = {
      {std::string(300, 'a') + "\b", std::string(254, 'a')},  // 45 refused, then one deleted
      {many + "\x1b"
              "12",
       "12"},  // Esc clears the reply
      {many + "\x0b"
              "ab",
       "ab" + std::string(253, 'x')},                  // Home, then overwrite
      {"12\r" + many, "12"},                           // Enter ends the reply where it stands
      {Repeated("\xC3\xA9", 10000) + "\x15ok", "ok"},  // Ctrl+U behind 20000 bytes of é
  };
  for (const auto& [line, reply] : cases) {
    SCOPED_TRACE(::testing::PrintToString(line.substr(0, 20)) + "...");
    PipedConsole stream(line + "\n");
    EXPECT_EQ(reply, stream.console().PromptText("Name", Suffix::kQuestionMark));
    EXPECT_EQ("Name? " + reply + "\n", stream.Transcript());
  }
}

TEST(StreamBackendTest, ALongLineEndingInACharacterTheCodePageLacksIsRefusedWhole) {
  PipedConsole stream(std::string(10000, 'x') + "\x03\xE2\x82\xAC\nh2.txt\n");
  EXPECT_EQ("h2.txt", stream.console().PromptText("Name", Suffix::kQuestionMark));
  EXPECT_EQ(std::string(kRefused) + "Name? h2.txt\n", stream.Transcript());
}

TEST(StreamBackendTest, ACtrlCAtTheEndOfALongLineBreaks) {
  PipedConsole stream(std::string(10000, 'x') + "\x03\n");
  EXPECT_THROW(stream.console().PromptText("Name", Suffix::kQuestionMark), BreakRequest);
  ClearPendingSignals();
}

TEST(StreamBackendTest, AKeyWaitTakesTheFirstCharacterOfALongLine) {
  PipedConsole stream("\xC3\xA9" + std::string(10000, 'z') + "\ny\n");
  EXPECT_EQ("\x82", stream.console().WaitForKey());
  EXPECT_EQ("y", stream.console().WaitForKey());
}

}  // namespace
}  // namespace vardel
