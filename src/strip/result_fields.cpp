/*
 * Stores the text of each result box, cut to what the box holds, and reports a change to the
 * listener once the new text is in place.
 */
#include "strip/result_fields.h"

#include "strip/utf8.h"

namespace densilab {
namespace {

// In the order of the ResultField enumerators, whose values index this array; a field moved in one
// must move in the other.
constexpr std::array<std::string_view, kResultFieldCount> kNames = {
    "paso1", "iv1", "ic1", "paso2", "iv2", "ic2", "ic3", "paso4",
    "iv4",   "ic4", "paso5", "iv5", "ic5", "paso6", "iv6", "ic6",
};

std::size_t Index(ResultField field) { return static_cast<std::size_t>(field); }

}  // namespace

std::string_view FieldName(ResultField field) { return kNames.at(Index(field)); }

std::size_t FieldCapacity(ResultField field) { return field == ResultField::Ic3 ? 5 : 4; }

ResultFields::ResultFields() { texts_.fill("0"); }

const std::string& ResultFields::Text(ResultField field) const { return texts_.at(Index(field)); }

void ResultFields::Set(ResultField field, std::string_view text) {
  // Cut before comparing: in a field of 4, "1.239" over a stored "1.23" changes nothing and
  // reports nothing.
  std::string stored = FirstCharacters(text, FieldCapacity(field));
  std::string& current = texts_.at(Index(field));
  if (current == stored) return;
  current = std::move(stored);
  if (listener_) listener_(field);
}

void ResultFields::SetChangeListener(std::function<void(ResultField)> listener) {
  listener_ = std::move(listener);
}

}  // namespace densilab
