#include "textio/printer.h"

#include <cstdlib>

#include "textio/ascii.h"
#include "textio/print_spooler.h"

namespace vardel {
PrinterSettings PrinterSettings::FromEnvironment() {
  const char* device = std::getenv("VARDEL_PRINTER");
  if (device != nullptr && *device != '\0') return PrinterSettings(device, true);
  PrinterSettings port;
  if (std::optional<std::string> spooler = FindPrintSpooler()) port.spooler = std::move(*spooler);
  return port;
}

std::string PrinterLine::Render(std::string_view text, bool lineEnd) {
  std::string out;
  if (column_ != 0 && static_cast<int>(text.size()) > kWidth - column_)
    Put(ascii::kCarriageReturn, out);
  for (char byte : text) Put(byte, out);
  if (lineEnd) {
    Put(ascii::kCarriageReturn, out);
    Put(ascii::kLineFeed, out);
  }
  return out;
}

// A CR always goes out with its LF, so the LF that follows it in the text is
// dropped: every line end reaches the printer once.
void PrinterLine::Put(char byte, std::string& out) {
  if (byte == ascii::kLineFeed && lineFeedSent_) {
    lineFeedSent_ = false;
    return;
  }
  lineFeedSent_ = false;
  out += byte;
  if (byte == ascii::kCarriageReturn) {
    out += ascii::kLineFeed;
    column_ = 0;
    lineFeedSent_ = true;
  } else if (byte == ascii::kBackspace) {
    if (column_ > 0) --column_;
  } else if (static_cast<unsigned char>(byte) >= 32 && ++column_ == kWidth) {
    Put(ascii::kCarriageReturn, out);
  }
}

}  // namespace vardel
