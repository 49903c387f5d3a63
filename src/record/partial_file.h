#pragma once

#include <QString>
#include <string>

namespace densilab {

// The file a copy is written into beside its target, `TARGET.parcial-XXXXXX`,
// held under an exclusive lock (flock) from its creation until it is placed
// or removed, so that a later copy can tell one a kill left behind (nobody
// holds it) from one another copy is writing. Unless placed, the destructor
// removes it and SQLite's journal beside it.
class PartialFile {
 public:
  // Made beside `target`, with the permissions of `like` when it exists.
  // Check Error() before use.
  PartialFile(const QString& target, const std::string& like);
  ~PartialFile();
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  const std::string& Error() const { return error_; }
  const QString& Path() const { return path_; }
  // Renamed to the target: no longer removed.
  void Placed() { placed_ = true; }

 private:
  QString path_;
  int fd_ = -1;
  bool placed_ = false;
  std::string error_;
};

// Removes the partial files of `target` (and their journals) that no copy
// holds: each was left by a copy killed part-way. One another copy is
// writing is kept.
void RemoveStalePartials(const QString& target);

}  // namespace densilab
