#pragma once

#include <string>

namespace densilab {

// A text for a listing of one line per item: a backslash is doubled, a
// control character is written as its escape ("\n", "\r", "\t", "\x1b"), so
// a file name with a line break stays on its line and can be told apart,
// and a bidirectional control (U+200E, U+200F, U+202A to U+202E, U+2066 to
// U+2069) as "\u202e", so it cannot reorder what a terminal shows.
std::string OneLineText(const std::string& text);

// A value the user gave, for a message that names it: at most 80
// characters, a longer one cut to its first 79 and "…".
std::string ShownValue(const std::string& value);

}  // namespace densilab
