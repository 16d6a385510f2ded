// Editing operations on the sheet: clearing a cell, wiring a line, inserting and deleting
// lines, moving and copying cells, and the modifier-click transfer that drives the last.
#include "core/sheet/EditOperations.h"

#include "core/base/Errors.h"
#include "core/base/UiHooks.h"
#include "core/codec/CellCodec.h"
#include "core/sheet/LadderSheet.h"
#include "core/text/ListItem.h"
#include "core/text/SplitText.h"

namespace vornlet {

void ResetDragState() {
    Document().SetDrag(false, {});
}

namespace {

// The view always shows every ladder line and the END row below them.
void FitViewHeight() {
    SetViewHeight(SheetViewHeight());
}

}  // namespace

void DeleteElement(int col, int row) {
    if (row >= LineCount || EditRefused())
        return;
    SetCell(col, row, std::string(EmptyCellText));
    RequestRepaint();
}

void AutoLineRow(int row) {
    if (row == LineCount || EditRefused())
        return;
    std::vector<std::string> cells;
    SplitText(ListItem(LadderSheet, row), ';', cells);
    // The new row is built whole and stored once, so a damaged line fails before any of its
    // cells has changed.
    ItemStore store;
    for (int c = 0; c < ColumnCount; ++c) {
        std::string& cell = ListItem(cells, c);
        // The kind field as written, so a kind "00" is an element that stays.
        if (ParseCell(cell, store).KindText() == EmptyKindText)
            cell = HLineCellText;
    }
    Document().WriteRow(row, JoinText(cells, ';'));
    RequestRepaint();
}

void InsertLine() {
    if (CursorRow > LineCount || EditRefused())
        return;
    if (CursorRow < 0)
        throw ListIndexError(CursorRow);
    Document().InsertRow(CursorRow, EmptyRowText());
    FitViewHeight();
}

void DeleteLine() {
    if (LineCount < 2 || CursorRow >= LineCount || EditRefused())
        return;
    if (CursorRow < 0)
        throw ListIndexError(CursorRow);
    Document().EraseRow(CursorRow);
    FitViewHeight();
}

void MoveCell(int srcCol, int srcRow, int dstCol, int dstRow, int mode) {
    if (dstRow >= LineCount || dstCol >= ColumnCount || EditRefused())
        return;
    const std::string cell = GetCell(srcCol, srcRow);
    // A destination that cannot be written must fail before a move has emptied the source,
    // or the element would be lost.
    GetCell(dstCol, dstRow);
    if (mode == 1)
        SetCell(srcCol, srcRow, std::string(EmptyCellText));
    SetCell(dstCol, dstRow, cell);
    SetVerticalLink(dstCol, dstRow, true);
}

void ModifierClick(PressButton button, unsigned modifiers, bool doubleClick) {
    const bool leftClick = button == PressButton::Left && !doubleClick;
    if (leftClick && modifiers == ShiftKey) {
        if (CursorRow == LineCount)
            return;
        SetPointer(PointerShape::Drag);
        Document().SetDrag(true, {CursorCol, CursorRow});
    } else if (leftClick && modifiers == AltKey) {
        SetPointer(PointerShape::Default);
        if (!DragPending)
            return;
        const CursorCell source = Document().DragSource();
        Document().SetDrag(false, source);
        MoveCell(source.col, source.row, CursorCol, CursorRow, 1);
    } else if (leftClick && modifiers == CtrlKey) {
        if (DragPending)
            MoveCell(DragSourceCol, DragSourceRow, CursorCol, CursorRow, 0);
    } else {
        SetPointer(PointerShape::Default);
        Document().SetDrag(false, Document().DragSource());
    }
}

}  // namespace vornlet
