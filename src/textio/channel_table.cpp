#include "textio/channel_table.h"

#include <unistd.h>

#include <cerrno>
#include <exception>
#include <vector>

#include "errors/basic_error.h"
#include "errors/error_codes.h"
#include "errors/interruption.h"
#include "errors/program_end.h"
#include "textio/ascii.h"
#include "textio/file_matches.h"
#include "textio/host_errors.h"

namespace vardel {

ChannelTable::ChannelTable(PrinterSettings printer) : printer_(std::move(printer)) {}

// Every run closes its channels first; whatever is left has no one to tell.
ChannelTable::~ChannelTable() { static_cast<void>(CloseAll()); }

void ChannelTable::OpenChannel(std::string_view name, int channel, OpenMode mode) {
  BreakCheck();
  if (channel < kFirstChannel || channel > kLastChannel) RaiseError(kBadFileNameOrNumber);
  if (IsOpen(channel)) RaiseError(kFileAlreadyOpen);
  ExaminedName examined = ExamineName(name, NameUse::kOpen);
  switch (examined.kind) {
    case NameKind::kPrinter:
      if (mode == OpenMode::kRead) RaiseError(kBadFileMode);
      // A file that stands for the printer and is a record of the run would
      // lose the record to the print job: that printer is not available.
      if (IsRunInput(IdentityOf(printer_.device))) RaiseError(kDeviceUnavailable);
      channels_.emplace(channel, Channel::OpenPrinter(printer_));
      return;
    case NameKind::kOtherDevice:
      RaiseError(kDeviceUnavailable);  // the host offers no keyboard, screen or serial device here
    case NameKind::kDiskFile:
      CheckOneWriter(examined.completeName, mode);
      channels_.emplace(channel, Channel::OpenFile(examined.completeName, mode));
      return;
  }
}

// Several channels may read one file; a writer has it to itself.
void ChannelTable::CheckOneWriter(const std::string& completeName, OpenMode mode) const {
  std::optional<FileIdentity> identity = IdentityOf(completeName);
  for (const auto& [number, open] : channels_) {
    if (!open.IsFile(completeName, identity)) continue;
    if (mode != OpenMode::kRead || open.mode() != OpenMode::kRead) RaiseError(kFileAlreadyOpen);
  }
}

bool ChannelTable::IsFileOpen(const std::string& completeName) const {
  std::optional<FileIdentity> identity = IdentityOf(completeName);
  for (const auto& [number, open] : channels_) {
    if (open.IsFile(completeName, identity)) return true;
  }
  return false;
}

template <typename Numbers>
void ChannelTable::CloseListed(const Numbers& numbers) {
  std::exception_ptr firstError;
  for (int number : numbers) {
    auto entry = channels_.find(number);
    if (entry == channels_.end()) continue;
    // A break or a termination while the close waits for the file leaves the
    // channel in the table, its data kept for the close at the end of the run.
    try {
      entry->second.Close();
    } catch (const BasicError&) {
      if (!firstError) firstError = std::current_exception();
    }
    channels_.erase(entry);
  }
  if (firstError) std::rethrow_exception(firstError);
}

void ChannelTable::CloseChannels(std::initializer_list<int> channels) {
  BreakCheck();
  CloseListed(channels);
}

void ChannelTable::CloseChannelRange(int first, int last) {
  BreakCheck();
  std::vector<int> numbers;
  for (int number = first; number <= last; ++number) numbers.push_back(number);
  CloseListed(numbers);
}

std::vector<FailedClose> ChannelTable::CloseAll() noexcept {
  std::vector<FailedClose> failed;
  while (!channels_.empty()) {
    const int number = channels_.begin()->first;
    const std::string name = channels_.begin()->second.name();
    try {
      CloseListed(std::initializer_list<int>{number});
    } catch (const BasicError& error) {
      failed.push_back({number, name, error.code});
    } catch (const BreakRequest&) {
      // A close that waited and was cut short stays open; the next try does
      // not wait.
    } catch (const TerminationRequest&) {
    } catch (...) {
      failed.push_back({number, name, kOutOfMemory});
    }
  }
  return failed;
}

void ChannelTable::DeleteFile(std::string_view name) {
  BreakCheck();
  ExaminedName examined = ExamineName(name, NameUse::kDelete);
  std::vector<std::string> files = FilesMatching(examined.completeName);
  if (files.empty()) RaiseError(kFileNotFound);
  // Every match is checked before the first is deleted, so that a refusal
  // leaves all of them in place.
  for (const std::string& file : files) {
    if (IsFileOpen(file)) RaiseError(kFileAlreadyOpen);
  }
  for (const std::string& file : files) CheckMayDelete(file);
  for (const std::string& file : files) {
    if (unlink(file.c_str()) != 0 && errno != ENOENT) RaiseFileError(errno, file);
  }
}

namespace {

// The complete name of a disk file, or none for a device or a name that
// opening would refuse (the open reports those).
std::optional<std::string> DiskFileName(std::string_view name) {
  try {
    ExaminedName examined = ExamineName(name, NameUse::kOpen);
    if (examined.kind == NameKind::kDiskFile) return examined.completeName;
  } catch (const BasicError&) {
  }
  return std::nullopt;
}

}  // namespace

void ChannelTable::NoteRunInput(std::string_view name) {
  if (std::optional<std::string> file = DiskFileName(name)) runInputs_.push_back(*file);
}

bool ChannelTable::NamesRunInput(std::string_view name) const {
  std::optional<std::string> file = DiskFileName(name);
  return file && IsRunInput(IdentityOf(*file));
}

bool ChannelTable::IsRunInput(const std::optional<FileIdentity>& identity) const {
  if (!identity) return false;
  for (const std::string& input : runInputs_) {
    if (IdentityOf(input) == identity) return true;
  }
  return false;
}

Channel& ChannelTable::OpenEntry(int channel) {
  auto entry = channels_.find(channel);
  if (entry == channels_.end()) RaiseError(kBadFileNameOrNumber);
  return entry->second;
}

bool ChannelTable::AtEndOfFile(int channel) {
  BreakCheck();
  Channel& open = OpenEntry(channel);
  if (open.mode() != OpenMode::kRead) RaiseError(kBadFileMode);
  return open.AtEnd();
}

float ChannelTable::ReadNumber(int channel) {
  BreakCheck();
  Channel& open = OpenEntry(channel);
  if (open.mode() != OpenMode::kRead) RaiseError(kInputPastEndOfFile);
  // The blanks in front belong to no number (the item reader would skip them too).
  while (open.Peek() == ascii::kBlank) open.Take();
  open.MarkNumberStart();
  return ReadItem(open);
}

std::uint64_t ChannelTable::LastNumberOffset(int channel) {
  return OpenEntry(channel).numberStart();
}

void ChannelTable::WriteText(int channel, std::string_view text) {
  WriteEntry(channel).Write(text, /*lineEnd=*/false);
}

void ChannelTable::WriteLine(int channel, std::string_view text) {
  WriteEntry(channel).Write(text, /*lineEnd=*/true);
}

Channel& ChannelTable::WriteEntry(int channel) {
  BreakCheck();
  Channel& open = OpenEntry(channel);
  if (open.mode() == OpenMode::kRead) RaiseError(kBadFileMode);
  return open;
}

}  // namespace vardel
