// vornletc compile: a ladder file (or a plain rows file) through the compiler, the listing to
// standard output as the grid holds it.
#include "CliCommands.h"
#include "compiler/Compiler.h"
#include "compiler/ListingGrid.h"

namespace vornlet::cli {

namespace {

// Grid rows 1 to ListingRowCount - 1, each as its cells up to the last non-empty one,
// separated by tabs.
std::string ListingText() {
    const ListingGrid& grid = StatementGrid();
    std::string text;
    for (int r = 1; r < ListingRowCount; ++r) {
        int last = ListingGrid::kColumnCount - 1;
        while (last > 0 && grid.Cell(last, r).empty())
            --last;
        for (int c = 0; c <= last; ++c) {
            if (c > 0)
                text += '\t';
            text += grid.Cell(c, r);
        }
        text += '\n';
    }
    return text;
}

}  // namespace

int CompileCommand(const Args& args) {
    if (const int status = LoadSheetArgs(args, "compile"))
        return status;
    if (const int status = CompileLoadedSheet())
        return status;
    return WriteStandardOutput(ListingText());
}

}  // namespace vornlet::cli
