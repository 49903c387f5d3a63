/*
 * Turns a densitometer's byte stream into lines, and each line into a density, a refusal or
 * nothing of use. Feed cuts the bytes and keeps an unfinished line between calls;
 * ParseInstrumentLine, which keeps no state, splits a line into fields, picks one, strips its
 * filter letter and has ReadDensity check the digits. The range is judged on the number, but the
 * reading is handed on as text.
 */
#include "instrument/instrument_line.h"

#include <cctype>
#include <optional>

#include "strip/number_text.h"
#include "strip/strip_format.h"

namespace densilab {
namespace {

constexpr double kMaxDensity = 6.0;

bool IsFilterLetter(char c) {
  switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'V': case 'R': case 'G': case 'B': case 'C': case 'M': case 'Y': return true;
    default: return false;
  }
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

struct Density {
  std::string text;  // without sign and letter
  bool negative = false;
};

// "1.23", "-0.02", "123": the density of a field without its letter.
std::optional<Density> ReadDensity(std::string_view s) {
  Density d;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    d.negative = s[0] == '-';
    s.remove_prefix(1);
  }
  const std::size_t point = s.find('.');
  if (point == std::string_view::npos) {
    if (s.size() != 3 || !AllDigits(s)) return std::nullopt;
    // The point goes in after the first digit: "123" becomes "1.23" and "045" becomes "0.45".
    d.text = std::string(1, s[0]) + "." + std::string(s.substr(1));
  } else {
    // Digits are needed on both sides of the point, so "1." and ".5" are refused.
    if (!AllDigits(s.substr(0, point)) || !AllDigits(s.substr(point + 1))) return std::nullopt;
    d.text = std::string(s);
  }
  return d;
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  // The end of the line counts as a separator, so the last field is closed too.
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == ' ' || line[i] == '\t' || line[i] == ',' || line[i] == ';') {
      if (i > start) fields.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  return fields;
}

}  // namespace

InstrumentLine ParseInstrumentLine(std::string_view line) {
  InstrumentLine out;
  out.text = DecodeWindows1252(line);
  if (line.size() > InstrumentLineSplitter::kMaxLine - 1) {
    out.why = "línea demasiado larga";
    return out;
  }
  const std::vector<std::string_view> fields = Fields(line);
  if (fields.empty()) {
    out.why = "línea vacía";
    return out;
  }
  std::string_view chosen = fields.front();
  for (std::string_view f : fields) {
    // In "R0.45 V1.23" the second field wins; a "V" standing alone has no digits to give and is
    // passed over.
    if (f.size() > 1 && (f[0] == 'V' || f[0] == 'v')) {
      chosen = f;
      break;
    }
  }
  if (!chosen.empty() && IsFilterLetter(chosen[0])) chosen.remove_prefix(1);
  const std::optional<Density> density = ReadDensity(chosen);
  if (!density) {
    out.why = "no es una lectura de densidad";
    return out;
  }
  const double value = TextToNumber(density->text);
  // "-0.00" is zero and passes as "0.00", since the sign was split off.
  if (density->negative && value != 0) {
    out.kind = InstrumentLine::Kind::Refused;
    out.why = "lectura negativa";
    return out;
  }
  if (value > kMaxDensity) {
    out.kind = InstrumentLine::Kind::Refused;
    out.why = "lectura imposible: más de 6.00";
    return out;
  }
  out.kind = InstrumentLine::Kind::Reading;
  out.reading = density->text;
  return out;
}

std::vector<std::string> InstrumentLineSplitter::Feed(std::string_view bytes) {
  std::vector<std::string> lines;
  for (char c : bytes) {
    // afterCr_ outlives the call, so a CR ending one piece and an LF opening the next still make
    // one end.
    if (c == '\n' && afterCr_) {
      afterCr_ = false;
      continue;
    }
    afterCr_ = c == '\r';
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(pending_));
      pending_.clear();
      continue;
    }
    pending_.push_back(c);
    // At 256 bytes the text goes out without an end, a length ParseInstrumentLine turns away; 255
    // bytes and an end are still parsed.
    if (pending_.size() >= kMaxLine) {
      lines.push_back(std::move(pending_));
      pending_.clear();
    }
  }
  return lines;
}

}  // namespace densilab
