// The exact check of a statement-list fragment against the meaning of its rung (RungMeaning),
// and the normal form of the lines it compares.
#pragma once

#include <string>

#include "compiler/RungMeaning.h"

namespace vornlet {

// Splits a line into words and joins them with single blanks.
std::string NormalizeLine(const std::string& line);

}  // namespace vornlet
