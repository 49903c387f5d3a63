#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "control/causes_table.h"
#include "control/processor_history.h"

namespace densilab {

// What the causes table reads of one strip: its differences from its
// baseline, how it got there, and whether every step moved alike.
struct StripPattern {
  Thousandths fog = 0;
  Thousandths speed = 0;
  Thousandths contrast = 0;
  Course course = Course::Any;  // Any: neither a jump nor a drift
  bool uniformShift = false;
};

// How the index furthest from its centre reached this strip, from the
// counted strips before it in its baseline period (`before`, oldest first):
// a jump when the one before was within ±0.03 and this one is at least 0.05
// further out; a drift when the last three steps took it at least 0.03
// further out, none by more than 0.04 and none back by more than 0.01.
Course StripCourse(const std::vector<Thousandths>& before, Thousandths now);

// Every row of all 21 shifted from the baseline's average by the same
// amount within ±0.02, at least 0.03 on average: the densitometer or the
// strip, not the chemistry, moves base+fog and every step alike.
bool UniformShift(const StripDensities& strip, const StripDensities& averages);

// The rows a pattern matches, in the table's order, and their causes in
// that order, each once.
struct LikelyCauses {
  std::vector<std::string> patterns;
  std::vector<std::string> causes;
  bool needed = false;  // set by CausesOf: the strip asks for causes, matched or not
  bool Empty() const { return causes.empty(); }
};
LikelyCauses MatchCauses(const CausesTable& table, const StripPattern& pattern);

// A counted strip that needs an action (atención or worse) or that a run
// rule flagged.
bool NeedsCauses(const std::optional<StripControl>& control);

// The pattern of strip `index` of the history; its causes when it needs them
// (empty otherwise).
StripPattern PatternOf(const ProcessorHistory& history, std::size_t index);
LikelyCauses CausesOf(const ProcessorHistory& history, std::size_t index, const CausesTable& table);

// "Posibles causas (a revisar) — velocidad y contraste suben:" and the
// causes numbered, one a line, for the command line and the report.
inline constexpr const char* kCausesHeading = "Posibles causas (a revisar)";
std::string CausesHeading(const LikelyCauses& causes);
// The heading and the causes numbered, one a line ("1. …"), as the window
// shows them; without a matching row, the heading says none matches.
std::string CausesText(const LikelyCauses& causes);

// The corrective note with the causes offered as a starting text, one a
// line ("Revisar: …"): the note itself when empty, else after it and a
// blank line. The note unchanged when there are none.
std::string NoteWithCauses(const std::string& note, const LikelyCauses& causes);

}  // namespace densilab
