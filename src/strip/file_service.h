#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "strip/strip_format.h"

namespace densilab {

// A file's modification time as the system keeps it.
struct FileTime {
  std::int64_t seconds = 0;      // since 1970-01-01T00:00:00Z, negative before it
  std::int32_t nanoseconds = 0;  // 0 to 999999999, counted forward from `seconds`
};

// What the program needs of the file system. Paths are UTF-8 and literal:
// "*" and "?" are ordinary characters.
class FileService {
 public:
  struct ReadResult {
    bool ok = false;
    std::string bytes;      // at most the requested number
    bool wholeFile = false; // the file ends within `bytes`
    std::string error;      // a Spanish reason when !ok
    // The file's time, from the same opening as `bytes`, when the service
    // has it for free; the record's import then needs no second look.
    std::optional<FileTime> modifiedAt;
    // The bytes split into a strip's fields (ParseStrip), when the reading
    // was asked for strips: done where the file was read.
    std::optional<StripParse> strip;
  };

  // The starts of many files read one after the other, as ReadStart reads
  // each: Next() gives the next path's, in the order given. A service may
  // read ahead of what was taken; what it read and was never taken is
  // dropped with the reading.
  class Reading {
   public:
    virtual ~Reading() = default;
    virtual ReadResult Next() = 0;  // only as many times as there are paths
  };

  // A file written piece by piece and put under its name only by Commit(),
  // so a write that fails part-way leaves an earlier file as it was and no
  // half file under the name. Dropped without Commit(), nothing replaces it.
  class PartsWrite {
   public:
    virtual ~PartsWrite() = default;
    // Each returns a Spanish reason on failure, empty on success; after a
    // failure the write is over and Commit() gives that reason again.
    virtual std::string Append(std::string_view bytes) = 0;
    virtual std::string Commit() = 0;
  };

  virtual ~FileService() = default;

  // True only for an existing ordinary file (not a folder or a device).
  virtual bool IsOrdinaryFile(const std::string& path) const = 0;
  // Reads the start of a file, never more than `maxBytes`.
  virtual ReadResult ReadStart(const std::string& path, std::size_t maxBytes) const = 0;
  // Reads `paths`, which must outlive the reading, in turn; with
  // `parseStrips`, each file read is also parsed as a strip (`strip`). This
  // one reads and parses each when it is taken, through ReadStart.
  virtual std::unique_ptr<Reading> ReadInTurn(const std::vector<std::string>& paths, std::size_t maxBytes,
                                              bool parseStrips = false) const;
  // Replaces the file with `bytes` only once all of them are written, so a
  // failed write leaves an earlier file as it was. Returns a Spanish reason
  // on failure, empty on success.
  virtual std::string WriteWhole(const std::string& path, const std::string& bytes) = 0;
  // The same promise for a file made as it goes. This one holds the pieces
  // and hands them to WriteWhole on Commit().
  virtual std::unique_ptr<PartsWrite> WriteInParts(const std::string& path);
  // Removes an ordinary file; a Spanish reason on failure, empty on success.
  virtual std::string Remove(const std::string& path) = 0;
};

}  // namespace densilab
