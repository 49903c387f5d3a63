#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace densilab {

// Texts are UTF-8 throughout the program; a character is a code point.

// The code points of a UTF-8 text; a malformed sequence gives U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t codePoint);
std::string EncodeUtf8(std::u32string_view text);

std::size_t CharacterCount(std::string_view text);
// The first `count` characters (the whole text if it has fewer).
std::string FirstCharacters(std::string_view text, std::size_t count);
// The text less its last `count` characters (empty if it has fewer).
std::string DropLastCharacters(std::string_view text, std::size_t count);

}  // namespace densilab
