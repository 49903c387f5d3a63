#include "record_cli/text_table.h"

#include <algorithm>

namespace densilab {

std::size_t DisplayWidth(const std::string& text) {
  // Every byte but a UTF-8 continuation byte starts a code point.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void TextTable::Write(std::ostream& out) const {
  std::vector<std::size_t> widths;
  for (const auto& row : rows_) {
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], DisplayWidth(row[i]));
  }
  for (const auto& row : rows_) {
    // Cells left empty at the end of a row are not padded to.
    std::size_t used = row.size();
    while (used > 0 && row[used - 1].empty()) --used;
    std::string line;
    for (std::size_t i = 0; i < used; ++i) {
      line += row[i];
      if (i + 1 < used) line += std::string(widths[i] - DisplayWidth(row[i]) + 2, ' ');
    }
    out << line << "\n";
  }
}

}  // namespace densilab
