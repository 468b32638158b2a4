#pragma once

#include <string>
#include <string_view>

namespace vardel {

/// Which host device stands for the printer "lpt1:".
struct PrinterSettings {
  /// The device, or a plain file that stands for the printer.
  std::string device = "/dev/lp0";
  /// A plain file is created when missing; the real device never is.
  bool createFile = false;

  /// The first parallel port, or the device or file that VARDEL_PRINTER names.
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
