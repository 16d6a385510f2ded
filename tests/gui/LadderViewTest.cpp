// The ladder view PaintBox1 rendered as the main window shows it (on the button face): the
// frame, the END row, stored cells, the inverted cursor, partial repaints and its signals.
#include <QSignalSpy>
#include <QTest>
#include <string>
#include <vector>

#include "SheetImage.h"
#include "SheetTestAccess.h"
#include "core/sheet/LadderSheet.h"
#include "core/view/SheetGeometry.h"
#include "gui/view/LadderView.h"
#include "paint/view/SheetPainter.h"

namespace vornlet {
namespace {

using test::kBlue;
using test::kCyan;
using test::kFace;
using test::kFaceInverted;
using test::kRed;
using test::kYellow;

// Only DrawChildren is passed, without the window background, so whatever the view leaves
// unpainted keeps the face colour already in the image. The image has the view's size, which makes
// its pixel coordinates those of the view.
QImage Render(LadderView& view) {
    QImage image = test::FaceImage(view.width(), view.height());
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A sheet of the given rows (missing rows empty) in a view of matching height.
class LadderViewTest : public ::testing::Test {
protected:
    // The sheet, its cursor and LineCount are shared by all tests and not held by the view, so
    // each test starts the module afresh.
    void SetUp() override { StartSheetModule(); }

    // The extra row is for END: three lines need 4 x 41 = 164 pixels.
    void UseRows(int count) {
        LoadSheet(std::vector<std::string>(static_cast<size_t>(count), EmptyRowText()));
        view_.setFixedHeight((count + 1) * RowHeight);
    }

    LadderView view_;
};

TEST_F(LadderViewTest, NewSheetShowsFrameEndRowAndCursor) {
    ASSERT_EQ(view_.width(), 708);
    // One empty line and the END row, 41 pixels each.
    ASSERT_EQ(view_.height(), 82);
    const QImage image = Render(view_);
    // Each rail is two pixels wide over the full height; the face colour at 22 and 639 shows that
    // it is no wider.
    for (const int x : {23, 24, 637, 638}) {
        EXPECT_EQ(test::CountColour(image, QRect(x, 0, 1, 82), kBlue), 82) << "rail x " << x;
    }
    EXPECT_TRUE(test::PixelIs(image, 22, 40, kFace));
    EXPECT_TRUE(test::PixelIs(image, 639, 40, kFace));
    for (const int y : {22, 63}) {
        EXPECT_EQ(test::CountColour(image, QRect(2, y, 18, 1), kBlue), 18) << "tick y " << y;
        EXPECT_TRUE(test::PixelIs(image, 1, y, kFace));
        EXPECT_TRUE(test::PixelIs(image, 20, y, kFace));
    }
    // Eleven columns of 51 pixels make 561, so the END line runs from 25 to 585 and column 11
    // starts at 586.
    EXPECT_EQ(test::CountColour(image, QRect(25, 63, 561, 1), kBlue), 561);
    // The END mark in column 11: arcs at 586 + 7 and 586 + 43, "End" between them.
    EXPECT_TRUE(test::PixelIs(image, 593, 63, kBlue));
    EXPECT_TRUE(test::PixelIs(image, 597, 56, kBlue));
    EXPECT_TRUE(test::PixelIs(image, 629, 63, kBlue));
    EXPECT_TRUE(test::PixelIs(image, 636, 63, kBlue));
    // Text is checked by a minimum of coloured pixels, since its exact shape depends on the font
    // and its rendering.
    EXPECT_GT(test::CountColour(image, QRect(602, 57, 24, 16), kRed), 10);
    // The cursor inverts the 50 x 40 pixels of cell (0, 0), nothing more.
    EXPECT_EQ(test::CountColour(image, QRect(25, 0, 50, 40), kFaceInverted), 50 * 40);
    EXPECT_TRUE(test::PixelIs(image, 25, 40, kFace));
    EXPECT_TRUE(test::PixelIs(image, 75, 0, kFace));
}

TEST_F(LadderViewTest, EmptySheetShowsTheContainerColour) {
    QWidget container;
    QPalette face = container.palette();
    // The default window colour depends on the platform's style, so it is set to the colour that
    // the checks expect.
    face.setColor(QPalette::Window, QColor(kFace));
    container.setPalette(face);
    container.setAutoFillBackground(true);
    container.resize(800, 100);
    LadderView view(&container);
    const QImage image = container.grab().toImage();
    EXPECT_TRUE(test::PixelIs(image, 300, 10, kFace));
    // This point lies right of the rail, where the container must show through too.
    EXPECT_TRUE(test::PixelIs(image, 680, 63, kFace));
    EXPECT_TRUE(test::PixelIs(image, 23, 10, kBlue));
    EXPECT_TRUE(test::PixelIs(image, 30, 10, kFaceInverted));
}

TEST_F(LadderViewTest, CursorInvertsLinesAndTexts) {
    SetCell(0, 0, "4@0&0@X000&0&0&0@0");
    const QImage image = Render(view_);
    // The cursor stands on cell (0, 0) here, so blue lines turn yellow and red text turns cyan. No
    // red may be left, which shows that the text is inverted as a whole.
    EXPECT_TRUE(test::PixelIs(image, 25, 22, kYellow));
    EXPECT_TRUE(test::PixelIs(image, 45, 15, kYellow));
    EXPECT_GT(test::CountColour(image, QRect(38, 2, 30, 13), kCyan), 10);
    EXPECT_EQ(test::CountColour(image, QRect(38, 2, 30, 13), kRed), 0);
}

TEST_F(LadderViewTest, CursorOnEndRowAndBelowIt) {
    PutCursorCol(3);
    // With one line in the sheet, row 1 is the END row. Its cursor covers y 41 to 80, and both
    // ends are checked below.
    PutCursorRow(1);
    QImage image = Render(view_);
    EXPECT_TRUE(test::PixelIs(image, CellLeft(3), 63, kYellow));
    EXPECT_TRUE(test::PixelIs(image, CellLeft(3), 41, kFaceInverted));
    EXPECT_TRUE(test::PixelIs(image, CellLeft(3), 80, kFaceInverted));

    PutCursorRow(2);
    image = Render(view_);
    // Both inverted colours are looked for, that of the face and that of the blue lines.
    EXPECT_EQ(test::CountColour(image, image.rect(), kFaceInverted), 0);
    EXPECT_EQ(test::CountColour(image, image.rect(), kYellow), 0);
}

TEST_F(LadderViewTest, VerticalLinksOnlyBetweenLinesAndNotInLastColumn) {
    UseRows(3);
    // The cursor goes to the END row, so that it inverts none of the cells checked here.
    PutCursorRow(3);
    // The 3 after the first @ asks for a vertical link in each of these cells; their kinds differ
    // to show that the link does not depend on the element.
    SetCell(3, 0, "1@3&0@0&0&0&0@0");
    SetCell(11, 1, "0@3&0@0&0&0&0@0");
    SetCell(5, 2, "99@3&0@0&0&0&0@0");
    const QImage image = Render(view_);
    // The link stands in the spare pixel column between two cells, here 280 + 50 = 330. It rises
    // from the cell's own wire to that of the line above, covering y 63 to 103, so the pixels at
    // 62 and 104 stay face.
    const int linkX = CellLeft(5) + 50;
    EXPECT_EQ(test::CountColour(image, QRect(linkX, WireY(1), 1, 41), kBlue), 41);
    EXPECT_TRUE(test::PixelIs(image, linkX, WireY(1) - 1, kFace));
    EXPECT_TRUE(test::PixelIs(image, linkX, WireY(2), kFace));
    // Kind 99 draws no element, only its link.
    EXPECT_TRUE(test::PixelIs(image, CellLeft(5), WireY(2), kFace));
    // Row 0 and the last column draw no link; the wire of the kind-1 cell is there.
    EXPECT_EQ(test::CountColour(image, QRect(CellLeft(3) + 50, 0, 1, 22), kBlue), 0);
    EXPECT_TRUE(test::PixelIs(image, CellLeft(3), WireY(0), kBlue));
    EXPECT_EQ(test::CountColour(image, QRect(CellLeft(11) + 50, 23, 1, 41), kBlue), 0);
}

TEST_F(LadderViewTest, CoilFormFollowsTheStoredFirstOperand) {
    UseRows(2);
    SetCell(11, 0, "8@0&0@T001&K20&0&0@0");
    SetCell(11, 1, "8@0&0@Y000&C5&0&0@0");
    const QImage image = Render(view_);
    const int x = CellLeft(11);
    EXPECT_TRUE(test::PixelIs(image, x + 2, CellTop(0) + 19, kBlue));
    EXPECT_TRUE(test::PixelIs(image, x + 17, CellTop(0) + 19, kFace));
    // The T001 coil prints operand text inside its shape. The Y000 coil below stores a second
    // operand as well, yet shows no red there: the first operand alone picks the form.
    EXPECT_GT(test::CountColour(image, QRect(x + 13, CellTop(0) + 17, 30, 13), kRed), 5);
    EXPECT_TRUE(test::PixelIs(image, x + 2, CellTop(1) + 19, kFace));
    EXPECT_TRUE(test::PixelIs(image, x + 17, CellTop(1) + 19, kBlue));
    EXPECT_EQ(test::CountColour(image, QRect(x + 13, CellTop(1) + 17, 30, 13), kRed), 0);
    EXPECT_TRUE(test::PixelIs(image, 636, WireY(1), kBlue));
}

TEST_F(LadderViewTest, FunctionBoxOperandsStandRightOfTheRail) {
    SetCell(11, 0, "16@0&0@ADD&D0&D1&D2@0");
    const QImage image = Render(view_);
    // Three bands, y 0 to 13, 14 to 25 and 26 to 40, fill the 41 pixels of the row, and each must
    // hold text. The two columns after the rail, 639 and 640, stay free of it.
    EXPECT_GT(test::CountColour(image, QRect(641, 0, 67, 14), kRed), 5);
    EXPECT_GT(test::CountColour(image, QRect(641, 14, 67, 12), kRed), 5);
    EXPECT_GT(test::CountColour(image, QRect(641, 26, 67, 15), kRed), 5);
    EXPECT_EQ(test::CountColour(image, QRect(639, 0, 2, 41), kRed), 0);
    EXPECT_EQ(test::CountColour(image, QRect(680, 8, 1, 29), kBlue), 29);
}

TEST_F(LadderViewTest, DamagedCellsDoNotStopTheSheet) {
    UseRows(3);
    // Cells are parted by semicolons. Cell 0 has an unreadable kind and draws nothing; cell 1 is a
    // bare kind 4 and cell 2 has an unreadable link, yet both still draw their contact.
    PutRow(0, "x@zz&0@X000;4;4@q&0@X001&0&0&0@0;\"unterminated");
    PutRow(1, "");
    SetCell(6, 2, "5@0&0@X002&0&0&0@0");
    PutCursorCol(6);
    PutCursorRow(2);
    const QImage image = Render(view_);
    EXPECT_TRUE(test::PixelIs(image, CellLeft(0), WireY(0), kFace));
    EXPECT_TRUE(test::PixelIs(image, CellLeft(1), WireY(0), kBlue));
    EXPECT_TRUE(test::PixelIs(image, CellLeft(2), WireY(0), kBlue));
    // Reaching this cell and the END line below shows that neither the damaged line nor the empty
    // one ended the paint. It is yellow because the cursor was put on it.
    EXPECT_TRUE(test::PixelIs(image, CellLeft(6), WireY(2), kYellow));
    EXPECT_EQ(test::CountColour(image, QRect(CellLeft(0), WireY(3), 561, 1), kBlue), 561);
}

// The view shows a window onto the sheet; its own height says nothing of the sheet's length.
TEST_F(LadderViewTest, PaintsLeaveLineCountAsTheSheetHasIt) {
    // LoadSheet is called directly, because UseRows would fit the view's height to the sheet, and
    // here the two must differ.
    LoadSheet(std::vector<std::string>(5, EmptyRowText()));
    view_.resize(LadderView::ViewWidth, 2 * RowHeight);
    Render(view_);
    EXPECT_EQ(LineCount, 5);
    // Far down, the rows and the END line come from the sheet, not from the view's size.
    view_.SetOrigin({0, 4 * RowHeight});
    SetCell(0, 4, "4@0&0@X000&0&0&0@0");
    const QImage image = Render(view_);
    EXPECT_EQ(LineCount, 5);
    // With the origin at row 4, that row appears at the top of the view and the END row right
    // below it, so the checks use WireY(0) and WireY(1).
    EXPECT_TRUE(test::PixelIs(image, CellLeft(0), WireY(0), kBlue));
    EXPECT_TRUE(test::PixelIs(image, CellLeft(1), WireY(0), kFace));
    EXPECT_EQ(test::CountColour(image, QRect(CellLeft(0), WireY(1), 561, 1), kBlue), 561);
}

// Presses are reported in the sheet's pixels, wherever the view's origin stands.
TEST_F(LadderViewTest, ReportsPressesInSheetPixels) {
    QSignalSpy pressed(&view_, &LadderView::mousePressed);
    QSignalSpy dragged(&view_, &LadderView::mouseDragged);
    view_.SetOrigin({30, 1000 * RowHeight});
    QTest::mousePress(&view_, Qt::LeftButton, {}, QPoint(10, 5));
    ASSERT_EQ(pressed.count(), 1);
    // The origin is added to the view's position: 30 + 10 = 40 across and 41000 + 5 down.
    EXPECT_EQ(pressed[0][2].toPoint(), QPoint(40, 1000 * RowHeight + 5));
    // A move has no button that caused it, hence NoButton; the held left button is passed as
    // state, which is what makes this a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(12, 50), view_.mapToGlobal(QPointF(12, 50)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view_, &move);
    ASSERT_EQ(dragged.count(), 1);
    EXPECT_EQ(dragged[0][0].toPoint(), QPoint(42, 1000 * RowHeight + 50));
    QTest::mouseRelease(&view_, Qt::LeftButton, {}, QPoint(12, 50));
}

// A repaint of part of the view gives there the same pixels as a paint of the whole view.
TEST_F(LadderViewTest, PartialRepaintMatchesFullPaint) {
    UseRows(8);
    for (int row = 1; row < 8; ++row) {
        // Links reach into the line above and box operands stand beyond the rail, so a partial
        // paint has to draw parts of elements whose cells are only partly exposed.
        SetCell(2, row, "15@3&0@D000&K10&0&0@0");
        SetCell(11, row, "16@0&0@WAND&D0&D1&D2@0");
    }
    PutCursorCol(2);
    PutCursorRow(4);
    const QImage full = Render(view_);
    for (const QRect exposed : {QRect(0, 3 * 41, 708, 41), QRect(0, 100, 708, 7),
                                QRect(80, 4 * 41 + 40, 200, 2), QRect(0, 8 * 41, 708, 41)}) {
        QImage part = test::FaceImage(view_.width(), view_.height());
        // The region is drawn at its own top left corner, so the same x and y can be compared in
        // both images.
        view_.render(&part, exposed.topLeft(), QRegion(exposed), QWidget::DrawChildren);
        for (int y = exposed.top(); y <= exposed.bottom(); ++y) {
            for (int x = exposed.left(); x <= exposed.right(); ++x) {
                ASSERT_TRUE(test::PixelIs(part, x, y, full.pixel(x, y)));
            }
        }
    }
}

TEST_F(LadderViewTest, PaintingFarDownDrawsOnlyThere) {
    StartSheetModule();
    LoadSheet(std::vector<std::string>(20000, EmptyRowText()));
    SetCell(0, 19990, "4@0&0@X000&0&0&0@0");
    const int height = 20001 * RowHeight;
    const QRect exposed(0, 19990 * RowHeight, 708, 2 * RowHeight);
    QImage image = test::FaceImage(708, exposed.height());
    {
        // The inner block ends the painter before the image is read.
        QPainter canvas(&image);
        canvas.setFont(SheetFont());
        canvas.translate(0, -exposed.top());
        DrawSheetFrame(canvas, height, exposed);
        PaintSheet(canvas, exposed);
    }
    EXPECT_EQ(LineCount, 20000);
    // The contact's wire starts at 25, while 46 lies in the gap of its symbol. The ticks at 22 and
    // 63 belong to the two exposed rows.
    EXPECT_TRUE(test::PixelIs(image, 25, 22, kBlue));
    EXPECT_TRUE(test::PixelIs(image, 46, 22, kFace));
    EXPECT_TRUE(test::PixelIs(image, 10, 22, kBlue));
    EXPECT_TRUE(test::PixelIs(image, 10, 63, kBlue));
}

TEST_F(LadderViewTest, ReportsPressesDoubleClicksAndContextMenus) {
    QSignalSpy pressed(&view_, &LadderView::mousePressed);
    QSignalSpy doubled(&view_, &LadderView::doubleClicked);
    QTest::mousePress(&view_, Qt::RightButton, Qt::ShiftModifier, QPoint(100, 30));
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(pressed[0][1].value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
    EXPECT_EQ(pressed[0][2].toPoint(), QPoint(100, 30));
    // The fourth argument tells the press of a double click from a plain one.
    EXPECT_FALSE(pressed[0][3].toBool());
    QTest::mouseRelease(&view_, Qt::RightButton, Qt::ShiftModifier, QPoint(100, 30));

    QTest::mouseDClick(&view_, Qt::LeftButton, Qt::NoModifier, QPoint(200, 50));
    EXPECT_EQ(doubled.count(), 1);
    // A double click arrives as a plain press followed by the double one, so the count is only a
    // minimum and the checks look at the last report.
    ASSERT_GE(pressed.count(), 2);
    EXPECT_TRUE(pressed.last()[3].toBool());
    EXPECT_EQ(pressed.last()[2].toPoint(), QPoint(200, 50));

    QSignalSpy menu(&view_, &LadderView::contextMenuRequested);
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 6),
                              view_.mapToGlobal(QPoint(5, 6)));
    QApplication::sendEvent(&view_, &request);
    ASSERT_EQ(menu.count(), 1);
    // Unlike presses, the menu's position is reported in global coordinates.
    EXPECT_EQ(menu[0][0].toPoint(), view_.mapToGlobal(QPoint(5, 6)));
}

}  // namespace
}  // namespace vornlet
