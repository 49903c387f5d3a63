#include "control/csv_export.h"

#include <algorithm>
#include <charconv>
#include <future>
#include <string_view>
#include <thread>

#include "control/method_texts.h"
#include "control/qc_log.h"

namespace densilab {
namespace {

// A decimal number as the format writes one ("-0.05", "+12", "1,190"): a
// spreadsheet reads it as a number, and it stays one.
bool IsNumber(const std::string& text, const std::string& decimal) {
  std::size_t i = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
  bool digits = false;
  const auto skipDigits = [&] {
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) digits = true;
  };
  skipDigits();
  if (text.compare(i, decimal.size(), decimal) == 0) {
    i += decimal.size();
    skipDigits();
  }
  return digits && i == text.size();
}

// What Calc and Excel evaluate on opening: a cell that starts with "=",
// "+", "-" or "@" (or a tab or carriage return before one), unless it is a
// plain number.
bool LooksLikeFormula(const std::string& text, const std::string& decimal) {
  if (text.empty() || std::string_view("=+-@\t\r").find(text[0]) == std::string_view::npos) return false;
  return !IsNumber(text, decimal);
}

class CsvWriter {
 public:
  explicit CsvWriter(const CsvFormat& format) : format_(format) {
    if (format.byteOrderMark) out_ = "\xEF\xBB\xBF";
  }
  void Field(const std::string& text) {
    if (!first_) out_.push_back(format_.separator);
    first_ = false;
    // A text a spreadsheet would take for a formula ("=HYPERLINK(...)",
    // "@SUM(...)", "-2+3") is written as text: a leading apostrophe, quoted.
    const bool formula = LooksLikeFormula(text, format_.decimal);
    const char separator = format_.separator;
    if (!formula && std::none_of(text.begin(), text.end(), [separator](char c) {
          return c == separator || c == '"' || c == '\r' || c == '\n';
        })) {
      out_ += text;
      return;
    }
    out_.push_back('"');
    if (formula) out_.push_back('\'');
    for (char c : text) {
      if (c == '"') out_.push_back('"');
      out_.push_back(c);
    }
    out_.push_back('"');
  }
  void EndRow() {
    out_ += "\r\n";
    first_ = true;
  }
  std::size_t Size() const { return out_.size(); }
  std::string Take() {
    std::string taken = std::move(out_);
    out_.clear();
    return taken;
  }

 private:
  const CsvFormat& format_;
  std::string out_;
  bool first_ = true;
};

// A text that is a decimal number ("0.21", "-0.05", "12") with the
// format's separator; any other text (empty, "ERROR", "n/a") as it is.
std::string NumberWithSeparator(const std::string& text, const std::string& separator) {
  const std::size_t dot = text.find('.');
  if (separator == "." || dot == std::string::npos) return text;
  if (text.find_first_not_of("+-0123456789.") != std::string::npos) return text;
  const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
  const char* end = text.data() + text.size();
  double value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::fixed);
  if (error != std::errc{} || stop != end) return text;
  return text.substr(0, dot) + separator + text.substr(dot + 1);
}

// The six methods' texts of the strips from `first` to `last` of a history,
// in its order. They are most of an export's work and each strip's stand
// alone, so they are computed on a few threads at once; a failure in one is
// rethrown here.
std::vector<MethodTexts> MethodTextsOf(const std::vector<StripRecord>& strips, std::size_t first, std::size_t last,
                                       const std::string& decimal) {
  std::vector<MethodTexts> texts(last - first);
  const auto compute = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) texts[i - first] = ComputeMethodTexts(strips[i].readings, decimal);
  };
  const std::size_t parts = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
  const std::size_t size = (last - first + parts - 1) / parts;
  std::vector<std::future<void>> others;
  for (std::size_t from = first + size; from < last; from += size) {
    others.push_back(std::async(std::launch::async, compute, from, std::min(from + size, last)));
  }
  compute(first, std::min(first + size, last));
  for (std::future<void>& other : others) other.get();
  return texts;
}

// The strips whose methods' texts are held at once: a long history's are
// not all held together (about 0.8 KiB a strip).
constexpr std::size_t kStripsAtOnce = 1024;

// What a sink takes at a time: the rows go out in pieces of about this
// size, so an export holds one processor's history, never the whole text.
constexpr std::size_t kPieceBytes = 256 * 1024;

}  // namespace

bool WriteCsvHeader(const CsvFormat& format, const CsvSink& sink) {
  CsvWriter csv(format);
  for (const char* name : {"procesadora", "fecha", "archivo", "nota"}) csv.Field(name);
  for (int row = 1; row <= 21; ++row) csv.Field(std::string("D").append(std::to_string(row)));
  for (const char* name : {"velo", "dif_velo", "estado_velo", "iv", "dif_iv", "estado_iv", "ic",
                           "dif_ic", "estado_ic", "estado", "lote"}) {
    csv.Field(name);
  }
  for (std::size_t i = 0; i < kResultFieldCount; ++i) {
    csv.Field(std::string(FieldName(static_cast<ResultField>(i))));
  }
  // The strip's number (the one --strip takes) last, so the columns before
  // it keep their places.
  for (const char* name : {"operador", "apartada", "acción", "tira"}) csv.Field(name);
  csv.EndRow();
  return sink(csv.Take());
}

bool WriteCsvRows(const ProcessorHistory& history, const CsvFormat& format, const CsvSink& sink) {
  CsvFormat rowsFormat = format;
  rowsFormat.byteOrderMark = false;  // the header's alone
  CsvWriter csv(rowsFormat);
  const auto number = [&](Thousandths value, int decimals) {
    return ThousandthsToText(value, decimals, format.decimal);
  };
  const std::vector<StripAction> actions = CorrectiveActions(history);
  std::vector<MethodTexts> methodTexts;
  std::size_t textsFrom = 0;
  for (std::size_t i = 0; i < history.strips.size(); ++i) {
    if (i == textsFrom + methodTexts.size()) {
      textsFrom = i;
      methodTexts = MethodTextsOf(history.strips, i, std::min(i + kStripsAtOnce, history.strips.size()),
                                  format.decimal);
    }
    const StripRecord& strip = history.strips[i];
    const std::optional<StripControl>& control = history.control[i];
    csv.Field(history.processor.name);
    csv.Field(strip.takenAt);
    csv.Field(strip.sourceFile);
    csv.Field(strip.note);
    for (const std::string& reading : strip.readings) csv.Field(NumberWithSeparator(reading, format.decimal));
    for (const IndexControl StripControl::*index :
         {&StripControl::fog, &StripControl::speed, &StripControl::contrast}) {
      if (control) {
        const IndexControl& c = (*control).*index;
        csv.Field(number(c.value, 3));
        csv.Field(number(c.difference, 2));
        std::string status = LevelText(c.level);
        if (c.endsTrend) status += ", " + c.rule;
        csv.Field(status);
      } else {
        for (int k = 0; k < 3; ++k) csv.Field("");
      }
    }
    csv.Field(StatusText(control));
    csv.Field(control ? BatchText(control->batch) : "");
    // A method may copy a reading's text as it was typed: that copy takes
    // the separator too.
    for (const std::string& text : methodTexts[i - textsFrom]) {
      csv.Field(NumberWithSeparator(text, format.decimal));
    }
    csv.Field(strip.operatorName);
    csv.Field(strip.exclusion);
    csv.Field(ActionText(actions[i]));
    csv.Field(std::to_string(strip.id));
    csv.EndRow();
    if (csv.Size() >= kPieceBytes && !sink(csv.Take())) return false;
  }
  return csv.Size() == 0 || sink(csv.Take());
}

std::string ExportCsv(const std::vector<ProcessorHistory>& histories, const CsvFormat& format) {
  std::string text;
  const CsvSink append = [&text](std::string_view piece) {
    text.append(piece);
    return true;
  };
  WriteCsvHeader(format, append);
  for (const ProcessorHistory& history : histories) WriteCsvRows(history, format, append);
  return text;
}

}  // namespace densilab
