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

std::string JoinedTable(std::string header, const std::vector<std::string>& rows) {
  std::size_t size = header.size();
  for (const std::string& row : rows) size += row.size();
  header.reserve(size);
  for (const std::string& row : rows) header += row;
  return header;
}

}  // namespace vardel::run
