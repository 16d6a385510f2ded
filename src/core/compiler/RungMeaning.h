// The meaning of one rung: every output as a function of the rung's conditions, held as
// binary decision diagrams, and the check of a statement-list fragment against it.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/compiler/RungNetwork.h"

namespace vornlet {

enum class CheckVerdict {
    Same,       // the fragment computes every output of the rung, in order
    Differs,    // it computes other values, other outputs, or another order
    Invalid,    // it uses a result that is not there, or overflows the output stack
    NoMeaning,  // the picture has no single reading to compare with
};

// One decision-diagram variable per condition key (ContactConditionKey), shared by the
// meanings that are to be compared with each other.
struct ConditionTable {
    std::unordered_map<ConditionKey, int, ConditionKeyHash> index;
    std::vector<ConditionKey> keys;  // by variable number
};

class RungMeaning {
public:
    // No rung yet (not Known()): Read one. Its conditions are numbered privately.
    RungMeaning();
    // Without a table of its own the meaning numbers its conditions privately.
    explicit RungMeaning(const RungNetwork& network,
                         std::shared_ptr<ConditionTable> conditions = nullptr);
    ~RungMeaning();
    RungMeaning(const RungMeaning&) = delete;
    RungMeaning& operator=(const RungMeaning&) = delete;

    // False where the rung is no series-parallel tree, where its network has a fault, or
    // where lines off every path make power flowing only rightwards and flowing both ways
    // read differently.
    bool Known() const;
    // Replaces the meaning by the one of network, keeping the working storage: one meaning
    // reads rung after rung of a compile, without allocating once it has grown.
    void Read(const RungNetwork& network);
    CheckVerdict Check(const std::vector<std::string>& fragment) const;

    // Output i's function as BuDDy's node number: equal numbers are equal functions among the
    // meanings of one table. Valid until this meaning's next Read; only where Known().
    int OutputDiagram(size_t i) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vornlet
