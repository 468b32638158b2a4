#include "textio/file_names.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>

#include "errors/basic_error.h"
#include "errors/error_codes.h"
#include "textio/ascii.h"
#include "textio/host_errors.h"

namespace vardel {
namespace {

// Device names in the form "NAME:" (any case); only LPT1 is ever opened.
constexpr std::array<std::string_view, 9> kDeviceNames = {"LPT1", "KYBD", "SCRN", "CONS", "COM1",
                                                          "COM2", "LPT2", "LPT3", "PIPE"};

// Characters the program refuses in the name of a file it opens or creates.
// The host would take most of them, but names stay portable between the
// program's installations; "\" is refused as well, since a name holding one was
// meant for a system where it separates directories.
constexpr std::string_view kForbiddenInFileName = "\"+,:;<=>[]|\\";

// The device a name of the form "NAME:options" denotes, or none.
std::string_view DeviceOf(std::string_view name) {
  if (name.size() < 5 || name[4] != ':') return {};
  for (std::string_view device : kDeviceNames) {
    if (EqualsIgnoringCase(name.substr(0, 4), device)) return device;
  }
  return {};
}

ExaminedName ExamineDevice(std::string_view name, std::string_view device) {
  if (device != "LPT1") return {NameKind::kOtherDevice, {}};
  std::string_view option = TrimBlanks(name.substr(5));
  if (!option.empty() && !EqualsIgnoringCase(option, "BIN")) RaiseError(kBadFileName);
  return {NameKind::kPrinter, {}};
}

// Directories on the way are the host's own and are taken as it names them
// (the current directory among them); the characters are checked in the
// name's last part, the one the program may create.
void CheckCharacters(std::string_view name, NameUse use) {
  std::size_t lastPart = name.rfind('/');
  lastPart = lastPart == std::string_view::npos ? 0 : lastPart + 1;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char ch = name[i];
    bool wildcard = ch == '*' || ch == '?';
    if (static_cast<unsigned char>(ch) < 32) RaiseError(kBadFileName);
    if (wildcard && (use == NameUse::kOpen || i < lastPart)) RaiseError(kBadFileName);
    if (i >= lastPart && kForbiddenInFileName.find(ch) != std::string_view::npos) {
      RaiseError(kBadFileName);
    }
  }
}

}  // namespace

ExaminedName ExamineName(std::string_view name, NameUse use) {
  if (name.empty()) RaiseError(kBadFileNameOrNumber);
  if (use == NameUse::kOpen) {
    std::string_view device = DeviceOf(name);
    if (!device.empty()) return ExamineDevice(name, device);
  }
  CheckCharacters(name, use);
  return {NameKind::kDiskFile, CompleteName(name)};
}

std::string CompleteName(std::string_view name) {
  std::filesystem::path path(name);
  if (path.is_relative()) path = std::filesystem::path(CurrentDirectory()) / path;
  return path.lexically_normal().string();
}

std::string CurrentDirectory() {
  std::string buffer(256, '\0');
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno == ENOENT) RaiseError(kPathNotFound);
    if (errno != ERANGE) RaiseError(ErrorForErrno(errno));
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(buffer.find('\0'));
  if (buffer.size() > 1 && buffer.back() == '/') buffer.pop_back();
  return buffer;
}

}  // namespace vardel
