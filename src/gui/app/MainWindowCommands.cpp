// The main window's commands: element buttons, open, save, compile, the three toggles, the
// View menu, About, and the question before closing a changed sheet.
#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include "app/MainWindow.h"
#include "command/CommandInterpreter.h"
#include "command/CommandWindow.h"
#include "compiler/CheckedCompile.h"
#include "compiler/CompileError.h"
#include "compiler/Compiler.h"
#include "sheet/EditOperations.h"
#include "sheet/LadderFile.h"
#include "sheet/LadderSheet.h"
#include "transfer/StlWindow.h"
#include "view/LadderView.h"
#include "view/SheetGeometry.h"

namespace vornlet {

void TForm1::ChooseKind(int kind) {
    PendingKind = kind;
    if (commandWindow_ != nullptr)
        commandWindow_->ShowCommandWindow();
}

// The command window's run button does exactly this, whether that window is shown or not.
void TForm1::PlaceAtOnce(int kind) {
    PendingKind = kind;
    InterpretCommand();
}

void TForm1::ToolButton16Click() {
    DeleteElement(CursorCol, CursorRow);
}

void TForm1::ToolButton5Click() {
    OpenAndMarkSaved({});
    TreeView2->expandAll();
}

// Opening stops without a word when there is nothing to read, so only a sheet that the
// opening replaced counts as saved. A file equal to the sheet it replaces leaves the mark as
// it was: at worst the close question comes once too often, never once too few.
void TForm1::OpenAndMarkSaved(const std::string& name) {
    const std::vector<std::string> before = LadderSheet;
    OpenLadderFile(name);
    if (LadderSheet != before)
        MarkSheetSaved();
}

void TForm1::ToolButton2Click() {
    if (SaveLadderFile(LadderSheet))
        MarkSheetSaved();
}

void TForm1::ToolButton18Click() {
    try {
        CompileLadder();
    } catch (const RungError& error) {
        ShowRungFault(error);
        throw;
    }
    RichEdit1->setPlainText(QString::fromLatin1(CompileSummaryText(LastCompileSummary())));
}

void TForm1::ShowRungFault(const RungError& error) {
    QString where;
    if (error.FirstLine() > 0) {
        where =
            QStringLiteral("Rung at lines %1 to %2: ").arg(error.FirstLine()).arg(error.LastLine());
    }
    RichEdit1->setPlainText(where + QString::fromLatin1(error.Reason()));
    // The pane opens to show why; the toggles keep their own states, as with the View menu.
    SetMessagePaneVisible(true);
    if (error.FaultCol() >= 0 && error.FaultRow() >= 0) {
        CursorCol = error.FaultCol();
        CursorRow = error.FaultRow();
        ScrollBox1->ensureVisible(CellLeft(CursorCol), CellTop(CursorRow) + RowHeight / 2, 0,
                                  RowHeight);
        PaintBox1->update();
    }
}

void TForm1::ToolButton22Click() {
    StringGrid1->setVisible(RegisterGridHidden);
    Splitter4->setVisible(RegisterGridHidden);
    RegisterGridHidden = !RegisterGridHidden;
}

void TForm1::ToolButton24Click() {
    if (statementListWindow_ != nullptr)
        statementListWindow_->setVisible(ProgramWindowHidden);
    ProgramWindowHidden = !ProgramWindowHidden;
}

void TForm1::ToolButton15Click() {
    SetMessagePaneVisible(MessagePaneHidden);
    MessagePaneHidden = !MessagePaneHidden;
}

void TForm1::SetMessagePaneVisible(bool visible) {
    const bool opening = visible && Panel3->isHidden();
    Panel3->setVisible(visible);
    Splitter1->setVisible(visible);
    // An opening pane takes its own 101 pixels, not a share of the window.
    if (opening) {
        const int total = messageSplit_->height() - messageSplit_->handleWidth();
        messageSplit_->setSizes({total - kMessagePaneHeight, kMessagePaneHeight});
    }
}

// The menu entry's check mark has already changed when this runs.
void TForm1::STLView1Click() {
    Panel1->setVisible(stlView1_->isChecked());
    Splitter2->setVisible(stlView1_->isChecked());
}

void TForm1::CompileView1Click() {
    SetMessagePaneVisible(!compileView1_->isChecked());
}

void TForm1::About1Click() {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vornlet"),
                    QStringLiteral("Vornlet V0.11, a relay-ladder editor and statement-list "
                                   "compiler, by the Vornlet developers."),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("AboutBox"));
    box.exec();
}

bool TForm1::SheetChanged() const {
    return LadderSheet != savedSheet_;
}

void TForm1::MarkSheetSaved() {
    savedSheet_ = LadderSheet;
}

bool TForm1::FormCloseQuery() {
    if (!SheetChanged())
        return true;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Vornlet"),
                    QStringLiteral("The ladder program has changed. Save it before closing?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("CloseQuestion"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Save:
            ToolButton2Click();
            return !SheetChanged();
        case QMessageBox::Discard:
            return true;
        default:
            return false;
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->ignore();
    RunHandler([&] {
        if (FormCloseQuery())
            event->accept();
    });
}

}  // namespace vornlet
