// The cross reference window: one row per device (its reads and writes as "rung R line L"
// lists), one child row per place.
#include "gui/app/CrossReferenceWindow.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vornlet {

namespace {

// Fills a two-level tree from the device uses and turns a double-click into a goTo signal. Show
// rebuilds the tree and, through SetPlace, stores a line and a column in each item under these two
// roles. Activated reads them back from the clicked item, so no link to the device list is needed
// after Show returns.
constexpr int kLineRole = Qt::UserRole;
constexpr int kColumnRole = Qt::UserRole + 1;

QString PlacesText(const std::vector<DeviceReference>& references) {
    QStringList places;
    for (const DeviceReference& reference : references)
        places << QString::fromLatin1(ReferencePlace(reference));
    // Several uses can share one place text; the device row names it once, while each use still
    // gets its own child row.
    places.removeDuplicates();
    return places.join(QStringLiteral(", "));
}

void SetPlace(QTreeWidgetItem* item, const DeviceReference& reference) {
    // Stored under tree column 0 whichever column shows the text, because Activated reads it
    // there.
    item->setData(0, kLineRole, reference.line);
    item->setData(0, kColumnRole, reference.column);
}

}  // namespace

CrossReferenceWindow::CrossReferenceWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), tree_(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("CrossReference"));
    setWindowTitle(QStringLiteral("Cross reference"));
    tree_->setObjectName(QStringLiteral("CrossReferenceTree"));
    tree_->setColumnCount(3);
    tree_->setHeaderLabels(
        {QStringLiteral("Device"), QStringLiteral("Read by"), QStringLiteral("Written by")});
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->header()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_);
    resize(520, 400);
    // The signal's column argument is left out: a double-click anywhere in a row does the same.
    connect(tree_, &QTreeWidget::itemDoubleClicked, this,
            [this](const QTreeWidgetItem* item) { Activated(item); });
}

void CrossReferenceWindow::Show(const std::vector<DeviceUses>& devices) {
    // Deletes the old items, so pointers to them must not be kept across calls.
    tree_->clear();
    for (const DeviceUses& uses : devices) {
        auto* row = new QTreeWidgetItem(tree_);
        row->setText(0, QString::fromLatin1(OperandText(uses.device)));
        row->setText(1, PlacesText(uses.reads));
        row->setText(2, PlacesText(uses.writes));
        // A double-click on the device row goes to its first read, or to its first write if
        // nothing reads it. Each device therefore has to come with at least one use, as front()
        // needs a filled list.
        SetPlace(row, uses.reads.empty() ? uses.writes.front() : uses.reads.front());
        for (const auto* references : {&uses.reads, &uses.writes}) {
            // The address tells which list is being walked, and so which column takes the text.
            const int column = references == &uses.reads ? 1 : 2;
            for (const DeviceReference& reference : *references) {
                auto* place = new QTreeWidgetItem(row);
                // The column is shown counted from 1 but stored from 0: a reference in column 0
                // reads "column 1".
                place->setText(column,
                               QString::fromLatin1(ReferencePlace(reference)) +
                                   QStringLiteral(" column %1: ").arg(reference.column + 1) +
                                   QString::fromLatin1(reference.mnemonic));
                SetPlace(place, reference);
            }
        }
    }
    tree_->resizeColumnToContents(0);
}

void CrossReferenceWindow::Activated(const QTreeWidgetItem* item) {
    if (item != nullptr)
        emit goTo(item->data(0, kLineRole).toInt(), item->data(0, kColumnRole).toInt());
}

}  // namespace vornlet
