// A compile that takes the unchanged rungs from the last one against a compile from nothing:
// random sheets edited at random, and after every edit everything the two leave compared byte
// for byte: the listing or the error, the reports, the grid, every list of the compiler and
// the caption.
#include <gtest/gtest.h>

#include <random>

#include "CompilerTestSupport.h"
#include "SeriesParallelSheets.h"
#include "SheetBuilder.h"
#include "SheetTestAccess.h"
#include "core/codec/CellCodec.h"
#include "core/compiler/BranchTree.h"
#include "core/compiler/CheckedCompile.h"
#include "core/compiler/CompiledRungs.h"
#include "core/compiler/Compiler.h"
#include "core/compiler/CompilerState.h"
#include "core/compiler/ListingGrid.h"
#include "core/text/SplitText.h"

namespace vornlet::testing {
namespace {

std::string ErrorText(const RungError& e, bool damaged) {
    return std::string(damaged ? "damaged " : "") + e.what() + " | " + e.Reason() + " | " +
           std::to_string(e.FirstLine()) + "-" + std::to_string(e.LastLine()) + " @" +
           std::to_string(e.FaultCol()) + "," + std::to_string(e.FaultRow());
}

std::vector<std::string> RangeTexts(const std::vector<IndexRange>& ranges) {
    std::vector<std::string> texts;
    for (const IndexRange& range : ranges)
        texts.push_back(RangeText(range));
    return texts;
}

// What the compiler's state holds between compiles.
struct CompilerLists {
    std::vector<std::string> rungRanges, blockRanges, workRows, code;
    std::vector<IndexRange> rungRowRanges, blockColumnRanges;
    TextTree tree;
    ListingGrid grid;
    std::string caption;

    static CompilerLists Now(const std::string& caption) {
        return {RungRanges,        BlockRanges, WorkRows,        IntermediateCode, RungRowRanges,
                BlockColumnRanges, BranchTree,  StatementGrid(), caption};
    }
    void Restore(std::string& caption) const {
        RungRanges = rungRanges;
        BlockRanges = blockRanges;
        WorkRows = workRows;
        IntermediateCode = code;
        RungRowRanges = rungRowRanges;
        BlockColumnRanges = blockColumnRanges;
        BranchTree = tree;
        StatementGrid() = grid;
        caption = this->caption;
    }
};

// Everything one compile leaves, as text.
struct Left {
    std::vector<std::string> result;   // listing and summary, or reports, or the error
    StatementList statements;          // the listing's, typed, with their cells
    std::vector<std::string> sources;  // each statement's text and cell, for the eye
    std::vector<std::string> rungRanges, blockRanges, workRows, code, rungRowRanges,
        blockColumnRanges, tree, grid;
    int listingRows = 0;
    std::string caption;

    bool operator==(const Left&) const = default;
};

enum class Entry { CompileLadder, CheckLadder };

std::string SourceText(const CompiledStatement& statement) {
    const SourceCell& cell = statement.source;
    return StatementText(statement) + " @" + std::to_string(cell.rung) + " " +
           std::to_string(cell.row) + " " + std::to_string(cell.col);
}

std::vector<std::string> Run(Entry entry, CompiledRungs& rungs, Left& left) {
    std::vector<std::string> result;
    try {
        if (entry == Entry::CompileLadder) {
            const Listing listing = CompileLadderWith(rungs);
            result = ListingTextLines(listing);
            result.push_back(CompileSummaryText(listing.summary));
            left.statements = listing.statements;
            for (const CompiledStatement& statement : listing.statements)
                left.sources.push_back(SourceText(statement));
        } else {
            for (const RungReport& report : CheckLadderWith(rungs)) {
                result.push_back(std::to_string(report.firstLine) + "-" +
                                 std::to_string(report.lastLine) + " " +
                                 std::to_string(static_cast<int>(report.outcome)) +
                                 (report.error ? " " + ErrorText(*report.error, report.damaged)
                                               : std::string()));
            }
        }
    } catch (const RungError& e) {
        result = {"error", ErrorText(e, dynamic_cast<const DamagedCellError*>(&e) != nullptr)};
    } catch (const VornletError& e) {
        result = {"error", e.what()};
    }
    return result;
}

Left Compile(Entry entry, CompiledRungs& rungs, const std::string& caption) {
    Left left;
    left.result = Run(entry, rungs, left);
    left.rungRanges = RungRanges;
    left.blockRanges = BlockRanges;
    left.workRows = WorkRows;
    left.code = IntermediateCode;
    left.rungRowRanges = RangeTexts(RungRowRanges);
    left.blockColumnRanges = RangeTexts(BlockColumnRanges);
    left.tree = BranchTree.Outline();
    left.grid = GridRows();
    left.listingRows = ListingRowCount();
    left.caption = caption;
    return left;
}

class IncrementalCompileTest : public CompilerTest {
protected:
    // One compile through the kept rungs, one from nothing from the same state before; both
    // must leave the same.
    void ExpectSameAsFresh(Entry entry) {
        const CompilerLists before = CompilerLists::Now(caption);
        const Left incremental = Compile(entry, kept, caption);
        before.Restore(caption);
        CompiledRungs fresh;
        const Left full = Compile(entry, fresh, caption);
        if (incremental == full)
            return;
        SCOPED_TRACE(::testing::PrintToString(LadderSheet));
        EXPECT_EQ(incremental.result, full.result);
        EXPECT_EQ(incremental.sources, full.sources);
        EXPECT_TRUE(incremental.statements == full.statements);
        EXPECT_EQ(incremental.rungRanges, full.rungRanges);
        EXPECT_EQ(incremental.blockRanges, full.blockRanges);
        EXPECT_EQ(incremental.workRows, full.workRows);
        EXPECT_EQ(incremental.code, full.code);
        EXPECT_EQ(incremental.rungRowRanges, full.rungRowRanges);
        EXPECT_EQ(incremental.blockColumnRanges, full.blockColumnRanges);
        EXPECT_EQ(incremental.tree, full.tree);
        EXPECT_EQ(incremental.grid, full.grid);
        EXPECT_EQ(incremental.listingRows, full.listingRows);
        EXPECT_EQ(incremental.caption, full.caption);
    }

    CompiledRungs kept;
};

int Pick(std::mt19937& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

// A sheet of whole rungs of both generators, now and then a random row among them.
std::vector<std::string> RandomSheet(std::mt19937& random) {
    std::vector<std::string> sheet;
    const int parts = Pick(random, 1, 6);
    for (int p = 0; p < parts; ++p) {
        const int roll = Pick(random, 0, 9);
        std::vector<std::string> rows;
        if (roll < 5)
            rows = RandomSeriesParallelSheet(random, 3);
        else if (roll < 8)
            rows = RandomInverterSheet(random, 2);
        else
            rows = {RandomSheetRow(random), RandomSheetRow(random)};
        sheet.insert(sheet.end(), rows.begin(), rows.end());
    }
    return sheet;
}

const std::vector<std::string> kCellTokens = {
    ".",        "-",       "X001",     "/X002",    "^X003",           "X004|",
    "-|",       ".|",      "INV",      ">D000,K1", "(Y005)",          "(T001,K5)",
    "[SET,M7]", "[MC,N0]", "[MCR,N0]", "[MC,N1]",  "{MOV,D000,D001}", "X999",
    "4@0&0@@0"};

std::string RandomCell(std::mt19937& random) {
    const std::string row = BuildRow(kCellTokens[static_cast<size_t>(
        Pick(random, 0, static_cast<int>(kCellTokens.size()) - 1))]);
    return row.substr(0, row.find(';'));
}

// The cells of a row, at least ColumnCount of them, or none for a row not split into cells.
std::vector<std::string> CellsOf(const std::string& row) {
    std::vector<std::string> cells;
    SplitText(row, ';', cells);
    return cells.size() >= static_cast<size_t>(ColumnCount) ? cells : std::vector<std::string>{};
}

// One edit of the kinds people make: a cell set, lines inserted and deleted, an operand
// changed, a rung broken or mended by a link, a block of lines copied or moved elsewhere.
void Edit(std::mt19937& random, std::vector<std::string>& sheet) {
    const int size = static_cast<int>(sheet.size());
    const int row = Pick(random, 0, size - 1);
    switch (Pick(random, 0, 7)) {
        case 0: {  // set a cell
            std::vector<std::string> cells = CellsOf(sheet[static_cast<size_t>(row)]);
            if (cells.empty())
                break;
            cells[static_cast<size_t>(Pick(random, 0, ColumnCount - 1))] = RandomCell(random);
            sheet[static_cast<size_t>(row)] = JoinText(cells, ';');
            break;
        }
        case 1:  // insert a line
            sheet.insert(sheet.begin() + row,
                         Pick(random, 0, 1) ? EmptyRowText() : RandomSheetRow(random));
            break;
        case 2:  // delete lines
            if (size > 1)
                sheet.erase(sheet.begin() + row,
                            sheet.begin() + std::min(size - 1, row + Pick(random, 1, 3)));
            break;
        case 3: {  // change an operand
            std::string& text = sheet[static_cast<size_t>(row)];
            const size_t at = text.find_first_of("XYMD");
            if (at != std::string::npos && at + 3 < text.size())
                text[at + 3] = static_cast<char>('0' + Pick(random, 0, 9));
            break;
        }
        case 4: {  // break or mend a rung: a link taken away or put in
            std::vector<std::string> cells = CellsOf(sheet[static_cast<size_t>(row)]);
            if (cells.empty())
                break;
            std::string& cell = cells[static_cast<size_t>(Pick(random, 0, ColumnCount - 2))];
            const size_t link = cell.find('@');
            if (link != std::string::npos && link + 1 < cell.size())
                cell[link + 1] = cell[link + 1] == '3' ? '0' : '3';
            sheet[static_cast<size_t>(row)] = JoinText(cells, ';');
            break;
        }
        case 5:
        case 6: {  // paste a copied block, or move it
            const int count = Pick(random, 1, std::min(6, size - row));
            const std::vector<std::string> block(sheet.begin() + row, sheet.begin() + row + count);
            if (Pick(random, 0, 1) && size > count)
                sheet.erase(sheet.begin() + row, sheet.begin() + row + count);
            const int to = Pick(random, 0, static_cast<int>(sheet.size()));
            sheet.insert(sheet.begin() + to, block.begin(), block.end());
            break;
        }
        default:  // a new rung at the end
            for (const std::string& rung : RandomSeriesParallelSheet(random, 1))
                sheet.push_back(rung);
            break;
    }
}

TEST_F(IncrementalCompileTest, EveryEditCompilesAsFromNothing) {
    std::mt19937 random(20270103);
    for (int sheetNumber = 0; sheetNumber < 40; ++sheetNumber) {
        std::vector<std::string> sheet = RandomSheet(random);
        kept.Clear();
        for (int edit = 0; edit < 30; ++edit) {
            LoadSheet(sheet);
            ExpectSameAsFresh(Pick(random, 0, 2) ? Entry::CompileLadder : Entry::CheckLadder);
            if (HasFailure())
                return;
            Edit(random, sheet);
        }
    }
}

// The property above holds trivially if nothing is reused: a one-cell edit recompiles one rung,
// lines inserted above move the rungs below without recompiling them, and a pasted copy of a
// rung takes the fragment of the rung it copies.
TEST_F(IncrementalCompileTest, OnlyTheChangedRungIsCompiled) {
    std::vector<std::string> rows;
    for (int n = 0; n < 8; ++n) {
        rows.push_back("X00" + std::to_string(n) + " ~~ (Y00" + std::to_string(n) + ")");
        rows.push_back("X010 X011 ~~ (M00" + std::to_string(n) + ")");
        rows.push_back("X012|");
    }
    BuildSheet(rows);
    CompileLadderWith(kept);
    EXPECT_EQ(kept.LastCounts().compiled, 16);

    PutRow(4, BuildRow("X020 X011 ~~ (M001)"));
    ExpectSameAsFresh(Entry::CompileLadder);
    EXPECT_EQ(kept.LastCounts().reused, 15);
    EXPECT_EQ(kept.LastCounts().compiled, 1);

    std::vector<std::string> sheet = LadderSheet;
    sheet.insert(sheet.begin(), EmptyRowText());
    LoadSheet(sheet);
    ExpectSameAsFresh(Entry::CheckLadder);
    EXPECT_EQ(kept.LastCounts().reused, 16);
    EXPECT_EQ(kept.LastCounts().compiled, 1);  // the empty line's rung

    sheet.insert(sheet.begin() + 8, sheet.begin() + 2, sheet.begin() + 5);
    LoadSheet(sheet);
    ExpectSameAsFresh(Entry::CompileLadder);
    EXPECT_EQ(kept.LastCounts().compiled, 0);
}

// A refusal names the rung's lines: moved, the rung is refused at its new place, with the
// message a compile from nothing gives, and an unclosed MC after it is found again.
TEST_F(IncrementalCompileTest, RefusalsMoveWithTheirRung) {
    BuildSheet({"X000 ~~ [MC,N0]", "X001 ~~ (Y000)", "X002 . ~~ (Y001)", "X003 ~~ (Y002)"});
    ExpectSameAsFresh(Entry::CompileLadder);
    ExpectSameAsFresh(Entry::CheckLadder);
    std::vector<std::string> sheet = LadderSheet;
    sheet.insert(sheet.begin() + 1, BuildRow("X004 ~~ (Y004)"));
    LoadSheet(sheet);
    ExpectSameAsFresh(Entry::CheckLadder);
    ExpectSameAsFresh(Entry::CompileLadder);
    sheet.push_back(BuildRow("X005 ~~ [MCR,N0]"));
    LoadSheet(sheet);
    ExpectSameAsFresh(Entry::CheckLadder);
}

// An output branch with nothing to write leaves a stack instruction at the end of the rung's
// code: followed by another rung it passes, as the last rung it fails. Its fragment holds for
// one of the two only.
TEST_F(IncrementalCompileTest, TheLastRungIsCompiledAsTheLast) {
    const std::vector<std::string> rung = {"X000 X001 ~~ (Y000)", ". .| ~~ (Y001)", ". .| -"};
    std::vector<std::string> rows = rung;
    rows.push_back("X005 ~~ (Y005)");
    BuildSheet(rows);
    ExpectSameAsFresh(Entry::CheckLadder);
    BuildSheet(rung);
    ExpectSameAsFresh(Entry::CheckLadder);
    BuildSheet(rows);
    ExpectSameAsFresh(Entry::CheckLadder);
}

// vornletc compiles once: while it holds CompiledRungsNotKept, the module's compiles reuse
// nothing and keep nothing, and give the same listing.
TEST_F(IncrementalCompileTest, AProgramThatCompilesOnceKeepsNothing) {
    BuildSheet({"X000 ~~ (Y000)", "X001 ~~ (Y001)"});
    const std::vector<std::string> listing = ListingTextLines(CompileLadder());
    EXPECT_EQ(ListingTextLines(CompileLadder()), listing);
    EXPECT_EQ(SheetCompiledRungs().LastCounts().reused, 2);
    {
        const CompiledRungsNotKept once;
        EXPECT_EQ(ListingTextLines(CompileLadder()), listing);
        EXPECT_EQ(ListingTextLines(CompileLadder()), listing);
        EXPECT_EQ(SheetCompiledRungs().LastCounts().reused, 0);
        EXPECT_EQ(SheetCompiledRungs().LastCounts().compiled, 2);
    }
    CompileLadder();
    EXPECT_EQ(SheetCompiledRungs().LastCounts().compiled, 2);
    CompileLadder();
    EXPECT_EQ(SheetCompiledRungs().LastCounts().reused, 2);
}

}  // namespace
}  // namespace vornlet::testing
