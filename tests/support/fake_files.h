#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "strip/file_service.h"

namespace densilab::testing {

// Files in memory. A write can be made to fail after `failAfterBytes` bytes,
// the way a full device fails part-way: the old contents then stay, as the
// real service promises, and the bytes that got through are recorded.
class FakeFiles : public FileService {
 public:
  bool IsOrdinaryFile(const std::string& path) const override { return files.count(path) != 0; }
  ReadResult ReadStart(const std::string& path, std::size_t maxBytes) const override {
    reads.push_back(path);
    if (onRead) onRead(reads.size());
    ReadResult result;
    if (!readError.empty()) {
      result.error = readError;
      return result;
    }
    const auto found = files.find(path);
    if (found == files.end()) {
      result.error = "la carpeta o el archivo no existe";
      return result;
    }
    result.ok = true;
    result.bytes = found->second.substr(0, maxBytes);
    result.wholeFile = found->second.size() <= maxBytes;
    if (const auto time = modified.find(path); time != modified.end()) result.modifiedAt = time->second;
    return result;
  }
  std::string WriteWhole(const std::string& path, const std::string& bytes) override {
    writes.push_back(path);
    if (bytes.size() > failAfterBytes) {
      partial = bytes.substr(0, failAfterBytes);
      return "no queda espacio en el dispositivo";
    }
    files[path] = bytes;
    return {};
  }

  std::string Remove(const std::string& path) override {
    return files.erase(path) != 0 ? std::string() : std::string("la carpeta o el archivo no existe");
  }

  std::map<std::string, std::string> files;
  // The times a read brings, for the files that have one here.
  std::map<std::string, FileTime> modified;
  std::size_t failAfterBytes = std::string::npos;
  std::string partial;
  std::string readError;
  mutable std::vector<std::string> reads;
  // Called with the count of reads so far, before each read: lets a test act
  // at a chosen point of the work, never at a chosen time.
  std::function<void(std::size_t)> onRead;
  std::vector<std::string> writes;
};

}  // namespace densilab::testing
