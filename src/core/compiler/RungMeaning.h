// The meaning of one rung: every output as a function of the rung's conditions, held as
// binary decision diagrams, and the check of a statement-list fragment against it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "compiler/RungNetwork.h"

namespace vornlet {

enum class CheckVerdict {
    Same,       // the fragment computes every output of the rung, in order
    Differs,    // it computes other values, other outputs, or another order
    Invalid,    // it uses a result that is not there, or overflows the output stack
    NoMeaning,  // the picture has no single reading to compare with
};

class RungMeaning {
public:
    explicit RungMeaning(const RungNetwork& network);
    ~RungMeaning();
    RungMeaning(const RungMeaning&) = delete;
    RungMeaning& operator=(const RungMeaning&) = delete;

    // False where the rung is no series-parallel tree, where its network has a fault, or
    // where lines off every path make power flowing only rightwards and flowing both ways
    // read differently.
    bool Known() const;
    CheckVerdict Check(const std::vector<std::string>& fragment) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vornlet
