/*
 * Turns a processor's stored strips, baselines and events into the history the record shows,
 * recomputing it on each call. ComputeHistory builds the baseline periods first, then hangs each
 * film crossover's shift on the period it falls in, and last judges the strips against those
 * periods. What cannot be computed becomes a text in `problems` and the rest goes on. The other
 * functions choose or check strips before a baseline or crossover is made, using the same baseline
 * and shift calculations. Days and times are compared as text, which relies on their
 * year-month-day order.
 */
#include "control/processor_history.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace densilab {
namespace {

// Leaves the batch and crossover at their defaults; ComputeHistory sets those itself on the strips
// it judges.
DatedDensities Dated(const StripRecord& strip) {
  return {strip.Day(), DensitiesOf(strip.readings), strip.Excluded()};
}

std::string IdList(const std::vector<RecordId>& ids) {
  std::string text;
  for (RecordId id : ids) text += (text.empty() ? "" : ", ") + std::to_string(id);
  return text;
}

}  // namespace

// Numbers start at 1, so 0 means the id has none.
int ProcessorHistory::BaselineNumber(RecordId id) const {
  const auto found = baselineNumbers.find(id);
  return found == baselineNumbers.end() ? 0 : found->second;
}

int ProcessorHistory::EventNumber(RecordId id) const {
  const auto found = eventNumbers.find(id);
  return found == eventNumbers.end() ? 0 : found->second;
}

// Numbers baselines from 1 by the first day of their strips that are not set aside, then by
// creation time, then by id. The number depends on the whole set: adding a baseline with earlier
// strips moves the later ones up by one.
std::map<RecordId, int> BaselineNumbers(const std::vector<BaselineRecord>& baselines,
                                        const std::vector<StripRecord>& strips) {
  // The days of the baselines' strips only: a history holds thousands.
  std::set<RecordId> members;
  for (const BaselineRecord& b : baselines) members.insert(b.stripIds.begin(), b.stripIds.end());
  std::map<RecordId, std::string> dayOf;
  for (const StripRecord& s : strips) {
    if (!s.Excluded() && members.count(s.id)) dayOf[s.id] = s.Day();
  }
  std::vector<std::tuple<std::string, std::string, RecordId>> order;
  for (const BaselineRecord& b : baselines) {
    std::string first;
    for (RecordId id : b.stripIds) {
      // An id with no entry in dayOf, set aside or not among the strips, is passed over. A
      // baseline left without a day keeps an empty text, which sorts before every date.
      if (const auto day = dayOf.find(id); day != dayOf.end() && (first.empty() || day->second < first)) {
        first = day->second;
      }
    }
    order.emplace_back(first, b.createdAt, b.id);
  }
  std::sort(order.begin(), order.end());
  std::map<RecordId, int> numbers;
  for (std::size_t i = 0; i < order.size(); ++i) numbers[std::get<2>(order[i])] = static_cast<int>(i + 1);
  return numbers;
}

// Numbers events of all kinds together from 1, by time and then by id, so the order of the input
// does not matter.
std::map<RecordId, int> EventNumbers(const std::vector<EventRecord>& events) {
  std::vector<std::pair<std::string, RecordId>> order;
  for (const EventRecord& e : events) order.emplace_back(e.at, e.id);
  std::sort(order.begin(), order.end());
  std::map<RecordId, int> numbers;
  for (std::size_t i = 0; i < order.size(); ++i) numbers[order[i].second] = static_cast<int>(i + 1);
  return numbers;
}

// Both ends count, and the ids keep the order of `strips`. A day with several strips gives them
// all.
std::vector<RecordId> BaselineStripsOfDays(const std::vector<StripRecord>& strips, const std::string& from,
                                           const std::string& to) {
  std::vector<RecordId> ids;
  for (const StripRecord& s : strips) {
    if (!s.Excluded() && s.Day() >= from && s.Day() <= to) ids.push_back(s.id);
  }
  return ids;
}

// Names the first strip set aside; an empty text means there is none.
std::string SetAsideBaselineStripRefusal(const std::vector<StripRecord>& chosen) {
  for (const StripRecord& s : chosen) {
    if (s.Excluded()) {
      return "la tira " + std::to_string(s.id) + " está apartada (" + s.exclusion +
             ") y no puede formar parte de una referencia";
    }
  }
  return {};
}

// Strips set aside never reach ComputeBaseline, so it can refuse for too few strips although
// enough were passed in.
BaselineOutcome BaselineFromStrips(const std::vector<StripRecord>& strips,
                                   const ControlSettings& settings) {
  std::vector<DatedDensities> dated;
  std::vector<RecordId> excluded;
  for (const StripRecord& s : strips) {
    if (s.Excluded()) {
      excluded.push_back(s.id);
    } else {
      dated.push_back(Dated(s));
    }
  }
  BaselineOutcome outcome = ComputeBaseline(dated, settings);
  // The count in the refusal leaves them out: say why.
  if (!outcome.baseline && !excluded.empty()) {
    outcome.refusal += excluded.size() == 1 ? "; la tira " + IdList(excluded) + " está apartada y no cuenta"
                                            : "; las tiras " + IdList(excluded) + " están apartadas y no cuentan";
  }
  return outcome;
}

// Collects the ids that baselines and film crossovers refer to, so that callers can look up those
// strips and skip the rest. An id may have no stored strip; the lookups that follow allow for
// that.
std::set<RecordId> NamedStrips(const std::vector<BaselineRecord>& baselines, const std::vector<EventRecord>& events) {
  std::set<RecordId> named;
  for (const BaselineRecord& record : baselines) named.insert(record.stripIds.begin(), record.stripIds.end());
  for (const EventRecord& event : events) {
    if (event.kind != EventKind::FilmCrossover) continue;
    for (const auto& [oldId, newId] : event.crossoverPairs) named.insert({oldId, newId});
  }
  return named;
}

// Finds which readings the control will need by computing each baseline from its own strips,
// without the daily ones. `named` has to hold the baselines' strips: one that is missing is left
// out of its baseline and may change the steps. The result is sorted, without repeats, and row 0,
// base+fog, is always in it.
std::vector<std::size_t> ControlReadings(const std::vector<BaselineRecord>& baselines,
                                         const std::vector<StripRecord>& named, const ControlSettings& settings) {
  std::map<RecordId, const StripRecord*> byId;
  for (const StripRecord& s : named) byId[s.id] = &s;
  std::set<std::size_t> rows{0};
  for (const BaselineRecord& record : baselines) {
    // Its strips in the order ComputeHistory takes them.
    std::vector<StripRecord> members;
    for (RecordId id : record.stripIds) {
      if (auto found = byId.find(id); found != byId.end()) members.push_back(*found->second);
    }
    const BaselineOutcome outcome = BaselineFromStrips(members, settings);
    if (!outcome.baseline) continue;
    for (int step : {outcome.baseline->steps.speed, outcome.baseline->steps.high, outcome.baseline->steps.low}) {
      // Steps count from 1 and rows from 0: step 11 is row 10.
      if (step >= 1 && step <= 21) rows.insert(static_cast<std::size_t>(step - 1));
    }
  }
  return {rows.begin(), rows.end()};
}

ProcessorHistory ComputeHistory(Processor processor, std::vector<StripRecord> strips,
                                std::vector<BaselineRecord> baselines,
                                std::vector<EventRecord> events) {
  ProcessorHistory h;
  h.processor = std::move(processor);
  h.strips = std::move(strips);
  h.events = std::move(events);
  // Few of the history's strips.
  const std::set<RecordId> named = NamedStrips(baselines, h.events);
  // The pointers lead into h.strips, so that vector must not grow or be reordered while byId is in
  // use.
  std::map<RecordId, const StripRecord*> byId;
  for (const StripRecord& s : h.strips) {
    if (named.count(s.id)) byId[s.id] = &s;
  }
  // Numbered before any baseline is dropped below, so one that cannot be computed, or that gives
  // way to another of the same day, still has its number.
  h.baselineNumbers = BaselineNumbers(baselines, h.strips);
  h.eventNumbers = EventNumbers(h.events);

  for (const BaselineRecord& record : baselines) {
    const std::string name = "la referencia " + std::to_string(h.BaselineNumber(record.id));
    std::vector<StripRecord> members;
    for (RecordId id : record.stripIds) {
      if (auto found = byId.find(id); found != byId.end()) members.push_back(*found->second);
    }
    // The store refuses to set aside a baseline's strip, but an older record
    // may hold one: the baseline is computed without it, and says so.
    for (const StripRecord& m : members) {
      if (m.Excluded()) {
        h.problems.push_back(name + " usa la tira " + std::to_string(m.id) +
                             ", apartada (" + m.exclusion + "): se calcula sin ella");
      }
    }
    BaselineOutcome outcome = BaselineFromStrips(members, h.processor.settings);
    if (!outcome.baseline) {
      h.problems.push_back(name + " ya no se puede calcular: " + outcome.refusal);
      continue;
    }
    h.periods.push_back({record, *outcome.baseline, {}});
  }
  // By first day; of two baselines that begin the same day, the later one.
  std::stable_sort(h.periods.begin(), h.periods.end(),
                   [](const BaselinePeriod& a, const BaselinePeriod& b) {
                     return a.baseline.firstDay < b.baseline.firstDay;
                   });
  // The stable sort keeps the input order within a day, so "later" means later in `baselines`. The
  // index stays put after an erase: of A, B and C on one day, A goes, then B, and C remains.
  for (std::size_t i = 0; i + 1 < h.periods.size();) {
    if (h.periods[i].baseline.firstDay == h.periods[i + 1].baseline.firstDay) {
      h.periods.erase(h.periods.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }

  // Each named strip's batch, and which crossover named it; of two that name
  // one strip, the later.
  std::map<RecordId, std::pair<Batch, RecordId>> batchOf;
  for (const EventRecord& event : h.events) {
    if (event.kind != EventKind::FilmCrossover) continue;
    const std::string day = event.at.substr(0, 10);
    BaselinePeriod* period = nullptr;
    for (BaselinePeriod& p : h.periods) {
      // The periods are sorted by first day, so the last match is the one in force on that day.
      // The pointer holds because h.periods keeps its size from here on.
      if (p.baseline.firstDay <= day) period = &p;
    }
    if (period == nullptr) {
      h.problems.push_back("el cruce del " + day + " es anterior a toda referencia");
      continue;
    }
    std::vector<CrossoverPair> pairs;
    std::vector<RecordId> excluded;
    for (const auto& [oldId, newId] : event.crossoverPairs) {
      const auto o = byId.find(oldId);
      const auto n = byId.find(newId);
      if (o == byId.end() || n == byId.end()) continue;
      // A pair with a strip set aside is left out.
      if (o->second->Excluded() || n->second->Excluded()) {
        for (const StripRecord* s : {o->second, n->second}) {
          if (s->Excluded()) excluded.push_back(s->id);
        }
        continue;
      }
      pairs.push_back({Dated(*o->second), Dated(*n->second)});
    }
    // The shift is measured at the steps of the period it will move, which is why the periods must
    // be settled before this loop.
    CrossoverOutcome shift = ComputeCrossoverShift(pairs, period->baseline.steps);
    if (!shift.shift) {
      std::string problem = "el cruce del " + day + " no se puede calcular: " + shift.refusal;
      if (!excluded.empty()) problem += " (sin las parejas de las tiras apartadas " + IdList(excluded) + ")";
      h.problems.push_back(problem);
      continue;
    }
    period->shifts.push_back({day, *shift.shift, event.id});
    // The batch a strip was named in decides how it is judged, on every
    // pair day alike.
    for (const auto& [oldId, newId] : event.crossoverPairs) {
      // Reached only when the shift was computed: a crossover that failed above gives its strips
      // no batch. Pairs left out of the calculation are marked too.
      batchOf[oldId] = {Batch::Old, event.id};
      batchOf[newId] = {Batch::New, event.id};
    }
  }

  // Copies each period's shifts, so this has to come after all crossovers have been added.
  std::vector<ControlPeriod> periods;
  for (const BaselinePeriod& p : h.periods) {
    periods.push_back({p.baseline.firstDay, p.baseline.steps, p.baseline.reference, p.shifts});
  }
  // The control reads base+fog and the periods' steps only: the other rows
  // of the daily strips need no conversion.
  std::set<std::size_t> rows{0};
  for (const ControlPeriod& p : periods) {
    for (int step : {p.steps.speed, p.steps.high, p.steps.low}) rows.insert(static_cast<std::size_t>(step - 1));
  }
  // One entry per strip at the same index: readers of the history take control[i] for strips[i].
  std::vector<DatedDensities> dated(h.strips.size());
  for (std::size_t i = 0; i < h.strips.size(); ++i) {
    dated[i].day = h.strips[i].Day();
    dated[i].excluded = h.strips[i].Excluded();
    // A strip that no computed crossover names keeps the default batch.
    if (const auto batch = batchOf.find(h.strips[i].id); batch != batchOf.end()) {
      std::tie(dated[i].batch, dated[i].crossover) = batch->second;
    }
    for (std::size_t row : rows) dated[i].densities[row] = ReadingThousandths(h.strips[i].readings[row]);
  }
  h.control = ControlHistory(dated, periods, h.processor.settings);
  return h;
}

// Checks a crossover before it is stored and gives either its pairs, period and shift or a refusal
// at the first obstacle. plan.period points into `history`, which must outlive the plan.
CrossoverPlan PlanCrossover(const ProcessorHistory& history, const std::string& day,
                            const std::vector<RecordId>& oldBatch, const std::vector<RecordId>& newBatch) {
  CrossoverPlan plan;
  std::map<RecordId, const StripRecord*> byId;
  for (const StripRecord& s : history.strips) byId[s.id] = &s;
  for (const std::vector<RecordId>* batch : {&oldBatch, &newBatch}) {
    for (RecordId id : *batch) {
      const auto found = byId.find(id);
      if (found == byId.end()) {
        plan.refusal = "la tira " + std::to_string(id) + " no es de " + history.processor.name;
        return plan;
      }
      if (found->second->Excluded()) {
        plan.refusal = "la tira " + std::to_string(id) + " está apartada y no puede formar parte de un cruce";
        return plan;
      }
    }
  }
  // A strip is of one batch only.
  const std::set<RecordId> olds(oldBatch.begin(), oldBatch.end());
  for (RecordId n : newBatch) {
    if (olds.count(n)) {
      plan.refusal = "la tira " + std::to_string(n) + " no puede ser de los dos lotes";
      return plan;
    }
  }
  // Paired within each day, in the record's order: the k-th old strip of a
  // day with the k-th new strip of that day.
  const std::set<RecordId> news(newBatch.begin(), newBatch.end());
  std::map<std::string, std::pair<std::vector<RecordId>, std::vector<RecordId>>> byDay;
  for (const StripRecord& s : history.strips) {
    if (olds.count(s.id)) byDay[s.Day()].first.push_back(s.id);
    if (news.count(s.id)) byDay[s.Day()].second.push_back(s.id);
  }
  // A day with only old strips is refused by the first check, and one with only new strips by the
  // second, as 0 against 1 or more. With old strips 4 and 9 and new strips 5 and 10 recorded in
  // that order on one day, the pairs are 4-5 and 9-10, whatever order they were picked in.
  for (const auto& [stripDay, batches] : byDay) {
    const auto& [oldOfDay, newOfDay] = batches;
    if (newOfDay.empty()) {
      plan.refusal = "ninguna tira del lote nuevo es del " + stripDay;
      return plan;
    }
    if (oldOfDay.size() != newOfDay.size()) {
      plan.refusal = "el " + stripDay + " tiene " + std::to_string(oldOfDay.size()) + " tiras del lote antiguo y " +
                     std::to_string(newOfDay.size()) + " del nuevo: cada tira antigua necesita una nueva del mismo día";
      return plan;
    }
    for (std::size_t k = 0; k < oldOfDay.size(); ++k) plan.pairs.emplace_back(oldOfDay[k], newOfDay[k]);
  }
  // Relies on the periods being in order of first day, as ComputeHistory leaves them: the last
  // match is the latest.
  for (const BaselinePeriod& p : history.periods) {
    if (p.baseline.firstDay <= day) plan.period = &p;
  }
  if (plan.period == nullptr) {
    plan.refusal = "no hay ninguna referencia el " + day + " que el cruce pueda desplazar";
    return plan;
  }
  std::vector<CrossoverPair> dated;
  // Every id was found in byId by the first loop, so these lookups cannot insert a null pointer.
  for (const auto& [o, n] : plan.pairs) dated.push_back({Dated(*byId[o]), Dated(*byId[n])});
  const CrossoverOutcome outcome = ComputeCrossoverShift(dated, plan.period->baseline.steps);
  if (!outcome.shift) {
    plan.refusal = outcome.refusal;
    // Tells a refusal by the shift calculation apart from those about the choice of strips; the
    // pairs and the period are already filled in.
    plan.shiftRefused = true;
    return plan;
  }
  plan.shift = *outcome.shift;
  return plan;
}

// Proposes the first usable strip of each of the first five days after the latest event that calls
// for a new baseline, or from the start when there is none. `strips` must be in time order for
// "first" to hold. Fewer than five come back when there are not enough days.
std::vector<RecordId> SuggestBaselineStrips(const std::vector<StripRecord>& strips,
                                            const std::vector<EventRecord>& events) {
  std::string after;
  for (const EventRecord& e : events) {
    if (StartsNewBaseline(e.kind) && e.at > after) after = e.at;
  }
  std::vector<RecordId> chosen;
  std::set<std::string> days;
  for (const StripRecord& s : strips) {
    // A strip taken at the very time of the event still counts as before it. Skipping comes before
    // the day is noted, so if a day's first strip is set aside, its second can stand for that day.
    if (s.Excluded() || (!after.empty() && s.takenAt <= after)) continue;
    if (days.insert(s.Day()).second) chosen.push_back(s.id);
    if (chosen.size() == 5) break;
  }
  return chosen;
}

}  // namespace densilab
