/*
 * Gives the first rule a processor's name and settings break, in a fixed order; equal limits or
 * equal targets are refused as well.
 */
#include "control/settings_check.h"

namespace densilab {

std::string SettingsRefusal(const Processor& processor) {
  if (processor.name.empty()) return "la procesadora necesita un nombre";
  const ControlSettings& s = processor.settings;
  if (s.warningLimit >= s.actionLimit) return "el límite de atención ha de ser menor que el de fuera de control";
  if (s.lowTarget >= s.highTarget) return "la densidad del paso bajo ha de ser menor que la del alto";
  return {};
}

}  // namespace densilab
