#include "record_cli/one_line_text.h"

#include <cstdio>

namespace densilab {
namespace {

// The escape of the bidirectional control whose UTF-8 bytes start at `i`, or
// null: U+200E and U+200F (E2 80 8E/8F), U+202A..U+202E (E2 80 AA..AE),
// U+2066..U+2069 (E2 81 A6..A9).
const char* BidiControl(const std::string& text, std::size_t i) {
  if (i + 2 >= text.size() || static_cast<unsigned char>(text[i]) != 0xE2) return nullptr;
  static const char* const kEscapes[] = {"\\u200e", "\\u200f", "\\u202a", "\\u202b", "\\u202c",
                                         "\\u202d", "\\u202e", "\\u2066", "\\u2067", "\\u2068",
                                         "\\u2069"};
  const auto second = static_cast<unsigned char>(text[i + 1]);
  const auto third = static_cast<unsigned char>(text[i + 2]);
  if (second == 0x80 && (third == 0x8E || third == 0x8F)) return kEscapes[third - 0x8E];
  if (second == 0x80 && third >= 0xAA && third <= 0xAE) return kEscapes[2 + third - 0xAA];
  if (second == 0x81 && third >= 0xA6 && third <= 0xA9) return kEscapes[7 + third - 0xA6];
  return nullptr;
}

}  // namespace

std::string OneLineText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    if (const char* bidi = BidiControl(text, i)) {
      out += bidi;
      i += 2;
      continue;
    }
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          char escaped[5];
          std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
          out += escaped;
        } else {
          out += c;  // UTF-8 bytes of accented letters pass as they are
        }
    }
  }
  return out;
}

std::string ShownValue(const std::string& value) {
  constexpr std::size_t kShown = 80;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if ((static_cast<unsigned char>(value[i]) & 0xC0) == 0x80) continue;  // inside a character
    if (++characters == kShown) {
      // The 80th starts here: whole if it is the last one, else "…" instead.
      std::size_t end = i + 1;
      while (end < value.size() && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) ++end;
      return end == value.size() ? value : value.substr(0, i) + "…";
    }
  }
  return value;
}

}  // namespace densilab
