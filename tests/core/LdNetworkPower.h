// A reading of a PLCopen TC6 XML LD body as IEC 61131-3 defines its power flow, for the
// exchange tests; it shares no code with the exporter or the importer. Contacts pass the power
// at their input when their variable allows it, several connections into one input join as
// an OR, a NOT block's OUT is the inverse of the power at its IN, a comparison block's OUT the
// power at its EN where the comparison holds and its ENO the power at EN.
#pragma once

#include <map>
#include <string>

namespace vornlet::testing {

// The inputs of one scan from a fresh controller: X devices and data registers by name ("X003",
// "D001"), a register not named holding 0; every edge's last value is off, so a rising edge
// reads its input and a falling one never passes.
struct InputValues {
    std::map<std::string, bool> bits;
    std::map<std::string, int> registers;
};

struct LdNode;

class LdNetworkPower {
public:
    // Fails (std::runtime_error) on a document without an LD body.
    explicit LdNetworkPower(const std::string& document);
    ~LdNetworkPower();

    // The power at every coil of the body, by the coil's variable. Fails on a body it cannot
    // evaluate: power taken from a coil or a loop, a variable without a value.
    std::map<std::string, bool> CoilPower(const InputValues& inputs) const;

private:
    std::map<long long, LdNode> nodes_;
};

}  // namespace vornlet::testing
