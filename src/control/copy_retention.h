#pragma once

#include <string>
#include <vector>

namespace densilab {

// How many of the record's daily copies a workstation keeps: every copy of
// the last `days` days (today's among them), and the newest copy of each of
// the `weeks` calendar weeks (Monday to Sunday) before the current one.
struct CopyRetention {
  static constexpr int kMaxDays = 366;
  static constexpr int kMaxWeeks = 520;
  int days = 7;
  int weeks = 4;
  bool Valid() const { return days >= 1 && days <= kMaxDays && weeks >= 0 && weeks <= kMaxWeeks; }
};

// Of the days the copies present are dated ("2026-12-22"), those the
// retention lets go, sorted. A copy dated after today (a clock set back) is
// kept, and so is every copy when a day given is not a day.
std::vector<std::string> CopiesToRemove(std::vector<std::string> copyDays, const std::string& today,
                                        const CopyRetention& keep);

// Whether a last copy of `lastDay` is more than a week old on `today`: the
// record is then one disk away from loss, and the window says so.
constexpr int kCopyOverdueDays = 7;
bool CopyOverdue(const std::string& lastDay, const std::string& today);

}  // namespace densilab
