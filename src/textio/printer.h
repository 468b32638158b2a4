#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace vardel {

/// Which host device stands for the printer "lpt1:".
struct PrinterSettings {
  explicit PrinterSettings(std::string printerDevice = "/dev/lp0", bool createMissing = false,
                           std::string printSpooler = {})
      : device(std::move(printerDevice)),
        createFile(createMissing),
        spooler(std::move(printSpooler)) {}

  /// The device, or a plain file that stands for the printer.
  std::string device;
  /// A plain file is created when missing; the real device never is.
  bool createFile;
  /// The system's print spooler, which takes each job in place of the
  /// device; empty for none.
  std::string spooler;

  /// The device or file that VARDEL_PRINTER names; else the print spooler
  /// `lp` where PATH has one; else the first parallel port.
  static PrinterSettings FromEnvironment();
};

/// The printer's column and its 80-column line rule.
class PrinterLine final {
 public:
  static constexpr int kWidth = 80;

  /// The bytes that reach the printer for `text` followed, when `lineEnd` is
  /// set, by a line end: a line end goes before a text too long for the rest
  /// of the line and after the 80th printable byte; every line end is CR LF.
  std::string Render(std::string_view text, bool lineEnd);

  int column() const { return column_; }

 private:
  void Put(char byte, std::string& out);

  int column_ = 0;
  bool lineFeedSent_ = false;  // a CR just went out with its LF
};

}  // namespace vardel
