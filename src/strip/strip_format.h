#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "strip/reading_table.h"

namespace densilab {

using StripReadings = std::array<std::string, ReadingTable::kRows>;

// The stored form of a reading: a comma in second place becomes a point, then
// a single character gets ".00" and a text of three characters gets a "0".
std::string NormalizeReading(std::string_view text);

// The strip file: one line per reading, each ended by CR LF, in Windows-1252
// (a character that code page cannot hold is written "?").
std::string EncodeStrip(const StripReadings& readings);

enum class StripParseError { None, NotText, TooFewFields, TooLarge, UnclosedQuote, FieldTooLong };

struct StripParse {
  StripParseError error = StripParseError::None;
  int row = 0;  // the reading at fault, for UnclosedQuote and FieldTooLong
  StripReadings readings;
  std::size_t end = 0;  // the bytes the 21 fields took, the last one's line end or comma included
};

// Splits the start of a strip file into its first 21 fields: blanks before a
// field are skipped; a field in double quotes runs to the closing quote and
// whatever follows it up to the next comma or line end is dropped; any other
// field runs up to the next comma or line end (LF, CR LF or a lone CR), blanks
// after it kept; an empty line is an empty field, and so is a last line of
// blanks with no line end after it. `wholeFile` says whether `bytes` is the
// whole file; if not, the fields must end within it. A NUL byte means the file
// is not text; a field longer than a reading box holds is refused, and so is
// a quote left open when the file runs out of fields.
StripParse ParseStrip(std::string_view bytes, bool wholeFile);

// Why a file is not a strip, as the messages say it after the file's name:
// "tiene menos de 21 lecturas", ...; empty for StripParseError::None.
std::string DescribeParseError(const StripParse& parse);

// True when a line of the strip file cannot carry the reading: it holds a
// line break or a NUL, which would split or end it.
bool BreaksStripLine(std::string_view reading);

// What a single-line box holds of a pasted text: each line break (CR LF, CR
// or LF) becomes one space, as the box shows it, and a NUL is dropped.
std::string SingleLineText(std::string_view text);

// The text of Windows-1252 bytes, as UTF-8.
std::string DecodeWindows1252(std::string_view bytes);

// Folder and name joined by "/", without doubling a separator the folder
// already ends with.
std::string JoinPath(std::string_view directory, std::string_view name);

// "Densilab", three blanks, and the name less its last four characters.
std::string TitleFor(std::string_view name);

}  // namespace densilab
