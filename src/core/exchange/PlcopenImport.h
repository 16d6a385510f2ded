// A PLCopen TC6 XML LD body back into ladder rows: every element into its grid cell, every
// connection into the wires it runs along, refused where the network does not fit the grid.
#pragma once

#include <string>
#include <vector>

#include "core/base/Errors.h"
#include "core/exchange/PlcopenVariables.h"

namespace vornlet {

// The document is no PLCopen project with one LD body (malformed XML among them).
class PlcopenReadError : public VornletError {
public:
    using VornletError::VornletError;
};

// An element that does not fit: "localId N: reason" (or the reason alone for the whole body).
class PlcopenRefusal : public VornletError {
public:
    PlcopenRefusal(long long localId, const std::string& reason);
    long long LocalId() const { return Where().element; }  // -1 when no one element is at fault
};

// The rows of the body. A body drawn on Vornlet's grid with the route of every connection (as
// the export writes it) is read by its positions and routes; any other is laid out from its
// connections alone. Names are read as IEC 61131-3 has them: declared variables, locations
// (%IX0.1), instance outputs (T000.Q), INT and TIME literals (T#5s is K50).
// Fails with PlcopenReadError or PlcopenRefusal.
std::vector<std::string> ImportPlcopen(const std::string& document);

// The rows with the device comments the project declares: each variable's name and
// documentation, by the device its location or instance maps to.
struct PlcopenProgram {
    std::vector<std::string> rows;
    DeviceNotes devices;
};
PlcopenProgram ImportPlcopenProgram(const std::string& document);

}  // namespace vornlet
