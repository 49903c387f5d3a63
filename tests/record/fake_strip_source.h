#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "record/strip_source.h"

namespace densilab::testing {

// Folders and file times as plain maps.
class FakeStripSource : public StripSource {
 public:
  bool IsFolder(const std::string& path) const override { return folders.count(path) != 0; }
  std::vector<std::string> StripFilesIn(const std::string& folder) const override {
    const auto found = folders.find(folder);
    return found == folders.end() ? std::vector<std::string>{} : found->second;
  }
  std::optional<std::string> ModifiedAt(const std::string& path) const override {
    timesAsked.push_back(path);
    const auto found = times.find(path);
    if (found == times.end()) return std::nullopt;
    return found->second;
  }
  std::optional<std::string> LocalTimeOf(const FileTime& time) const override {
    const auto found = localTimes.find(time.seconds);
    if (found == localTimes.end()) return std::nullopt;
    return found->second;
  }

  std::map<std::string, std::vector<std::string>> folders;
  std::map<std::string, std::string> times;
  // The text of a file time already read, by its seconds.
  std::map<std::int64_t, std::string> localTimes;
  // The paths ModifiedAt was asked for, in order.
  mutable std::vector<std::string> timesAsked;
};

}  // namespace densilab::testing
