#include "textio/printer.h"

#include <cstdlib>

namespace vardel {
namespace {

constexpr char kBackspace = 8;
constexpr char kLineFeed = 10;
constexpr char kCarriageReturn = 13;

}  // namespace

PrinterSettings PrinterSettings::FromEnvironment() {
  const char* device = std::getenv("VARDEL_PRINTER");
  if (device == nullptr || *device == '\0') return {};
  return {device, true};
}

std::string PrinterLine::Render(std::string_view text, bool lineEnd) {
  std::string out;
  if (column_ != 0 && static_cast<int>(text.size()) > kWidth - column_) Put(kCarriageReturn, out);
  for (char byte : text) Put(byte, out);
  if (lineEnd) {
    Put(kCarriageReturn, out);
    Put(kLineFeed, out);
  }
  return out;
}

// A CR always goes out with its LF, so the LF that follows it in the text is
// dropped: every line end reaches the printer once.
void PrinterLine::Put(char byte, std::string& out) {
  if (byte == kLineFeed && lineFeedSent_) {
    lineFeedSent_ = false;
    return;
  }
  lineFeedSent_ = false;
  out += byte;
  if (byte == kCarriageReturn) {
    out += kLineFeed;
    column_ = 0;
    lineFeedSent_ = true;
  } else if (byte == kBackspace) {
    if (column_ > 0) --column_;
  } else if (static_cast<unsigned char>(byte) >= 32 && ++column_ == kWidth) {
    Put(kCarriageReturn, out);
  }
}

}  // namespace vardel
