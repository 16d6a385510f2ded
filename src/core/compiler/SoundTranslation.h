// Writes the statement list of a series-parallel rung straight from its network: LD, AND
// and OR forms, ANB and ORB after each block, MPS, MRD and MPP where outputs share a path.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/compiler/RungNetwork.h"

namespace vornlet {

struct RungStatements {
    std::vector<std::string> lines;
    std::optional<RungFault> fault;  // set when the rung cannot be written
};

RungStatements WriteRungStatements(const RungNetwork& network);

}  // namespace vornlet
