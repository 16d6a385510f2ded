// The STL view: the grid it shows and edits, and its Send against real peers on 127.0.0.1.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>

#include "ModalAnswers.h"
#include "SheetTestAccess.h"
#include "TestPeer.h"
#include "core/base/UiHooks.h"
#include "core/compiler/Compiler.h"
#include "core/compiler/ListingGrid.h"
#include "core/sheet/LadderSheet.h"
#include "core/text/SplitText.h"
#include "core/transfer/ListingWire.h"
#include "gui/transfer/StlWindow.h"

namespace vornlet {
namespace {

using test::PeerKind;
using test::TestPeer;

// Listed rows, columns 0 to 5 each.
using Rows = std::vector<std::vector<std::string>>;

// Puts rows into the grid as a compile would, cell for cell, and tells the window.
void SetListing(const Rows& rows) {
    // Row and column order matters here: SetCell takes the column first, and listing rows count
    // from 1, so rows[0] lands in grid row 1, which the window's model shows as its row 0.
    ListingGrid& grid = StatementGrid();
    // As many empty lines as there are rows go in first, so that the loop below has a row to write
    // into for each r + 1.
    grid.WriteListingLines(std::vector<std::string>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < ListingGrid::kColumnCount; ++c) {
            // A row given with fewer than six columns is filled up with empty cells, so nothing of
            // an earlier listing shows through.
            grid.SetCell(static_cast<int>(c), static_cast<int>(r) + 1,
                         c < rows[r].size() ? rows[r][c] : std::string());
        }
    }
    // Writing cells does not go through the window, so it is told once, after the last cell is in
    // place.
    ListingChanged();
}

// count rows of a function box, 21 bytes on the wire each.
Rows AddRows(int count) {
    // The rows differ only in column 0, which is not sent. On the wire all of them are therefore
    // equally long, and tests can work out totals from the length of the first line.
    Rows rows;
    rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        rows.push_back({std::to_string(i), "ADD", "D000", "D001", "D002", ""});
    }
    return rows;
}

// 8 MB on the wire: more than the socket buffers between the two ends hold.
constexpr int kHugeListing = 400000;

// Short limits, so that a peer that lets the Send down costs the test little time; the
// reasons name them.
constexpr SendLimits kShortLimits{.connectMs = 500, .stallMs = 1000};
// These texts spell out the values of kShortLimits, 500 as "500 ms" and 1000 as "1 second", so a
// change to one of the limits needs the same change here.
const test::TimeoutReasons kShortReasons{"Connecting timed out after 500 ms",
                                         "The peer took no data for 1 second"};

// Wraps the start call in a constructor, so that a fixture can have it run as a member, ahead of
// the members declared after it.
struct CompilerStarted {
    CompilerStarted() { StartCompilerModule(); }
};

// Each test gets its own shown window with the short limits set. Tests go through ClickSend and
// compare the label it returns with what the TestPeer received.
class StlWindowTest : public ::testing::Test {
protected:
    StlWindowTest() {
        form.SetSendLimits(kShortLimits);
        form.show();
        // Tests click, type and count paint events, so the window has to be on screen before a
        // test body starts.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    // Clicks Send with the peer's port in the field and waits until the Send has ended; the
    // whole text of the result label.
    std::string ClickSend(const TestPeer& peer) {
        form.PortEdit->setText(QString::fromStdString(peer.PortText()));
        // The spy has to exist before the click, because a Send can end during the click itself,
        // as one with a refused target does.
        QSignalSpy finished(&form, &TForm3::sendFinished);
        // The count is looked at first in the check below, since wait() reacts only to a further
        // signal and would sit out its whole bound if the Send had already ended.
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        // Every Send ends within its own time-outs; this bound only keeps a fault from hanging.
        EXPECT_TRUE(finished.count() > 0 || finished.wait(120000));
        return Label();
    }

    // Reads ResultText() and not Label1, whose own text may be elided.
    std::string Label() const { return form.ResultText().toStdString(); }

    // Must stay declared before form: members are constructed in this order, so the compiler
    // module is started by the time the window is built.
    CompilerStarted started;
    TForm3 form;
};

TEST_F(StlWindowTest, HasTheDesignedLayout) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("STL VIEW"));
    // A normal window, neither a tool window nor always on top.
    EXPECT_EQ(form.windowFlags() & Qt::WindowType_Mask, Qt::Window);
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form.size(), QSize(458, 283));
    EXPECT_EQ(form.pos(), QPoint(207, 441));
    EXPECT_EQ(form.StringGrid2->geometry(), QRect(0, 0, 458, 259));
    // The panel begins where the grid ends, and the two heights make up the window's: 259 + 24 =
    // 283.
    EXPECT_EQ(form.Panel1->geometry(), QRect(0, 259, 458, 24));
    EXPECT_EQ(form.BitBtn1->parentWidget(), form.Panel1);
    // Relative to Panel1, so the button's top edge lies at 259 + 4 = 263 in the window.
    EXPECT_EQ(form.BitBtn1->geometry(), QRect(8, 4, 65, 17));
    EXPECT_EQ(form.BitBtn1->text(), QStringLiteral("Send"));
    EXPECT_EQ(form.Label1->parentWidget(), form.Panel1);
    EXPECT_GT(form.Label1->x(), form.BitBtn1->geometry().right());

    const QHeaderView* header = form.StringGrid2->horizontalHeader();
    const std::vector<QString> titles = {QStringLiteral("No."),     QStringLiteral("Cmd"),
                                         QStringLiteral("Data..."), QStringLiteral("..."),
                                         QStringLiteral("..."),     QStringLiteral("...")};
    // Together 440 pixels, 18 less than the grid is wide.
    const std::vector<int> widths = {40, 80, 80, 80, 80, 80};
    ASSERT_EQ(form.StringGrid2->model()->columnCount(), 6);
    for (int col = 0; col < 6; ++col) {
        EXPECT_EQ(form.StringGrid2->model()->headerData(col, Qt::Horizontal), titles[col]);
        EXPECT_EQ(header->sectionSize(col), widths[col]) << col;
    }
    EXPECT_EQ(header->height(), 16);
    // One row is shown even though this test puts no listing into the grid.
    EXPECT_EQ(form.StringGrid2->model()->rowCount(), 1);
    EXPECT_EQ(form.StringGrid2->rowHeight(0), 16);
    const QFont font = form.StringGrid2->font();
    EXPECT_EQ(font.family(), QStringLiteral("Arial"));
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(font.pointSize(), 8);
    EXPECT_EQ(form.StringGrid2->palette().color(QPalette::Text), QColor(0, 128, 0));
}

TEST_F(StlWindowTest, ShowsTheCompiledListing) {
    // Twelve cells make up a sheet line. All start as plain wire, then the first becomes a contact
    // and the last a timer coil. The ten wires left between them add no statement of their own.
    std::vector<std::string> cells(12, std::string(HLineCellText));
    cells[0] = "4@0&0@X000&0&0&0@0";
    cells[11] = "8@0&0@T000&K50&0&0@0";
    PutRows({JoinText(cells, ';')});
    PutLineCount(1);
    // No ListingChanged() follows, unlike in SetListing: the compile itself has to bring its rows
    // to the window.
    CompileLadder();
    const QAbstractItemModel* model = form.StringGrid2->model();
    ASSERT_EQ(model->rowCount(), 3);
    // Two elements give three rows, because the compile closes the listing with END. The timer's
    // K50 takes a column of its own.
    const std::vector<std::vector<const char*>> shown = {{"0", "LD", "X000", "", "", ""},
                                                         {"1", "OUT", "T000", "K50", "", ""},
                                                         {"2", "END", "", "", "", ""}};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 6; ++col) {
            EXPECT_EQ(model->index(row, col).data().toString(),
                      QString::fromLatin1(shown[row][col]))
                << row << "," << col;
        }
    }
    // The designed sizes have to hold for rows that came in after the window was built, too.
    EXPECT_EQ(form.StringGrid2->horizontalHeader()->sectionSize(0), 40);
    EXPECT_EQ(form.StringGrid2->rowHeight(2), 16);
}

// A listing and the exact bytes a Send of it must put on the wire.
struct WireCase {
    const char* name;
    Rows rows;
    std::string bytes;
    // GoogleTest finds this friend through its argument type and prints the case by name, not as a
    // dump of its members.
    friend void PrintTo(const WireCase& c, std::ostream* os) { *os << c.name; }
};

class SendBytesTest : public StlWindowTest, public ::testing::WithParamInterface<WireCase> {};

TEST_P(SendBytesTest, SendsExactlyTheseBytes) {
    SetListing(GetParam().rows);
    TestPeer peer(PeerKind::ReadAll);
    const std::string label = ClickSend(peer);
    // Finish() gives one string for each connection, so a size of 1 also shows that the listing
    // did not go out over several.
    const std::vector<std::string> received = peer.Finish();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], GetParam().bytes);
    const size_t lines = GetParam().rows.size();
    // One row reads "1 line sent to", every other count takes the plural.
    EXPECT_EQ(label, std::to_string(lines) + (lines == 1 ? " line" : " lines") + " sent to " +
                         peer.Destination());
}

// The bytes of " LD X000   " and CR LF. Columns 1 to 5 each follow a blank, even when empty, so
// the three empty ones after X000 leave three blanks before the line end.
const std::string kFirstLineBytes = {0x20, 0x4C, 0x44, 0x20, 0x58, 0x30, 0x30,
                                     0x30, 0x20, 0x20, 0x20, 0x0D, 0x0A};

// Besides usual statements, the cases fix that column 0 stays behind whatever it holds ("typed"),
// that column 5 goes out ("extra"), and that a byte above 0x7F is sent as that single byte, not as
// UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Listings, SendBytesTest,
    ::testing::Values(
        WireCase{"ContactAndCoil",
                 {{"0", "LD", "X000", "", "", ""},
                  {"1", "OUT", "Y000", "", "", ""},
                  {"2", "END", "", "", "", ""}},
                 kFirstLineBytes + " OUT Y000   \r\n END    \r\n"},
        WireCase{"TimerCoilAndFunctionBox",
                 {{"0", "OUT", "T000", "K50", "", ""}, {"1", "ADD", "D000", "D001", "D002", ""}},
                 " OUT T000 K50  \r\n ADD D000 D001 D002 \r\n"},
        WireCase{"FifthColumnSentNumberNever",
                 {{"typed", "LD", "X000", "", "", "extra"}},
                 " LD X000   extra\r\n"},
        WireCase{"EightBitBytesAsStored", {{"0", "LD", "\xB5", "", "", ""}}, " LD \xB5   \r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A grid nobody typed into sends the compiled statements as printed, the constants as the
// cells wrote them; a compile after an edit sends its statements again.
TEST_F(StlWindowTest, SendsTheCompiledStatementsOfAnUneditedGrid) {
    std::vector<std::string> first(12, std::string(HLineCellText));
    // K007 keeps its leading zeros all the way to the wire; sending it as K7 would fail the
    // comparison. K-1 in the second line checks the same for a sign.
    first[0] = "10@0&0@D000&K007&0&0@0";
    first[1] = "5@0&0@X001&0&0&0@0";
    first[11] = "8@0&0@T000&K50&0&0@0";
    std::vector<std::string> second(12, std::string(HLineCellText));
    second[0] = "4@0&0@X002&0&0&0@0";
    second[11] = "16@0&0@ADD&D000&K-1&D002@0";
    PutRows({JoinText(first, ';'), JoinText(second, ';')});
    const Listing listing = CompileLadder();
    const std::string expected =
        " LD= D000 K007  \r\n ANI X001   \r\n OUT T000 K50  \r\n LD X002   \r\n"
        " ADD D000 K-1 D002 \r\n END    \r\n";
    // The statements printed directly come first, so a difference in the Send further down can be
    // told apart from one in the compile.
    std::string printed;
    for (const CompiledStatement& statement : listing.statements)
        printed += WireLine(statement);
    EXPECT_EQ(printed, expected);

    TestPeer peer(PeerKind::ReadAll);
    EXPECT_EQ(ClickSend(peer), "6 lines sent to " + peer.Destination());
    EXPECT_EQ(peer.Finish(), std::vector<std::string>{expected});

    // Column 2 of listing row 2, the operand of ANI X001. Only that line may change in what is
    // sent next, and K007 must still go out as written.
    StatementGrid().SetCell(2, 2, "X005");
    ListingChanged();
    TestPeer edited(PeerKind::ReadAll);
    ClickSend(edited);
    EXPECT_EQ(edited.Finish(),
              std::vector<std::string>{" LD= D000 K007  \r\n ANI X005   \r\n OUT T000 K50  \r\n"
                                       " LD X002   \r\n ADD D000 K-1 D002 \r\n END    \r\n"});
    // The sheet itself was never edited, so compiling it again replaces X005 by X001 and brings
    // back the first bytes.
    CompileLadder();
    TestPeer again(PeerKind::ReadAll);
    ClickSend(again);
    EXPECT_EQ(again.Finish(), std::vector<std::string>{expected});
}

TEST_F(StlWindowTest, SendsAnEditedCellAsEdited) {
    SetListing({{"0", "LD", "X000", "", "", ""},
                {"1", "OUT", "Y000", "", "", ""},
                {"2", "END", "", "", "", ""}});
    QTableView* grid = form.StringGrid2;
    // Model row 0, column 2 holds X000. The rectangle is in viewport coordinates, which is why the
    // click goes to the viewport and not to the grid.
    const QRect cell = grid->visualRect(grid->model()->index(0, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QWidget* editor = QApplication::focusWidget();
    // A single click has to open the cell editor. If focus were still on the grid, the keys below
    // would not reach an editor.
    ASSERT_NE(editor, grid);
    // Selects the old text, so that typing replaces X000 and does not add to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("X001"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits the edit from the event loop.
    EXPECT_TRUE(QTest::qWaitFor([] { return StatementGrid().Cell(2, 1) == "X001"; }, 2000));

    TestPeer peer(PeerKind::ReadAll);
    ClickSend(peer);
    const std::vector<std::string> received = peer.Finish();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], " LD X001   \r\n OUT Y000   \r\n END    \r\n");
}

TEST_F(StlWindowTest, WithoutAListingAsksAndSendAnywayConnectsAndSendsNothing) {
    TestPeer peer(PeerKind::ReadAll);
    // Has to be in place before the click, since the question comes up while ClickSend is still
    // running.
    test::ModalAnswers answers({test::ModalAnswers::Click(QMessageBox::Ignore)});
    EXPECT_EQ(ClickSend(peer), "0 lines sent to " + peer.Destination());
    ASSERT_EQ(answers.Seen().size(), 1u);
    EXPECT_EQ(answers.Seen()[0], QStringLiteral("There is no listing yet."));
    // One connection that carried no bytes, which differs from an empty vector, where nothing
    // connected at all.
    EXPECT_EQ(peer.Finish(), std::vector<std::string>{""});
}

TEST_F(StlWindowTest, SendsSixtyThousandLinesCompletely) {
    SetListing(AddRows(60000));
    TestPeer peer(PeerKind::ReadAll);
    EXPECT_EQ(ClickSend(peer), "60000 lines sent to " + peer.Destination());
    std::string expected;
    // The expected text is built from the grid by ListingLines, so this test is about completeness
    // and order. The line format itself is pinned by SendBytesTest.
    for (const std::string& line : ListingLines(StatementGrid(), ListingRowCount())) {
        expected += line;
    }
    const std::vector<std::string> received = peer.Finish();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], expected);
}

// What a peer says is not read as such, yet it must not cut the listing short.
TEST_F(StlWindowTest, SendsCompletelyToAPeerThatTalksBack) {
    SetListing(AddRows(60000));
    TestPeer peer(PeerKind::TalksBack);
    EXPECT_EQ(ClickSend(peer), "60000 lines sent to " + peer.Destination());
    const std::vector<std::string> received = peer.Finish();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].size(), 60000u * ListingLine(StatementGrid(), 1).size());
}

// While a connect stalls the window goes on painting, and a second Send cannot start.
TEST_F(StlWindowTest, StaysAliveAndRefusesReentryWhileWaiting) {
    // The checks below run while the connect waits: the default limit leaves them room on a
    // loaded machine.
    form.SetSendLimits({});
    SetListing(AddRows(1));
    // The connect to this peer never completes, which keeps the Send waiting until its limit runs
    // out.
    TestPeer peer(PeerKind::NeverAccept);
    int paints = 0;
    bool checked = false;
    // Counts paint events and returns false, so that they still reach the viewport and are carried
    // out.
    struct PaintCounter : QObject {
        int& paints;
        explicit PaintCounter(int& p) : paints(p) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } counter(paints);
    // A table view paints its cells on its viewport, so the paint events arrive there and not at
    // StringGrid2 itself.
    form.StringGrid2->viewport()->installEventFilter(&counter);
    const auto checkWhileWaiting = [&] {
        EXPECT_FALSE(form.BitBtn1->isEnabled());
        EXPECT_EQ(Label(), "Sending to " + peer.Destination());
        // Set back to 0 so that only a paint caused by the update() below counts, not one from
        // before the Send.
        paints = 0;
        form.StringGrid2->viewport()->update();
        EXPECT_TRUE(QTest::qWaitFor([&] { return paints > 0; }, 2000));
        // Called directly, since a click on the disabled button would do nothing. The call must
        // return with the label still naming the running Send.
        form.SendListing();
        EXPECT_EQ(Label(), "Sending to " + peer.Destination());
        checked = true;
    };
    // The checks run from the event loop as soon as the Send has disabled its button, that is
    // while the connect waits, however long the machine takes to get there.
    struct SendStarted : QObject {
        // Empty once the checks have been queued, which keeps them from running a second time.
        std::function<void()> check;
        bool eventFilter(QObject* watched, QEvent* event) override {
            // The event also comes when the button is enabled again at the end of the Send, hence
            // the look at isEnabled().
            if (event->type() == QEvent::EnabledChange && check &&
                !static_cast<QWidget*>(watched)->isEnabled()) {
                // Queued and not called here, because this filter runs in the middle of the
                // button's change of state. The exchange hands the checks over and empties the
                // member in one step.
                QTimer::singleShot(0, this, std::exchange(check, nullptr));
            }
            return false;
        }
    } started;
    // This is the local filter, which hides the fixture's member of the same name.
    started.check = checkWhileWaiting;
    // Both filters are locals and go before form does; Qt drops a filter from the watched object
    // when the filter is destroyed.
    form.BitBtn1->installEventFilter(&started);
    ClickSend(peer);
    // Without this the test would pass even if the checks had never run.
    EXPECT_TRUE(checked);
    EXPECT_TRUE(form.BitBtn1->isEnabled());
    // The reason names the default connect limit, as this test has replaced the short one.
    EXPECT_EQ(Label(),
              "Nothing sent to " + peer.Destination() + ": Connecting timed out after 3 seconds");
}

TEST_F(StlWindowTest, HostAndPortFieldsStandBesideSendWithTheirDefaults) {
    EXPECT_EQ(form.HostEdit->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(form.PortEdit->text(), QStringLiteral("5001"));
    EXPECT_EQ(form.HostEdit->parentWidget(), form.Panel1);
    EXPECT_EQ(form.PortEdit->parentWidget(), form.Panel1);
    EXPECT_GT(form.HostEdit->x(), form.BitBtn1->geometry().right());
    EXPECT_GT(form.PortEdit->x(), form.HostEdit->geometry().right());
    EXPECT_GT(form.Label1->x(), form.PortEdit->geometry().right());
    // QRect::right() is the last pixel inside, so 449 leaves a margin of 8 pixels to the panel's
    // edge at 458.
    EXPECT_EQ(form.Label1->geometry().right(), 458 - 8 - 1);
}

// Texts for the host and port fields, and the reason the label must give for refusing them.
struct TargetCase {
    const char* name;
    const char* host;
    const char* port;
    const char* reason;
};

class RefusedTargetTest : public StlWindowTest, public ::testing::WithParamInterface<TargetCase> {};

// A target that cannot be one is refused before anything connects.
TEST_P(RefusedTargetTest, IsNamedAndNothingConnects) {
    const TargetCase& c = GetParam();
    SetListing(AddRows(3));
    TestPeer peer(PeerKind::ReadAll);
    form.HostEdit->setText(QString::fromLatin1(c.host));
    form.PortEdit->setText(QString::fromLatin1(c.port));
    QSignalSpy finished(&form, &TForm3::sendFinished);
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    // Checked right after the click without waiting: a refusal has to report its end before the
    // click returns.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(form.TcpClient1, nullptr);
    // Both fields are repeated just as typed. For EmptyHost that leaves two blanks in a row:
    // "Nothing sent to  port 5001: Not a host name or address".
    EXPECT_EQ(Label(),
              "Nothing sent to " + std::string(c.host) + " port " + c.port + ": " + c.reason);
    EXPECT_TRUE(peer.Finish().empty());
    EXPECT_TRUE(form.BitBtn1->isEnabled());
}

// 65536 is one more than a 16-bit port number can hold, and 0 is refused at the lower end. A port
// that is not a number counts as a service name, which has to be known.
INSTANTIATE_TEST_SUITE_P(
    Targets, RefusedTargetTest,
    ::testing::Values(
        TargetCase{"EmptyHost", "", "5001", "Not a host name or address"},
        TargetCase{"HostWithABlank", "plc one", "5001", "Not a host name or address"},
        TargetCase{"PortZero", "127.0.0.1", "0", "Not a port number or service name"},
        TargetCase{"PortBeyondRange", "127.0.0.1", "65536", "Not a port number or service name"},
        TargetCase{"UnknownService", "127.0.0.1", "no-such-service",
                   "Not a port number or service name"},
        TargetCase{"EmptyPort", "127.0.0.1", "", "Not a port number or service name"}),
    [](const auto& info) { return std::string(info.param.name); });

// The label has room for a short text only: a longer one is elided there and whole in its
// tooltip.
TEST_F(StlWindowTest, ResultLabelShowsItsWholeTextElidedOrInItsTooltip) {
    SetListing(AddRows(1));
    TestPeer peer(PeerKind::Refuse);
    const std::string full = ClickSend(peer);
    EXPECT_EQ(full, "Nothing sent to " + peer.Destination() + ": Connection refused");
    const QString shown = form.Label1->text();
    const QFontMetrics metrics = form.Label1->fontMetrics();
    EXPECT_LE(metrics.horizontalAdvance(shown), form.Label1->contentsRect().width());
    // Whether the text fits depends on the fonts of the machine, so both outcomes are accepted.
    // U+2026 is the ellipsis that marks an elided text.
    if (shown != QString::fromStdString(full)) {
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_EQ(form.Label1->toolTip(), QString::fromStdString(full));
    }
    // Wider, the window shows it whole.
    form.resize(1200, 283);
    EXPECT_EQ(form.Label1->text(), QString::fromStdString(full));
    // Once the whole text is visible the tooltip has to be empty again, not keep the text from the
    // narrow window.
    EXPECT_EQ(form.Label1->toolTip(), QString());
    form.resize(458, 283);
    // Going back to the old width must elide the full text anew and give the same result as
    // before.
    EXPECT_EQ(form.Label1->text(), shown);
}

// Lines the peer's TCP never acknowledged were not sent, however much the local socket took.
TEST_F(StlWindowTest, CountsOnlyTheLinesThePeerAcknowledged) {
    constexpr int kLines = 3000;
    SetListing(AddRows(kLines));
    TestPeer peer(PeerKind::NeverRead);
    const std::string label = ClickSend(peer);
    const size_t lineSize = ListingLine(StatementGrid(), 1).size();
    // Read after the Send has given up and before the peer is finished: what lies unread at the
    // peer is what its TCP took in.
    const size_t acknowledged = peer.UnreadBytes();
    // Had the peer's buffers taken the whole listing, there would be no stall to report and the
    // label below would not apply.
    ASSERT_LT(acknowledged, kLines * lineSize);
    // The division rounds down, so a line that arrived only in part is not counted: two and a half
    // lines give 2.
    EXPECT_EQ(label, std::to_string(acknowledged / lineSize) + " of " + std::to_string(kLines) +
                         " lines sent to " + peer.Destination() + ": " + kShortReasons.stall);
}

class MisbehavingPeerTest : public StlWindowTest, public ::testing::WithParamInterface<PeerKind> {};

// Whatever the peer does, the Send has to end by itself with a result that fits that kind of peer
// and leave the window ready for another.
TEST_P(MisbehavingPeerTest, GetsABoundedStatedResult) {
    const PeerKind kind = GetParam();
    // A peer that accepts needs a listing too big for the socket buffers, or the Send could finish
    // before the peer's behaviour shows. Where no connection comes about, 3 lines will do.
    const int lines = test::LetsConnect(kind) ? kHugeListing : 3;
    SetListing(AddRows(lines));
    TestPeer peer(kind);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(peer.IsExpectedResult(ClickSend(peer), lines, kShortReasons));
    // The Send gave up no earlier than its limit said.
    if (kind == PeerKind::NeverAccept) {
        // Allows 100 ms for inexact timers: giving up after 400 ms passes, and for the stall below
        // after 900 ms.
        EXPECT_GE(clock.elapsed(), kShortLimits.connectMs - 100);
    }
    if (kind == PeerKind::NeverRead) {
        EXPECT_GE(clock.elapsed(), kShortLimits.stallMs - 100);
    }
    // A failed Send must hand the button back, or no further try could be made.
    EXPECT_TRUE(form.BitBtn1->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Peers, MisbehavingPeerTest, ::testing::ValuesIn(test::kMisbehavingPeers),
                         [](const auto& info) {
                             // The kind's name becomes part of the test name, so a failure tells
                             // which peer caused it.
                             return std::string(test::PeerKindName(info.param));
                         });

}  // namespace
}  // namespace vornlet
