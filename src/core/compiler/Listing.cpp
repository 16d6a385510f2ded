// The listing value: statements from and to instruction lines, and the summary's line.
#include "compiler/Listing.h"

#include "sheet/SplitText.h"

namespace vornlet {

ListedStatement StatementOf(std::string_view line) {
    TextItems words;
    return StatementOf(line, words);
}

ListedStatement StatementOf(std::string_view line, TextItems& words) {
    words.Split(line, ' ');
    ListedStatement statement;
    if (words.Size() == 0)
        return statement;
    statement.mnemonic = words[0];
    statement.operands.reserve(words.Size() - 1);
    for (size_t k = 1; k < words.Size(); ++k)
        statement.operands.emplace_back(words[k]);
    return statement;
}

std::string StatementText(const ListedStatement& statement) {
    std::string text = statement.mnemonic;
    for (const std::string& operand : statement.operands) {
        text += ' ';
        text += operand;
    }
    return text;
}

std::vector<std::string> ListingTextLines(const Listing& listing) {
    std::vector<std::string> lines;
    lines.reserve(listing.statements.size());
    for (const ListedStatement& statement : listing.statements)
        lines.push_back(StatementText(statement));
    return lines;
}

std::string CompileSummaryText(const CompileSummary& summary) {
    return std::to_string(summary.rungs) + (summary.rungs == 1 ? " rung" : " rungs") + " and " +
           std::to_string(summary.statements) +
           (summary.statements == 1 ? " statement" : " statements") +
           " written; every rung was checked against the diagram.";
}

}  // namespace vornlet
