#pragma once

#include <string>

namespace densilab {

// What a failed system call means, in Spanish, for the user's message: the
// common causes by name, anything else by its number.
std::string SystemErrorText(int error);

}  // namespace densilab
