/*
 * Holds user text to the length limit by counting code points, checking a write's texts in the
 * order given and the store's actor last.
 */
#include "record/text_limit.h"

#include <QList>
#include <QString>

#include "control/record_types.h"
#include "record/record_store.h"

namespace densilab {

std::string TextLimitRefusal(const char* what, const std::string& text) {
  // Bytes are never fewer than code points: only a long text is decoded.
  if (text.size() <= kMaxRecordText) return {};
  // A character outside the basic plane, such as an emoji, counts once in UCS-4 but twice in
  // QString's own size().
  if (std::size_t(QString::fromStdString(text).toUcs4().size()) <= kMaxRecordText) return {};
  return std::string(what) + " tiene más de " + std::to_string(kMaxRecordText) + " caracteres";
}

std::string TextLimitRefusal(const RecordStore& store, std::initializer_list<LimitedText> texts) {
  for (const auto& [what, text] : texts) {
    if (std::string refusal = TextLimitRefusal(what, *text); !refusal.empty()) return refusal;
  }
  return TextLimitRefusal("el operador", store.Actor());
}

}  // namespace densilab
