// The listing a compile returns: its numbered statements, END included, and the figures of
// the compile that wrote it.
#pragma once

#include <string>
#include <vector>

#include "core/compiler/Statement.h"

namespace vornlet {

// What a compile wrote.
struct CompileSummary {
    int rungs = 0;       // rungs that wrote at least one statement
    int statements = 0;  // listed statements, "END" included
};

struct Listing {
    StatementList statements;  // in order, numbered from 0; the last is "END"
    CompileSummary summary;
};

// The instruction lines of the listing, in order, for readers that take lines.
std::vector<std::string> ListingTextLines(const Listing& listing);
std::vector<std::string> ListingTextLines(const StatementList& statements);

// The message pane's line after a successful compile.
std::string CompileSummaryText(const CompileSummary& summary);

}  // namespace vornlet
