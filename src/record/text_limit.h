#pragma once

#include <initializer_list>
#include <string>
#include <utility>

namespace densilab {

class RecordStore;

// Empty when `text` is at most kMaxRecordText characters (Unicode code
// points), else the refusal: "<what> tiene más de 2000 caracteres", with
// `what` e.g. "la nota".
std::string TextLimitRefusal(const char* what, const std::string& text);

// One limit for every text a user gives a write: the first of `texts`
// (what, text) beyond it, else who the change log will name (the store's
// actor, the operator given), else empty. Checked before anything is written.
using LimitedText = std::pair<const char*, const std::string*>;
std::string TextLimitRefusal(const RecordStore& store, std::initializer_list<LimitedText> texts);

}  // namespace densilab
