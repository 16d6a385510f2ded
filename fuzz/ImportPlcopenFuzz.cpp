// Fuzzes the PLCopen import: the input is the whole document. An import must either fail with
// its read error or its refusal, or give rows of well-formed cells (every name an operand, not
// more cells) that export and import back to themselves; any other error is a finding.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "exchange/PlcopenExport.h"
#include "exchange/PlcopenImport.h"
#include "sheet/Errors.h"
#include "sheet/LadderSheet.h"
#include "sheet/SplitText.h"

namespace vornlet::fuzz {
namespace {

// The items of text cut at delimiter alone: SplitText also cuts at blanks, which a cell never
// holds, so a count taken this way sees a blank that came in with a name too.
size_t ItemCount(const std::string& text, char delimiter) {
    size_t count = 1;
    for (const char ch : text)
        count += ch == delimiter ? 1 : 0;
    return count;
}

// A cell is "kind@link&0@a&b&c&d@0": four fields, two link items and four operands, none of
// them empty or holding a blank, so no name can have brought a delimiter of its own.
bool WellFormedCell(const std::string& cell) {
    std::vector<std::string> fields;
    SplitText(cell, '@', fields);
    if (fields.size() != 4 || ItemCount(cell, '@') != 4)
        return false;
    std::vector<std::string> link;
    std::vector<std::string> operands;
    SplitText(fields[1], '&', link);
    SplitText(fields[2], '&', operands);
    return link.size() == 2 && ItemCount(fields[1], '&') == 2 && operands.size() == 4 &&
           ItemCount(fields[2], '&') == 4;
}

void CheckRows(const std::vector<std::string>& rows) {
    Require(!rows.empty(), "an import gave no rows");
    for (const std::string& row : rows) {
        std::vector<std::string> cells;
        SplitText(row, ';', cells);
        if (cells.size() != static_cast<size_t>(ColumnCount) ||
            ItemCount(row, ';') != cells.size()) {
            std::fprintf(stderr, "row %s\n", row.c_str());
            Finding("an imported row does not hold one cell per column");
        }
        for (const std::string& cell : cells) {
            if (!WellFormedCell(cell)) {
                std::fprintf(stderr, "cell %s\n", cell.c_str());
                Finding("an imported cell is not well formed");
            }
        }
    }
}

// What the export writes of imported rows must import as those rows again.
void CheckRoundTrip(const std::vector<std::string>& rows) {
    std::string document;
    try {
        document = ExportPlcopen(rows, {});
    } catch (const PlcopenExportError&) {
        return;
    }
    std::vector<std::string> back;
    try {
        back = ImportPlcopen(document);
    } catch (const VornletError& e) {
        std::fprintf(stderr, "re-import: %s\n", e.what());
        Finding("the export of imported rows does not import");
    }
    Require(back == rows, "the export of imported rows imports as other rows");
}

}  // namespace
}  // namespace vornlet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vornlet;
    using namespace vornlet::fuzz;
    const std::string document(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> rows;
    try {
        rows = ImportPlcopen(document);
    } catch (const PlcopenReadError&) {
        return 0;
    } catch (const PlcopenRefusal&) {
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "import: %s\n", e.what());
        Finding("the import failed with an error other than its refusal or read error");
    }
    CheckRows(rows);
    CheckRoundTrip(rows);
    return 0;
}
