// vornletc compile: a ladder file (or a plain rows file) through the compiler, the listing to
// standard output as the grid holds it.
#include <cstdio>
#include <iostream>

#include "cli/CliCommands.h"
#include "compiler/Compiler.h"
#include "compiler/ListingGrid.h"
#include "sheet/Errors.h"
#include "sheet/FileSystem.h"
#include "sheet/LadderFile.h"
#include "sheet/LadderSheet.h"

namespace vornlet::cli {

namespace {

constexpr int kRefused = 1;
constexpr int kBadInput = 2;

// The sheet's text from a ladder file, or from a plain rows file; no value when there is no
// such file.
std::optional<std::string> ReadSheetText(const std::string& name, bool plainRows) {
    if (!plainRows)
        return ReadLadderFileText(name);
    auto text = ReadWholeFile(name, MaxLadderTextSize);
    if (text && text->size() > MaxLadderTextSize)
        throw VornletError("too large for a ladder file");
    return text;
}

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
    const bool plainRows = !args.empty() && args[0] == "--rows";
    if (args.size() != (plainRows ? 2u : 1u)) {
        ReportError("usage: vornletc compile [--rows] FILE");
        return kBadInput;
    }
    const std::string& name = args.back();
    std::optional<std::string> text;
    try {
        text = ReadSheetText(name, plainRows);
    } catch (const VornletError& e) {
        ReportError(name + ": " + e.what());
        return kBadInput;
    }
    if (!text) {
        ReportError(name + ": no such file");
        return kBadInput;
    }

    StartSheetModule();
    StartCompilerModule();
    LadderSheet = SplitLines(*text);
    LineCount = static_cast<int>(LadderSheet.size());
    try {
        CompileLadder();
    } catch (const VornletError& e) {
        std::cerr << e.what() << '\n';
        return kRefused;
    }
    const std::string listing = ListingText();
    if (std::fwrite(listing.data(), 1, listing.size(), stdout) != listing.size() ||
        std::fflush(stdout) != 0) {
        ReportError("cannot write to standard output");
        return kBadInput;
    }
    return 0;
}

}  // namespace vornlet::cli
