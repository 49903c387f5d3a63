#pragma once

#include <string>

namespace densilab {

// Empty when `text` is at most kMaxRecordText characters (Unicode code
// points), else the refusal: "<what> tiene más de 2000 caracteres", with
// `what` e.g. "la nota".
std::string TextLimitRefusal(const char* what, const std::string& text);

}  // namespace densilab
