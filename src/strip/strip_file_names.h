#pragma once

#include <string_view>

namespace densilab {

// Which files of a folder are strips, for the window's file list and the
// record's import alike: every name that ends in ".qcw" in any case, dot
// files included.
bool IsStripFileName(std::string_view name);

}  // namespace densilab
