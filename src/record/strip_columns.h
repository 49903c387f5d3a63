#pragma once

#include <QString>
#include <array>
#include <string>

// For the strips' table and its writer only: what both name the strips'
// columns and their unique key by.
namespace densilab::strip_columns {

// "r01, r02, ..., r21".
const QString& Readings();

// The 21 texts as one key, each prefixed by its length so no two lists of
// texts share one; hashed to keep the index small. Records already hold
// these keys, so the bytes hashed stay exactly these.
std::string ReadingsKeyHex(const std::array<std::string, 21>& readings);

}  // namespace densilab::strip_columns
