// TForm3, the STL view: the statement-list grid, shown and edited in place, and the Send
// button with the result of the last Send beside it.
#pragma once

#include <QWidget>

#include "transfer/ListingSender.h"

class QFrame;
class QLabel;
class QPushButton;
class QTableView;

namespace vornlet {

class ListingModel;

class TForm3 : public QWidget {
    Q_OBJECT

public:
    // A tool window that stays on top of its parent (the main window) or, without one, of
    // the desktop. Created hidden; show() and hide() toggle it.
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    // The controls, named as in the window's layout.
    QTableView* StringGrid2;
    QFrame* Panel1;
    QPushButton* BitBtn1;
    // The result of the last Send, beside the button.
    QLabel* Label1;
    // Where Send goes: remoteHost "127.0.0.1" and remotePort "5001" unless set otherwise.
    ListingSender TcpClient1;

    // Sends the listing as the grid holds it now and shows the result. The button is
    // disabled meanwhile, and a call during a Send does nothing.
    void SendListing();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetUpGrid();
    void SetUpPanel();
    void ShowListing();

    ListingModel* model_;
    bool sending_ = false;
};

}  // namespace vornlet
