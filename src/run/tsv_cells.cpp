#include "run/tsv_cells.h"

namespace vardel::run {

std::string TsvCell(std::string text) {
  for (char& ch : text) {
    if (ch == '\t' || ch == '\n' || ch == '\r') ch = ' ';
  }
  return text;
}

void AddTsvCell(std::string& row, const std::string& cell) {
  row += '\t';
  row += cell;
}

}  // namespace vardel::run
