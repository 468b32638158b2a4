#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "textio/channel.h"
#include "textio/file_names.h"
#include "textio/printer.h"

namespace vardel {

/// A channel whose buffered data could not all be written when it was closed.
struct FailedClose {
  int channel = 0;
  std::string name;  // the complete file name, or the printer's device
  int error = 0;     // the numbered error of the failure
};

/// The numbered channels of the run, 1 to 255: files read or written from
/// start to end, and the printer "lpt1:". Every failure raises its numbered
/// error and leaves the table as it was.
class ChannelTable final {
 public:
  static constexpr int kFirstChannel = 1;
  static constexpr int kLastChannel = 255;

  explicit ChannelTable(PrinterSettings printer = PrinterSettings::FromEnvironment());
  ~ChannelTable();
  ChannelTable(const ChannelTable&) = delete;
  ChannelTable& operator=(const ChannelTable&) = delete;

  /// Opens the file or the printer `name` on `channel`. Raises 52 for a bad
  /// channel or an empty name, 55 when the channel or (for writing) the file
  /// is open already, 64 for a bad name, 68 for a missing printer, and the
  /// host's error for the file.
  void OpenChannel(std::string_view name, int channel, OpenMode mode);
  /// Closes each listed channel that is open, writing what is buffered; the
  /// others are skipped. Raises the first write error after closing them all.
  void CloseChannels(std::initializer_list<int> channels);
  void CloseChannelRange(int first, int last);
  /// Closes every channel, writing what is buffered; never raises. Returns
  /// the channels whose data could not all be written, in channel order.
  std::vector<FailedClose> CloseAll() noexcept;
  bool IsOpen(int channel) const { return channels_.contains(channel); }

  /// Deletes the files `name` denotes ("*" and "?" as wildcards). Raises 53
  /// when none matches, 55 when one is open, 75 when one may not be deleted.
  void DeleteFile(std::string_view name);

  /// Notes the file `name` denotes as a record that the run reads, so that no
  /// output is opened on it. Names that denote no disk file are ignored.
  void NoteRunInput(std::string_view name);
  /// Whether `name` denotes an existing file that is a noted record, under
  /// this name or another (the same device and inode).
  bool NamesRunInput(std::string_view name) const;

  /// Whether no data is left on a read channel (52 if not open, 54 if not read).
  bool AtEndOfFile(int channel);
  /// The next number of a read channel. Raises 52 if not open, 62 past the
  /// end of the data or on a write channel, 6 and 13 for a bad number.
  float ReadNumber(int channel);
  /// The byte offset in the file of the first character of the number that
  /// the last ReadNumber on `channel` took or tried to take (52 if not open).
  std::uint64_t LastNumberOffset(int channel);
  /// Writes `text` (52 if not open, 54 if read).
  void WriteText(int channel, std::string_view text);
  /// WriteText, then CR LF.
  void WriteLine(int channel, std::string_view text);

 private:
  Channel& OpenEntry(int channel);
  Channel& WriteEntry(int channel);
  void CheckOneWriter(const std::string& completeName, OpenMode mode) const;
  bool IsFileOpen(const std::string& completeName) const;
  bool IsRunInput(const std::optional<FileIdentity>& identity) const;
  template <typename Numbers>
  void CloseListed(const Numbers& numbers);

  PrinterSettings printer_;
  std::map<int, Channel> channels_;
  std::vector<std::string> runInputs_;  // complete names of the noted records
};

}  // namespace vardel
