#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace densilab {

// How many columns a UTF-8 text takes on a terminal: one per code point, so
// "López" is as wide as "Lopez".
std::size_t DisplayWidth(const std::string& text);

// A table for a terminal: each column padded to its widest cell by display
// width, two spaces between columns, no padding after a row's last cell.
// The last column is the one whose width varies most (a note): it breaks no
// alignment there.
class TextTable {
 public:
  void AddRow(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }
  std::size_t Rows() const { return rows_.size(); }
  void Write(std::ostream& out) const;

 private:
  std::vector<std::vector<std::string>> rows_;
};

}  // namespace densilab
