// The main window's commands: element buttons, open, save, compile, the three toggles, the
// View menu, About, and the question before closing a changed sheet.
#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include "core/command/CommandInterpreter.h"
#include "core/compiler/CheckedCompile.h"
#include "core/compiler/CompileError.h"
#include "core/compiler/Compiler.h"
#include "core/compiler/CrossReference.h"
#include "core/sheet/EditOperations.h"
#include "core/sheet/LadderFile.h"
#include "core/sheet/LadderSheet.h"
#include "core/sheet/SheetCommands.h"
#include "core/view/RungMarks.h"
#include "core/view/SheetGeometry.h"
#include "gui/app/MainWindow.h"
#include "gui/command/CommandWindow.h"
#include "gui/transfer/StlWindow.h"
#include "gui/view/LadderView.h"
#include "gui/view/RungMarkCheck.h"

namespace vornlet {

void TForm1::ChooseKind(ElementKind kind) {
    Document().SetPendingKind(kind);
    if (commandWindow_ != nullptr)
        commandWindow_->ShowCommandWindow();
}

// The command window's run button does exactly this, whether that window is shown or not.
void TForm1::PlaceAtOnce(ElementKind kind) {
    Document().SetPendingKind(kind);
    RunCommand();
}

void TForm1::ToolButton16Click() {
    DeleteElementCommand();
}

void TForm1::ToolButton18Click() {
    Compile();
}

Listing TForm1::Compile() {
    // A check waiting for the editor to be idle runs first: the compiler's lists are then
    // the compile's, whatever runs after it.
    markCheck_->Flush();
    Listing listing;
    try {
        listing = CompileLadder();
    } catch (const RungError& error) {
        MarkListingStale();
        ShowRungFault(error);
        // The error box's text, with the rung's place and kind of failure kept.
        throw VornletError(
            Problem{ErrorBoxText(error).toLatin1().toStdString(), error.Where(), error.Kind()});
    } catch (...) {
        MarkListingStale();
        throw;
    }
    lastCompile_ = listing.summary;
    ShowPaneWarnings(QString::fromLatin1(CompileSummaryText(lastCompile_)),
                     CheckProgram(SheetCrossReference()));
    return listing;
}

QString TForm1::ErrorBoxText(const RungError& error) {
    const QString text = QString::fromLatin1(error.what());
    if (text.contains(QString::fromLatin1(error.Reason())))
        return text;
    return text + u'\n' + RungFaultText(error);
}

QString TForm1::RungFaultText(const RungError& error) {
    QString where;
    if (error.FirstLine() > 0 && error.LastLine() >= error.FirstLine()) {
        where =
            QStringLiteral("Rung at lines %1 to %2: ").arg(error.FirstLine()).arg(error.LastLine());
    }
    return where + QString::fromLatin1(error.Reason());
}

void TForm1::MarkListingStale() {
    if (statementListWindow_ != nullptr)
        statementListWindow_->MarkListingStale();
}

void TForm1::ShowRungFault(const RungError& error) {
    paneWarnings_.clear();
    RichEdit1->setPlainText(RungFaultText(error));
    // The pane opens to show why; the toggles keep their own states, as with the View menu.
    SetMessagePaneVisible(true);
    if (error.FaultCol() >= 0 && error.FaultRow() >= 0) {
        Document().MoveCursor({error.FaultCol(), error.FaultRow()});
        CursorMoved();
    }
}

void TForm1::BuildProgramMenu(QMenu* program) {
    program->setObjectName(QStringLiteral("Program1"));
    QAction* compile = program->addAction(QStringLiteral("&Compile"));
    // The toolbar's compile button shows this action.
    compile->setObjectName(QStringLiteral("ToolButton18"));
    compile->setParent(this);
    compile->setShortcut(QKeySequence(Qt::Key_F9));
    connect(compile, &QAction::triggered, this, Handler([this] { ToolButton18Click(); }));
    QAction* check = program->addAction(QStringLiteral("C&heck"));
    check->setObjectName(QStringLiteral("Check1"));
    check->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9));
    connect(check, &QAction::triggered, this, Handler([this] { CheckRungs(); }));
    program->addSeparator();
    QAction* send = program->addAction(QStringLiteral("Se&nd..."));
    send->setObjectName(QStringLiteral("Send1"));
    connect(send, &QAction::triggered, this, Handler([this] { ShowSendWindow(); }));
    QAction* verify = program->addAction(QStringLiteral("&Verify..."));
    verify->setObjectName(QStringLiteral("Verify1"));
    connect(verify, &QAction::triggered, this, Handler([this] { ShowVerify(); }));
}

void TForm1::BuildToolsMenu(QMenu* tools) {
    tools->setObjectName(QStringLiteral("Tools1"));
    struct Entry {
        const char* name;
        const char* text;
        void (TForm1::*slot)();
    };
    const Entry entries[] = {
        {"Devices1", "&Devices...", &TForm1::ShowDevices},
        {"CrossReference1", "&Cross reference...", &TForm1::ShowCrossReference},
        {"ProgramCheck1", "&Program check", &TForm1::RunProgramCheck},
    };
    for (const Entry& entry : entries) {
        QAction* action = tools->addAction(QString::fromLatin1(entry.text));
        action->setObjectName(QString::fromLatin1(entry.name));
        connect(action, &QAction::triggered, this,
                Handler([this, slot = entry.slot] { (this->*slot)(); }));
    }
}

void TForm1::CheckRungs() {
    QStringList lines;
    for (const RungReport& report : CheckLadder())
        lines << QString::fromLatin1(RungOutcomeText(report));
    if (lines.isEmpty())
        lines << QStringLiteral("No rungs to check");
    RichEdit1->setPlainText(lines.join(u'\n'));
    SetMessagePaneVisible(true);
}

void TForm1::ShowSendWindow() {
    if (statementListWindow_ == nullptr)
        return;
    statementListWindow_->show();
    statementListWindow_->raise();
    statementListWindow_->activateWindow();
    ProgramWindowHidden = false;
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
    SetMessagePaneVisible(Panel3->isHidden());
}

void TForm1::SetMessagePaneVisible(bool visible) {
    const bool opening = visible && Panel3->isHidden();
    Panel3->setVisible(visible);
    Splitter1->setVisible(visible);
    // The menu's tick and the button's pressed look follow the pane, whoever switched it.
    MessagePaneHidden = !visible;
    compileView1_->setChecked(visible);
    if (QAction* button = MenuAction("ToolButton15"))
        button->setChecked(visible);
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
    SetMessagePaneVisible(compileView1_->isChecked());
}

void TForm1::About1Click() {
    QMessageBox box(
        QMessageBox::NoIcon, QStringLiteral("Vornlet"),
        QStringLiteral("Vornlet V" VORNLET_VERSION ", a relay-ladder editor and statement-list "
                       "compiler, by the Vornlet developers."),
        QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("AboutBox"));
    box.exec();
}

}  // namespace vornlet
