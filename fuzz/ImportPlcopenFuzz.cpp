// Fuzzes the PLCopen import: the input is the whole document. An import must either fail with
// its read error or its refusal, or give rows of well-formed cells (a name brings no delimiter,
// blank or quote, and no cell is left without its operand) whose export imports and exports
// again to the same document; any other error is a finding.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "core/base/Errors.h"
#include "core/compiler/CompilerState.h"
#include "core/exchange/PlcopenExport.h"
#include "core/exchange/PlcopenImport.h"
#include "core/sheet/LadderSheet.h"
#include "core/text/SplitText.h"

namespace vornlet::fuzz {
namespace {

// Whether text is count items cut at delimiter, none of them empty, with nothing that the
// split reads otherwise than a cut at the delimiter alone (a blank or a quote that came in
// with a name).
bool CutsInto(const std::string& text, char delimiter, size_t count,
              std::vector<std::string>& items) {
    SplitText(text, delimiter, items);
    size_t cuts = 0;
    for (const char ch : text)
        cuts += ch == delimiter ? 1 : 0;
    if (items.size() != count || cuts + 1 != count)
        return false;
    for (const std::string& item : items) {
        if (item.empty() || item.find('"') != std::string::npos)
            return false;
    }
    return true;
}

// A cell is "kind@link&0@a&b&c&d@0", each part as the one writer of cells forms it.
bool WellFormedCell(const std::string& cell) {
    std::vector<std::string> fields;
    std::vector<std::string> items;
    return CutsInto(cell, '@', 4, fields) && CutsInto(fields[1], '&', 2, items) &&
           CutsInto(fields[2], '&', 4, items);
}

void CheckRows(const std::vector<std::string>& rows) {
    Require(!rows.empty(), "an import gave no rows");
    for (const std::string& row : rows) {
        std::vector<std::string> cells;
        if (!CutsInto(row, ';', static_cast<size_t>(ColumnCount), cells)) {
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

// What the export writes of imported rows must import as rows that export to the same
// document. The rows themselves may come back without what lies on no path from the rail to
// an output (a link that ends nowhere), which the export leaves out.
// The export reads the sheet, so the rows are loaded first.
std::string ExportRows(std::vector<std::string> rows) {
    StartSheetModule();
    StartCompilerModule();
    LoadSheet(std::move(rows));
    return ExportPlcopen({});
}

void CheckRoundTrip(const std::vector<std::string>& rows) {
    std::string document;
    try {
        document = ExportRows(rows);
    } catch (const VornletError&) {
        return;  // the export's refusals are its own; this harness judges the import
    }
    std::vector<std::string> back;
    std::string again;
    try {
        back = ImportPlcopen(document);
        again = ExportRows(back);
    } catch (const VornletError& e) {
        std::fprintf(stderr, "again: %s\n", e.what());
        Finding("the export of imported rows does not import and export again");
    }
    if (again != document) {
        for (const std::string& row : rows)
            std::fprintf(stderr, "imported    %s\n", row.c_str());
        for (const std::string& row : back)
            std::fprintf(stderr, "re-imported %s\n", row.c_str());
        Finding("the export of imported rows imports as rows that export otherwise");
    }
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
