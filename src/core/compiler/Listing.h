// The listing a compile returns: its numbered statements, "END" included, and the figures of
// the compile that wrote it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vornlet {

class TextItems;

// One statement of the list as the grid shows it: the mnemonic in the "Cmd" column, the
// operands in the columns after it.
struct ListedStatement {
    std::string mnemonic;
    std::vector<std::string> operands;

    bool operator==(const ListedStatement&) const = default;
};

// The words of an instruction line ("OUT T000 K10"), split by the one rule of the system; a
// line without words gives an empty mnemonic.
ListedStatement StatementOf(std::string_view line);
// The same with the split's storage kept by the caller, for one that forms many statements.
ListedStatement StatementOf(std::string_view line, TextItems& words);

// The instruction line: the mnemonic and its operands joined by single blanks.
std::string StatementText(const ListedStatement& statement);

// What a compile wrote.
struct CompileSummary {
    int rungs = 0;       // rungs that wrote at least one statement
    int statements = 0;  // listed statements, "END" included
};

struct Listing {
    std::vector<ListedStatement> statements;  // in order, numbered from 0; the last is "END"
    CompileSummary summary;
};

// The instruction lines of the listing, in order, for readers that take lines.
std::vector<std::string> ListingTextLines(const Listing& listing);

// The message pane's line after a successful compile.
std::string CompileSummaryText(const CompileSummary& summary);

}  // namespace vornlet
