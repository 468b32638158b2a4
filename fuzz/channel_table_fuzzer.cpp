// The channel table on random sequences of opens, writes, closes, deletes and
// reads over a few names in a sandbox directory, checked after every step
// against a small model of what each file must hold on the disk: the 512-byte
// buffer, the one-writer rule, the byte 26 that Append writes over, and a file
// opened for writing that is emptied only when data first reaches it.
//
// Names: A.TXT, ./A.TXT (the same complete name), B.TXT, C.TXT, and L.TXT, at
// the start a symbolic link to B.TXT (another name of the same file), all in
// the sandbox directory.
//
// Input: one byte of starting files, then steps of one operation byte and its
// argument bytes (see RunStep).
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "errors/basic_error.h"
#include "errors/error_codes.h"
#include "fuzz_check.h"
#include "textio/channel_table.h"

namespace vardel::fuzz {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBufferSize = 512;
constexpr std::size_t kMarkSearchLength = 128;
constexpr char kEndOfFileMark = 26;

// The host files the names reach; L is the file that L.TXT becomes once its
// link is deleted and the name is opened for writing.
enum HostFile { kA, kB, kC, kL, kHostFiles };
constexpr std::array<const char*, kHostFiles> kHostNames = {"A.TXT", "B.TXT", "C.TXT", "L.TXT"};

struct Name {
  const char* text;
  HostFile host;  // for L.TXT: while its link stands, B
};
constexpr std::array<Name, 5> kNames = {
    {{"A.TXT", kA}, {"./A.TXT", kA}, {"B.TXT", kB}, {"C.TXT", kC}, {"L.TXT", kL}}};
constexpr std::array<const char*, 7> kDeleteNames = {"A.TXT", "./A.TXT", "B.TXT", "C.TXT",
                                                     "L.TXT", "*.TXT",   "A*.TXT"};
constexpr std::array<int, 8> kChannels = {1, 2, 3, 4, 1, 2, 0, 256};

// What the disk must hold, and what each channel still keeps.
struct Model {
  struct Channel {
    HostFile host;
    OpenMode mode;
    std::string buffer;                // written, not yet on the disk
    std::optional<std::size_t> cutAt;  // the length the file takes when data first reaches it
    bool fresh = true;                 // a read channel nothing has been read from
  };

  std::array<std::optional<std::string>, kHostFiles> files;  // none: missing
  bool link = true;                                          // L.TXT -> B.TXT stands
  std::map<int, Channel> channels;

  HostFile Resolve(const Name& name) const { return name.host == kL && link ? kB : name.host; }
  bool IsOpen(HostFile host) const {
    for (const auto& [number, channel] : channels) {
      if (channel.host == host) return true;
    }
    return false;
  }
};

const fs::path& Sandbox() {
  static const fs::path* const path = [] {
    std::string pattern = (fs::temp_directory_path() / "vardel-fuzz-XXXXXX").string();
    Check(mkdtemp(pattern.data()) != nullptr, "a temporary directory can be made");
    std::atexit([] { fs::remove_all(Sandbox()); });
    return new fs::path(pattern);
  }();
  return *path;
}

std::optional<std::string> HostContents(const char* name) {
  fs::path path = Sandbox() / name;
  if (!fs::exists(fs::symlink_status(path)) || fs::is_symlink(fs::symlink_status(path))) {
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteHost(const char* name, std::string_view text) {
  std::ofstream(Sandbox() / name, std::ios::binary) << text;
}

// The starting files: bit 0, 1, 2 make A, B, C exist; bit 3 removes the link.
// A ends in an end-of-file mark with bytes behind it; B's only mark stands one
// byte before the last 128, which are searched; C's first mark does too, and
// its second one is the first byte searched.
void Prepare(std::uint8_t choice, Model& model) {
  for (const fs::directory_entry& entry : fs::directory_iterator(Sandbox())) fs::remove(entry);
  const std::array<std::string, 3> starts = {
      std::string("old A\r\n") + kEndOfFileMark + "tail",
      kEndOfFileMark + std::string(128, 'b'),
      kEndOfFileMark + std::string(9, 'c') + kEndOfFileMark + std::string(127, 'z'),
  };
  for (int host = kA; host <= kC; ++host) {
    if ((choice >> host) & 1) {
      WriteHost(kHostNames[host], starts[host]);
      model.files[host] = starts[host];
    }
  }
  model.link = (choice & 8) == 0;
  if (model.link) fs::create_symlink("B.TXT", Sandbox() / "L.TXT");
}

void CheckDisk(const Model& model) {
  for (int host = kA; host < kHostFiles; ++host) {
    Check(HostContents(kHostNames[host]) == model.files[host],
          "every file holds what reached it, and no more");
  }
  Check(fs::is_symlink(fs::symlink_status(Sandbox() / "L.TXT")) == model.link,
        "the link stands until it is deleted");
}

// The bytes reach the disk: the pending cut first, then the bytes at the end.
void Land(Model& model, Model::Channel& channel, std::string_view bytes) {
  std::string& file = *model.files[channel.host];
  if (channel.cutAt) file.resize(*std::exchange(channel.cutAt, std::nullopt));
  file.append(bytes);
}

// A name in the sandbox; the working directory stays as it is, so that
// libFuzzer finds its corpus and writes its findings where it was told.
std::string InSandbox(std::string_view name) { return (Sandbox() / name).string(); }

template <typename Step>
void CheckError(int expected, Step&& step, const char* invariant) {
  int got = 0;
  try {
    step();
  } catch (const BasicError& error) {
    got = error.code;
  }
  Check(got == expected, invariant);
}

int ExpectedOpenError(const Model& model, int number, const Name& name, OpenMode mode) {
  if (number < ChannelTable::kFirstChannel || number > ChannelTable::kLastChannel) {
    return kBadFileNameOrNumber;
  }
  if (model.channels.contains(number)) return kFileAlreadyOpen;
  const HostFile host = model.Resolve(name);
  for (const auto& [other, channel] : model.channels) {
    if (channel.host == host && (mode != OpenMode::kRead || channel.mode != OpenMode::kRead)) {
      return kFileAlreadyOpen;
    }
  }
  if (mode == OpenMode::kRead && !model.files[host]) return kFileNotFound;
  return 0;
}

void Open(ChannelTable& table, Model& model, int number, const Name& name, OpenMode mode) {
  const int expected = ExpectedOpenError(model, number, name, mode);
  CheckError(
      expected, [&] { table.OpenChannel(InSandbox(name.text), number, mode); },
      "an open fails exactly where the rules say");
  if (expected != 0) return;
  const HostFile host = model.Resolve(name);
  if (!model.files[host]) model.files[host] = "";  // created at once, through the link too
  Model::Channel channel{host, mode, {}, std::nullopt};
  const std::string& file = *model.files[host];
  if (mode == OpenMode::kWrite) channel.cutAt = 0;
  if (mode == OpenMode::kAppend) {
    const std::size_t start = file.size() > kMarkSearchLength ? file.size() - kMarkSearchLength : 0;
    const std::size_t mark = file.find(kEndOfFileMark, start);
    if (mark != std::string::npos) channel.cutAt = mark;
  }
  model.channels.emplace(number, std::move(channel));
}

void Write(ChannelTable& table, Model& model, int number, const std::string& text, bool lineEnd) {
  auto entry = model.channels.find(number);
  const int expected = entry == model.channels.end()           ? kBadFileNameOrNumber
                       : entry->second.mode == OpenMode::kRead ? kBadFileMode
                                                               : 0;
  CheckError(
      expected,
      [&] {
        if (lineEnd) {
          table.WriteLine(number, text);
        } else {
          table.WriteText(number, text);
        }
      },
      "a write fails exactly where the rules say");
  if (expected != 0) return;
  Model::Channel& channel = entry->second;
  channel.buffer += text;
  if (lineEnd) channel.buffer += "\r\n";
  while (channel.buffer.size() >= kBufferSize) {
    Land(model, channel, std::string_view(channel.buffer).substr(0, kBufferSize));
    channel.buffer.erase(0, kBufferSize);
  }
}

void Close(ChannelTable& table, Model& model, bool range, int number) {
  CheckError(
      0,
      [&] {
        if (range) {
          table.CloseChannelRange(1, 10);
        } else {
          table.CloseChannels({number});
        }
      },
      "closing never fails here");
  for (auto entry = model.channels.begin(); entry != model.channels.end();) {
    const bool listed = range ? entry->first >= 1 && entry->first <= 10 : entry->first == number;
    if (!listed) {
      ++entry;
      continue;
    }
    Model::Channel& channel = entry->second;
    if (channel.mode != OpenMode::kRead) {
      std::string rest = std::move(channel.buffer);
      if (!rest.empty() || channel.mode == OpenMode::kWrite) Land(model, channel, rest);
    }
    entry = model.channels.erase(entry);
  }
}

// The names a deletion matches, as lstat sees them: the link itself counts.
std::vector<int> Matches(const Model& model, std::string_view pattern) {
  std::vector<int> matched;  // kHostNames indices; kL stands for the name L.TXT
  for (int host = kA; host < kHostFiles; ++host) {
    const bool present = host == kL ? model.link || model.files[kL] : model.files[host].has_value();
    if (!present) continue;
    const std::string_view name = kHostNames[host];
    const bool wildcard = pattern == "*.TXT" || (pattern == "A*.TXT" && name == "A.TXT");
    const bool named = pattern == name || (pattern == "./A.TXT" && name == "A.TXT");
    if (wildcard || named) matched.push_back(host);
  }
  return matched;
}

void Delete(ChannelTable& table, Model& model, const char* pattern) {
  const std::vector<int> matched = Matches(model, pattern);
  int expected = matched.empty() ? kFileNotFound : 0;
  for (int host : matched) {
    // L.TXT is open whenever what it reaches is: B through the link.
    const HostFile reached = host == kL && model.link ? kB : static_cast<HostFile>(host);
    if (model.IsOpen(reached) && model.files[reached]) expected = kFileAlreadyOpen;
  }
  CheckError(
      expected, [&] { table.DeleteFile(InSandbox(pattern)); },
      "a deletion fails exactly where the rules say");
  if (expected != 0) return;
  for (int host : matched) {
    if (host == kL && model.link) {
      model.link = false;
    } else {
      model.files[host].reset();
    }
  }
}

void Read(ChannelTable& table, Model& model, int number, bool endTest) {
  auto entry = model.channels.find(number);
  int expected = 0;
  if (entry == model.channels.end()) {
    expected = kBadFileNameOrNumber;
  } else if (entry->second.mode != OpenMode::kRead) {
    expected = endTest ? kBadFileMode : kInputPastEndOfFile;
  }
  if (expected != 0) {
    CheckError(
        expected,
        [&] {
          if (endTest) {
            table.AtEndOfFile(number);
          } else {
            table.ReadNumber(number);
          }
        },
        "a read fails exactly where the rules say");
    return;
  }
  Model::Channel& channel = entry->second;
  if (endTest) {
    const std::string& file = *model.files[channel.host];
    bool atEnd = false;
    CheckError(
        0, [&] { atEnd = table.AtEndOfFile(number); }, "the end test of a read channel works");
    if (channel.fresh) {
      Check(atEnd == (file.empty() || file.front() == kEndOfFileMark),
            "a read channel starts at the first byte of the file");
    }
    return;
  }
  channel.fresh = false;
  try {
    table.ReadNumber(number);
  } catch (const BasicError& error) {
    Check(
        error.code == kInputPastEndOfFile || error.code == kOverflow || error.code == kTypeMismatch,
        "reading a number raises only 62, 6 and 13");
  }
}

// Reads the input byte by byte; past its end every byte is 0.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool AtEnd() const { return position_ >= size_; }
  std::uint8_t Byte() { return position_ < size_ ? data_[position_++] : 0; }
  std::string Bytes(std::size_t count) {
    count = std::min(count, size_ - std::min(position_, size_));
    std::string text(reinterpret_cast<const char*>(data_ + position_), count);
    position_ += count;
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

// Operation byte, low 3 bits: 0 open, 1 to 3 write, 4 close, 5 delete, 6 end
// test, 7 read a number. The next byte holds the arguments:
//   open:   bits 0-2 channel, 3-5 name, 6-7 mode (read, write, append)
//   write:  bits 0-2 channel, bit 3 line end, bits 4-7 repeats of the text,
//           then a length byte and the text's bytes
//   close:  bits 0-2 channel, bit 3 channels 1 to 10
//   delete: the name (of seven, wildcards among them)
//   read:   bits 0-2 channel
void RunStep(Input& input, ChannelTable& table, Model& model) {
  const std::uint8_t operation = input.Byte() & 7;
  const std::uint8_t arguments = input.Byte();
  const int number = kChannels[arguments & 7];
  switch (operation) {
    case 0: {
      constexpr std::array<OpenMode, 3> kModes = {OpenMode::kRead, OpenMode::kWrite,
                                                  OpenMode::kAppend};
      Open(table, model, number, kNames[((arguments >> 3) & 7) % kNames.size()],
           kModes[(arguments >> 6) % kModes.size()]);
      return;
    }
    case 1:
    case 2:
    case 3: {
      std::string piece = input.Bytes(input.Byte());
      std::string text;
      for (int i = 0; i <= (arguments >> 4); ++i) text += piece;
      Write(table, model, number, text, (arguments & 8) != 0);
      return;
    }
    case 4:
      Close(table, model, (arguments & 8) != 0, number);
      return;
    case 5:
      Delete(table, model, kDeleteNames[arguments % kDeleteNames.size()]);
      return;
    default:
      Read(table, model, number, operation == 6);
      return;
  }
}

void Run(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  Model model;
  Prepare(input.Byte(), model);
  {
    ChannelTable table(PrinterSettings{"/dev/null", false});
    while (!input.AtEnd()) {
      RunStep(input, table, model);
      CheckDisk(model);
    }
    Check(table.CloseAll().empty(), "every close at the end writes its data");
    Check(!table.IsOpen(1) && !table.IsOpen(2) && !table.IsOpen(3) && !table.IsOpen(4),
          "the end closes every channel");
  }
  // The end of the run writes every buffer and empties every file opened for
  // writing.
  for (auto& [number, channel] : model.channels) {
    if (channel.mode == OpenMode::kRead) continue;
    if (!channel.buffer.empty() || channel.mode == OpenMode::kWrite) {
      Land(model, channel, channel.buffer);
    }
  }
  CheckDisk(model);
}

}  // namespace
}  // namespace vardel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vardel::fuzz::Run(data, size);
  return 0;
}
