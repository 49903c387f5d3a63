#include "control/qc_log.h"

#include <algorithm>

#include <charconv>
#include <chrono>
#include <set>

namespace densilab {
namespace {

bool Counted(const ProcessorHistory& history, std::size_t i) { return !history.strips[i].Excluded(); }

bool InControl(const std::optional<StripControl>& control) {
  return control && control->Worst() == Level::InControl;
}

bool NeedsAction(const std::optional<StripControl>& control) {
  return control && control->Worst() >= Level::Warning;
}

// "2026-12-22" exactly, a real calendar day; nothing else.
std::optional<std::chrono::sys_days> ParseDay(const std::string& day) {
  if (day.size() != 10 || day[4] != '-' || day[7] != '-') return std::nullopt;
  const auto number = [&day](std::size_t at, std::size_t length) -> std::optional<int> {
    int value = 0;
    const char* first = day.data() + at;
    const char* last = first + length;
    for (const char* c = first; c != last; ++c) {
      if (*c < '0' || *c > '9') return std::nullopt;  // from_chars would take a sign
    }
    std::from_chars(first, last, value);
    return value;
  };
  const auto y = number(0, 4), m = number(5, 2), d = number(8, 2);
  if (!y || !m || !d) return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year{*y}, std::chrono::month{unsigned(*m)},
                                        std::chrono::day{unsigned(*d)}};
  if (!ymd.ok()) return std::nullopt;
  return std::chrono::sys_days{ymd};
}

std::string DayText(std::chrono::sys_days day) {
  const std::chrono::year_month_day ymd{day};
  const auto two = [](unsigned v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
  std::string year = std::to_string(int(ymd.year()));
  year.insert(0, 4 - std::min<std::size_t>(4, year.size()), '0');
  return year + "-" + two(unsigned(ymd.month())) + "-" + two(unsigned(ymd.day()));
}

std::set<std::string> CountedDays(const ProcessorHistory& history) {
  std::set<std::string> days;
  for (std::size_t i = 0; i < history.strips.size(); ++i) {
    if (Counted(history, i)) days.insert(history.strips[i].Day());
  }
  return days;
}

}  // namespace

std::vector<StripAction> CorrectiveActions(const ProcessorHistory& history) {
  const std::size_t n = history.strips.size();
  std::vector<StripAction> out(n);
  // Walked from the end: the first later counted strip in control is known
  // at each step, so the whole history takes one pass.
  std::optional<std::size_t> nextInControl;
  for (std::size_t i = n; i-- > 0;) {
    const StripRecord& strip = history.strips[i];
    const std::optional<StripControl>& control = i < history.control.size() ? history.control[i] : std::nullopt;
    StripAction& action = out[i];
    action.noted = !strip.note.empty();
    if (!Counted(history, i)) continue;
    if (NeedsAction(control)) {
      if (nextInControl) {
        action.state = ActionState::Verified;
        action.verifiedBy = history.strips[*nextInControl].id;
        action.verifiedAt = history.strips[*nextInControl].takenAt;
      } else {
        action.state = ActionState::Open;
      }
    }
    if (InControl(control)) nextInControl = i;
  }
  return out;
}

std::string ActionText(const StripAction& action) {
  if (action.state == ActionState::None) return "";
  if (!action.noted) return "sin acción registrada";
  if (action.state == ActionState::Open) return "acción abierta";
  const std::string& at = action.verifiedAt;
  std::string date = at.size() >= 10 ? at.substr(8, 2) + "/" + at.substr(5, 2) + "/" + at.substr(0, 4) : at;
  return "acción verificada por la tira " + std::to_string(action.verifiedBy) + ", " + date;
}

std::vector<std::string> MissingDays(const ProcessorHistory& history, const std::string& fromDay,
                                     const std::string& toDay) {
  std::vector<std::string> missing;
  const auto from = ParseDay(fromDay);
  const auto to = ParseDay(toDay);
  if (!from || !to) return missing;
  // The record of a processor begins with its first strip: the days before
  // it are no gap in its QC. A processor without any strip misses them all.
  const auto first = history.strips.empty() ? from : ParseDay(history.strips.front().Day());
  const std::set<std::string> counted = CountedDays(history);
  for (std::chrono::sys_days day = first ? std::max(*from, *first) : *from; day <= *to;
       day += std::chrono::days{1}) {
    const unsigned weekday = std::chrono::weekday{day}.iso_encoding();
    if (!history.processor.workingDays.Works(int(weekday))) continue;
    std::string text = DayText(day);
    if (!counted.count(text)) missing.push_back(std::move(text));
  }
  return missing;
}

int IsoWeekday(const std::string& day) {
  const auto parsed = ParseDay(day);
  return parsed ? int(std::chrono::weekday{*parsed}.iso_encoding()) : 0;
}

namespace {

// The overview read off the strips from `from` on. An action is open when no
// later counted strip is in control: walked from the end, the first such
// strip closes every action before it.
ProcessorOverview OverviewFrom(const ProcessorHistory& history, std::size_t from, const std::string& today) {
  ProcessorOverview o;
  o.name = history.processor.name;
  o.hasStrips = history.strips.size() > from;
  o.worksToday = history.processor.workingDays.Works(IsoWeekday(today));
  bool todaysStrip = false;
  bool closed = false;
  for (std::size_t i = history.strips.size(); i-- > from;) {
    if (!Counted(history, i)) continue;
    const StripRecord& strip = history.strips[i];
    const std::optional<StripControl>& control = i < history.control.size() ? history.control[i] : std::nullopt;
    if (!o.lastStrip) {
      o.lastStrip = strip;
      o.lastControl = control;
    }
    todaysStrip = todaysStrip || strip.takenAt.compare(0, 10, today) == 0;
    if (closed) continue;
    if (InControl(control)) {
      closed = true;
    } else if (NeedsAction(control)) {
      ++o.openActions;
      if (strip.note.empty()) ++o.withoutNote;
    }
  }
  o.todaysStripMissing = o.worksToday && !todaysStrip;
  return o;
}

}  // namespace

ProcessorOverview OverviewOf(const ProcessorHistory& history, const std::string& today) {
  return OverviewFrom(history, 0, today);
}

std::optional<ProcessorOverview> OverviewOfNewest(const ProcessorHistory& partial, std::size_t newestFrom,
                                                  const std::string& today) {
  const std::size_t n = partial.strips.size();
  // Today's strips, and any later, all among the newest.
  if (newestFrom >= n || partial.strips[newestFrom].Day() >= today) return std::nullopt;
  // Without a baseline no strip has a control: nothing is open, no trend.
  if (!partial.periods.empty()) {
    std::optional<std::size_t> last;
    bool closing = false;
    for (std::size_t i = n; i-- > newestFrom;) {
      if (!Counted(partial, i)) continue;
      if (!last) last = i;
      closing = closing || InControl(partial.control[i]);
    }
    if (!last || !closing) return std::nullopt;
    // The run rules look back on at most 6 strips of the latest one's series.
    int before = 0;
    for (std::size_t i = newestFrom; i < *last; ++i) {
      const std::optional<StripControl>& c = partial.control[i];
      if (Counted(partial, i) && c && c->batch != Batch::Old) ++before;
    }
    if (before < 7) return std::nullopt;
  }
  return OverviewFrom(partial, newestFrom, today);
}

}  // namespace densilab
