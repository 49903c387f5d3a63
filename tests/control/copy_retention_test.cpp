#include "control/copy_retention.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "control/calendar_day.h"

namespace densilab {
namespace {

// Every day from `first` to `last`, both in.
std::vector<std::string> Days(const std::string& first, const std::string& last) {
  std::vector<std::string> days;
  for (auto day = *ParseDay(first); day <= *ParseDay(last); day += std::chrono::days{1}) days.push_back(DayText(day));
  return days;
}

std::vector<std::string> Kept(const std::vector<std::string>& copies, const std::string& today, CopyRetention keep) {
  const std::vector<std::string> removed = CopiesToRemove(copies, today, keep);
  std::vector<std::string> kept;
  for (const std::string& day : copies) {
    if (std::find(removed.begin(), removed.end(), day) == removed.end()) kept.push_back(day);
  }
  return kept;
}

// Today is Wednesday 23 December 2026 unless a case says otherwise; its
// week began on Monday the 21st.
TEST(CopyRetention, WhichCopiesAreKept) {
  const struct {
    const char* what;
    std::vector<std::string> copies;
    std::string today;
    CopyRetention keep;
    std::vector<std::string> kept;
  } cases[] = {
      {"a copy every day: the last 7 days and the Sunday of each of the 4 weeks before this one",
       Days("2026-10-01", "2026-12-23"), "2026-12-23", {7, 4},
       {"2026-11-29", "2026-12-06", "2026-12-13", "2026-12-17", "2026-12-18", "2026-12-19", "2026-12-20",
        "2026-12-21", "2026-12-22", "2026-12-23"}},
      {"a week's newest copy, whatever day it was; a week without copies keeps none",
       {"2026-11-24", "2026-11-26", "2026-12-01", "2026-12-10", "2026-12-11", "2026-12-23"}, "2026-12-23", {7, 4},
       {"2026-11-26", "2026-12-01", "2026-12-11", "2026-12-23"}},
      {"the fifth week back is let go", {"2026-11-22", "2026-11-23"}, "2026-12-23", {7, 4}, {"2026-11-23"}},
      {"one day and no weeks: only today's", Days("2026-12-14", "2026-12-23"), "2026-12-23", {1, 0},
       {"2026-12-23"}},
      {"no weeks: exactly the last days", Days("2026-12-14", "2026-12-23"), "2026-12-23", {3, 0},
       {"2026-12-21", "2026-12-22", "2026-12-23"}},
      {"weeks across the new year, today a Wednesday", Days("2026-12-01", "2027-01-06"), "2027-01-06", {2, 2},
       {"2026-12-27", "2027-01-03", "2027-01-05", "2027-01-06"}},
      {"a copy dated after today (a clock set back) stays", {"2026-12-01", "2026-12-30"}, "2026-12-23", {7, 0},
       {"2026-12-30"}},
      {"a name that is not a day: nothing removed", {"2026-10-01", "2026-13-01"}, "2026-12-23", {7, 4},
       {"2026-10-01", "2026-13-01"}},
      {"a retention out of range: nothing removed", {"2026-10-01"}, "2026-12-23", {0, 4}, {"2026-10-01"}},
      {"no copies", {}, "2026-12-23", {7, 4}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Kept(c.copies, c.today, c.keep), c.kept) << c.what;
  }
}

// Day after day, a copy made and the retention applied, as the window does:
// the weekly copies stay put once their week is over, so after 100 days the
// folder holds the last 7 days and one copy of each of the 4 weeks before.
TEST(CopyRetention, AppliedEachDayKeepsOneCopyAWeek) {
  std::set<std::string> folder;
  for (const std::string& today : Days("2026-09-15", "2026-12-23")) {
    folder.insert(today);
    for (const std::string& gone : CopiesToRemove({folder.begin(), folder.end()}, today, {})) folder.erase(gone);
  }
  EXPECT_EQ(std::vector<std::string>(folder.begin(), folder.end()),
            (std::vector<std::string>{"2026-11-29", "2026-12-06", "2026-12-13", "2026-12-17", "2026-12-18",
                                      "2026-12-19", "2026-12-20", "2026-12-21", "2026-12-22", "2026-12-23"}));
}

TEST(CopyRetention, OverdueAfterMoreThanAWeek) {
  EXPECT_FALSE(CopyOverdue("2026-12-16", "2026-12-23"));  // seven days: not yet
  EXPECT_TRUE(CopyOverdue("2026-12-15", "2026-12-23"));
  EXPECT_TRUE(CopyOverdue("2025-12-23", "2026-12-23"));
  EXPECT_FALSE(CopyOverdue("", "2026-12-23"));  // never made: no copy folder chosen yet
  EXPECT_FALSE(CopyOverdue("2026-12-30", "2026-12-23"));
}

}  // namespace
}  // namespace densilab
