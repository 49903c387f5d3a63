/*
 * Builds the Spanish texts that describe an event, a baseline or a processor's settings. Each
 * function works only from the record it is given: there is no shared state, no lookup and no
 * failure to report. Strips appear by their ids, in the order the record lists them.
 */
#include "record/change_texts.h"

#include "control/control.h"
#include "control/thousandths.h"

namespace densilab {
namespace {

// Three decimals only when the last thousandth needs them: 100 gives "0.10", 125 gives "0.125".
std::string Density(Thousandths value) { return ThousandthsToText(value, value % 10 == 0 ? 2 : 3); }

}  // namespace

std::string EventChangeText(const EventRecord& event) {
  std::string text = event.at + ", " + EventKindText(event.kind);
  if (!event.text.empty()) text += ": " + event.text;
  // The first pair brings the "; pares " heading with it, so an event without pairs ends at its
  // text.
  for (std::size_t i = 0; i < event.crossoverPairs.size(); ++i) {
    text += i == 0 ? "; pares " : ", ";
    text += std::to_string(event.crossoverPairs[i].first) + "-" + std::to_string(event.crossoverPairs[i].second);
  }
  return text;
}

std::string BaselineChangeText(const BaselineRecord& baseline) {
  std::string text = "tiras ";
  for (std::size_t i = 0; i < baseline.stripIds.size(); ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(baseline.stripIds[i]);
  }
  if (!baseline.reason.empty()) text += "; motivo: " + baseline.reason;
  return text;
}

// Names and order are fixed, so the lists of two processors line up entry by entry.
std::vector<std::pair<std::string, std::string>> ProcessorChangeFields(const Processor& p) {
  return {
      {"nombre", p.name},
      {"lugar", p.location},
      {"película", p.film},
      {"química", p.chemistry},
      {"notas", p.notes},
      {"velocidad objetivo", Density(p.settings.speedTarget)},
      {"densidad alta objetivo", Density(p.settings.highTarget)},
      {"densidad baja objetivo", Density(p.settings.lowTarget)},
      {"límite de atención", Density(p.settings.warningLimit)},
      {"límite de acción", Density(p.settings.actionLimit)},
      {"límite de base+velo", Density(p.settings.fogLimit)},
      {"reglas de rachas", RunRulesCode(p.settings.runRules)},
      {"puerto del densitómetro", p.serial.port},
      {"baudios", std::to_string(p.serial.baud)},
      {"bits de datos", std::to_string(p.serial.dataBits)},
      {"paridad", p.serial.parity},
      {"bits de parada", std::to_string(p.serial.stopBits)},
      {"carpeta de tiras", p.stripFolder},
      {"días de trabajo", p.workingDays.Code()},
  };
}

}  // namespace densilab
