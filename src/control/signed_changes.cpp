/*
 * Tells which change log rows written after a signature alter what its period holds or how it is
 * judged, and which signed periods still stand changed. ChangesAfterSignature reads the Spanish
 * text of each row, looks up the strips it names in the history and compares days as
 * year-month-day text, so string order is date order. ReviewSignatures runs it for each signature
 * of the processor, and StandingChanges takes that list, in signing order, and drops the periods
 * that later signatures cover.
 */
#include "control/signed_changes.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "control/qc_log.h"

namespace densilab {
namespace {

// The strip "tira 12" names, when it is the processor's.
const StripRecord* NamedStrip(const ProcessorHistory& history, const std::string& subject) {
  if (subject.rfind("tira ", 0) != 0) return nullptr;
  const RecordId id = std::strtoll(subject.c_str() + 5, nullptr, 10);
  for (const StripRecord& strip : history.strips) {
    if (strip.id == id) return &strip;
  }
  return nullptr;
}

std::optional<std::string> DayOfStrip(const ProcessorHistory& history, RecordId id) {
  for (const StripRecord& strip : history.strips) {
    if (strip.id == id) return strip.Day();
  }
  return std::nullopt;
}

// Every number of a text such as "tiras 1, 2, 3; motivo: ..." or "pares 3-9, 4-10",
// from `from` up to the first ';' after it.
std::vector<RecordId> NumbersAfter(const std::string& text, const std::string& from) {
  std::vector<RecordId> out;
  const std::size_t at = text.find(from);
  if (at == std::string::npos) return out;
  // Without a ';' find gives npos, the largest size, and min falls back to the end of the text.
  const std::size_t end = std::min(text.size(), text.find(';', at + from.size()));
  for (std::size_t i = at + from.size(); i < end;) {
    // A run of digits is one number and the dash only separates: "3-9, 4-10" gives 3, 9, 4, 10.
    if (text[i] >= '0' && text[i] <= '9') {
      std::size_t j = i;
      while (j < end && text[j] >= '0' && text[j] <= '9') ++j;
      out.push_back(std::strtoll(text.substr(i, j - i).c_str(), nullptr, 10));
      i = j;
    } else {
      ++i;
    }
  }
  return out;
}

// The first day of the first baseline that begins after `day`: where the reach
// of a baseline or a crossover in force on `day` ends. Empty when none does.
std::string NextBaselineAfter(const ProcessorHistory& history, const std::string& day) {
  std::string next;
  for (const BaselinePeriod& period : history.periods) {
    const std::string& first = period.baseline.firstDay;
    // Strictly after: a baseline that begins on `day` must not end its own reach.
    if (first > day && (next.empty() || first < next)) next = first;
  }
  return next;
}

// Whether something in force from `first` until the next baseline's first
// day reaches any day of the period.
bool Reaches(const ProcessorHistory& history, const std::string& first, const SignatureRecord& s) {
  // `first` is empty when none of the row's strips was found in the history.
  if (first.empty() || first > s.toDay) return false;
  const std::string end = NextBaselineAfter(history, first);
  // The end is exclusive, as its day belongs to the next baseline: a reach ending on 2026-03-01
  // misses a period that starts that day.
  return end.empty() || end > s.fromDay;
}

// The baseline's first day is taken as the earliest day among the strips its row lists.
bool BaselineReaches(const ProcessorHistory& history, const std::string& value, const SignatureRecord& s) {
  std::string first;
  for (RecordId id : NumbersAfter(value, "tiras ")) {
    const std::optional<std::string> day = DayOfStrip(history, id);
    if (day && (first.empty() || *day < first)) first = *day;
  }
  return Reaches(history, first, s);
}

// A crossover as its row writes it: "2026-12-06T09:00:00, cruce de lote de
// película...; pares 3-9, 4-10". Its new-batch strips follow it even on a
// pair day before its own.
bool CrossoverReaches(const ProcessorHistory& history, const std::string& value, const SignatureRecord& s) {
  const std::string kind = EventKindText(EventKind::FilmCrossover);
  if (value.size() < 10 || value.find(", " + kind) == std::string::npos) return false;
  std::string first = value.substr(0, 10);
  // `first` may move back to an early pair strip while `reach` stays on the crossover's own day.
  // With a crossover on 12-06, a pair strip on 12-04 and a baseline from 12-05, searching from
  // 12-04 would end the reach before the crossover began.
  const std::string reach = first;
  for (RecordId id : NumbersAfter(value, "; pares ")) {
    const std::optional<std::string> day = DayOfStrip(history, id);
    if (day && *day < first) first = *day;
  }
  if (first > s.toDay) return false;
  const std::string end = NextBaselineAfter(history, reach);
  return end.empty() || end > s.fromDay;
}

// Matched by exact text: a field logged under another wording would stop counting as a change.
bool JudgingSetting(const std::string& field) {
  static const char* const kFields[] = {"velocidad objetivo",  "densidad alta objetivo", "densidad baja objetivo",
                                        "límite de atención",  "límite de acción",       "límite de base+velo",
                                        "reglas de rachas",    "días de trabajo"};
  return std::any_of(std::begin(kFields), std::end(kFields), [&field](const char* f) { return field == f; });
}

bool Inside(const std::string& day, const SignatureRecord& s) { return day >= s.fromDay && day <= s.toDay; }

}  // namespace

std::vector<ChangeRecord> ChangesAfterSignature(const ProcessorHistory& history, const SignatureRecord& signature,
                                                const std::vector<ChangeRecord>& changes) {
  std::vector<ChangeRecord> out;
  std::vector<const ChangeRecord*> imports;
  int newStripsLogged = 0;
  for (const ChangeRecord& c : changes) {
    // Ids grow in the order written, so this leaves out the signature's own row and those before
    // it.
    if (c.processorId != signature.processorId || c.id <= signature.changeId) continue;
    bool touches = false;
    if (const StripRecord* strip = NamedStrip(history, c.subject)) {
      touches = Inside(strip->Day(), signature);
      if (touches && c.field == "tira nueva") ++newStripsLogged;
    } else if (c.field == "importación") {
      // Held back until the strips are counted, since the row alone does not tell whether the
      // period was touched.
      imports.push_back(&c);
      continue;
    } else if (c.field == "referencia") {
      touches = BaselineReaches(history, c.newValue, signature);
    } else if (c.field == "suceso") {
      // Either value is enough: a crossover moved out of the period changed it as much as one
      // moved in.
      touches = CrossoverReaches(history, c.oldValue, signature) || CrossoverReaches(history, c.newValue, signature);
    } else if (c.subject == "procesadora") {
      touches = JudgingSetting(c.field);
    }
    if (touches) out.push_back(c);
  }
  int now = 0;
  for (const StripRecord& strip : history.strips) now += Inside(strip.Day(), signature) ? 1 : 0;
  // Signed with 20 strips, now 23 and one "tira nueva" row: 3 > 1, so the imports are added. With
  // three such rows, 3 > 3 fails and they are left out.
  if (now - signature.strips > newStripsLogged) {
    for (const ChangeRecord* c : imports) out.push_back(*c);
    // The imports went in at the end; sorting by id puts them back in the order written.
    std::sort(out.begin(), out.end(), [](const ChangeRecord& a, const ChangeRecord& b) { return a.id < b.id; });
  }
  return out;
}

std::vector<SignatureReview> ReviewSignatures(const ProcessorHistory& history,
                                              const std::vector<SignatureRecord>& signatures,
                                              const std::vector<ChangeRecord>& changes) {
  std::vector<SignatureReview> out;
  for (const SignatureRecord& s : signatures) {
    if (s.processorId != history.processor.id) continue;
    // Unchanged signatures are kept too, because StandingChanges needs them to see that a later
    // one covers an earlier period.
    out.push_back({s, ChangesAfterSignature(history, s, changes)});
  }
  return out;
}

std::vector<SignatureReview> StandingChanges(const std::vector<SignatureReview>& reviews) {
  std::vector<SignatureReview> out;
  for (std::size_t i = 0; i < reviews.size(); ++i) {
    const SignatureRecord& s = reviews[i].signature;
    if (!reviews[i].Changed()) continue;
    std::vector<std::pair<std::string, std::string>> later;
    for (std::size_t j = i + 1; j < reviews.size(); ++j) {
      later.emplace_back(reviews[j].signature.fromDay, reviews[j].signature.toDay);
    }
    // By first day, so that the sweep below can stop at the first gap.
    std::sort(later.begin(), later.end());
    // The first day of the period no later signature has taken in yet.
    std::string open = s.fromDay;
    for (const auto& [from, to] : later) {
      // For a period of days 1 to 31, later signatures of 1-15 and 16-31 move `open` to 16 and
      // then past the end, and the review is dropped. With 1-15 and 17-31, day 16 stays open and
      // the review is kept.
      if (from > open) break;
      // A period nested in one already taken in must not move `open` back.
      if (to >= open) open = DayAfter(to);
    }
    if (open <= s.toDay) out.push_back(reviews[i]);
  }
  return out;
}

}  // namespace densilab
