// TForm3, the STL view: the statement-list grid, shown and edited in place, and the Send
// button with the result of the last Send beside it.
#pragma once

#include <QWidget>
#include <functional>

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

    // The line above the grid that says the listing is older than the diagram.
    QLabel* StaleLine;
    // The diagram changed, or its compile failed, since the listing was written; the next
    // compile that writes a listing makes it current again.
    void MarkListingStale();
    bool ListingCurrent() const;
    // How "Compile first" compiles; true when the compile went through.
    void SetCompileAction(std::function<bool()> compile);
    // Before a Send of a stale listing or of none: asks Compile first / Send anyway / Cancel.
    // True when the Send goes on.
    bool ConfirmSend();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetUpGrid();
    void SetUpPanel();
    void ShowListing();
    void LayOutGrid();

    ListingModel* model_;
    bool sending_ = false;
    bool stale_ = false;
    std::function<bool()> compile_;
};

}  // namespace vornlet
