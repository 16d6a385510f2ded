// Series chain translation: the statement form of every element kind.
#include "compiler/SeriesTranslation.h"

#include "compiler/Compiler.h"
#include "sheet/LadderSheet.h"
#include "sheet/SplitText.h"

namespace vornlet {

namespace {

// Load and AND mnemonics of the contacts (kinds 4 to 7) and compares (kinds 10 to 15).
const char* LoadMnemonic(int kind) {
    switch (kind) {
        case 4:
            return "LD";
        case 5:
            return "LDI";
        case 6:
            return "LDP";
        case 7:
            return "LDF";
        case 10:
            return "LD=";
        case 11:
            return "LD>";
        case 12:
            return "LD<";
        case 13:
            return "LD<>";
        case 14:
            return "LD<=";
        case 15:
            return "LD>=";
        default:
            return nullptr;
    }
}

const char* AndMnemonic(int kind) {
    switch (kind) {
        case 4:
            return "AND";
        case 5:
            return "ANI";
        case 6:
            return "ANDP";
        case 7:
            return "ANDF";
        case 10:
            return "AND=";
        case 11:
            return "AND>";
        case 12:
            return "AND<";
        case 13:
            return "AND<>";
        case 14:
            return "AND<=";
        case 15:
            return "AND>=";
        default:
            return nullptr;
    }
}

}  // namespace

int WorkCellKind(int row, int col) {
    if (row >= static_cast<int>(WorkRows.size()))
        return -1;
    const TextItems cells(ListItem(WorkRows, row), ';', ItemsThrough(col));
    return CellKind(cells.At(col));
}

namespace {

// The operands of one cell as GetOperand reads them: all empty when the row is not below
// LineCount; an item the list lacks reads as the empty text.
class CellOperands {
public:
    CellOperands(std::string_view cellText, bool readable) {
        if (!readable)
            return;
        fields_.Split(cellText, '@', 3);
        items_.Split(fields_.At(2), '&');
    }
    std::string operator()(size_t k) const {
        return k < items_.Size() ? std::string(items_[k]) : std::string();
    }

private:
    TextItems fields_;
    TextItems items_;
};

// The instruction line of a cell of that kind in that column, if it has one.
void AppendCellLine(int kind, int col, std::string_view cellText, bool readable,
                    std::vector<std::string>& lines) {
    const bool contact = kind >= 4 && kind <= 7;
    const bool compare = kind >= 10 && kind <= 15;
    if (kind == 2) {
        lines.push_back("INV");
        return;
    }
    if (!contact && !compare && kind != 8 && kind != 9 && kind != 16)
        return;
    const CellOperands op(cellText, readable);
    if (contact || compare) {
        std::string line =
            std::string(col == 0 ? LoadMnemonic(kind) : AndMnemonic(kind)) + " " + op(0);
        if (compare)
            line += " " + op(1);
        lines.push_back(std::move(line));
    } else if (kind == 8) {
        std::string line = "OUT " + op(0);
        if (op(1) != "0")
            line += " " + op(1);
        lines.push_back(std::move(line));
    } else if (kind == 9) {
        lines.push_back(op(0) + " " + op(1));
    } else {
        std::string line = op(0) + " " + op(1) + " " + op(2);
        if (op(3) != "0")
            line += " " + op(3);
        lines.push_back(std::move(line));
    }
}

}  // namespace

void TranslateCell(int row, int col, std::vector<std::string>& lines) {
    const int kind = WorkCellKind(row, col);
    if (kind == -1)
        return;
    const TextItems cells(WorkRows[static_cast<size_t>(row)], ';', ItemsThrough(col));
    AppendCellLine(kind, col, cells[static_cast<size_t>(col)], row < LineCount, lines);
}

// Translates each cell as TranslateCell does, with one split of the row.
void TranslateRow(std::vector<std::string>& lines, int row) {
    if (row >= static_cast<int>(WorkRows.size()))
        return;
    const TextItems cells(ListItem(WorkRows, row), ';', ItemsThrough(ColumnCount - 1));
    for (int c = 0; c < ColumnCount; ++c)
        AppendCellLine(CellKind(cells.At(c)), c, cells[static_cast<size_t>(c)], row < LineCount,
                       lines);
}

}  // namespace vornlet
