// The sheet as a PLCopen TC6 XML 2.01 project: one program POU whose LD body holds the left and
// right power rails and every element at its grid position, joined as the sheet's wires join
// them, each connection carrying the route of its wire. Only a sheet that compiles is written,
// and only where its network reads in IEC 61131-3 LD as its listing does.
#pragma once

#include <string>
#include <vector>

#include "core/base/Errors.h"
#include "core/exchange/PlcopenVariables.h"

namespace vornlet {

struct PlcopenHeader {
    std::string programName = "main";                      // an IEC identifier
    std::string creationDateTime = "1970-01-01T00:00:00";  // xsd:dateTime
};

// An element that has no PLCopen form ("line L, column C: reason"), or a rung whose network
// would read otherwise than its listing ("Rung at lines F to L cannot be ...: reason").
class PlcopenExportError : public VornletError {
public:
    explicit PlcopenExportError(const std::string& text, Place place = {})
        : VornletError(text, Failure::Refused, std::move(place)) {}
};

// The project document of LadderSheet, UTF-8: every device the sheet uses declared in the
// POU's localVars, named and documented from notes (a device without a usable name is called
// after itself). Fails with the conversion error on a damaged cell, with PlcopenExportError,
// and with the compile's RungError where a rung does not compile.
std::string ExportPlcopen(const PlcopenHeader& header, const DeviceNotes& notes = {});

// Grid geometry of the exchange: the x of the junction at the right edge of column col (col -1
// is the left rail), and the y of a row's wire.
int JunctionX(int col);
int RowWireY(int row);

// Latin-1 bytes to UTF-8 and back; the way back fails (no value) on a character beyond Latin-1.
std::string Latin1ToUtf8(const std::string& text);
bool Utf8ToLatin1(const std::string& text, std::string& latin1);

}  // namespace vornlet
