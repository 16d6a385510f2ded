// Listing generation: the marker passes and the grid stage.
#include "compiler/ListingGeneration.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "compiler/Compiler.h"
#include "compiler/ListingGrid.h"
#include "compiler/StatementTable.h"
#include "sheet/Errors.h"
#include "sheet/SplitText.h"
#include "sheet/UiHooks.h"

namespace vornlet {

namespace {

bool IsContinuationMarker(const std::string& line) {
    return line == "MPS" || line == "MRD" || line == "MPP" || line == "+++";
}

void RemoveLines(std::vector<std::string>& lines, std::initializer_list<std::string_view> drop) {
    const auto dropped = [&drop](const std::string& line) {
        return std::find(drop.begin(), drop.end(), line) != drop.end();
    };
    lines.erase(std::remove_if(lines.begin(), lines.end(), dropped), lines.end());
}

// The AND form of a load line with its operands, or no value for any other line.
std::optional<std::string> ContinuedForm(const std::string& line) {
    const TextItems words(line, ' ');
    const StatementForms* pair = FormsOfLoad(words.At(0));
    if (pair == nullptr)
        return std::nullopt;
    std::string text(pair->andForm);
    for (int k = 1; k <= pair->operands; ++k) {
        text += ' ';
        text += words.At(k);
    }
    return text;
}

}  // namespace

void DropOutputEnds(std::vector<std::string>& lines) {
    RemoveLines(lines, {"==="});
}

void ContinuationPass(std::vector<std::string>& lines, bool followedByRung, size_t linesBefore) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!IsContinuationMarker(lines[i]))
            continue;
        if (i + 1 == lines.size()) {
            if (followedByRung)
                return;
            throw ListIndexError(static_cast<long long>(linesBefore + lines.size()));
        }
        if (auto continued = ContinuedForm(lines[i + 1])) {
            lines[i + 1] = std::move(*continued);
            ++i;
        }
    }
}

void DropBlockMarkers(std::vector<std::string>& lines) {
    RemoveLines(lines, {"---", "+++"});
}

void RungStartPass(std::vector<std::string>& lines) {
    bool seeking = true;
    for (std::string& line : lines) {
        if (seeking) {
            seeking = line != "[ ]";
            continue;
        }
        if (line == "[ ]")
            continue;
        const TextItems words(line, ' ');
        if (const StatementForms* pair = FormsOfAnd(words.At(0))) {
            std::string text(pair->load);
            for (size_t k = 1; k < words.Size(); ++k) {
                text += ' ';
                text += words[k];
            }
            line = std::move(text);
        }
        seeking = true;
    }
}

std::vector<std::string> ResolveMarkers(std::vector<std::string> lines, bool followedByRung,
                                        size_t linesBefore) {
    DropOutputEnds(lines);
    ContinuationPass(lines, followedByRung, linesBefore);
    DropBlockMarkers(lines);
    RungStartPass(lines);
    return lines;
}

std::vector<ListedStatement> ListedStatements(const std::vector<std::string>& lines) {
    std::vector<ListedStatement> statements;
    statements.reserve(lines.size());
    for (const std::string& line : lines) {
        if (line != "[ ]")
            statements.push_back(StatementOf(line));
    }
    return statements;
}

void WriteListingGrid(const std::vector<ListedStatement>& statements) {
    StatementGrid().WriteListing(statements);
    ListingChanged();
}

void BuildListing() {
    std::vector<std::string> listing = ResolveMarkers(IntermediateCode);
    listing.push_back("END");
    WriteListingGrid(ListedStatements(listing));
}

}  // namespace vornlet
