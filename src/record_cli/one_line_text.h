#pragma once

#include <string>

namespace densilab {

// A text for a listing of one line per item: a backslash is doubled and a
// control character is written as its escape ("\n", "\r", "\t", "\x1b"), so
// a file name with a line break stays on its line and can be told apart.
std::string OneLineText(const std::string& text);

}  // namespace densilab
