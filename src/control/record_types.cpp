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

}  // namespace densilab
