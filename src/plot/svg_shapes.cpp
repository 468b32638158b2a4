#include "plot/svg_shapes.h"

#include <iterator>

#include "plot/svg_text.h"

namespace vardel::plot::svg {
namespace {

constexpr const char* kColours[] = {"#0072b2", "#d55e00", "#009e73", "#cc79a7",
                                    "#e69f00", "#56b4e9", "#f0e442"};

}  // namespace

std::string Text(double x, double y, const std::string& anchor, double size, std::string_view text,
                 const std::string& extra) {
  return "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" text-anchor=\"" + anchor +
         "\" font-size=\"" + Number(size) + "\"" + extra + ">" + Escaped(text) + "</text>\n";
}

std::string Line(double x1, double y1, double x2, double y2, const std::string& style) {
  return "<line x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" + Number(x2) +
         "\" y2=\"" + Number(y2) + "\"" + (style.empty() ? "" : " ") + style + "/>\n";
}

std::string Rect(const Box& box, const std::string& style) {
  return "<rect x=\"" + Number(box.x) + "\" y=\"" + Number(box.y) + "\" width=\"" +
         Number(box.width) + "\" height=\"" + Number(box.height) + "\" " + style + "/>\n";
}

std::string SlotColour(int slot) {
  return kColours[static_cast<std::size_t>(slot) % std::size(kColours)];
}

std::string DocumentStart(const Page& page, std::string_view title) {
  const double width = page.widthMm * kPointsPerMm;
  const double height = page.heightMm * kPointsPerMm;
  std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
  document += R"(<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width=")" +
              Number(page.widthMm) + "mm\" height=\"" + Number(page.heightMm) +
              "mm\" viewBox=\"0 0 " + Number(width) + " " + Number(height) +
              R"(" font-family="sans-serif">)" + "\n";
  document += "<title>" + Escaped(title) + "</title>\n";
  return document + "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
}

}  // namespace vardel::plot::svg
