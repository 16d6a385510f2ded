// Series chain translation: the statement form of every element kind.
#include "compiler/SeriesTranslation.h"

#include "compiler/Compiler.h"
#include "sheet/LadderSheet.h"
#include "sheet/SplitText.h"

namespace vornlet {

namespace {

// Reads from WorkRows, the same rows WorkCellKind looks at, so a cell's kind and its operands come
// from one state of the rung. Operands count from 0.
std::string Operand(int row, int col, int k) {
    return GetOperand(WorkRows, row, col, k);
}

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
            // TranslateCell builds a std::string straight from this pointer, which must not be
            // null. Each kind its ranges let through therefore needs a case both here and in
            // AndMnemonic.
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

// A row past the end gives -1, which matches no branch of TranslateCell, so a missing row adds no
// statement.
int WorkCellKind(int row, int col) {
    if (row >= static_cast<int>(WorkRows.size()))
        return -1;
    const TextItems cells(ListItem(WorkRows, row), ';');
    // The cell is cut at '@' and its first field is the kind: a cell starting with "5@" is kind 5.
    const TextItems fields(cells.At(col), '@');
    return StrToInt(fields.At(0));
}

// Appends at most one statement to lines; a kind without a branch here appends nothing.
void TranslateCell(int row, int col, std::vector<std::string>& lines) {
    const int kind = WorkCellKind(row, col);
    if (kind >= 4 && kind <= 7) {
        // Column 0 has nothing before it to combine with, so it loads; later columns AND onto the
        // result so far. Kind 5 on X1 gives "LDI X1" in column 0 and "ANI X1" in column 3.
        lines.push_back(std::string(col == 0 ? LoadMnemonic(kind) : AndMnemonic(kind)) + " " +
                        Operand(row, col, 0));
    } else if (kind >= 10 && kind <= 15) {
        lines.push_back(std::string(col == 0 ? LoadMnemonic(kind) : AndMnemonic(kind)) + " " +
                        Operand(row, col, 0) + " " + Operand(row, col, 1));
    } else if (kind == 2) {
        lines.push_back("INV");
    } else if (kind == 8) {
        // A set value of exactly "0" stands for none and is left out: Y0 with "0" gives "OUT Y0",
        // T0 with "K10" gives "OUT T0 K10". The comparison is on text, so "K0" is still written.
        const std::string setValue = Operand(row, col, 1);
        std::string line = "OUT " + Operand(row, col, 0);
        if (setValue != "0")
            line += " " + setValue;
        lines.push_back(std::move(line));
    } else if (kind == 9) {
        // No mnemonic is added here: the cell's first operand already opens the statement.
        lines.push_back(Operand(row, col, 0) + " " + Operand(row, col, 1));
    } else if (kind == 16) {
        // Only the last operand is dropped when it is "0"; the earlier ones are written whatever
        // they hold. MOV, K0, D1, 0 gives "MOV K0 D1".
        const std::string last = Operand(row, col, 3);
        std::string line =
            Operand(row, col, 0) + " " + Operand(row, col, 1) + " " + Operand(row, col, 2);
        if (last != "0")
            line += " " + last;
        lines.push_back(std::move(line));
    }
}

// Goes from left to right because each AND or INV works on the result of the statements before it.
void TranslateRow(std::vector<std::string>& lines, int row) {
    for (int c = 0; c < ColumnCount; ++c)
        TranslateCell(row, c, lines);
}

}  // namespace vornlet
