// The Devices window (Tools > Devices...): every device the program uses and every device with
// a comment, one a row, sortable by each column, names and comments edited in place; each
// edit, and each import of a comment file, is one step of the editor's undo history.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "core/device/DeviceComments.h"

class QLabel;
class QStandardItem;
class QStandardItemModel;
class QTableView;

namespace vornlet {

class UndoHistory;

class DevicesWindow : public QWidget {
    Q_OBJECT

public:
    // The devices of the program as it is now.
    using DeviceLister = std::function<std::vector<Operand>()>;
    // Makes a change of the table (as one undoable command named text).
    using Changer = std::function<void(const QString& text, DeviceComments after)>;

    DevicesWindow(const DeviceComments& table, UndoHistory* history, DeviceLister devices,
                  Changer change, QWidget* parent);

    // Rebuilds the rows: the program's devices and the commented ones.
    void Rebuild();
    // The table changed (an edit, an undo): rows show its texts again, new entries get rows.
    void TableChanged();

    QTableView* Table() const { return view_; }
    QStandardItemModel* Model() const { return model_; }
    // The reason the last edit was refused, as the window's status line shows it.
    QString Problem() const;

    // Import and export of a comment file, the names chosen already; import refuses a
    // damaged file and changes nothing then.
    void ImportFrom(const std::string& file);
    void ExportTo(const std::string& file) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AddRow(const Operand& device);
    void ShowRow(int row);
    int RowOf(const Operand& device) const;
    Operand DeviceOfRow(int row) const;
    void ItemChanged(QStandardItem* item);
    void AskImport();
    void AskExport();

    enum Column { DeviceColumn, NameColumn, CommentColumn };

    const DeviceComments& table_;
    DeviceLister devices_;
    Changer change_;
    QStandardItemModel* model_;
    QTableView* view_;
    QLabel* problem_;
    bool updating_ = false;
};

}  // namespace vornlet
