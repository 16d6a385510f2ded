// The statement-list grid as a Qt table model.
#include "gui/transfer/ListingModel.h"

#include "core/compiler/ListingGrid.h"

namespace vornlet {

namespace {

// Model row r shows grid row r + 1: grid row 0 is the header.
int GridRow(const QModelIndex& index) {
    return index.row() + 1;
}

}  // namespace

// A valid parent is a cell, and cells of a flat table have no children. The grid's header row
// isn't counted: 20 grid rows make 19 model rows.
int ListingModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : StatementGrid().RowCount() - 1;
}

int ListingModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ListingGrid::kColumnCount;
}

QVariant ListingModel::data(const QModelIndex& index, int role) const {
    // Display and edit share one text, so an editor opens with what the cell shows; other roles
    // get an empty value and the view's defaults.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const std::string& text = StatementGrid().Cell(index.column(), GridRow(index));
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Characters outside Latin-1 don't survive the conversion into the grid. The signal is what makes
// attached views fetch the cell again.
bool ListingModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    StatementGrid().SetCell(index.column(), GridRow(index),
                            value.toString().toLatin1().toStdString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant ListingModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Grid row 0 directly, without the shift that GridRow applies to cells.
    const std::string& text = StatementGrid().Cell(section, 0);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

Qt::ItemFlags ListingModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

// The model keeps no copy of the texts, so the reset alone makes views ask again for counts,
// titles and cells. Call it after the grid is rewritten; views lose their selection and current
// cell.
void ListingModel::Reload() {
    beginResetModel();
    endResetModel();
}

}  // namespace vornlet
