#pragma once

#include <string>

#include "control/record_types.h"

namespace densilab {

// Why a processor's settings cannot be kept, in Spanish (a sentence without
// its full stop), or empty when they can: every front-end refuses the same.
std::string SettingsRefusal(const Processor& processor);

}  // namespace densilab
