// A rung's statements, typed: its instruction lines, as the check accepted them, read with the
// controller's instruction table, each with the cell of the rung's network that wrote it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/compiler/RungNetwork.h"
#include "core/compiler/Statement.h"

namespace vornlet {

// One per compile: its buffers serve rung after rung.
class RungStatementReader {
public:
    // Appends the statements of lines, those of rung `rung` whose network is given, to
    // statements. An output is the network's next output (the lines list them in line order);
    // a contact or INV is the first cell of its kind and operands not yet taken, looked for
    // from the cell after the one taken last, so that a rung's cells are taken in the order
    // its lines name them; ANB, ORB and the output stack have the rung only. Returns why a line
    // is no statement of the controller, or nothing when every line is one.
    std::string Read(std::span<const std::string> lines, const RungNetwork& network, int rung,
                     std::vector<CompiledStatement>& statements);

private:
    // The network's contacts and INVs: indices into its edges, and whether each is taken.
    void Gather(const RungNetwork& network);
    const NetEdge* Take(const RungNetwork& network, ElementKind kind, std::string_view operands);

    std::vector<std::string_view> words_;
    std::vector<int> cells_;
    std::vector<char> taken_;
    size_t next_ = 0;
};

}  // namespace vornlet
