/*
 * Reads a table of causes from text and merges a site's rows into a built-in table.
 * ReadCausesTable cuts the text into lines and fields, and ReadField fills one row from them,
 * leaving index conditions to Condition and their numbers to Density. Errors travel up as Spanish
 * text, an empty string meaning success, and are gathered by line number. IndexCondition::Holds
 * later tests a difference against a condition read this way.
 */
#include "control/causes_table.h"

#include <cctype>
#include <set>
#include <sstream>

namespace densilab {
namespace {

// Tabs stay, because they separate fields; the carriage return goes, so that a file with Windows
// line ends reads the same.
std::string Trimmed(const std::string& text) {
  const auto begin = text.find_first_not_of(" \r");
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(" \r") - begin + 1);
}

// Empty parts in the middle are kept, which lets the caller count blank lines; a separator at the
// very end adds no part, and empty text gives none.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

// "+0.03", "0.10", "-0.05": a density to the hundredth or thousandth.
std::optional<Thousandths> Density(const std::string& text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  Thousandths whole = 0;
  std::size_t digits = 0;
  // At most three whole digits are taken, which keeps the value below 1000000 thousandths. A
  // fourth stays unread, and the check for the end of the text then refuses it.
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && digits < 3) {
    whole = whole * 10 + (text[i++] - '0');
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  Thousandths fraction = 0;
  int decimals = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && decimals < 3) {
      fraction = fraction * 10 + (text[i++] - '0');
      ++decimals;
    }
    if (decimals == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  // Brings the decimals to thousandths: +0.03 has read 3 from two decimals, so one factor of ten
  // gives 30, while 0.1 takes two and gives 100.
  for (int d = decimals; d < 3; ++d) fraction *= 10;
  const Thousandths value = whole * 1000 + fraction;
  return negative ? -value : value;
}

std::optional<IndexCondition> Condition(const std::string& text) {
  // The first spelling that fits decides, so the two-character operators must come before > and <.
  // Were > tried first, ">=0.03" would leave "=0.03", which Density refuses.
  struct Spelling {
    const char* op;
    IndexCondition::Op is;
  } const spellings[] = {{">=", IndexCondition::Op::AtLeast}, {"<=", IndexCondition::Op::AtMost},
                         {">", IndexCondition::Op::Above},    {"<", IndexCondition::Op::Below},
                         {"~", IndexCondition::Op::Within}};
  for (const Spelling& s : spellings) {
    const std::string op = s.op;
    if (text.compare(0, op.size(), op) != 0) continue;
    const auto value = Density(Trimmed(text.substr(op.size())));
    // A margin below zero would describe a range that no difference lies in.
    if (!value || (s.is == IndexCondition::Op::Within && *value < 0)) return std::nullopt;
    return IndexCondition{s.is, *value};
  }
  return std::nullopt;
}

// One field into the row, or why not.
std::string ReadField(const std::string& field, CausesRow& row) {
  std::size_t nameEnd = 0;
  while (nameEnd < field.size() && std::isalpha(static_cast<unsigned char>(field[nameEnd]))) ++nameEnd;
  const std::string name = field.substr(0, nameEnd);
  const std::string rest = Trimmed(field.substr(nameEnd));
  // An index condition brings its own operator, so these three names are handled before the check
  // that demands "=". Conditions are appended, which is how several on one index add up.
  std::vector<IndexCondition>* index = name == "bf" ? &row.fog : name == "iv" ? &row.speed : name == "ic" ? &row.contrast : nullptr;
  if (index != nullptr) {
    const auto condition = Condition(rest);
    if (!condition) return "condición ilegible «" + field + "» (se espera, p. ej., " + name + ">=+0.03 o " + name + "~0.02)";
    index->push_back(*condition);
    return "";
  }
  const bool known = name == "nombre" || name == "curso" || name == "desplazamiento" || name == "causas";
  // With no leading letters there is no name to quote, so the whole field is shown instead.
  if (!known) return "campo desconocido «" + (name.empty() ? field : name) + "»";
  if (rest.empty() || rest[0] != '=') return "al campo «" + name + "» le falta «=»";
  const std::string value = Trimmed(rest.substr(1));
  if (name == "nombre") {
    row.name = value;
  } else if (name == "curso") {
    if (value == "brusco") {
      row.course = Course::Sudden;
    } else if (value == "gradual") {
      row.course = Course::Gradual;
    } else {
      return "condición ilegible «" + field + "» (curso=brusco o curso=gradual)";
    }
  } else if (name == "desplazamiento") {
    if (value != "uniforme") return "condición ilegible «" + field + "» (desplazamiento=uniforme)";
    row.uniformShift = true;
  } else {
    // A repeated field adds to the causes already read, and blank items are dropped: "A; ;B" gives
    // A and B.
    for (const std::string& cause : Split(value, ';')) {
      if (!Trimmed(cause).empty()) row.causes.push_back(Trimmed(cause));
    }
  }
  return "";
}

}  // namespace

// Within includes both its ends: with a value of 20 it holds from -20 to 20, and not at 21.
bool IndexCondition::Holds(Thousandths d) const {
  switch (op) {
    case Op::AtLeast: return d >= value;
    case Op::Above: return d > value;
    case Op::AtMost: return d <= value;
    case Op::Below: return d < value;
    case Op::Within: return d >= -value && d <= value;
  }
  return false;
}

CausesTableOutcome ReadCausesTable(const std::string& text) {
  CausesTableOutcome out;
  int line = 0;
  for (const std::string& raw : Split(text, '\n')) {
    ++line;
    const std::string trimmed = Trimmed(raw);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    CausesRow row;
    row.line = line;
    std::string refusal;
    for (const std::string& field : Split(trimmed, '\t')) {
      if (Trimmed(field).empty()) continue;
      // Reading a row stops at its first bad field, which may leave the row half filled; it is
      // then dropped, and the next row is still read so that one pass reports every bad row.
      refusal = ReadField(Trimmed(field), row);
      if (!refusal.empty()) break;
    }
    if (refusal.empty() && row.causes.empty()) refusal = "sin «causas=»";
    if (!refusal.empty()) {
      out.refusals.push_back("fila " + std::to_string(line) + ": " + refusal);
      continue;
    }
    out.table.rows.push_back(std::move(row));
  }
  // One bad row discards the good ones too, so a table is never applied in part.
  if (!out.refusals.empty()) out.table.rows.clear();
  return out;
}

CausesTable ExtendCausesTable(CausesTable builtIn, const CausesTable& site) {
  for (const CausesRow& row : site.rows) {
    bool replaced = false;
    for (CausesRow& own : builtIn.rows) {
      // A row without a name replaces nothing. The search also covers site rows added earlier in
      // this loop, so of two site rows with one name the later stands, in the place of the first.
      if (!row.name.empty() && own.name == row.name) {
        own = row;
        replaced = true;
        break;
      }
    }
    if (!replaced) builtIn.rows.push_back(row);
  }
  return builtIn;
}

}  // namespace densilab
