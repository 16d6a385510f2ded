// A property of the device image that must hold after every scan: devices as bits, values
// compared with integers, joined with !, &, |, -> and parentheses.
#pragma once

#include <bdd.h>

#include <memory>
#include <set>
#include <string>

#include "core/base/Errors.h"
#include "core/plc/PlcRuntime.h"

namespace vornlet::proof {

class ScanModel;

// An invariant that does not parse: what() is "column C: reason", columns counted from 1.
class InvariantError : public VornletError {
public:
    InvariantError(int column, const std::string& reason);
    int Column() const { return Where().textColumn; }
};

class Invariant {
public:
    struct Node;

    // "!(Y000 & Y001)", "M000 -> D000 > 5", "C001 >= 10 | !X003".
    static Invariant Parse(const std::string& text);

    const std::string& Text() const { return text_; }
    bool HoldsIn(const DeviceImage& image) const;
    // Over the model's state: the image after a scan.
    bdd Diagram(const ScanModel& model) const;
    // The device-memory indexes it reads, as bits and as words.
    void Devices(std::set<int>& bits, std::set<int>& words) const;

private:
    std::string text_;
    std::shared_ptr<const Node> root_;
};

}  // namespace vornlet::proof
