/*
 * Turns the readings into strip-file bytes and back. EncodeStrip goes out, from UTF-8 through code
 * points to Windows-1252; ParseStrip comes in, cutting the bytes into fields and decoding each
 * one, and DescribeParseError words its failure. NormalizeReading, BreaksStripLine and
 * SingleLineText are text rules that a caller applies to a reading; neither EncodeStrip nor
 * ParseStrip calls them. The functions keep no state and touch no file, so the caller does the
 * reading and writing.
 */
#include "strip/strip_format.h"

#include <algorithm>
#include <cstring>

#include "strip/utf8.h"

namespace densilab {
namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five unassigned ones stand for the C1
// control of the same number, as Windows maps them.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char EncodeWindows1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  const auto* hit = std::find(std::begin(kHighControls), std::end(kHighControls), cp);
  // The position in the table gives the byte: entry 0 becomes 0x80, entry 31 becomes 0x9F.
  if (hit != std::end(kHighControls)) return static_cast<char>(0x80 + (hit - kHighControls));
  return '?';
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Moves past a comma or a line end (CR LF counts as one).
void SkipTerminator(std::string_view bytes, std::size_t& pos) {
  if (pos >= bytes.size()) return;
  if (bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') ++pos;
  ++pos;
}

}  // namespace

std::string NormalizeReading(std::string_view text) {
  std::u32string s = DecodeUtf8(text);
  // The steps run in this order so that "1,2" becomes "1.2" and then "1.20". "5" becomes "5.00",
  // already four long, and is left alone by the last step; an empty text stays empty.
  if (s.size() >= 2 && s[1] == U',') s[1] = U'.';
  if (s.size() == 1) s += U".00";
  if (s.size() == 3) s += U"0";
  return EncodeUtf8(s);
}

std::string EncodeStrip(const StripReadings& readings) {
  std::string out;
  for (const std::string& reading : readings) {
    // A malformed byte decodes to U+FFFD, which has no Windows-1252 code, so it is written as "?".
    for (char32_t cp : DecodeUtf8(reading)) out.push_back(EncodeWindows1252(cp));
    out += "\r\n";
  }
  return out;
}

std::string DescribeParseError(const StripParse& parse) {
  const std::string row = std::to_string(parse.row);
  // The limits are spelled out in the texts, so a change to kMaxStripBytes, kRows or
  // kMaxReadingCharacters must be made here too.
  switch (parse.error) {
    case StripParseError::NotText: return "no es un archivo de texto";
    case StripParseError::TooFewFields: return "tiene menos de 21 lecturas";
    case StripParseError::TooLarge: return "no es una tira: sus 21 lecturas no caben en 64 KB";
    case StripParseError::UnclosedQuote: return "tiene unas comillas sin cerrar en la lectura " + row;
    case StripParseError::FieldTooLong:
      return "no es una tira: la lectura " + row + " tiene más de 32767 caracteres";
    case StripParseError::None: break;
  }
  return {};
}

bool BreaksStripLine(std::string_view reading) {
  // The length 3 is needed: without it the view would end before the NUL.
  return reading.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

std::string SingleLineText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\0') continue;
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    out.push_back(IsLineEnd(c) ? ' ' : c);
  }
  return out;
}

std::string DecodeWindows1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    AppendUtf8(out, b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char32_t{b});
  }
  return out;
}

StripParse ParseStrip(std::string_view bytes, bool wholeFile) {
  StripParse result;
  const auto fail = [&](StripParseError error) {
    // A NUL anywhere in the bytes outranks the error found, since a binary file would otherwise be
    // reported as short or badly quoted.
    result.error = std::memchr(bytes.data(), 0, bytes.size()) ? StripParseError::NotText : error;
    return result;
  };
  const StripParseError outOfData = wholeFile ? StripParseError::TooFewFields : StripParseError::TooLarge;

  std::size_t pos = 0;
  int openQuoteRow = 0;  // a quoted field that ran to the end of the file
  for (int row = 1; row <= ReadingTable::kRows; ++row) {
    std::string& field = result.readings[static_cast<std::size_t>(row - 1)];
    const std::size_t start = pos;
    while (pos < bytes.size() && (bytes[pos] == ' ' || bytes[pos] == '\t')) ++pos;
    if (pos >= bytes.size()) {
      // Twenty lines and then two blanks give an empty reading 21; twenty lines and nothing more
      // fall through to TooFewFields.
      if (wholeFile && pos > start) continue;  // a last line of blanks: an empty field
      if (openQuoteRow != 0 && wholeFile) {
        result.row = openQuoteRow;
        return fail(StripParseError::UnclosedQuote);
      }
      return fail(outOfData);
    }
    std::string_view raw;
    if (bytes[pos] == '"') {
      const std::size_t close = bytes.find('"', pos + 1);
      if (close == std::string_view::npos) {
        if (!wholeFile) return fail(outOfData);
        raw = bytes.substr(pos + 1);
        pos = bytes.size();
        // The open quote is an error just when a later field finds no data; in field 21 the loop
        // ends first and the text is accepted.
        openQuoteRow = row;
      } else {
        raw = bytes.substr(pos + 1, close - pos - 1);
        pos = close + 1;
        while (pos < bytes.size() && bytes[pos] != ',' && !IsLineEnd(bytes[pos])) ++pos;
      }
    } else {
      const std::size_t end = bytes.find_first_of(",\r\n", pos);
      if (end == std::string_view::npos) {
        if (!wholeFile) return fail(outOfData);
        raw = bytes.substr(pos);
        pos = bytes.size();
      } else {
        raw = bytes.substr(pos, end - pos);
        pos = end;
      }
    }
    SkipTerminator(bytes, pos);
    field = DecodeWindows1252(raw);
    if (CharacterCount(field) > ReadingTable::kMaxReadingCharacters) {
      result.row = row;
      return fail(StripParseError::FieldTooLong);
    }
  }
  // On success just the bytes used are searched, so a NUL after field 21 is ignored.
  if (std::memchr(bytes.data(), 0, pos)) result.error = StripParseError::NotText;
  result.end = pos;
  return result;
}

std::string JoinPath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (path.empty() || path.back() != '/') path.push_back('/');
  path += name;
  return path;
}

// Four is the length of ".qcw": "a.qcw" gives "Densilab   a".
std::string TitleFor(std::string_view name) { return "Densilab   " + DropLastCharacters(name, 4); }

}  // namespace densilab
