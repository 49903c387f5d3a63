/*
 * Converts between UTF-8 and code points, so that counting and cutting text work on whole code
 * points and never split one. FirstCharacters and DropLastCharacters decode the text, resize the
 * code points and encode them again. Bad bytes raise no error: they become U+FFFD, which encodes
 * back as a character of its own, so a cut text may differ from its source there.
 */
#include "strip/utf8.h"

namespace densilab {
namespace {

constexpr char32_t kInvalid = 0xFFFD;

}  // namespace

// The code points of a UTF-8 text; a malformed sequence gives U+FFFD.
std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) {
      out.push_back(kInvalid);
      ++i;
      continue;
    }
    // The mask keeps the lead's payload bits, 0x1F, 0x0F or 0x07 for one to three followers: E2 82
    // AC gives 2, then 0x82, then 0x20AC.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    std::size_t j = i + 1;
    for (int k = 0; k < extra; ++k, ++j) {
      if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) {
        extra = -1;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
    }
    if (extra < 0) {
      out.push_back(kInvalid);
      // Just the lead is skipped, so the bytes after it are read afresh: E2 82 41 gives two U+FFFD
      // and "A".
      ++i;
      continue;
    }
    out.push_back(cp);
    i = j;
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t cp : text) AppendUtf8(out, cp);
  return out;
}

std::size_t CharacterCount(std::string_view text) { return DecodeUtf8(text).size(); }

std::string FirstCharacters(std::string_view text, std::size_t count) {
  std::u32string s = DecodeUtf8(text);
  if (s.size() > count) s.resize(count);
  return EncodeUtf8(s);
}

std::string DropLastCharacters(std::string_view text, std::size_t count) {
  std::u32string s = DecodeUtf8(text);
  // Sizes are unsigned, so the comparison keeps a short text from wrapping to a huge length.
  s.resize(s.size() > count ? s.size() - count : 0);
  return EncodeUtf8(s);
}

}  // namespace densilab
