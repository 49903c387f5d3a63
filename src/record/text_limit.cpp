#include "record/text_limit.h"

#include <QList>
#include <QString>

#include "control/record_types.h"

namespace densilab {

std::string TextLimitRefusal(const char* what, const std::string& text) {
  // Bytes are never fewer than code points: only a long text is decoded.
  if (text.size() <= kMaxRecordText) return {};
  if (std::size_t(QString::fromStdString(text).toUcs4().size()) <= kMaxRecordText) return {};
  return std::string(what) + " tiene más de " + std::to_string(kMaxRecordText) + " caracteres";
}

}  // namespace densilab
