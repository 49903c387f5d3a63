#pragma once

#include <string>
#include <utility>
#include <vector>

#include "control/record_types.h"

namespace densilab {

// How the change log writes what changed: the texts a reader of the log
// sees, in Spanish.

// "2026-12-06T09:00:00, cruce de lote de película: lote 42; pares 3-9, 4-10".
std::string EventChangeText(const EventRecord& event);
// "tiras 1, 2, 3, 4, 5; motivo: nuevo tipo de química".
std::string BaselineChangeText(const BaselineRecord& baseline);
// Each setting of a processor as (name, value): "límite de atención", "0.10".
std::vector<std::pair<std::string, std::string>> ProcessorChangeFields(const Processor& processor);

}  // namespace densilab
