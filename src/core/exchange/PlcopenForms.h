// How each Vornlet element is written in a PLCopen TC6 LD body, one table for the export and
// the import: a contact or a coil with its modifiers, or a block with its parameters.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Result.h"
#include "core/exchange/LadderGrid.h"

namespace vornlet {

struct LdForm {
    enum class Shape { Contact, Coil, Block };
    Shape shape = Shape::Contact;
    bool negated = false;
    std::string edge = "none";     // "none", "rising" or "falling"
    std::string storage = "none";  // "none", "set" or "reset"
    std::string variable;          // contacts and coils
    std::string typeName;          // blocks
    std::string instanceName;      // timer and counter blocks
    std::string powerIn;           // the block input that takes the power
    std::string powerOut;          // the block output that passes it on
    // Block inputs with their expressions, after the power input, in order.
    std::vector<std::pair<std::string, std::string>> inputs;
    // Block outputs wired to the variables they store, e.g. OUT of an ADD to its destination.
    std::vector<std::pair<std::string, std::string>> outputs;
};

// The form of a grid cell's element: no form for a cell without one (empty, a line, a link),
// the refusal for an element that has none.
Result<std::optional<LdForm>> FormOfCell(const GridCell& cell);

// The grid cell of a form; the refusal where Vornlet has no such element.
Result<GridCell> CellOfForm(const LdForm& form);

}  // namespace vornlet
