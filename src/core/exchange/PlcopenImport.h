// A PLCopen TC6 XML LD body back into ladder rows: every element into its grid cell, every
// connection into the wires it runs along, refused where the network does not fit the grid.
#pragma once

#include <string>
#include <vector>

#include "sheet/Errors.h"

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
    long long LocalId() const { return localId_; }  // -1 when no one element is at fault

private:
    long long localId_;
};

// The rows of the body. A connection whose route runs along the grid's lines (as the export
// writes them) gives those wires; any other is drawn along its element's line and up or down
// the column of its source. Fails with PlcopenReadError or PlcopenRefusal.
std::vector<std::string> ImportPlcopen(const std::string& document);

}  // namespace vornlet
