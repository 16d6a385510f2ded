// The main window's Edit menu: undo and redo of every change to the sheet, the selection of
// a rectangle of cells, and cut, copy and paste of it through the system clipboard.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>

#include "core/base/UiHooks.h"
#include "core/command/CommandInterpreter.h"
#include "core/sheet/LadderSheet.h"
#include "core/sheet/SheetCommands.h"
#include "core/view/SheetGeometry.h"
#include "gui/app/MainWindow.h"
#include "gui/app/StandardKeys.h"
#include "gui/command/CommandWindow.h"
#include "gui/view/LadderScrollArea.h"
#include "gui/view/LadderView.h"

namespace vornlet {

namespace {

// Takes the corners in either order, and counts both ends, hence the + 1. Cells (5, 2) and (3, 4),
// as column and row, give left 3, top 2, width 3 and height 3; a cell paired with itself gives 1 x
// 1.
CellRect Spanning(CursorCell a, CursorCell b) {
    const int left = std::min(a.col, b.col);
    const int top = std::min(a.row, b.row);
    return {left, top, std::max(a.col, b.col) - left + 1, std::max(a.row, b.row) - top + 1};
}

}  // namespace

void TForm1::BuildEditMenu(QMenu* edit) {
    QAction* undo = undoStack_->createUndoAction(this, QStringLiteral("&Undo"));
    undo->setObjectName(QStringLiteral("Undo1"));
    undo->setIcon(
        QIcon::fromTheme(QStringLiteral("edit-undo"), style()->standardIcon(QStyle::SP_ArrowBack)));
    // The menu's own key stands ahead of the platform's bindings in the list, because Qt shows an
    // action's first shortcut in the menu. The platform may bind the same key again.
    undo->setShortcuts(FreeKeys(QList<QKeySequence>{Qt::CTRL | Qt::Key_Z} +
                                QKeySequence::keyBindings(QKeySequence::Undo)));
    QAction* redo = undoStack_->createRedoAction(this, QStringLiteral("&Redo"));
    redo->setObjectName(QStringLiteral("Redo1"));
    redo->setIcon(QIcon::fromTheme(QStringLiteral("edit-redo"),
                                   style()->standardIcon(QStyle::SP_ArrowForward)));
    redo->setShortcuts(
        FreeKeys(QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)} +
                 QKeySequence::keyBindings(QKeySequence::Redo)));
    // While a program runs on the diagram (live mode) the sheet stays as it is: undo and redo
    // wait, as every other edit does.
    for (QAction* action : {undo, redo}) {
        connect(action, &QAction::triggered, this, [this, redoing = action == redo] {
            if (EditRefused())
                return;
            redoing ? undoStack_->redo() : undoStack_->undo();
        });
    }
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    // The command is a std::function taking the form, so one table can hold plain methods as well
    // as lambdas that supply an argument, as the two FindAgain entries below do.
    struct Entry {
        const char* name;
        const char* text;
        QKeySequence key;
        QKeySequence::StandardKey standard;
        std::function<void(TForm1&)> command;
    };
    const Entry entries[] = {
        {"Cut1", "&Cut", Qt::CTRL | Qt::Key_X, QKeySequence::Cut, &TForm1::CutCells},
        {"Copy1", "C&opy", Qt::CTRL | Qt::Key_C, QKeySequence::Copy, &TForm1::CopyCells},
        {"Paste1", "&Paste", Qt::CTRL | Qt::Key_V, QKeySequence::Paste, &TForm1::PasteCells},
    };
    for (const Entry& entry : entries) {
        QAction* action = edit->addAction(QString::fromLatin1(entry.text));
        action->setObjectName(QString::fromLatin1(entry.name));
        action->setShortcuts(
            FreeKeys(QList<QKeySequence>{entry.key} + QKeySequence::keyBindings(entry.standard)));
        // The command is captured by copy: the table is a local array that is gone when this
        // method returns, while the action lives on.
        connect(action, &QAction::triggered, this,
                Handler([this, command = entry.command] { command(*this); }));
    }
    // Del is the sheet's own key, which its key handler reads; the entry only shows it.
    QAction* erase = edit->addAction(QStringLiteral("&Delete\tDel"));
    erase->setObjectName(QStringLiteral("Delete1"));
    connect(erase, &QAction::triggered, this, Handler([this] { ToolButton16Click(); }));
    edit->addSeparator();
    // UnknownKey marks an entry that is not tied to a standard platform key.
    const Entry search[] = {
        {"Find1", "&Find...", Qt::CTRL | Qt::Key_F, QKeySequence::Find, &TForm1::FindDialog},
        {"FindNext1", "Find &next", Qt::Key_F3, QKeySequence::UnknownKey,
         [](TForm1& f) { f.FindAgain(true); }},
        {"FindPrevious1", "Find pre&vious", Qt::SHIFT | Qt::Key_F3, QKeySequence::UnknownKey,
         [](TForm1& f) { f.FindAgain(false); }},
        {"Replace1", "R&eplace...", Qt::CTRL | Qt::Key_H, QKeySequence::Replace,
         &TForm1::ReplaceDialog},
        {"GoTo1", "&Go to line...", Qt::CTRL | Qt::Key_G, QKeySequence::UnknownKey,
         &TForm1::GoToDialog},
    };
    for (const Entry& entry : search) {
        QAction* action = edit->addAction(QString::fromLatin1(entry.text));
        action->setObjectName(QString::fromLatin1(entry.name));
        action->setShortcuts(
            FreeKeys(QList<QKeySequence>{entry.key} + QKeySequence::keyBindings(entry.standard)));
        connect(action, &QAction::triggered, this,
                Handler([this, command = entry.command] { command(*this); }));
    }
}

// Places the pending element; PlaceAtOnce comes here too, when the command window may be hidden or
// not yet made. If nothing is placed, the cursor display and the focus stay as they are. Whether
// the window was showing has to be noted first, because the test after placement looks for a
// window that was open and has since been hidden.
void TForm1::RunCommand() {
    const bool typed = commandWindow_ != nullptr && commandWindow_->isVisible();
    if (!PlaceElementCommand(&deviceComments_))
        return;
    CursorMoved();
    // The element typed into the command window is placed: the keyboard goes back to the
    // sheet for the next one.
    if (typed && commandWindow_->isHidden()) {
        activateWindow();
        ScrollBox1->setFocus();
    }
}

// Brings the display in line with a cursor that has already moved: status bar, scroll position and
// repaint. It reads CursorCol and CursorRow and does not change them, so callers move the cursor
// first.
void TForm1::CursorMoved() {
    ShowCursorPosition();
    // Only as far as needed: the cell, and at the left edge the rail beside it.
    const int left = CursorCol == 0 ? 0 : CellLeft(CursorCol) - 1;
    // The width runs from left to one pixel past the cell's right edge. Away from column 0 that
    // makes CellWidth + 2, one extra pixel on either side.
    ScrollBox1->ShowSheetRect(
        QRect(left, CellTop(CursorRow), CellLeft(CursorCol) + CellWidth + 1 - left, RowHeight));
    PaintBox1->update();
}

void TForm1::ShowCursorPosition() {
    // Counted from 1, as every message counts lines and columns.
    StatusBar1[0]->setText(QString::number(CursorCol + 1));
    StatusBar1[1]->setText(QString::number(CursorRow + 1));
    // LineCount is a count already, so it is shown without the shift.
    StatusBar1[2]->setText(QStringLiteral("End_line_number ") + QString::number(LineCount));
}

// Expects the cursor to be at its new cell already, with from as the cell to anchor at when a
// selection starts. Going from (2, 3) to (3, 3) selects two cells in one line; a further step to
// (3, 4) keeps the anchor at (2, 3) and selects 2 x 2.
void TForm1::SelectByKey(CursorCell from, bool extend) {
    if (!extend) {
        SetSelection(std::nullopt);
        return;
    }
    // Dropping a selection leaves the old anchor behind, so an anchor counts only while a
    // selection exists. Otherwise the new one would stretch from a forgotten cell.
    if (!selectionAnchor_ || !Selection())
        selectionAnchor_ = from;
    SetSelection(Spanning(*selectionAnchor_, {CursorCol, CursorRow}));
}

// A drag with the left button from the cell it was pressed on; the cursor follows the
// pointer within the ladder lines.
void TForm1::SelectByDrag(QPoint position) {
    // Without an anchor there is no cell to drag from.
    if (!selectionAnchor_)
        return;
    const CursorCell before{CursorCol, CursorRow};
    // With no lines the clamp below would get an upper bound of -1, under its lower bound of 0,
    // which std::clamp does not allow.
    if (LineCount == 0)
        return;
    // A pointer that hits no cell leaves the cursor where it was. The row is then held to the
    // ladder lines: with 5 lines, a hit in row 7 becomes row 4.
    const CursorCell hit = HitTestCell(position.x(), position.y()).value_or(before);
    const CursorCell now{hit.col, std::clamp(hit.row, 0, LineCount - 1)};
    Document().MoveCursor(now);
    if (now.col != selectionAnchor_->col || now.row != selectionAnchor_->row) {
        SetSelection(Spanning(*selectionAnchor_, now));
    } else {
        // Back on the anchor cell the drag selects nothing, so a plain click does not leave a
        // one-cell selection.
        SetSelection(std::nullopt);
    }
    // Many mouse moves stay inside one cell; scrolling and the status bar need work only when the
    // cell changes.
    if (now.col != before.col || now.row != before.row)
        CursorMoved();
}

// The view holds the selection and this class keeps no copy, only the anchor, which is not touched
// here. nullopt clears the selection.
void TForm1::SetSelection(std::optional<CellRect> selection) {
    PaintBox1->SetSelection(selection);
}

std::optional<CellRect> TForm1::Selection() const {
    return PaintBox1->Selection();
}

// The selection, or else the cursor cell within the ladder lines; copied to the clipboard.
std::optional<CellRect> TForm1::CopySelection() {
    std::optional<CellRect> rect = Selection();
    if (!rect && CursorRow < LineCount)
        rect = CellRect{CursorCol, CursorRow, 1, 1};
    // With no selection and the cursor below the last ladder line there is nothing to copy, and
    // the clipboard keeps its content.
    if (rect)
        QGuiApplication::clipboard()->setText(QString::fromLatin1(CopyCellsText(*rect)));
    // Handing back the rectangle lets CutCells remove exactly the cells that were copied.
    return rect;
}

// Copying leaves the sheet unchanged, so unlike cut and paste it does not ask EditRefused.
void TForm1::CopyCells() {
    CopySelection();
}

// The refusal test comes before the copy, so a refused cut leaves the clipboard alone. The copy
// comes before the removal, while the cells still hold their content.
void TForm1::CutCells() {
    if (EditRefused())
        return;
    const std::optional<CellRect> rect = CopySelection();
    if (!rect)
        return;
    CutCellsCommand(*rect);
}

// Both checks, that the text parses as cells and that the block fits at the cursor, come before
// the sheet is changed. If either fails, a message box is shown and the sheet and selection stay
// as they were.
void TForm1::PasteCells() {
    if (EditRefused())
        return;
    // Latin-1 here matches the conversion CopySelection uses when it fills the clipboard.
    const QByteArray text = QGuiApplication::clipboard()->text().toLatin1();
    const std::optional<CellBlock> block = ParseCellBlock(text.toStdString());
    QString refusal;
    if (!block) {
        refusal = QStringLiteral("The clipboard holds no cells of a ladder sheet.");
    } else if (!BlockFits(*block, CursorCol, CursorRow)) {
        refusal = QStringLiteral("%1 x %2 cells do not fit at column %3 of line %4.")
                      .arg(block->front().size())
                      .arg(block->size())
                      .arg(CursorCol)
                      .arg(CursorRow);
    }
    if (!refusal.isEmpty()) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Paste"), refusal, QMessageBox::Ok,
                        this);
        box.setObjectName(QStringLiteral("PasteRefused"));
        box.exec();
        return;
    }
    // Fixed before the command runs, so that the paste, the anchor and the selection share one
    // place. Two rows of three cells pasted at column 1, row 4 give {1, 4, 3, 2}.
    const CellRect pasted{CursorCol, CursorRow, static_cast<int>(block->front().size()),
                          static_cast<int>(block->size())};
    PasteCellsCommand(*block, pasted.left, pasted.top);
    // With the anchor at the block's top left cell, SelectByKey can extend the pasted selection
    // from there.
    selectionAnchor_ = CursorCell{pasted.left, pasted.top};
    SetSelection(pasted);
}

}  // namespace vornlet
