#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "strip/file_service.h"

namespace densilab {

// The file system as the services use it. Paths are UTF-8 and literal; a path
// holding a NUL names no file (the system would read only the part before it).

// True only for an existing ordinary file, links followed.
bool IsOrdinaryFilePath(const std::string& path);

// Opens without blocking and checks the opened file itself, so a FIFO or a
// device put in the file's place between a check and the open is refused
// rather than waited on. Reads at most `maxBytes`, and brings the file's
// modification time from that same check.
FileService::ReadResult ReadFileStart(const std::string& path, std::size_t maxBytes);

// Replaces the file at `path` with `bytes` through a temporary file beside it,
// renamed over the old one only after every byte was written and synced: a
// failed save leaves the old file byte for byte. Refuses a target that exists
// and is not an ordinary file (renaming over a link to a device would replace
// the device node). Returns a Spanish reason, empty on success.
std::string WriteFileAtomically(const std::string& path, std::string_view bytes);

// The same, piece by piece: the pieces go to the temporary file as they come
// (through a buffer of 1 MiB), and only Commit() syncs and renames it over
// the file at `path`; a failed piece, or the write dropped without Commit(),
// removes the temporary file and leaves the old file byte for byte.
std::unique_ptr<FileService::PartsWrite> WriteFileInParts(const std::string& path);

// The sync WriteFileAtomically waits for before it renames (::fsync: 0, or -1
// with errno set). Tests replace it to fail as a device that reports a full
// disk only then; returns the one it replaces.
using FileSyncFunction = int (*)(int fd);
FileSyncFunction ReplaceFileSyncForTests(FileSyncFunction sync);

// Removes an ordinary file (never a folder or a device). Returns a Spanish
// reason, empty on success.
std::string RemoveOrdinaryFile(const std::string& path);

}  // namespace densilab
