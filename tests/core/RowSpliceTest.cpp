// Changes of the sheet recorded as the rows they replaced, and put back and forth again.
#include <gtest/gtest.h>

#include "HookRecorder.h"
#include "SheetTestAccess.h"
#include "SheetTestRows.h"
#include "core/base/Errors.h"
#include "core/sheet/EditOperations.h"
#include "core/sheet/RowSplice.h"

namespace vornlet {
namespace {

// Runs an edit on a three-row sheet between taking a RowSnapshot and asking it for its changes,
// then compares the splices it returns. Most tests go through RecordAndReplay, which also undoes
// and redoes the edit on the global LadderSheet and LineCount. SetUp must have filled that sheet
// first, since its copy is the state an undo has to restore.
const std::string kContact = "4@0&0@X000&0&0&0@0";
const std::string kCoil = "8@0&0@Y000&0&0&0@0";

class RowSpliceTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartSheetModule();
        UseSheet({RowWith({{0, kContact}}), RowWith({}), RowWith({{11, kCoil}})});
        // The copy is taken before the test body runs, so a test may move the cursor but must not
        // change rows before it calls RecordAndReplay.
        original_ = LadderSheet;
    }

    // Records the operation, then checks that undoing and redoing give both sheets exactly.
    std::vector<RowSplice> RecordAndReplay(std::vector<RowSpan> spans,
                                           const std::function<void()>& operation) {
        // The snapshot has to exist before the operation runs, because it holds the old rows that
        // Changes compares with the sheet.
        const RowSnapshot snapshot(std::move(spans));
        operation();
        const std::vector<std::string> changed = LadderSheet;
        std::vector<RowSplice> splices = snapshot.Changes();
        // Undo goes from the last splice to the first, the reverse of the redo below, so each
        // splice meets the sheet as its own application left it.
        for (auto it = splices.rbegin(); it != splices.rend(); ++it)
            ApplySplice(*it, false);
        EXPECT_EQ(LadderSheet, original_);
        EXPECT_EQ(LineCount, static_cast<int>(original_.size()));
        for (const RowSplice& splice : splices)
            ApplySplice(splice, true);
        EXPECT_EQ(LadderSheet, changed);
        EXPECT_EQ(LineCount, static_cast<int>(changed.size()));
        return splices;
    }

    std::vector<std::string> original_;
    HookRecorder hooks;
};

TEST_F(RowSpliceTest, OneCellKeepsOnlyItsRow) {
    const auto splices = RecordAndReplay({{1, 1}}, [] { SetCell(4, 1, kContact); });
    ASSERT_EQ(splices.size(), 1u);
    EXPECT_EQ(splices[0].first, 1);
    EXPECT_EQ(splices[0].before, std::vector<std::string>{RowWith({})});
    EXPECT_EQ(splices[0].after, std::vector<std::string>{RowWith({{4, kContact}})});
}

TEST_F(RowSpliceTest, InsertedLineIsASpliceOfNoRowsIntoOne) {
    PutCursorRow(1);
    // The span holds no rows, only the place where one will appear, so nothing is recorded as
    // before. Three lines become four, and the view height expected at the end is one row more
    // than that.
    const auto splices = RecordAndReplay({{CursorRow, 0}}, [] { InsertLine(); });
    ASSERT_EQ(splices.size(), 1u);
    EXPECT_EQ(splices[0].first, 1);
    EXPECT_TRUE(splices[0].before.empty());
    EXPECT_EQ(splices[0].after, std::vector<std::string>{EmptyRowText()});
    // Undone and redone the view's height followed the lines each time.
    EXPECT_EQ(hooks.viewHeights.back(), 5 * RowHeight);
}

TEST_F(RowSpliceTest, DeletedLastLineComesBackInItsPlace) {
    PutCursorRow(2);
    const auto splices = RecordAndReplay({{CursorRow, 1}}, [] { DeleteLine(); });
    ASSERT_EQ(splices.size(), 1u);
    EXPECT_EQ(splices[0].before, std::vector<std::string>{RowWith({{11, kCoil}})});
    EXPECT_TRUE(splices[0].after.empty());
}

TEST_F(RowSpliceTest, MoveBetweenDistantRowsKeepsTwoRowsNotTheOnesBetween) {
    // Row 1 lies in neither span, so the two splices hold one old row each.
    const auto splices = RecordAndReplay({{0, 1}, {2, 1}}, [] { MoveCell(0, 0, 3, 2, 1); });
    ASSERT_EQ(splices.size(), 2u);
    EXPECT_EQ(splices[0].first, 0);
    EXPECT_EQ(splices[1].first, 2);
    EXPECT_EQ(splices[0].before.size() + splices[1].before.size(), 2u);
}

TEST_F(RowSpliceTest, SameRowTwiceAndSpansOutsideTheSheetAreOneSpliceOrNone) {
    const auto splices =
        RecordAndReplay({{0, 1}, {0, 1}, {7, 1}, {-3, 1}}, [] { MoveCell(0, 0, 5, 0, 0); });
    ASSERT_EQ(splices.size(), 1u);
    EXPECT_EQ(splices[0].first, 0);
    EXPECT_EQ(splices[0].before.size(), 1u);
}

TEST_F(RowSpliceTest, AnUnchangedSpanGivesNoSplice) {
    const RowSnapshot snapshot({{0, 3}});
    // Writes the text the cell already holds: rows are compared by content, so a write alone does
    // not make a splice.
    SetCell(0, 0, kContact);
    EXPECT_TRUE(snapshot.Changes().empty());
}

TEST_F(RowSpliceTest, AFailedOperationLeavesWhatItChangedToBeRecorded) {
    const RowSnapshot snapshot({{0, 1}, {5, 1}});
    SetCell(2, 0, kCoil);
    // Row 5 does not exist, so the second write throws. The first one stays on the sheet and must
    // still be found, or it could not be undone.
    EXPECT_THROW(SetCell(0, 5, kContact), ListIndexError);
    const auto splices = snapshot.Changes();
    ASSERT_EQ(splices.size(), 1u);
    EXPECT_EQ(splices[0].after, std::vector<std::string>{RowWith({{0, kContact}, {2, kCoil}})});
}

}  // namespace
}  // namespace vornlet
