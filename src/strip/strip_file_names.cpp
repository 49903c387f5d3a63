/*
 * Compares a name's last four bytes with the strip suffix, folding just the capitals A to Z, so
 * the result never depends on the locale.
 */
#include "strip/strip_file_names.h"

namespace densilab {

bool IsStripFileName(std::string_view name) {
  constexpr std::string_view kSuffix = ".qcw";
  if (name.size() < kSuffix.size()) return false;
  const std::string_view end = name.substr(name.size() - kSuffix.size());
  for (std::size_t i = 0; i < kSuffix.size(); ++i) {
    const char c = end[i] >= 'A' && end[i] <= 'Z' ? char(end[i] - 'A' + 'a') : end[i];
    if (c != kSuffix[i]) return false;
  }
  return true;
}

}  // namespace densilab
