// The main window's tools: the cross reference window, the program check in the message
// pane, and going to the cell a reference or a warning names.
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

#include "core/compiler/CrossReference.h"
#include "core/sheet/LadderSheet.h"
#include "gui/app/CrossReferenceWindow.h"
#include "gui/app/MainWindow.h"
#include "gui/events/ErrorHandler.h"

namespace vornlet {

void TForm1::ShowCrossReference() {
    if (crossReference_ == nullptr) {
        crossReference_ = new CrossReferenceWindow(this);
        connect(crossReference_, &CrossReferenceWindow::goTo, this,
                [this](int line, int column) { RunHandler([&] { GoToCell(line, column); }); });
    }
    crossReference_->Show(SheetCrossReference());
    crossReference_->show();
    crossReference_->raise();
    crossReference_->activateWindow();
}

void TForm1::RunProgramCheck() {
    std::vector<ProgramWarning> warnings = CheckProgram(SheetCrossReference());
    const QString head = QString::fromLatin1(ProgramCheckSummary(warnings.size()));
    ShowPaneWarnings(head, std::move(warnings));
    SetMessagePaneVisible(true);
}

void TForm1::ShowPaneWarnings(const QString& head, std::vector<ProgramWarning> warnings) {
    paneWarnings_ = std::move(warnings);
    QString text = head;
    for (const ProgramWarning& warning : paneWarnings_)
        text += u'\n' + QString::fromLatin1(warning.text);
    RichEdit1->setPlainText(text);
}

void TForm1::MessagePaneClicked(QPoint position) {
    const int block = RichEdit1->cursorForPosition(position).block().blockNumber();
    if (block < 1 || static_cast<size_t>(block) > paneWarnings_.size())
        return;
    const ProgramWarning& warning = paneWarnings_[static_cast<size_t>(block - 1)];
    if (warning.line > 0)
        RunHandler([&] { GoToCell(warning.line, warning.column); });
}

void TForm1::GoToCell(int line, int column) {
    // The sheet may have changed since the list was made: stay within it.
    Document().MoveCursor({std::clamp(column, 0, ColumnCount - 1),
                           std::clamp(line - 1, 0, std::max(LineCount - 1, 0))});
    SetSelection(std::nullopt);
    CursorMoved();
    activateWindow();
}

}  // namespace vornlet
