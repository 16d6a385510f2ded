// TForm3, the STL view.
#include "gui/transfer/StlWindow.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

#include "core/base/UiHooks.h"
#include "core/compiler/Compiler.h"
#include "core/compiler/ListingGrid.h"
#include "core/transfer/ListingWire.h"
#include "core/transfer/NetworkDefaults.h"
#include "gui/transfer/ListingModel.h"
#include "paint/view/ViewColours.h"

namespace vornlet {

namespace {

// Shows the compiled statement list in an editable grid and sends it to the host and port typed
// beside the button. A compile reaches the window through the listingChanged hook, which runs
// ShowListing; a changed diagram reaches it through MarkListingStale, and stale_ keeps the
// difference between the two. SendListing passes ConfirmSend and a check of the target, then hands
// the lines to a ListingSendJob whose finished signal ends in FinishSend. A non-null TcpClient1
// marks a Send under way. Geometry is set by hand in resizeEvent, not by Qt layouts.
constexpr int kColumnWidths[] = {40, 80, 80, 80, 80, 80};
constexpr int kRowHeight = 16;
constexpr int kPanelHeight = 24;
constexpr int kStaleLineHeight = 18;
constexpr QRect kButtonGeometry{8, 4, 65, 17};
constexpr int kGap = 8;
constexpr int kHostWidth = 96;
constexpr int kPortWidth = 44;

// A window of its own in the window manager's stacking, as any other: it goes behind the
// main window or another program when they are raised, and can be minimised and maximised.
constexpr Qt::WindowFlags kWindowFlags = Qt::Window;

}  // namespace

// Members are initialised in the order the header declares them, so Panel1 has to stay declared
// above the button, fields and label that take it as parent. Every control has a parent, which
// deletes it.
TForm3::TForm3(QWidget* parent)
    : QWidget(parent, kWindowFlags),
      StringGrid2(new QTableView(this)),
      Panel1(new QFrame(this)),
      BitBtn1(new QPushButton(QStringLiteral("Send"), Panel1)),
      HostEdit(new QLineEdit(QStringLiteral("127.0.0.1"), Panel1)),
      PortEdit(new QLineEdit(QString::number(kProgramPort), Panel1)),
      Label1(new QLabel(Panel1)),
      StaleLine(new QLabel(QStringLiteral("The listing is older than the diagram: compile again."),
                           this)),
      model_(new ListingModel(this)) {
    setWindowTitle(QStringLiteral("STL VIEW"));
    move(207, 441);
    resize(458, 283);
    SetUpGrid();
    SetUpPanel();
    StaleLine->setObjectName(QStringLiteral("StaleLine"));
    StaleLine->setAutoFillBackground(true);
    QPalette warning = StaleLine->palette();
    warning.setColor(QPalette::Window, QColor(255, 224, 160));
    warning.setColor(QPalette::WindowText, QColor(128, 0, 0));
    StaleLine->setPalette(warning);
    // An explicit hide keeps this child hidden when the window is first shown; otherwise Qt would
    // show it along with its parent.
    StaleLine->hide();
    SetUpSendTarget();
    Hooks().listingChanged = [this] { ShowListing(); };
}

TForm3::~TForm3() {
    // The hook's lambda captures this, so a listing change after the window is gone would call
    // into a destroyed object.
    Hooks().listingChanged = nullptr;
}

void TForm3::SetUpGrid() {
    // The model comes first because the header takes its sections from it; without them the column
    // widths below would have nothing to apply to.
    StringGrid2->setModel(model_);
    QFont font(QStringLiteral("Arial"), 8);
    font.setBold(true);
    StringGrid2->setFont(font);
    QPalette palette = StringGrid2->palette();
    palette.setColor(QPalette::Text, clGreen);
    palette.setColor(QPalette::ButtonText, clGreen);
    StringGrid2->setPalette(palette);
    StringGrid2->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid2->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The editor opens on the current cell as soon as it becomes current.
    StringGrid2->setEditTriggers(QAbstractItemView::AllEditTriggers);
    StringGrid2->setTabKeyNavigation(true);
    StringGrid2->verticalHeader()->hide();
    // Qt does not let a section shrink below the header's minimum, which otherwise follows from
    // style and font, so it is lowered before the 16-pixel rows are asked for.
    StringGrid2->verticalHeader()->setMinimumSectionSize(1);
    StringGrid2->verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView* header = StringGrid2->horizontalHeader();
    header->setFixedHeight(kRowHeight);
    header->setHighlightSections(false);
    header->setMinimumSectionSize(1);
    header->setDefaultSectionSize(80);
    // The widths add up to 40 + 5 * 80 = 440, which leaves 18 of the window's initial 458 pixels.
    for (int col = 0; col < static_cast<int>(std::size(kColumnWidths)); ++col) {
        header->resizeSection(col, kColumnWidths[col]);
    }
}

void TForm3::SetUpPanel() {
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    BitBtn1->setGeometry(kButtonGeometry);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm3::SendListing);
}

void TForm3::ShowListing() {
    stale_ = false;
    // The line is hidden before LayOutGrid runs, because that reads its hidden state to decide
    // where the grid starts.
    StaleLine->hide();
    LayOutGrid();
    model_->Reload();
    // A reset model forgets the column widths.
    for (int col = 0; col < static_cast<int>(std::size(kColumnWidths)); ++col) {
        StringGrid2->horizontalHeader()->resizeSection(col, kColumnWidths[col]);
    }
}

void TForm3::SetUpSendTarget() {
    HostEdit->setToolTip(QStringLiteral("Host"));
    PortEdit->setToolTip(QStringLiteral("Port"));
    // The wire carries 8-bit text; a host name is ASCII.
    HostEdit->setMaxLength(253);
    // This limits the length only; whether the text is a usable port is decided by
    // SendTargetProblem when a Send starts.
    PortEdit->setMaxLength(32);
}

void TForm3::LayOutPanel() {
    const int top = kButtonGeometry.top();
    const int height = kButtonGeometry.height();
    // QRect::right() is the last pixel inside the button, 8 + 65 - 1 = 72, hence the + 1: the host
    // field starts at 81, the port field at 181 and the label at 233.
    const int hostLeft = kButtonGeometry.right() + 1 + kGap;
    HostEdit->setGeometry(hostLeft, top, kHostWidth, height);
    const int portLeft = hostLeft + kHostWidth + kGap / 2;
    PortEdit->setGeometry(portLeft, top, kPortWidth, height);
    const int labelLeft = portLeft + kPortWidth + kGap;
    Label1->setGeometry(labelLeft, top, std::max(0, width() - labelLeft - kGap), height);
    // The label's width has just changed, so the whole text is elided again from resultText_.
    ShowSendResult(resultText_);
}

void TForm3::SendListing() {
    // The running job is tested first, so no question appears during a Send. A cancelled question
    // returns without sendFinished.
    if (TcpClient1 != nullptr || !ConfirmSend())
        return;
    const std::string host = HostEdit->text().trimmed().toLatin1().toStdString();
    const std::string port = PortEdit->text().trimmed().toLatin1().toStdString();
    // A refused target is reported like a finished Send, with a result text and sendFinished, but
    // no job is created and the button stays enabled.
    if (const auto problem = SendTargetProblem(host, port)) {
        SendResult refused;
        refused.host = host;
        refused.port = port;
        refused.failure = *problem;
        ShowSendResult(QString::fromLatin1(vornlet::SendResultText(refused)));
        emit sendFinished();
        return;
    }
    BitBtn1->setEnabled(false);
    ShowSendResult(QStringLiteral("Sending to %1 port %2")
                       .arg(QString::fromLatin1(host), QString::fromLatin1(port)));
    // The lines are gathered after ConfirmSend, so a listing just compiled from its question is
    // the one that goes out.
    TcpClient1 =
        new ListingSendJob(ListingLines(StatementGrid(), ListingRowCount()), host, port, this);
    TcpClient1->SetLimits(sendLimits_);
    // TcpClient1, the limits and this connection are all in place before Start, because FinishSend
    // uses the pointer and must not miss an early end.
    connect(TcpClient1, &ListingSendJob::finished, this, &TForm3::FinishSend);
    TcpClient1->Start();
}

void TForm3::FinishSend(const SendResult& result) {
    // The job is still in its own signal.
    TcpClient1->deleteLater();
    // Cleared before sendFinished is emitted, so that a slot of that signal can start the next
    // Send at once.
    TcpClient1 = nullptr;
    ShowSendResult(QString::fromLatin1(vornlet::SendResultText(result)));
    BitBtn1->setEnabled(true);
    emit sendFinished();
}

void TForm3::ShowSendResult(const QString& text) {
    resultText_ = text;
    // The room is measured on the label as it stands, so its geometry must be set before this
    // call, as LayOutPanel does.
    const QString shown =
        Label1->fontMetrics().elidedText(text, Qt::ElideRight, Label1->contentsRect().width());
    Label1->setText(shown);
    Label1->setToolTip(shown == text ? QString() : text);
}

void TForm3::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOutGrid();
    Panel1->setGeometry(0, height() - kPanelHeight, width(), kPanelHeight);
    LayOutPanel();
}

void TForm3::LayOutGrid() {
    // isHidden() is used because isVisible() is also false while the whole window is hidden, and a
    // line switched on then would get no room.
    const int top = StaleLine->isHidden() ? 0 : kStaleLineHeight;
    StaleLine->setGeometry(0, 0, width(), kStaleLineHeight);
    // At a height of 283 the grid gets 283 - 24 = 259 pixels, or 241 from y 18 when the stale line
    // shows.
    StringGrid2->setGeometry(0, top, width(), height() - kPanelHeight - top);
}

void TForm3::MarkListingStale() {
    stale_ = true;
    StaleLine->show();
    LayOutGrid();
}

bool TForm3::ListingCurrent() const {
    // A count of one row or less means no listing, the same limit ConfirmSend uses to choose its
    // wording.
    return !stale_ && ListingRowCount() > 1;
}

void TForm3::SetCompileAction(std::function<bool()> compile) {
    compile_ = std::move(compile);
}

bool TForm3::ConfirmSend() {
    if (ListingCurrent())
        return true;
    const QString why = ListingRowCount() > 1
                            ? QStringLiteral("The listing is older than the diagram.")
                            : QStringLiteral("There is no listing yet.");
    QMessageBox box(QMessageBox::Question, QStringLiteral("Send"), why,
                    QMessageBox::Yes | QMessageBox::Ignore | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("SendQuestion"));
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Compile first"));
    box.button(QMessageBox::Ignore)->setText(QStringLiteral("Send anyway"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Yes:
            // Calling an empty std::function throws, so compile_ is tested first. The listing is
            // checked again afterwards, since a compile that reports success must also have led to
            // ShowListing, which clears stale_.
            return compile_ && compile_() && ListingCurrent();
        case QMessageBox::Ignore:
            return true;
        default:
            return false;
    }
}

}  // namespace vornlet
