// The main window's input: keys with key preview, mouse presses and double-clicks on the
// ladder view, the wheel, and files dropped onto the window.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QUrl>
#include <QWheelEvent>

#include "core/sheet/EditOperations.h"
#include "core/sheet/LadderSheet.h"
#include "core/sheet/SheetCommands.h"
#include "core/view/SheetGeometry.h"
#include "gui/app/MainWindow.h"
#include "gui/command/CommandWindow.h"
#include "gui/view/LadderScrollArea.h"
#include "gui/view/LadderView.h"

namespace vornlet {
namespace {

constexpr int VK_SPACE = 32;
constexpr int VK_PRIOR = 33;
constexpr int VK_NEXT = 34;
constexpr int VK_END = 35;
constexpr int VK_HOME = 36;
constexpr int VK_LEFT = 37;
constexpr int VK_UP = 38;
constexpr int VK_RIGHT = 39;
constexpr int VK_DOWN = 40;
constexpr int VK_INSERT = 45;
constexpr int VK_DELETE = 46;
constexpr int VK_OEM_5 = 220;

// The virtual-key code of a key; modifiers are not looked at, so the shifted backslash key
// (the bar) is the same key.
int VirtualKeyCode(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_Delete:
            return VK_DELETE;
        case Qt::Key_Insert:
            return VK_INSERT;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Backslash:
        case Qt::Key_Bar:
            return VK_OEM_5;
        default:
            return 0;
    }
}

PressButton ToPressButton(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return PressButton::Left;
        case Qt::RightButton:
            return PressButton::Right;
        case Qt::MiddleButton:
            return PressButton::Middle;
        default:
            return PressButton::Other;
    }
}

unsigned ToModifierKeys(Qt::KeyboardModifiers modifiers) {
    unsigned keys = 0;
    if (modifiers & Qt::ShiftModifier)
        keys |= ShiftKey;
    if (modifiers & Qt::AltModifier)
        keys |= AltKey;
    if (modifiers & Qt::ControlModifier)
        keys |= CtrlKey;
    // Both modifiers share one bit, so a press with either of them does not look like a plain one.
    if (modifiers & (Qt::MetaModifier | Qt::GroupSwitchModifier))
        keys |= OtherModifier;
    return keys;
}

}  // namespace

void TForm1::PreviewKeyPress(const QKeyEvent& event) {
    const int key = VirtualKeyCode(event);
    const CursorCell from{CursorCol, CursorRow};
    FormKeyDown(key, event.modifiers());
    if (key >= VK_PRIOR && key <= VK_DOWN)
        SelectByKey(from, event.modifiers().testFlag(Qt::ShiftModifier));
}

bool TForm1::SheetHasKeyboard() const {
    const QWidget* focus = focusWidget();
    return focus == nullptr || !(focus == StringGrid1 || StringGrid1->isAncestorOf(focus));
}

void TForm1::AppendLine() {
    const int col = CursorCol;
    Document().MoveCursor({col, LineCount});
    InsertLineCommand();
    Document().MoveCursor({col, LineCount - 1});
    CursorMoved();
}

void TForm1::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const int lastLine = std::max(LineCount - 1, 0);
    // Insert, Home, End and the page keys are the register grid's own while it is typed to.
    if (((key >= VK_PRIOR && key <= VK_HOME) || key == VK_INSERT) && !SheetHasKeyboard())
        return;
    switch (key) {
        case VK_INSERT:
            if (!EditRefused()) {
                InsertLineCommand();
                CursorMoved();
            }
            break;
        case VK_HOME:
        case VK_END:
            // Ctrl: the first cell of the first or the last line; else the line's first or
            // last cell, never along the END row.
            if (ctrl) {
                Document().MoveCursor({0, key == VK_HOME ? 0 : lastLine});
            } else if (CursorRow < LineCount) {
                Document().MoveCursor({key == VK_HOME ? 0 : ColumnCount - 1, CursorRow});
            }
            CursorMoved();
            break;
        case VK_PRIOR:
        case VK_NEXT: {
            // A page is the rows the view shows; the view moves with the cursor.
            QScrollBar* bar = ScrollBox1->verticalScrollBar();
            const int page = std::max(bar->pageStep(), 1) * (key == VK_NEXT ? 1 : -1);
            Document().MoveCursor(
                {CursorCol, std::clamp(std::min(CursorRow, lastLine) + page, 0, lastLine)});
            bar->setValue(bar->value() + page);
            CursorMoved();
            break;
        }
        case VK_SPACE:
            PlaceAtOnce(ElementKind::HorizontalLine);
            break;
        case VK_DELETE:
            ToolButton16Click();
            break;
        case VK_OEM_5:
            PlaceAtOnce(ElementKind::VerticalLink);
            break;
        case VK_RIGHT:
            if (CursorCol != ColumnCount - 1 && CursorRow != LineCount) {
                Document().MoveCursor({CursorCol + 1, CursorRow});
                CursorMoved();
            }
            break;
        case VK_LEFT:
            if (CursorCol != 0 && CursorRow != LineCount) {
                Document().MoveCursor({CursorCol - 1, CursorRow});
                CursorMoved();
            }
            break;
        case VK_UP:
            if (CursorRow != 0) {
                Document().MoveCursor({CursorCol, CursorRow - 1});
                CursorMoved();
            }
            break;
        case VK_DOWN:
            if (CursorRow < LineCount - 1) {
                Document().MoveCursor({CursorCol, CursorRow + 1});
                CursorMoved();
            } else if (CursorRow == LineCount - 1 && SheetHasKeyboard() && !EditRefused()) {
                AppendLine();
            }
            break;
        default:
            break;
    }
}

void TForm1::PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                QPoint position, bool doubleClick) {
    const std::optional<CursorCell> pressed = HitTestCell(position.x(), position.y());
    if (pressed)
        Document().MoveCursor(*pressed);
    PaintBox1->update();
    ShowCursorPosition();
    // A plain left press starts a selection by drag; every press drops the one before.
    SetSelection(std::nullopt);
    selectionAnchor_.reset();
    if (button == Qt::LeftButton && modifiers == Qt::NoModifier && !doubleClick &&
        CursorRow < LineCount) {
        selectionAnchor_ = CursorCell{CursorCol, CursorRow};
    }
    ModifierClickCommand(ToPressButton(button), ToModifierKeys(modifiers), doubleClick);
    if (button == Qt::LeftButton && modifiers == Qt::NoModifier)
        GoToMarkedCell(position);
}

void TForm1::GoToMarkedCell(QPoint position) {
    const RungMark* mark = PaintBox1->RungMarkAt(position);
    if (mark == nullptr || mark->kind != RungMarkKind::Refused)
        return;
    selectionAnchor_.reset();
    GoToCell(mark->targetRow + 1, mark->targetCol);
}

void TForm1::PaintBox1DblClick() {
    // The END row has no kind: nothing is pending then. A kind outside the table, read from a
    // file, opens the window as an element does; the command it runs places nothing.
    const std::optional<ElementKind> kind = GetElementKind(LadderSheet, CursorRow, CursorCol);
    Document().SetPendingKind(kind.value_or(ElementKind::Empty));
    const ElementTraits* traits = TraitsOf(PendingKind);
    if (!kind || (traits != nullptr && !IsTyped(traits->operands.form)))
        return;
    if (commandWindow_ == nullptr)
        return;
    commandWindow_->Edit1()->setText(
        QString::fromLatin1(GetOperand(LadderSheet, CursorRow, CursorCol, 0)));
    commandWindow_->ShowCommandWindow();
}

bool TForm1::ScrollByWheel(const QWheelEvent& event) {
    if (event.angleDelta().y() == 0)
        return false;
    // A notch is 120; finer wheels add up until they make one.
    wheelRemainder_ += event.angleDelta().y();
    const int notches = wheelRemainder_ / QWheelEvent::DefaultDeltasPerStep;
    wheelRemainder_ -= notches * QWheelEvent::DefaultDeltasPerStep;
    // The bar counts rows.
    QScrollBar* bar = ScrollBox1->verticalScrollBar();
    bar->setValue(bar->value() - notches);
    return true;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // The key handler has moved the cursor and scrolled it into view already; the scroll
    // area's own step would scroll on beyond it.
    if (watched == ScrollBox1 && event->type() == QEvent::KeyPress) {
        const int key = VirtualKeyCode(*static_cast<QKeyEvent*>(event));
        return key >= VK_PRIOR && key <= VK_DOWN;
    }
    if (watched == PaintBox1 && event->type() == QEvent::Wheel) {
        return ScrollByWheel(*static_cast<QWheelEvent*>(event));
    }
    if (RichEdit1 != nullptr && watched == RichEdit1->viewport() &&
        event->type() == QEvent::MouseButtonRelease) {
        MessagePaneClicked(static_cast<QMouseEvent*>(event)->position().toPoint());
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Catches wheel events that reach the window itself, and shares wheelRemainder_ with those
// filtered from the viewport.
void TForm1::wheelEvent(QWheelEvent* event) {
    if (ScrollByWheel(*event)) {
        event->accept();
    } else {
        QMainWindow::wheelEvent(event);
    }
}

void TForm1::FormDropFiles(const QStringList& names) {
    if (names.isEmpty() || EditRefused())
        return;
    const std::string name = QFile::encodeName(names.constFirst().left(255)).toStdString();
    if (FormCloseQuery())
        LoadFile(name);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers a drop only if the drag was accepted on entering. Any URL passes here; dropEvent
    // sorts out those that are not local files, and an empty list then does nothing.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    QStringList names;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            names << url.toLocalFile();
    }
    // The drop is accepted before loading, which may stop at the save question or fail; RunHandler
    // deals with an error from it.
    event->acceptProposedAction();
    RunHandler([&] { FormDropFiles(names); });
}

}  // namespace vornlet
