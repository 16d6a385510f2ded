// The statement-list grid as a Qt table model: rows below the header row, the header row's
// texts as the column titles, edits written straight into the grid. Texts cross with Latin-1.
#pragma once

#include <QAbstractTableModel>

namespace vornlet {

class ListingModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The grid was rewritten as a whole (a compile): show it afresh.
    void Reload();
};

}  // namespace vornlet
