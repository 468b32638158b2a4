#include "console/terminal_palette.h"

#include <array>

namespace vardel {
namespace {

// PC order is black, blue, green, cyan, red, magenta, brown, white; curses
// numbers them black, red, green, yellow, blue, magenta, cyan, white.
constexpr std::array<int, 8> kCursesColourOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kPcWhite = 7;
constexpr int kPcBlack = 0;
constexpr int kBlinkFlag = 16;

int CursesColour(int pc, const TerminalColourSupport& support) {
  int colour = kCursesColourOfPc[pc & 7];
  if (pc >= 8 && support.colourCount >= 16) colour += 8;
  return colour;
}

}  // namespace

CellLook LookOf(Colours colours, const TerminalColourSupport& support) {
  const int foreground = colours.foreground % 32 % kBlinkFlag;
  const int background = colours.background & 7;
  CellLook look;
  look.blink = colours.foreground % 32 >= kBlinkFlag;
  look.reverse = background != kPcBlack;
  // Bright text needs bold where the terminal has no bright colours.
  look.bold = foreground >= 8 && (!support.colours || support.colourCount < 16);
  if (!support.colours) return look;
  // Painted in reverse, the text colour is the cell's background and back.
  const int ink = look.reverse ? background : foreground;
  const int paper = look.reverse ? foreground : background;
  // The terminal's own colours stand for the normal pair's white text on black.
  const bool inkIsDefault = support.defaultColours && ink == kPcWhite;
  const bool paperIsDefault = support.defaultColours && paper == kPcBlack;
  look.foreground = inkIsDefault ? -1 : CursesColour(ink, support);
  look.background = paperIsDefault ? -1 : CursesColour(paper, support);
  return look;
}

}  // namespace vardel
