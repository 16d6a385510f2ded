// The Devices window.
#include "gui/devices/DevicesWindow.h"

#include <QAction>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <cerrno>
#include <set>
#include <utility>

#include "core/io/FileSystem.h"
#include "gui/events/ErrorHandler.h"
#include "gui/events/UndoHistory.h"

namespace vornlet {

namespace {

// Each row's device (in the device column) and the key every column sorts by: the device
// column in device order (X Y M S T C D, then the number), the others by their text.
constexpr int kDeviceRole = Qt::UserRole + 1;
constexpr int kSortRole = Qt::UserRole + 2;

// Packs a device into one number that sorts by type and then by number: type value 2 with number
// 15 gives 2015. DeviceOfRow takes it apart again, which works only while device numbers stay
// below 1000.
int DeviceKey(const Operand& device) {
    return static_cast<int>(device.type) * 1000 + device.value;
}

// The file functions take bytes, so the name is put into the encoding that Qt uses for file names.
std::string FileName(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

QPushButton* Button(const char* name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

// The window only reads the table. An edit or import goes out through the changer as a whole new
// table, and the rows are then shown from the table again. The table and the history must outlive
// the window.
DevicesWindow::DevicesWindow(const DeviceComments& table, UndoHistory* history,
                             DeviceLister devices, Changer change, QWidget* parent)
    : QWidget(parent, Qt::Window),
      table_(table),
      devices_(std::move(devices)),
      change_(std::move(change)),
      model_(new QStandardItemModel(0, 3, this)),
      view_(new QTableView(this)),
      problem_(new QLabel(this)) {
    setObjectName(QStringLiteral("DevicesWindow"));
    setWindowTitle(QStringLiteral("Devices"));
    resize(560, 420);
    model_->setHorizontalHeaderLabels(
        {QStringLiteral("Device"), QStringLiteral("Name"), QStringLiteral("Comment")});
    // Without this the model would sort by the displayed text, where device order and letter case
    // are not handled as the keys handle them.
    model_->setSortRole(kSortRole);
    view_->setObjectName(QStringLiteral("DeviceTable"));
    view_->setModel(model_);
    view_->setSortingEnabled(true);
    // Sets the first order. Rebuild reads the section and direction back from the header, so a
    // column the user picks later stays in force.
    view_->sortByColumn(DeviceColumn, Qt::AscendingOrder);
    view_->verticalHeader()->hide();
    view_->horizontalHeader()->setStretchLastSection(true);
    view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    problem_->setObjectName(QStringLiteral("DevicesProblem"));
    // The model raises this for the window's own writes too, so each of those is made with the
    // updating flag set.
    connect(model_, &QStandardItemModel::itemChanged, this,
            [this](QStandardItem* item) { RunHandler([&] { ItemChanged(item); }); });

    QPushButton* import = Button("ImportDevices", QStringLiteral("&Import..."), this);
    QPushButton* exportButton = Button("ExportDevices", QStringLiteral("&Export..."), this);
    QPushButton* undo = Button("UndoDevices", QStringLiteral("&Undo"), this);
    QPushButton* redo = Button("RedoDevices", QStringLiteral("&Redo"), this);
    connect(import, &QPushButton::clicked, this, Handler([this] { AskImport(); }));
    connect(exportButton, &QPushButton::clicked, this, Handler([this] { AskExport(); }));
    connect(undo, &QPushButton::clicked, history, Handler([history] { history->undo(); }));
    connect(redo, &QPushButton::clicked, history, Handler([history] { history->redo(); }));
    connect(history, &UndoHistory::canUndoChanged, undo, &QPushButton::setEnabled);
    connect(history, &UndoHistory::canRedoChanged, redo, &QPushButton::setEnabled);
    // The signals above tell only of later changes, so the state at opening is read once here.
    undo->setEnabled(history->canUndo());
    redo->setEnabled(history->canRedo());
    // The window is a window of its own: the editor's keys do not reach it, so it has its own,
    // the same keys as the editor's Undo and Redo.
    const auto addKeys = [this, history](QList<QKeySequence> keys, void (UndoHistory::*flow)()) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // A shortcut works only when its action belongs to a widget, and the window-wide context
        // lets it fire whichever child has the focus.
        addAction(action);
        connect(action, &QAction::triggered, history,
                Handler([history, flow] { (history->*flow)(); }));
    };
    addKeys({QKeySequence(Qt::CTRL | Qt::Key_Z)}, &UndoHistory::undo);
    addKeys({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
            &UndoHistory::redo);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {import, exportButton, undo, redo})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(view_, 1);
    layout->addWidget(problem_);
    Rebuild();
}

void DevicesWindow::showEvent(QShowEvent* event) {
    // The devices in use may have changed while the window was hidden, so the rows are gathered
    // again before it appears.
    Rebuild();
    QWidget::showEvent(event);
}

// The rows are the union of the listed devices and those with an entry. If the lister gives X0, X0
// and Y1 and the table holds Y1 and M5, the set leaves three rows: X0, Y1 and M5.
void DevicesWindow::Rebuild() {
    std::set<Operand, DeviceOrder> devices;
    for (const Operand& device : devices_())
        devices.insert(device);
    for (const auto& [device, entry] : table_.All())
        devices.insert(device);
    updating_ = true;
    // Only the rows are removed; clearing the whole model would take the column headings with it.
    model_->removeRows(0, model_->rowCount());
    for (const Operand& device : devices)
        AddRow(device);
    updating_ = false;
    // Appended rows are not sorted in by the model, so the order shown in the header is applied
    // once all are there.
    model_->sort(view_->horizontalHeader()->sortIndicatorSection(),
                 view_->horizontalHeader()->sortIndicatorOrder());
}

// Refreshes the rows in place after the table changed, without sorting. A row added here stands at
// the end until the next sort or rebuild.
void DevicesWindow::TableChanged() {
    updating_ = true;
    for (int row = 0; row < model_->rowCount(); ++row)
        ShowRow(row);
    // A new entry (an import, an undone removal) of a device no row shows yet gets one; rows
    // whose entry went stay until the next rebuild, so nothing moves under the user's hands.
    for (const auto& [device, entry] : table_.All()) {
        if (RowOf(device) < 0)
            AddRow(device);
    }
    updating_ = false;
}

QString DevicesWindow::Problem() const {
    return problem_->text();
}

// Callers set the updating flag first, since filling the cells raises itemChanged.
void DevicesWindow::AddRow(const Operand& device) {
    auto* item = new QStandardItem(QString::fromLatin1(OperandText(device)));
    item->setEditable(false);
    // The device is stored as data, so a row can be traced back to it without parsing the text,
    // wherever sorting moves the row.
    item->setData(DeviceKey(device), kDeviceRole);
    item->setData(DeviceKey(device), kSortRole);
    model_->appendRow({item, new QStandardItem, new QStandardItem});
    // The row must be in the model before this, because ShowRow reads the device from it.
    // Appending puts it last, hence the count less one.
    ShowRow(model_->rowCount() - 1);
}

// Copies the table's name and comment into the cells, which also discards typed text that the
// table did not take. Callers hold the updating flag.
void DevicesWindow::ShowRow(int row) {
    const Operand device = DeviceOfRow(row);
    const QString name = QString::fromLatin1(table_.NameOf(device));
    const QString comment = QString::fromStdString(std::string(table_.CommentOf(device)));
    for (const auto& [column, text] : {std::pair{NameColumn, name}, {CommentColumn, comment}}) {
        QStandardItem* item = model_->item(row, column);
        // Equal values are not written, so a refresh raises no change for cells that already
        // match.
        if (item->text() != text)
            item->setText(text);
        // The key is case-folded, so "Motor" and "motor" sort as equal.
        if (item->data(kSortRole).toString() != text.toCaseFolded())
            item->setData(text.toCaseFolded(), kSortRole);
    }
}

// Searches row by row, since the user can sort by any column and a device's place does not follow
// from its number. Gives -1 when no row shows it.
int DevicesWindow::RowOf(const Operand& device) const {
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (DeviceOfRow(row) == device)
            return row;
    }
    return -1;
}

Operand DevicesWindow::DeviceOfRow(int row) const {
    const int key = model_->item(row, DeviceColumn)->data(kDeviceRole).toInt();
    // Undoes DeviceKey: 2015 gives type value 2 and number 15.
    return {static_cast<DeviceType>(key / 1000), key % 1000};
}

// Turns a typed cell into a change of the table: build the new entry, let the table refuse it,
// then hand over a changed copy. The table itself is not written here.
void DevicesWindow::ItemChanged(QStandardItem* item) {
    if (updating_ || item->column() == DeviceColumn)
        return;
    const int row = item->row();
    const Operand device = DeviceOfRow(row);
    DeviceComment entry;
    // Starting from the present entry keeps the other column: typing a name must not wipe the
    // comment.
    if (const DeviceComment* old = table_.Find(device))
        entry = *old;
    const std::string text = item->text().toStdString();
    (item->column() == NameColumn ? entry.name : entry.comment) = text;
    const std::string refusal = table_.Refusal(device, entry);
    if (!refusal.empty()) {
        problem_->setText(QString::fromStdString(refusal));
        // The refused text is replaced by what the table holds, and the flag keeps that write from
        // coming back here as another edit.
        updating_ = true;
        ShowRow(row);
        updating_ = false;
        return;
    }
    problem_->clear();
    // The changer takes a complete table, so the edit is made on a copy while the original stays
    // as it was for the comparison.
    DeviceComments after = table_;
    after.Set(device, entry);
    // Retyping the same text changes nothing and should leave no step to undo.
    if (after == table_)
        return;
    const QString what =
        item->column() == NameColumn ? QStringLiteral("Name %1") : QStringLiteral("Comment of %1");
    // The flag is not set during this call, and TableChanged or Rebuild would drop it anyway if
    // the changer led to them, so it is set anew for the refresh that follows.
    change_(what.arg(QString::fromLatin1(OperandText(device))), std::move(after));
    // A change the editor refused (in live mode) leaves the row showing the table again.
    updating_ = true;
    ShowRow(row);
    updating_ = false;
}

void DevicesWindow::ImportFrom(const std::string& file) {
    // A missing file is reported as one that cannot be opened, with the system's own reason,
    // before any reading is tried.
    if (!FileExists(file))
        throw FileOpenError(file, SystemReason(ENOENT));
    DeviceCommentsLoad load = ReadDeviceCommentsFile(file);
    // A problem in the file refuses the import as a whole, and the present table stays untouched.
    if (!load.problem.empty())
        throw DeviceCommentError(load.problem);
    // The loaded table replaces the present one and is not merged: an entry that the file lacks is
    // gone afterwards. It goes out as a single change.
    change_(QStringLiteral("Import device comments"), std::move(load.table));
    // Unlike TableChanged, this also removes rows whose entry went and whose device is not listed,
    // and sorts the new ones in.
    Rebuild();
}

// Writes the table's entries, not the rows: a device shown only because it is listed has no entry
// to write.
void DevicesWindow::ExportTo(const std::string& file) const {
    ReplaceFileAtomically(file, DeviceCommentsText(table_));
}

void DevicesWindow::AskImport() {
    QFileDialog dialog(this, QStringLiteral("Import device comments"), {},
                       QStringLiteral("Device comments (*.devices *.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Cancelling does nothing. An error from the import passes out of here to the button's
    // handler.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        ImportFrom(FileName(dialog.selectedFiles().constFirst()));
}

void DevicesWindow::AskExport() {
    QFileDialog dialog(this, QStringLiteral("Export device comments"), {},
                       QStringLiteral("Device comments (*.devices *.csv)"));
    // In this mode the dialog by default asks before an existing file is chosen, so the export
    // itself does not ask again.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        ExportTo(FileName(dialog.selectedFiles().constFirst()));
}

}  // namespace vornlet
