// The main window's File menu: new, open, save, save as and exit, the file in the title, and
// the Save / Discard / Cancel question before a changed sheet is closed or replaced.
#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QTreeWidget>

#include "core/io/FileSystem.h"
#include "core/sheet/EditOperations.h"
#include "core/sheet/LadderFile.h"
#include "core/sheet/LadderSheet.h"
#include "gui/app/MainWindow.h"
#include "gui/app/MainWindowExchange.h"
#include "gui/app/StandardKeys.h"
#include "gui/view/LadderView.h"
#include "gui/view/RungMarkCheck.h"

namespace vornlet {

namespace {

QString DisplayName(const std::string& file) {
    return QFileInfo(QFile::decodeName(QByteArray::fromStdString(file))).fileName();
}

}  // namespace

void TForm1::BuildFileMenu(QMenu* file) {
    file1_ = file;
    struct Entry {
        const char* name;
        const char* text;
        QKeySequence key;
        QKeySequence::StandardKey standard;
        void (TForm1::*flow)();
    };
    const auto add = [this](QMenu* menu, const Entry& entry) {
        QAction* action = menu->addAction(QString::fromLatin1(entry.text));
        action->setObjectName(QString::fromLatin1(entry.name));
        action->setShortcuts(
            FreeKeys(QList<QKeySequence>{entry.key} + QKeySequence::keyBindings(entry.standard)));
        // The action belongs to the window too, so its key works where the toolbar shows it.
        action->setParent(this);
        connect(action, &QAction::triggered, this,
                Handler([this, flow = entry.flow] { (this->*flow)(); }));
    };
    // Each command has its usual key on every desktop, and the desktop's own ones beside it.
    add(file, {"ToolButton1", "&New", Qt::CTRL | Qt::Key_N, QKeySequence::New, &TForm1::NewFile});
    add(file,
        {"ToolButton5", "&Open...", Qt::CTRL | Qt::Key_O, QKeySequence::Open, &TForm1::OpenFile});
    add(file, {"ToolButton2", "&Save", Qt::CTRL | Qt::Key_S, QKeySequence::Save,
               &TForm1::ToolButton2Click});
    add(file, {"SaveAs1", "Save &As...", Qt::CTRL | Qt::SHIFT | Qt::Key_S, QKeySequence::SaveAs,
               &TForm1::ToolButton2AsClick});
    file->addSeparator();
    // The exchange entries come before this separator.
    exitSeparator_ = file->addSeparator();
    recent1_ = file->addMenu(QStringLiteral("&Recent files"));
    recent1_->setObjectName(QStringLiteral("Recent1"));
    UpdateRecentMenu();
    file->addSeparator();
    add(file, {"Exit1", "&Quit", Qt::CTRL | Qt::Key_Q, QKeySequence::Quit, &TForm1::Exit1Click});
}

// The files of this run only: the editor keeps no settings from one run to the next.
void TForm1::RememberRecent(const std::string& file) {
    if (file.empty())
        return;
    const QString name = QString::fromLatin1(file);
    recentFiles_.removeAll(name);
    recentFiles_.prepend(name);
    constexpr int kRecentFiles = 8;
    while (recentFiles_.size() > kRecentFiles)
        recentFiles_.removeLast();
    UpdateRecentMenu();
}

void TForm1::UpdateRecentMenu() {
    recent1_->clear();
    recent1_->setEnabled(!recentFiles_.isEmpty());
    for (qsizetype k = 0; k < recentFiles_.size(); ++k) {
        const QString name = recentFiles_[k];
        QAction* action = recent1_->addAction(
            QStringLiteral("&%1 %2").arg(k + 1).arg(DisplayName(name.toLatin1().toStdString())));
        action->setObjectName(QStringLiteral("Recent%1").arg(k + 1));
        connect(action, &QAction::triggered, this, Handler([this, name] {
                    if (EditRefused() || !FormCloseQuery())
                        return;
                    LoadFile(name.toLatin1().toStdString());
                }));
    }
}

void TForm1::AddFileMenuEntries(const QList<QAction*>& actions) {
    file1_->insertActions(exitSeparator_, actions);
    file1_->insertSeparator(exitSeparator_);
}

void TForm1::ToolButton5Click() {
    OpenFile();
}

void TForm1::ToolButton2Click() {
    SaveFile();
}

void TForm1::ToolButton2AsClick() {
    SaveFileAs();
}

void TForm1::Exit1Click() {
    close();
}

void TForm1::NewFile() {
    if (EditRefused())
        return;
    if (!FormCloseQuery())
        return;
    NewSheet();
    ReplaceDeviceComments({});
    SheetReplaced({});
}

void TForm1::OpenFile() {
    if (EditRefused())
        return;
    if (!FormCloseQuery())
        return;
    if (const auto name = AskFileName(FileDialogKind::Open))
        LoadFile(*name);
}

// Opening stops without a word when there is no such file; everything else it does replaces
// the sheet, or fails before touching it.
void TForm1::LoadFile(const std::string& name) {
    if (EditRefused() || !FileExists(name))
        return;
    OpenLadderFile(name);
    lastDirectory_ = QFileInfo(QFile::decodeName(QByteArray::fromStdString(name))).absolutePath();
    OpenDeviceComments(name);
    SheetReplaced(name);
    TreeView2->expandAll();
    if (!deviceCommentsProblem_.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Vornlet"),
                        deviceCommentsProblem_ +
                            QStringLiteral("\nThe device comments after this line are not shown; "
                                           "the file stays as it is until the program is saved."),
                        QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("DeviceCommentsProblem"));
        box.exec();
    }
}

void TForm1::ImportFile() {
    if (EditRefused())
        return;
    if (!FormCloseQuery())
        return;
    QFileDialog dialog(this, QStringLiteral("Import PLCopen XML"), lastDirectory_,
                       QStringLiteral("PLCopen XML (*.xml)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    ReplaceDeviceComments(ImportPlcopenFile(dialog.selectedFiles().constFirst()));
    SheetReplaced({});
    // The diagram is in no ladder file yet: it counts as unsaved until saved as one.
    undoStack_->resetClean();
}

void TForm1::SheetReplaced(const std::string& file) {
    Document().DisarmDrag();
    SetPointer(PointerShape::Default);
    currentFile_ = file;
    OpenInvariants(file);
    RememberRecent(file);
    StartHistory();
    CursorMoved();
}

bool TForm1::SaveFile() {
    if (currentFile_.empty())
        return SaveFileAs();
    WriteLadderFile(currentFile_, LadderSheet);
    SaveDeviceComments(currentFile_);
    SaveInvariants(currentFile_);
    undoStack_->setClean();
    return true;
}

bool TForm1::SaveFileAs() {
    const auto name = AskFileName(FileDialogKind::Save);
    if (!name || !SaveLadderFileTo(*name, LadderSheet))
        return false;
    SaveDeviceComments(*name);
    SaveInvariants(*name);
    currentFile_ = *name;
    RememberRecent(*name);
    undoStack_->setClean();
    UpdateTitle();
    return true;
}

// A new history: nothing to undo, the sheet as it is now counts as saved, and any listing
// belongs to another diagram.
void TForm1::StartHistory() {
    undoStack_->clear();
    undoStack_->setClean();
    SetSelection(std::nullopt);
    MarkListingStale();
    markCheck_->SheetChanged();
    UpdateTitle();
}

void TForm1::UpdateTitle() {
    QString title = QStringLiteral("Vornlet V" VORNLET_VERSION);
    if (!currentFile_.empty())
        title += QStringLiteral(" - ") + DisplayName(currentFile_);
    setWindowTitle(title + QStringLiteral("[*]"));
    setWindowFilePath(QString::fromLatin1(currentFile_));
    setWindowModified(SheetChanged());
}

bool TForm1::SheetChanged() const {
    return !undoStack_->isClean();
}

bool TForm1::FormCloseQuery() {
    if (!SheetChanged())
        return true;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Vornlet"),
                    QStringLiteral("The ladder program has changed. Save the changes?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("CloseQuestion"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Save:
            return SaveFile();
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
