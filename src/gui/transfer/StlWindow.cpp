// TForm3, the STL view.
#include "transfer/StlWindow.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "sheet/UiHooks.h"
#include "transfer/ListingModel.h"
#include "view/ViewColours.h"

namespace vornlet {

namespace {

constexpr int kColumnWidths[] = {40, 80, 80, 80, 80, 80};
constexpr int kRowHeight = 16;
constexpr int kPanelHeight = 24;
constexpr QRect kButtonGeometry{8, 4, 65, 17};
constexpr int kLabelLeft = kButtonGeometry.right() + 1 + 8;

constexpr Qt::WindowFlags kWindowFlags =
    Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
    Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

}  // namespace

TForm3::TForm3(QWidget* parent)
    : QWidget(parent, kWindowFlags),
      StringGrid2(new QTableView(this)),
      Panel1(new QFrame(this)),
      BitBtn1(new QPushButton(QStringLiteral("Send"), Panel1)),
      Label1(new QLabel(Panel1)),
      model_(new ListingModel(this)) {
    setWindowTitle(QStringLiteral("STL VIEW"));
    move(207, 441);
    resize(458, 283);
    SetUpGrid();
    SetUpPanel();
    Hooks().listingChanged = [this] { ShowListing(); };
}

TForm3::~TForm3() {
    Hooks().listingChanged = nullptr;
}

void TForm3::SetUpGrid() {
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
    StringGrid2->verticalHeader()->setMinimumSectionSize(1);
    StringGrid2->verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView* header = StringGrid2->horizontalHeader();
    header->setFixedHeight(kRowHeight);
    header->setHighlightSections(false);
    header->setMinimumSectionSize(1);
    header->setDefaultSectionSize(80);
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
    model_->Reload();
    // A reset model forgets the column widths.
    for (int col = 0; col < static_cast<int>(std::size(kColumnWidths)); ++col) {
        StringGrid2->horizontalHeader()->resizeSection(col, kColumnWidths[col]);
    }
}

void TForm3::SendListing() {
    if (sending_)
        return;
    sending_ = true;
    BitBtn1->setEnabled(false);
    Label1->setText(QStringLiteral("Sending to %1 port %2")
                        .arg(QString::fromLatin1(TcpClient1.remoteHost),
                             QString::fromLatin1(TcpClient1.remotePort)));
    const SendResult result = TcpClient1.SendListing();
    Label1->setText(QString::fromLatin1(SendResultText(result)));
    BitBtn1->setEnabled(true);
    sending_ = false;
}

void TForm3::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    StringGrid2->setGeometry(0, 0, width(), height() - kPanelHeight);
    Panel1->setGeometry(0, height() - kPanelHeight, width(), kPanelHeight);
    Label1->setGeometry(kLabelLeft, kButtonGeometry.top(), width() - kLabelLeft - 8,
                        kButtonGeometry.height());
}

}  // namespace vornlet
