/*
 * Works out from day texts alone which daily copies to let go and whether the last one is too old.
 * CopiesToRemove parses every day first, then finds the newest copy of each covered week, and last
 * lists the days that neither the daily range nor a week's newest copy keeps. It only returns day
 * texts and deletes nothing itself.
 */
#include "control/copy_retention.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>

#include "control/calendar_day.h"

namespace densilab {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

// The Monday of a day's calendar week.
sys_days WeekOf(sys_days day) {
  // iso_encoding() counts Monday as 1 and Sunday as 7, so Tuesday 2026-12-22 goes back one day to
  // 12-21.
  return day - days{std::chrono::weekday{day}.iso_encoding() - 1};
}

}  // namespace

std::vector<std::string> CopiesToRemove(std::vector<std::string> copyDays, const std::string& today,
                                        const CopyRetention& keep) {
  const std::optional<sys_days> now = ParseDay(today);
  if (!now || !keep.Valid()) return {};
  std::vector<sys_days> dated;
  for (const std::string& day : copyDays) {
    const std::optional<sys_days> parsed = ParseDay(day);
    if (!parsed) return {};  // nothing removed on a name it cannot read
    dated.push_back(*parsed);
  }
  // Today is one of the days kept: 7 days on 2026-12-22 begin at 12-16.
  const sys_days firstDaily = *now - days{keep.days - 1};
  const sys_days thisWeek = WeekOf(*now);
  const sys_days firstWeekly = thisWeek - days{7 * keep.weeks};
  // The newest copy of each calendar week the weekly copies cover.
  std::map<sys_days, sys_days> newestOfWeek;
  for (const sys_days day : dated) {
    const sys_days week = WeekOf(day);
    // The current week gets no weekly copy: only the daily range keeps its days.
    if (week < firstWeekly || week >= thisWeek) continue;
    sys_days& newest = newestOfWeek.try_emplace(week, day).first->second;
    newest = std::max(newest, day);
  }
  std::vector<std::string> removed;
  for (const sys_days day : dated) {
    const bool daily = day >= firstDaily;  // today's and any dated later
    const auto weekly = newestOfWeek.find(WeekOf(day));
    if (!daily && (weekly == newestOfWeek.end() || weekly->second != day)) removed.push_back(DayText(day));
  }
  std::sort(removed.begin(), removed.end());
  // Two copies of one day give one entry.
  removed.erase(std::unique(removed.begin(), removed.end()), removed.end());
  return removed;
}

bool CopyOverdue(const std::string& lastDay, const std::string& today) {
  const std::optional<sys_days> last = ParseDay(lastDay);
  const std::optional<sys_days> now = ParseDay(today);
  // Exactly seven days is not yet overdue; a day that does not parse gives false.
  return last && now && *now - *last > days{kCopyOverdueDays};
}

}  // namespace densilab
