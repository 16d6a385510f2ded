// Series chain translation: each cell of a row into its instruction line.
#include "core/compiler/SeriesTranslation.h"

#include "core/codec/CellCodec.h"
#include "core/compiler/Compiler.h"
#include "core/compiler/StatementTable.h"
#include "core/sheet/LadderSheet.h"
#include "core/text/ListItem.h"
#include "core/text/SplitText.h"

namespace vornlet {

std::optional<ElementKind> WorkCellKind(int row, int col) {
    if (row >= static_cast<int>(WorkRows.size()))
        return std::nullopt;
    const TextItems cells(ListItem(WorkRows, row), ';', ItemsThrough(col));
    return CellKind(cells.At(col));
}

InstructionWords CellLine(const Cell& cell, int col, bool readable) {
    // With readable false the operands are blanked, not dropped. An optional last operand "0" then
    // reads as empty, no longer matches the "0" that would leave it out, and stays in the line as
    // an empty word; a kind whose mnemonic is operand 0 gets an empty mnemonic.
    const auto operand = [&cell, readable](size_t k) {
        return readable ? cell.Operand(k) : std::string_view();
    };
    return CellInstructionWords(cell.Kind(), col == 0, operand);
}

namespace {

// Writes the line's words joined by single blanks over text, in its storage.
void WriteLineText(const InstructionWords& line, std::string& text) {
    // Starting at the word count allows one blank per word, one more than is written: "LD" and
    // "X000" reserve 8 for the 7 characters of "LD X000".
    size_t size = line.count;
    for (size_t w = 0; w < line.count; ++w)
        size += line.words[w].size();
    text.clear();
    text.reserve(size);
    for (size_t w = 0; w < line.count; ++w) {
        // The blank depends on the word's index, not on its text, so an empty operand still leaves
        // its blank in the line.
        if (w > 0)
            text += ' ';
        text += line.words[w];
    }
}

}  // namespace

std::string LineText(const InstructionWords& line) {
    std::string text;
    WriteLineText(line, text);
    return text;
}

void TranslateCell(const Cell& cell, int col, bool readable, std::vector<std::string>& lines) {
    const InstructionWords line = CellLine(cell, col, readable);
    // The word count decides, not the text: a line whose words are all empty is still appended.
    if (line.count != 0)
        lines.push_back(LineText(line));
}

void TranslateCells(const CellRow& cells, bool readable, std::vector<std::string>& lines) {
    // Lines are appended as the loop goes, so a row that is too short fails only after the cells
    // before the missing column have added theirs.
    for (int c = 0; c < ColumnCount; ++c)
        TranslateCell(cells.At(c), c, readable, lines);
}

void TranslateCell(int row, int col, std::vector<std::string>& lines) {
    if (row >= static_cast<int>(WorkRows.size()))
        return;
    const TextItems cells(ListItem(WorkRows, row), ';', ItemsThrough(col));
    ItemStore store;
    // A row from LineCount up to the end of WorkRows still yields its lines, with empty operands.
    // The line is built as a string of its own, so nothing in lines refers to cells or store once
    // they go.
    TranslateCell(ParseCell(cells.At(col), store), col, row < LineCount, lines);
}

// Translates each cell as TranslateCell does, with one read of the row.
void TranslateRow(std::vector<std::string>& lines, int row) {
    if (row >= static_cast<int>(WorkRows.size()))
        return;
    const CellRow cells(ListItem(WorkRows, row), static_cast<size_t>(ColumnCount));
    TranslateCells(cells, row < LineCount, lines);
}

std::optional<ElementKind> WorkCellKind(const WorkGrid& work, int row, int col) {
    if (row >= work.RowCount())
        return std::nullopt;
    return work.At(row, col).Kind();
}

void TranslateCell(const WorkGrid& work, int row, int col, std::vector<std::string>& lines) {
    if (row >= work.RowCount())
        return;
    // The grid supplies only the cell; whether its operands are readable still depends on
    // LineCount, as it does for WorkRows.
    TranslateCell(work.At(row, col), col, row < LineCount, lines);
}

void TranslateRow(const WorkGrid& work, std::vector<std::string>& lines, int row) {
    if (row >= work.RowCount())
        return;
    for (int c = 0; c < ColumnCount; ++c)
        TranslateCell(work.At(row, c), c, row < LineCount, lines);
}

}  // namespace vornlet
