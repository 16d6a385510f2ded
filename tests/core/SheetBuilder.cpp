// The compact sheet description used by the compiler tests.
#include "SheetBuilder.h"

#include <sstream>
#include <stdexcept>

#include "core/sheet/LadderSheet.h"

namespace vornlet::testing {

namespace {

// An empty text gives no items, and a delimiter at the very end adds no empty one; empty items in
// the middle are kept.
std::vector<std::string> SplitAt(const std::string& text, char delimiter) {
    std::vector<std::string> items;
    std::string item;
    std::istringstream in(text);
    while (std::getline(in, item, delimiter))
        items.push_back(item);
    return items;
}

// Operands that are not given are written as 0, and those after the fourth are left out.
std::string Cell(int kind, const std::vector<std::string>& operands, bool link) {
    std::string text = std::to_string(kind) + (link ? "@3&0@" : "@0&0@");
    for (size_t k = 0; k < 4; ++k) {
        if (k > 0)
            text += '&';
        text += k < operands.size() ? operands[k] : "0";
    }
    return text + "@0";
}

struct Prefix {
    const char* text;
    int kind;
};

// Reads one token. The order of the tests matters: the link mark comes off first, and whatever
// matches nothing is a normally open contact.
std::string CellOf(std::string token) {
    bool link = false;
    // A lone "|" is kept whole, since it means an empty cell with a link.
    if (token.size() > 1 && token.back() == '|') {
        link = true;
        token.pop_back();
    }
    // A raw cell goes through unchanged, which lets tests write damaged ones.
    if (token.find('@') != std::string::npos)
        return token;
    if (token == "|")
        return Cell(0, {}, true);
    if (token == ".")
        return Cell(0, {}, link);
    if (token == "-")
        return Cell(1, {}, link);
    if (token == "INV")
        return Cell(2, {}, link);
    // Drops the first and last character without looking at the closing bracket: "(T000,K5)" gives
    // T000 and K5.
    const auto inner = [&token] { return SplitAt(token.substr(1, token.size() - 2), ','); };
    if (token.front() == '(')
        return Cell(8, inner(), link);
    if (token.front() == '[')
        return Cell(9, inner(), link);
    if (token.front() == '{')
        return Cell(16, inner(), link);
    // The two-character signs must come first. Otherwise "<>D2,K3" would match "<" and become kind
    // 12 with the operand ">D2".
    static const Prefix kPrefixes[] = {{"<>", 13}, {"<=", 14}, {">=", 15}, {"=", 10}, {">", 11},
                                       {"<", 12},  {"/", 5},   {"^", 6},   {"_", 7}};
    for (const Prefix& prefix : kPrefixes) {
        const std::string p = prefix.text;
        if (token.rfind(p, 0) == 0)
            return Cell(prefix.kind, SplitAt(token.substr(p.size()), ','), link);
    }
    return Cell(4, {token}, link);
}

}  // namespace

// Builds a row of exactly ColumnCount cells. A short description is padded with empty cells on the
// right; one with too many throws.
std::string BuildRow(const std::string& description) {
    std::istringstream in(description);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;)
        tokens.push_back(token);
    std::vector<std::string> cells;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i] == "~~" || tokens[i] == "..") {
            // Leaves one cell for each later token, so that the last one lands in the last column:
            // in "X000 ~~ (Y000)" the filler brings the row from 1 cell to 11, and the coil is the
            // twelfth.
            const size_t rest = tokens.size() - i - 1;
            const std::string filler = tokens[i] == "~~" ? Cell(1, {}, false) : Cell(0, {}, false);
            while (cells.size() + rest < static_cast<size_t>(ColumnCount))
                cells.push_back(filler);
            continue;
        }
        cells.push_back(CellOf(tokens[i]));
    }
    while (cells.size() < static_cast<size_t>(ColumnCount))
        cells.push_back(Cell(0, {}, false));
    if (cells.size() != static_cast<size_t>(ColumnCount)) {
        throw std::invalid_argument("row of " + std::to_string(cells.size()) +
                                    " cells: " + description);
    }
    std::string row;
    for (size_t c = 0; c < cells.size(); ++c)
        row += (c > 0 ? ";" : "") + cells[c];
    return row;
}

std::vector<std::string> BuildRows(const std::vector<std::string>& descriptions) {
    std::vector<std::string> rows;
    for (const std::string& d : descriptions)
        rows.push_back(BuildRow(d));
    return rows;
}

void BuildSheet(const std::vector<std::string>& descriptions) {
    LoadSheet(BuildRows(descriptions));
}

namespace {

// Empty cells and lines are repeated to make them more frequent.
const std::vector<std::string> kCleanTokens = {
    ".",        ".",          ".",      "-",         "-",          "X001",
    "X002|",    ".|",         "-|",     "/X003",     "^X004|",     "INV",
    ">D000,K1", "<=D001,K2|", "(Y000)", "(T000,K5)", "[SET,Y001]", "{ADD,D000,D001,D002}"};
// Each contains an @, so CellOf passes it on as it is.
const std::vector<std::string> kDamagedTokens = {"4@0&0@@0", "x@0&0@0&0&0&0@0", "4@y&0@X5&0&0&0@0",
                                                 "8@3&0@Y2"};

}  // namespace

std::string RandomSheetRow(std::mt19937& random) {
    const auto pick = [&random](const std::vector<std::string>& tokens) {
        return tokens[std::uniform_int_distribution<size_t>(0, tokens.size() - 1)(random)];
    };
    // Twelve equal chances: 0 an empty row, 1 and 2 a plain rung, 3 to 5 three kinds of damage or
    // odd form, and 6 to 11 a row of clean tokens.
    const int shape = std::uniform_int_distribution<int>(0, 11)(random);
    if (shape == 0)
        return "";
    if (shape <= 2)
        return BuildRow("X000 " + pick(kCleanTokens) + " ~~ (Y000)");
    std::string description;
    // Twelve tokens and no filler among them, so BuildRow neither pads nor throws. Shape 5 puts
    // damaged cells in columns 1, 5 and 9.
    for (int c = 0; c < 12; ++c)
        description += (shape == 5 && c % 4 == 1 ? pick(kDamagedTokens) : pick(kCleanTokens)) + " ";
    std::string row = BuildRow(description);
    if (shape == 3)
        row = row.substr(0, row.size() / 2);
    // The quoted cell has a space in it, at which BuildRow would split it, so it replaces the
    // first cell only after the row is built.
    if (shape == 4)
        row = "\"4@0&0@X006 &0&0&0@0\";" + row.substr(row.find(';') + 1);
    return row;
}

}  // namespace vornlet::testing
