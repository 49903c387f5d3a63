#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "control/processor_history.h"

namespace densilab {

struct CsvFormat {
  char separator = ',';
  std::string decimal = ".";
  bool byteOrderMark = false;

  // As Spanish spreadsheets open a file: ";" between fields, "," decimals in
  // every numeric field (readings and method texts included; a text that is
  // no number stays as it is) and a UTF-8 byte-order mark.
  static CsvFormat SpanishSpreadsheet() { return {';', ",", true}; }
};

// One row per strip, RFC 4180 (fields quoted where they must be, CR LF line
// ends), UTF-8: processor, date, file, note, the 21 readings, the control
// values and statuses, the six methods' result texts, then the operator, the
// reason it was set aside (empty when it counts), its corrective action
// (ActionText) and the strip's number. A text that a spreadsheet would
// evaluate as a formula (it starts with "=", "+", "-", "@", a tab or a
// carriage return and is no number) is written quoted after an apostrophe.
std::string ExportCsv(const std::vector<ProcessorHistory>& histories, const CsvFormat& format);

// The same text in pieces, as it is made, for an export that writes as it
// goes: the header line (after the byte-order mark when the format has one),
// then each history's rows. A sink returns false to stop; so does each call.
using CsvSink = std::function<bool(std::string_view piece)>;
bool WriteCsvHeader(const CsvFormat& format, const CsvSink& sink);
bool WriteCsvRows(const ProcessorHistory& history, const CsvFormat& format, const CsvSink& sink);

}  // namespace densilab
