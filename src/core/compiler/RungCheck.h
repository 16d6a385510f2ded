// The exact check of a statement-list fragment against the meaning of its rung (RungMeaning),
// and the normal form of the lines it compares.
#pragma once

#include <string>
#include <string_view>

#include "core/codec/ElementKinds.h"
#include "core/compiler/RungMeaning.h"

namespace vornlet {

// Splits a line into words and joins them with single blanks.
std::string NormalizeLine(const std::string& line);

// How the check's own statement parser reads a mnemonic: the part it plays in a rung and the
// contact kind it names (0 for none). Only the mnemonic counts; operands are the check's keys.
struct CheckedMnemonic {
    enum class Part { Load, And, Or, Anb, Orb, Mps, Mrd, Mpp, Inv, Output };
    Part part = Part::Output;
    ElementKind kind = ElementKind::Empty;
};
CheckedMnemonic ReadCheckedMnemonic(std::string_view mnemonic);

}  // namespace vornlet
