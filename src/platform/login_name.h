#pragma once

#include <string>

namespace densilab {

// The name the user logged in with, for the change log when no operator is
// given; empty when the system does not say.
std::string LoginName();

}  // namespace densilab
