// vornletc compile: a ladder file (or a plain rows file) through the compiler, the listing to
// standard output as the grid shows it.
#include "cli/CliCommands.h"

namespace vornlet::cli {

namespace {

// Each statement as its grid row: the number, the mnemonic and the operands up to the last
// non-empty cell, separated by tabs.
std::string ListingText(const Listing& listing) {
    std::string text;
    for (size_t n = 0; n < listing.statements.size(); ++n) {
        const CompiledStatement& statement = listing.statements[n];
        text += std::to_string(n);
        text += '\t';
        text += StatementMnemonic(statement);
        for (size_t k = 0; k < statement.count; ++k) {
            text += '\t';
            AppendStatementOperand(text, statement, k);
        }
        text += '\n';
    }
    return text;
}

}  // namespace

int CompileCommand(const CommandLine& line) {
    if (const int status = LoadSheetOperand(line))
        return status;
    Listing listing;
    if (const int status = CompileLoadedSheet(&listing))
        return status;
    return WriteStandardOutput(ListingText(listing));
}

}  // namespace vornlet::cli
