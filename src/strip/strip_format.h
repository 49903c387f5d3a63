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

enum class StripParseError { None, NotText, TooFewFields, TooLarge };

struct StripParse {
  StripParseError error = StripParseError::None;
  StripReadings readings;
};

// Splits the start of a strip file into its first 21 fields: blanks before a
// field are skipped; a field in double quotes runs to the closing quote and
// whatever follows it up to the next comma or line end is dropped; any other
// field runs up to the next comma or line end (LF, CR LF or a lone CR), blanks
// after it kept; an empty line is an empty field. `wholeFile` says whether
// `bytes` is the whole file; if not, the fields must end within it.
// A NUL byte means the file is not text.
StripParse ParseStrip(std::string_view bytes, bool wholeFile);

// The text of Windows-1252 bytes, as UTF-8.
std::string DecodeWindows1252(std::string_view bytes);

// Folder and name joined by "/", without doubling a separator the folder
// already ends with.
std::string JoinPath(std::string_view directory, std::string_view name);

// "Densilab", three blanks, and the name less its last four characters.
std::string TitleFor(std::string_view name);

}  // namespace densilab
