#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <set>

#include "control/history_fixture.h"
#include "control/qc_log.h"

namespace densilab {
namespace {

using testing::ExampleProcessor;
using testing::ExampleStrip;

std::string DayOf(int k) {
  const std::chrono::year_month_day d{std::chrono::sys_days{std::chrono::year{2026} / 1 / 1} + std::chrono::days{k}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(d.year()), unsigned(d.month()), unsigned(d.day()));
  return text;
}

std::string Described(const IndexControl& c) {
  return std::to_string(c.value) + "/" + std::to_string(c.difference) + "/" + std::to_string(int(c.level)) + "/" +
         c.rule + "/" + std::to_string(c.endsTrend) + std::to_string(c.inTrend);
}

// Every field, so two overviews compare whole.
std::string Described(const ProcessorOverview& o) {
  std::string text = o.name + "|" + std::to_string(o.hasStrips) + "|";
  text += o.lastStrip ? std::to_string(o.lastStrip->id) + " " + o.lastStrip->takenAt : "-";
  text += "|" + StatusText(o.lastControl) + "|";
  if (o.lastControl) {
    text += Described(o.lastControl->fog) + " " + Described(o.lastControl->speed) + " " +
            Described(o.lastControl->contrast) + " " + std::to_string(int(o.lastControl->batch));
  }
  return text + "|" + std::to_string(o.worksToday) + std::to_string(o.todaysStripMissing) + "|" +
         std::to_string(o.openActions) + "/" + std::to_string(o.withoutNote);
}

// Random records: drifting and jumping speeds and fogs, strips set aside,
// notes, two strips of one time, one or two baselines. Each cut of the
// newest strips that decides the overview must give the whole history's.
TEST(OverviewOfNewest, DecidesOnlyWhatTheWholeHistoryWould) {
  int decided = 0;
  int undecided = 0;
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const auto chance = [&](int percent) { return int(random() % 100) < percent; };
    Processor processor = ExampleProcessor();
    processor.workingDays = *WorkingDays::FromCode("1234567");
    processor.settings.runRules = {true, true, true, true};
    const int days = 40 + int(random() % 160);
    // Some processors end out of control for longer than the newest strips.
    const int brokenFrom = chance(25) ? days - 30 - int(random() % 50) : days;
    std::vector<StripRecord> strips;
    Thousandths drift = 0;
    for (int k = 0; k < days; ++k) {
      drift += Thousandths(random() % 41) - 20;
      if (chance(5)) drift = 0;
      const Thousandths shift = k < 5            ? 0
                                : k >= brokenFrom ? 250
                                : chance(8)       ? Thousandths(random() % 400) - 200
                                                  : drift;
      const Thousandths fog = k < 5 ? 200 : 200 + Thousandths(random() % (chance(10) ? 120 : 30));
      const int copies = chance(5) ? 2 : 1;
      for (int c = 0; c < copies; ++c) {
        StripRecord s = ExampleStrip(RecordId(strips.size() + 1), DayOf(k) + "T08:00:00", shift, fog);
        if (c == 1) s.sourceFile = "b.qcw";
        if (k >= 5 && chance(10)) s.exclusion = "mal expuesta";
        if (chance(30)) s.note = "revisado";
        strips.push_back(s);
      }
    }
    std::vector<BaselineRecord> baselines = {{1, 1, DayOf(5) + "T00:00:00", {1, 2, 3, 4, 5}, ""}};
    if (chance(50)) {
      // A later baseline from five counted strips of five days in a row.
      std::vector<RecordId> ids;
      std::set<std::string> used;
      for (std::size_t i = strips.size() / 2; i < strips.size() && ids.size() < 5; ++i) {
        if (!strips[i].Excluded() && used.insert(strips[i].Day()).second) ids.push_back(strips[i].id);
      }
      baselines.push_back({2, 1, strips.back().takenAt, ids, ""});
    }
    const ProcessorHistory whole = ComputeHistory(processor, strips, baselines, {});
    // Today: the last strip's day, the day after, and days before the last
    // strips (a clock set wrong), some of them before the newest strips.
    for (const std::string& today : {strips.back().Day(), DayOf(days), DayOf(days - 3), DayOf(days - 30)}) {
      const std::string expected = Described(OverviewOf(whole, today));
      for (std::size_t newest : {8u, 20u, 40u, 64u}) {
        if (newest >= strips.size()) continue;
        std::size_t from = strips.size() - newest;
        while (from < strips.size() && strips[from].takenAt == strips[from - 1].takenAt) ++from;
        std::set<RecordId> wanted;
        for (const BaselineRecord& b : baselines) wanted.insert(b.stripIds.begin(), b.stripIds.end());
        std::vector<StripRecord> partial;
        for (std::size_t i = 0; i < from; ++i) {
          if (wanted.count(strips[i].id)) partial.push_back(strips[i]);
        }
        const std::size_t newestFrom = partial.size();
        partial.insert(partial.end(), strips.begin() + std::ptrdiff_t(from), strips.end());
        const auto o = OverviewOfNewest(ComputeHistory(processor, partial, baselines, {}), newestFrom, today);
        if (!o) {
          ++undecided;
          continue;
        }
        ++decided;
        EXPECT_EQ(Described(*o), expected) << "newest " << newest << ", today " << today;
      }
    }
  }
  // Both ways out are taken: the cut is neither always trusted nor never.
  EXPECT_GT(decided, 100);
  EXPECT_GT(undecided, 20);
}

}  // namespace
}  // namespace densilab
