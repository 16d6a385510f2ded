// TForm3, the STL view: the statement-list grid, shown and edited in place, and the Send
// button with the target's host and port and the result of the last Send beside it.
#pragma once

#include <QWidget>
#include <functional>

#include "net/transfer/ListingSendJob.h"

class QFrame;
class QLabel;
class QLineEdit;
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
    // Where Send goes, beside the button: "127.0.0.1" and "5001" at start, kept for the run.
    QLineEdit* HostEdit;
    QLineEdit* PortEdit;
    // The result of the last Send, after the fields; elided to its room, whole in its tooltip.
    QLabel* Label1;
    // The Send under way, a child of this window; none between Sends.
    ListingSendJob* TcpClient1 = nullptr;

    // Starts sending the listing as the grid holds it now to the fields' host and port, once
    // they are checked; the result is shown when sendFinished comes. The button is disabled
    // meanwhile, and a call during a Send does nothing. Closing the window's program
    // abandons the Send with its socket.
    void SendListing();
    // The whole text of the result label.
    QString ResultText() const { return resultText_; }
    // How long the next Sends wait for their peer; the defaults unless a test sets others.
    void SetSendLimits(SendLimits limits) { sendLimits_ = limits; }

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

signals:
    // A Send has ended and its result is shown.
    void sendFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetUpGrid();
    void SetUpPanel();
    void SetUpSendTarget();
    void LayOutPanel();
    void ShowListing();
    void LayOutGrid();
    void ShowSendResult(const QString& text);
    void FinishSend(const SendResult& result);

    ListingModel* model_;
    QString resultText_;
    bool stale_ = false;
    std::function<bool()> compile_;
    SendLimits sendLimits_;
};

}  // namespace vornlet
