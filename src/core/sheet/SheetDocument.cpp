// The document of this run, its operations, and the read-only views under the sheet's names.
#include "core/sheet/SheetDocument.h"

#include <algorithm>

#include "core/base/UiHooks.h"
#include "core/sheet/EditOperations.h"
#include "core/sheet/LadderFile.h"
#include "core/sheet/LadderSheet.h"
#include "core/sheet/SheetEditCommand.h"

namespace vornlet {

// Holds the one sheet document in static storage, with const references bound to its private
// members so that readers see the current state without a call. A change wrapped in Edit is
// compared with a snapshot of its rows and becomes one step in the history; undo and redo of that
// step come back through PutSplice and MoveCursor. Replace loads a whole sheet and drops the
// history instead. The line count is stored beside the rows, so each operation that can change
// their number sets it again.
SheetDocument SheetDocument::theDocument_;

SheetDocument& Document() {
    return SheetDocument::theDocument_;
}

// The views are bound when the program is loaded, before any code runs, so that no reader in
// any other file's start-up can see one unbound.
struct SheetDocumentViews {
    // Each accessor returns the member itself, not a copy, so a view bound once shows every later
    // change.
    static constexpr const SheetRows& Rows() { return SheetDocument::theDocument_.rows_; }
    static constexpr const int& Lines() { return SheetDocument::theDocument_.lineCount_; }
    static constexpr const int& Col() { return SheetDocument::theDocument_.cursorCol_; }
    static constexpr const int& Row() { return SheetDocument::theDocument_.cursorRow_; }
    static constexpr const ElementKind& Kind() { return SheetDocument::theDocument_.pendingKind_; }
    static constexpr const bool& Drag() { return SheetDocument::theDocument_.dragPending_; }
    static constexpr const int& DragCol() { return SheetDocument::theDocument_.dragSourceCol_; }
    static constexpr const int& DragRow() { return SheetDocument::theDocument_.dragSourceRow_; }
    static constexpr const bool& TempNeeded() {
        return SheetDocument::theDocument_.tempNameNeeded_;
    }
    static constexpr const std::string& TempFile() {
        return SheetDocument::theDocument_.tempLoadFile_;
    }
};

// With constinit, a binding that needed code at start-up would not compile.
constinit const SheetRows& LadderSheet = SheetDocumentViews::Rows();
constinit const int& LineCount = SheetDocumentViews::Lines();
constinit const int& CursorCol = SheetDocumentViews::Col();
constinit const int& CursorRow = SheetDocumentViews::Row();
constinit const ElementKind& PendingKind = SheetDocumentViews::Kind();
constinit const bool& DragPending = SheetDocumentViews::Drag();
constinit const int& DragSourceCol = SheetDocumentViews::DragCol();
constinit const int& DragSourceRow = SheetDocumentViews::DragRow();
constinit const bool& TempNameNeeded = SheetDocumentViews::TempNeeded();
constinit const std::string& TempLoadFile = SheetDocumentViews::TempFile();

void SheetDocument::MoveCursor(CursorCell cell) {
    cursorCol_ = cell.col;
    cursorRow_ = cell.row;
}

void SheetDocument::SetPendingKind(ElementKind kind) {
    pendingKind_ = kind;
}

void SheetDocument::DisarmDrag() {
    SetDrag(false, {});
}

// An operation that moves only the cursor leaves no step and gives false. After an error there is
// no result: the caller gets the exception, while the step is already in the history.
bool SheetDocument::Edit(const std::string& caption, std::vector<RowSpan> spans,
                         const std::function<void()>& operation) {
    const CursorCell before = Cursor();
    const RowSnapshot snapshot(std::move(spans));
    bool kept = false;
    const auto keep = [&] {
        std::vector<RowSplice> changes = snapshot.Changes();
        if (changes.empty())
            return;
        // The rows are already changed here, and Push runs the command's Redo; the command starts
        // out as done, so the splices are not applied a second time. Cursor() is read now, after
        // the operation, as the place a redo returns to.
        history_.Push(std::make_unique<SheetEditCommand>(*this, caption, std::move(changes), before,
                                                         Cursor()));
        kept = true;
    };
    try {
        operation();
    } catch (...) {
        keep();
        throw;
    }
    keep();
    return kept;
}

std::vector<std::string> SheetDocument::Replace(std::vector<std::string> rows) {
    std::vector<std::string> old = LoadRows(std::move(rows));
    // The old steps name rows of another sheet: none of them may run on this one.
    history_.Clear();
    SetViewHeight(SheetViewHeight());
    RequestRepaint();
    return old;
}

// Push runs the command's Redo, so a command whose change is already made must let that first call
// do nothing.
void SheetDocument::PushCommand(std::unique_ptr<DocumentCommand> command) {
    history_.Push(std::move(command));
}

// The number of rows stays the same, so the line count needs no update. A negative row turns into
// a huge index and throws before anything is written.
void SheetDocument::WriteRow(int row, std::string text) {
    rows_.Replace(static_cast<size_t>(row), std::move(text));
}

// An at equal to the line count appends. The cursor keeps its row number, so it may now stand on a
// different line.
void SheetDocument::InsertRow(int at, std::string text) {
    rows_.Insert(static_cast<size_t>(at), std::move(text));
    lineCount_ = static_cast<int>(rows_.size());
}

void SheetDocument::EraseRow(int at) {
    rows_.Erase(static_cast<size_t>(at));
    lineCount_ = static_cast<int>(rows_.size());
}

std::vector<std::string> SheetDocument::LoadRows(std::vector<std::string> rows) {
    rows = rows_.Load(std::move(rows));
    lineCount_ = static_cast<int>(rows_.size());
    // Below the new END row no edit would land: a shorter sheet takes the cursor to its last
    // line (the END row of an empty one).
    cursorRow_ = std::clamp(cursorRow_, 0, std::max(lineCount_ - 1, 0));
    return rows;
}

// With one row in before and three in after, forward takes out one row at first and puts in three,
// so the count grows by 2; backward takes out those three and restores the one. The sheet must
// therefore be just as the splice's other side left it.
void SheetDocument::PutSplice(const RowSplice& splice, bool forward) {
    const std::vector<std::string>& from = forward ? splice.before : splice.after;
    const std::vector<std::string>& to = forward ? splice.after : splice.before;
    rows_.Splice(static_cast<size_t>(splice.first), from.size(), to);
    lineCount_ = static_cast<int>(rows_.size());
    SetViewHeight(SheetViewHeight());
    RequestRepaint();
}

void SheetDocument::SetDrag(bool pending, CursorCell source) {
    dragPending_ = pending;
    dragSourceCol_ = source.col;
    dragSourceRow_ = source.row;
}

void SheetDocument::SetTempFile(bool needed, std::string name) {
    tempNameNeeded_ = needed;
    // Swapped, so that the old name's memory goes with the argument.
    tempLoadFile_.swap(name);
}

// Unlike Replace, this neither fits the view nor asks for a repaint.
void SheetDocument::Reset() {
    MoveCursor({0, 0});
    SetPendingKind({});
    LoadRows({EmptyRowText()});
    SetDrag(false, {});
    SetTempFile(true, {});
    history_.Clear();
}

}  // namespace vornlet
