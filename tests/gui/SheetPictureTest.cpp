// vornletc render draws what the ladder view paints: its PNG, run as the real program on a real
// ladder file, equals the offscreen view's pixels, whole or for a band of lines.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include "SheetImage.h"
#include "SheetTestAccess.h"
#include "core/device/DeviceComments.h"
#include "core/sheet/LadderFile.h"
#include "core/sheet/LadderSheet.h"
#include "gui/app/MainWindowExchange.h"
#include "gui/view/LadderView.h"
#include "paint/view/SheetPicture.h"

namespace vornlet {
namespace {

// The fixture puts the same five rows into the global sheet and into a ladder file in a temporary
// folder, so that the view in this process and the separate vornletc process start from equal
// input. The PNG tests compare pixels with an offscreen render of the view, the SVG test compares
// the program's file with the document made in this process, and the PDF and exchange tests call
// the writers directly on the globals. LadderSheet and LineCount belong together: a test that
// replaces one must set the other before it calls anything that draws or exports.
const std::vector<std::string> kRows = {
    "4@0&0@X000&0&0&0@0;5@0&0@X001&0&0&0@0;6@0&0@X002&0&0&0@0;7@0&0@X003&0&0&0@0;"
    "2@0&0@0&0&0&0@0;11@0&0@D000&K5&0&0@0;1@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0;"
    "1@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0;8@0&0@Y000&0&0&0@0",
    "4@3&0@M001&0&0&0@0;1@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0;"
    "1@3&0@0&0&0&0@0;0@0&0@0&0&0&0@0;0@0&0@0&0&0&0@0;0@0&0@0&0&0&0@0;0@0&0@0&0&0&0@0;"
    "0@0&0@0&0&0&0@0;0@0&0@0&0&0&0@0",
    "14@0&0@D001&K7&0&0@0;1@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0;"
    "1@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0;"
    "1@0&0@0&0&0&0@0;8@0&0@T001&K20&0&0@0",
    "4@0&0@X004&0&0&0@0;1@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0;"
    "1@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0;"
    "1@0&0@0&0&0&0@0;16@0&0@ADD&D000&D001&D002@0",
    "4@0&0@X005&0&0&0@0;1@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0;"
    "1@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0;1@0&0@0&0&0&0@0;"
    "1@0&0@0&0&0&0@0;9@0&0@SET&Y001&0&0@0",
};

class SheetPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartSheetModule();
        PutRows(kRows);
        ASSERT_TRUE(folder_.isValid());
        const std::string bytes = LadderFileBytes(kRows);
        QFile file(folder_.filePath(QStringLiteral("prog.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    // The offscreen view over the button face, its cursor moved below the END line.
    QImage ViewPixels() {
        LadderView view;
        view.setFixedHeight((LineCount + 1) * RowHeight);
        PutCursorRow(LineCount + 1);
        QImage image = test::FaceImage(view.width(), view.height());
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        PutCursorRow(0);
        return image;
    }

    // Runs vornletc render and loads the picture it wrote.
    QImage Rendered(const QStringList& options, const QString& name) {
        QProcess vornletc;
        const QString out = folder_.filePath(name);
        vornletc.start(QStringLiteral(VORNLETC_PATH),
                       QStringList{QStringLiteral("render"),
                                   folder_.filePath(QStringLiteral("prog.txt")), out} +
                           options);
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(vornletc.waitForFinished(60000));
        EXPECT_EQ(vornletc.exitCode(), 0) << vornletc.readAllStandardError().toStdString();
        // QImage's == also compares the pixel format, so the loaded picture is brought to the
        // RGB32 that FaceImage uses.
        return QImage(out).convertToFormat(QImage::Format_RGB32);
    }

    QTemporaryDir folder_;
};

TEST_F(SheetPictureTest, PngOfTheWholeSheetHasTheViewsPixels) {
    const QImage view = ViewPixels();
    const QImage png = Rendered({}, QStringLiteral("prog.png"));
    // Five rows and the END line make six rows of 41 pixels, 246 in all.
    ASSERT_EQ(png.size(), QSize(708, 6 * 41));
    EXPECT_TRUE(png == view);
    // Not an empty picture: the rails and a red operand text are there.
    EXPECT_TRUE(test::PixelIs(png, 23, 100, test::kBlue));
    EXPECT_GT(test::CountColour(png, QRect(25, 0, 51, 15), test::kRed), 10);
}

TEST_F(SheetPictureTest, LinesPickABandOfTheView) {
    const QImage view = ViewPixels();
    // Line numbers count from 1 and include both ends: 2-3 is the band from y = 41 to y = 122.
    const QImage band =
        Rendered({QStringLiteral("--lines"), QStringLiteral("2-3")}, QStringLiteral("band.png"));
    ASSERT_EQ(band.size(), QSize(708, 2 * 41));
    EXPECT_TRUE(band == view.copy(0, 41, 708, 82));
}

TEST_F(SheetPictureTest, SvgIsADocumentOfTheViewsSize) {
    // The range {1, 0} covers the whole sheet: 246 is the height of all six rows, and the result
    // must equal, byte for byte, what render writes without --lines.
    const QByteArray svg = SheetSvg({1, 0});
    EXPECT_TRUE(svg.contains("<svg"));
    EXPECT_TRUE(svg.contains("width=\"708\"") || svg.contains("viewBox=\"0 0 708 246\""))
        << svg.left(400).toStdString();
    Rendered({}, QStringLiteral("prog.svg"));
    QFile written(folder_.filePath(QStringLiteral("prog.svg")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), svg);
}

// The SVG draws the PNG's shapes: read back by Qt's own SVG renderer, its rails, wires,
// symbols and ticks cover exactly the PNG's blue pixels, on a band moved up as well (away
// from the texts).
TEST_F(SheetPictureTest, SvgReadBackCoversThePngsBluePixels) {
    for (const LineRange lines : {LineRange{1, 0}, LineRange{2, 4}}) {
        const QImage png = SheetImage(lines);
        QSvgRenderer renderer(SheetSvg(lines));
        ASSERT_TRUE(renderer.isValid());
        EXPECT_EQ(renderer.defaultSize(), png.size());
        QImage drawn(png.size(), QImage::Format_RGB32);
        drawn.fill(Qt::white);
        {
            QPainter painter(&drawn);
            renderer.render(&painter);
        }
        int blue = 0;
        for (int y = 0; y < png.height(); ++y) {
            for (int x = 0; x < png.width(); ++x) {
                // Texts: the renderer smooths them where the view's are plain pixels.
                const QRgb seen = drawn.pixel(x, y);
                if (png.pixel(x, y) == test::kRed || qRed(seen) > qGreen(seen))
                    continue;
                const bool inPng = png.pixel(x, y) == test::kBlue;
                ASSERT_EQ(drawn.pixel(x, y) == test::kBlue, inPng)
                    << x << "," << y << " " << test::Describe(drawn.pixel(x, y));
                blue += inPng;
            }
        }
        EXPECT_GT(blue, 500);
    }
}

// Pages of a PDF: its page objects, "/Type /Page" without the "s" of the page tree.
int PdfPages(const QString& fileName) {
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    // The shorter text also matches inside "/Type /Pages", so those matches are taken off: one
    // page under one page tree gives 2 - 1 = 1.
    return static_cast<int>(pdf.count("/Type /Page") - pdf.count("/Type /Pages"));
}

TEST_F(SheetPictureTest, PdfHasTheReportedPagesOneForASmallSheet) {
    const QString small = folder_.filePath(QStringLiteral("small.pdf"));
    EXPECT_EQ(WriteSheetPdf(small, QStringLiteral("prog.txt")), 1);
    EXPECT_EQ(PdfPages(small), 1);

    std::vector<std::string> tall;
    for (int i = 0; i < 100; ++i) {
        tall.insert(tall.end(), kRows.begin(), kRows.begin() + 2);
        tall.push_back(EmptyRowText());
    }
    PutRows(tall);
    const QString big = folder_.filePath(QStringLiteral("tall.pdf"));
    const int pages = WriteSheetPdf(big, QStringLiteral("tall.txt"));
    EXPECT_EQ(PdfPages(big), pages);
    EXPECT_NE(pages, 1);
}

TEST_F(SheetPictureTest, EditorExportThenImportKeepsTheSheetAndItsDeviceComments) {
    // Without the second line, whose wires lead power around the first line's contacts.
    const std::vector<std::string> rows = {kRows[0], kRows[2], kRows[3], kRows[4]};
    PutRows(rows);
    DeviceComments devices;
    devices.Set({DeviceType::X, 0}, {"Start", "Start button, \"green\""});
    devices.Set({DeviceType::Y, 0}, {"", "Pump \xc3\xa9"});
    const QString xml = folder_.filePath(QStringLiteral("prog.xml"));
    ExportPlcopenFile(xml, devices);
    PutRows(std::vector<std::string>(1, EmptyRowText()));
    const DeviceComments back = ImportPlcopenFile(xml);
    EXPECT_EQ(LadderSheet, rows);
    EXPECT_EQ(LineCount, 4);
    EXPECT_EQ(back, devices);
}

}  // namespace
}  // namespace vornlet
