/*
 * Translates event kinds, working days and signature meanings to and from the codes they are
 * stored and typed as. Event kinds go through one table searched in both directions, so a kind's
 * code and its shown text stay on one row. A code that is not known reads as nullopt, never as a
 * default.
 */
#include "control/record_types.h"

namespace densilab {
namespace {

struct KindName {
  EventKind kind;
  const char* code;
  const char* text;
};
constexpr KindName kKinds[] = {
    {EventKind::ChemistryRefill, "recarga", "recarga de química"},
    {EventKind::NewChemistry, "quimica", "nuevo tipo de química"},
    {EventKind::NewFilm, "pelicula", "nuevo tipo de película"},
    {EventKind::FilmCrossover, "cruce", "cruce de lote de película"},
    {EventKind::Maintenance, "mantenimiento", "mantenimiento"},
    {EventKind::Other, "otro", "otro"},
};

}  // namespace

const char* EventKindCode(EventKind kind) {
  for (const KindName& k : kKinds) {
    if (k.kind == kind) return k.code;
  }
  return "otro";
}

const char* EventKindText(EventKind kind) {
  for (const KindName& k : kKinds) {
    if (k.kind == kind) return k.text;
  }
  return "otro";
}

std::optional<EventKind> EventKindFromCode(const std::string& code) {
  for (const KindName& k : kKinds) {
    if (code == k.code) return k.kind;
  }
  return std::nullopt;
}

bool StartsNewBaseline(EventKind kind) {
  return kind == EventKind::NewChemistry || kind == EventKind::NewFilm ||
         kind == EventKind::Maintenance;
}

std::string WorkingDays::Code() const {
  std::string code;
  for (int day = 1; day <= 7; ++day) {
    if (Works(day)) code += char('0' + day);
  }
  return code;
}

// The digits may come in any order, but a repeated one is refused: "31" reads as Monday and
// Wednesday, which Code writes "13", and "11" gives nullopt. An empty code is a week with no
// working day.
std::optional<WorkingDays> WorkingDays::FromCode(const std::string& code) {
  WorkingDays out;
  // Clears the Monday to Friday default, which would otherwise make "1" look repeated.
  out.days.fill(false);
  for (char c : code) {
    if (c < '1' || c > '7' || out.days[std::size_t(c - '1')]) return std::nullopt;
    out.days[std::size_t(c - '1')] = true;
  }
  return out;
}

const char* SignatureMeaningCode(SignatureMeaning meaning) {
  return meaning == SignatureMeaning::Approved ? "aprobado" : "revisado";
}

std::optional<SignatureMeaning> SignatureMeaningFromCode(const std::string& code) {
  if (code == "revisado") return SignatureMeaning::Reviewed;
  if (code == "aprobado") return SignatureMeaning::Approved;
  return std::nullopt;
}

}  // namespace densilab
