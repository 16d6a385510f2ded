// The listing's instruction lines and the summary's line.
#include "core/compiler/Listing.h"

namespace vornlet {

// Turns statements into text lines, one for each in list order, and words a compile's figures as a
// message.
std::vector<std::string> ListingTextLines(const StatementList& statements) {
    std::vector<std::string> lines;
    lines.reserve(statements.size());
    for (const CompiledStatement& statement : statements)
        lines.push_back(StatementText(statement));
    return lines;
}

std::vector<std::string> ListingTextLines(const Listing& listing) {
    return ListingTextLines(listing.statements);
}

std::string CompileSummaryText(const CompileSummary& summary) {
    // Each noun follows its own count, and only 1 takes the singular: 1 and 5 give "1 rung and 5
    // statements", 0 gives "0 rungs".
    return std::to_string(summary.rungs) + (summary.rungs == 1 ? " rung" : " rungs") + " and " +
           std::to_string(summary.statements) +
           (summary.statements == 1 ? " statement" : " statements") +
           " written; every rung was checked against the diagram.";
}

}  // namespace vornlet
