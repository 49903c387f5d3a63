#pragma once

#include <optional>
#include <string>
#include <vector>

#include "control/thousandths.h"

namespace densilab {

// The likely causes a pattern of differences points to, as a table a site
// can read and extend. One row per pattern, fields separated by tabs:
//   nombre=TEXT             the pattern, as people say it
//   bf OP N, iv OP N, ic OP N  a condition on the base+fog, speed index or
//                           contrast index difference, OP one of >= > <= <
//                           (e.g. "iv>=+0.03"), or "~" for within ±N
//                           ("ic~0.02"); several on one index all hold
//   curso=brusco|gradual    how the strip got there (see StripCourse)
//   desplazamiento=uniforme every step, base+fog included, shifted by about
//                           the same amount
//   causas=A; B; C          the causes to check, in order (required)
// Blank lines and lines starting with "#" are comments. Every condition of a
// row must hold for it to match.
enum class Course { Any, Sudden, Gradual };

struct IndexCondition {
  enum class Op { AtLeast, Above, AtMost, Below, Within };
  Op op = Op::AtLeast;
  Thousandths value = 0;
  bool Holds(Thousandths difference) const;
};

struct CausesRow {
  int line = 0;  // in its file, from 1
  std::string name;
  std::vector<IndexCondition> fog, speed, contrast;
  Course course = Course::Any;
  bool uniformShift = false;
  std::vector<std::string> causes;
};

struct CausesTable {
  std::vector<CausesRow> rows;
};

// A table read from its text, or why not: every bad row named by its line
// ("fila 4: campo desconocido «ib»"); with any, `table` is empty.
struct CausesTableOutcome {
  CausesTable table;
  std::vector<std::string> refusals;
};
CausesTableOutcome ReadCausesTable(const std::string& text);

// The built-in table with a site's rows: a site row named as a built-in
// one takes its place, the others follow the built-in rows.
CausesTable ExtendCausesTable(CausesTable builtIn, const CausesTable& site);

}  // namespace densilab
