// The cross reference window: each device of the sheet with the places that read it and that
// write it; a double-click on a place asks the main window to put the cursor there.
#pragma once

#include <QWidget>
#include <vector>

#include "core/compiler/CrossReference.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace vornlet {

class CrossReferenceWindow : public QWidget {
    Q_OBJECT

public:
    explicit CrossReferenceWindow(QWidget* parent);

    // Shows these devices, replacing what was shown.
    void Show(const std::vector<DeviceUses>& devices);
    QTreeWidget* Tree() const { return tree_; }

signals:
    // line from 1, column from 0.
    void goTo(int line, int column);

private:
    void Activated(const QTreeWidgetItem* item);

    QTreeWidget* tree_;
};

}  // namespace vornlet
