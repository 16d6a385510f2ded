// The main window's Find, Replace and Go to: over the operands of the cells, through the
// core's search and its editing, with replacements kept as one step of the undo history.
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

#include "core/base/Errors.h"
#include "core/base/UiHooks.h"
#include "core/command/DeviceSearch.h"
#include "core/live/PowerFlow.h"
#include "core/sheet/LadderSheet.h"
#include "gui/app/MainWindow.h"

namespace vornlet {

namespace {

// Runs the text and number dialogs that move the cursor or change operands, each dialog handing
// its input to a method that does the work without any dialog. The last search text stays in
// findText_, which repeats a search and prefills both the Find and the Replace dialog. A search
// without a match is a status bar message, while a bad line or rung number is thrown as
// VornletError before the cursor moves. Text goes to the core trimmed and as Latin-1.
std::string Bytes(const QString& text) {
    return text.trimmed().toLatin1().toStdString();
}

}  // namespace

// The search starts from the cursor, so calling it again goes on from the last match. The text is
// kept even when nothing matches, and cursor and selection then stay as they were.
bool TForm1::FindOperand(const QString& text, bool forward) {
    findText_ = text.trimmed();
    const auto place = vornlet::FindOperand(Bytes(findText_), CursorCol, CursorRow, forward);
    if (!place) {
        statusBar()->showMessage(QStringLiteral("\"%1\" is in no operand").arg(findText_), 5000);
        return false;
    }
    Document().MoveCursor({place->col, place->row});
    // Read back after the move: anchor and selection must both be at the match, not at the cell
    // the search started from.
    selectionAnchor_ = CursorCell{CursorCol, CursorRow};
    SetSelection(CellRect{CursorCol, CursorRow, 1, 1});
    CursorMoved();
    return true;
}

void TForm1::FindAgain(bool forward) {
    if (findText_.isEmpty()) {
        FindDialog();
        return;
    }
    FindOperand(findText_, forward);
}

void TForm1::FindDialog() {
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("FindDialog"));
    dialog.setWindowTitle(QStringLiteral("Find"));
    dialog.setLabelText(QStringLiteral("Device or text in operands:"));
    dialog.setTextValue(findText_);
    // Blank input counts as a cancel, and the earlier search text is kept.
    if (dialog.exec() == QDialog::Accepted && !dialog.textValue().trimmed().isEmpty())
        FindOperand(dialog.textValue(), true);
}

// Returns the number of changed cells; 0 also stands for a refused edit.
int TForm1::ReplaceDevice(const QString& from, const QString& to, bool inSelection) {
    if (EditRefused())
        return 0;
    const std::optional<CellRect> selection = Selection();
    // Without a selection the whole sheet is taken, even if inSelection is set. Rows run from 0 to
    // LineCount - 1, which leaves out the END row.
    const CellRect rect =
        inSelection && selection ? *selection : CellRect{0, 0, ColumnCount, LineCount};
    const int changed = ReplaceDeviceCommand(
        QStringLiteral("Replace %1 by %2").arg(from, to).toLatin1().toStdString(), Bytes(from),
        Bytes(to), rect.left, rect.top, rect.width, rect.height);
    statusBar()->showMessage(QStringLiteral("%1 cells changed").arg(changed), 5000);
    return changed;
}

void TForm1::ReplaceDialog() {
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("ReplaceDialog"));
    dialog.setWindowTitle(QStringLiteral("Replace"));
    // The dialog owns its layout and fields, so these pointers stay good for the reads after
    // exec().
    auto* layout = new QFormLayout(&dialog);
    auto* from = new QLineEdit(findText_, &dialog);
    from->setObjectName(QStringLiteral("ReplaceFrom"));
    auto* to = new QLineEdit(&dialog);
    to->setObjectName(QStringLiteral("ReplaceTo"));
    auto* inSelection = new QCheckBox(QStringLiteral("Only in the selection"), &dialog);
    inSelection->setObjectName(QStringLiteral("ReplaceInSelection"));
    inSelection->setEnabled(Selection().has_value());
    inSelection->setChecked(Selection().has_value());
    layout->addRow(QStringLiteral("Device:"), from);
    layout->addRow(QStringLiteral("Replace by:"), to);
    layout->addRow(inSelection);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addRow(buttons);
    if (dialog.exec() == QDialog::Accepted)
        ReplaceDevice(from->text(), to->text(), inSelection->isChecked());
}

void TForm1::GoToLine(int line) {
    if (line < 1 || line > LineCount) {
        throw VornletError("There is no line " + std::to_string(line) + ": the sheet has " +
                           std::to_string(LineCount) + " lines");
    }
    Document().MoveCursor({0, line - 1});
    SetSelection(std::nullopt);
    CursorMoved();
}

void TForm1::GoToRung(int rung) {
    const std::vector<RungRows> rungs = SheetRungs();
    if (rung < 1 || rung > static_cast<int>(rungs.size())) {
        throw VornletError("There is no rung " + std::to_string(rung) + ": the sheet has " +
                           std::to_string(rungs.size()) + " rungs");
    }
    GoToLine(rungs[static_cast<size_t>(rung - 1)].first + 1);
}

void TForm1::GoToDialog() {
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("GoToDialog"));
    dialog.setWindowTitle(QStringLiteral("Go to"));
    dialog.setLabelText(QStringLiteral("Line number, or R and a rung number (R3):"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString text = dialog.textValue().trimmed();
    const bool rung = text.startsWith(u'R', Qt::CaseInsensitive);
    if (rung)
        text.remove(0, 1);
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    if (!number)
        throw VornletError("'" + Bytes(dialog.textValue()) + "' is no line or rung number");
    rung ? GoToRung(value) : GoToLine(value);
}

}  // namespace vornlet
