#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace densilab {

// Every result box of the window. Method 3 has only its contrast field.
enum class ResultField {
  Paso1, Iv1, Ic1,
  Paso2, Iv2, Ic2,
  Ic3,
  Paso4, Iv4, Ic4,
  Paso5, Iv5, Ic5,
  Paso6, Iv6, Ic6,
};
inline constexpr std::size_t kResultFieldCount = 16;

// The fields of one method: step of the speed point, the density read there
// and the contrast index.
struct MethodResult {
  ResultField paso;
  ResultField iv;
  ResultField ic;
};
inline constexpr MethodResult kMethod1{ResultField::Paso1, ResultField::Iv1, ResultField::Ic1};
inline constexpr MethodResult kMethod2{ResultField::Paso2, ResultField::Iv2, ResultField::Ic2};
inline constexpr MethodResult kMethod4{ResultField::Paso4, ResultField::Iv4, ResultField::Ic4};
inline constexpr MethodResult kMethod5{ResultField::Paso5, ResultField::Iv5, ResultField::Ic5};
inline constexpr MethodResult kMethod6{ResultField::Paso6, ResultField::Iv6, ResultField::Ic6};

// The name of the field's box in the window ("paso1", "iv1", "ic3", ...).
std::string_view FieldName(ResultField field);
// How many characters the field keeps: 4, or 5 for ic3.
std::size_t FieldCapacity(ResultField field);

// The texts of all result fields, each "0" at start. Writing a text longer
// than a field's capacity keeps only its first characters, without rounding.
class ResultFields {
 public:
  ResultFields();

  const std::string& Text(ResultField field) const;
  void Set(ResultField field, std::string_view text);

  // Called after every change of a field's stored text.
  void SetChangeListener(std::function<void(ResultField)> listener);

 private:
  std::array<std::string, kResultFieldCount> texts_;
  std::function<void(ResultField)> listener_;
};

}  // namespace densilab
