// The main window's layout with a large program: the inputs panel scrolls within the screen,
// the register grid shows every D register once, and an export names its file with its type.
#include <QCheckBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>

#include "LiveFixture.h"
#include "gui/dialogs/SaveFileDialog.h"
#include "gui/live/InputPanel.h"

namespace vornlet::test {
namespace {

// Drives the real main window through a 256-row program and a two-row register program, then
// checks the file names an export produces. The layout tests load rows, start the simulation with
// its scan clock off, act on the widgets and read their geometry or text back. The export tests
// cover the naming twice: as a plain function over a table of cases, and through the menu entries,
// where the files on disk are the evidence.
class LayoutTest : public LiveFixture {
protected:
    void StartSimulation() {
        Live().SetScanClock(false);
        Action("RunSimulate")->trigger();
        ASSERT_TRUE(Live().Active());
    }
};

// Pads the number to at least three digits, so ('X', 7) gives "X007" and ('Y', 255) gives "Y255".
// The buffer holds seven characters and the terminator; snprintf would cut a longer name short.
std::string Name(char letter, int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%c%03d", letter, n);
    return text;
}

TEST_F(LayoutTest, TheInputsOfA256InputProgramScrollWithinTheScreen) {
    std::vector<std::string> rows;
    for (int n = 0; n < kDeviceCount; ++n) {
        rows.push_back(Line({Contact(ElementKind::NormallyOpen, Name('X', n).c_str())},
                            FormatCell(ElementKind::Coil, false, {Name('Y', n)})));
    }
    UseRows(rows);
    StartSimulation();
    InputPanel* panel = Live().Panel();
    ASSERT_NE(panel->Box(255), nullptr);
    // Pending resize and layout events have to be handled before the geometry below is read.
    QCoreApplication::processEvents();
    const QRect screen = form1().screen()->availableGeometry();
    EXPECT_LE(form1().frameGeometry().height(), screen.height());
    EXPECT_LE(form1().minimumSizeHint().height(), screen.height());
    EXPECT_LE(form1().height(), 561);
    auto* scroller = panel->findChild<QScrollArea*>(QStringLiteral("InputScroller"));
    ASSERT_NE(scroller, nullptr);
    // A maximum above zero means that the content is taller than the viewport, so there is
    // something to scroll.
    EXPECT_GT(scroller->verticalScrollBar()->maximum(), 0);
    // The last input can be scrolled to and set from the panel.
    scroller->ensureWidgetVisible(panel->Box(255));
    QTest::mouseClick(panel->Box(255), Qt::LeftButton);
    EXPECT_TRUE(panel->Box(255)->isChecked());
}

TEST_F(LayoutTest, TheRegisterGridShowsEachRegisterOnce) {
    // X000 drives both rows, so one click and one scan execute both moves.
    UseRows({Line({Contact(ElementKind::NormallyOpen, "X000")},
                  FormatCell(ElementKind::FunctionBox, false, {"MOV", "K7", "D255"})),
             Line({Contact(ElementKind::NormallyOpen, "X000")},
                  FormatCell(ElementKind::FunctionBox, false, {"MOV", "K3", "D016"}))});
    StartSimulation();
    form1().ToolButton22Click();
    QTest::mouseClick(Live().Panel()->Box(0), Qt::LeftButton);
    Live().Step();
    QTableWidget* grid = form1().StringGrid1;
    ASSERT_EQ(grid->rowCount(), 16);
    EXPECT_EQ(grid->verticalHeaderItem(15)->text(), QStringLiteral("D240"));
    // Register n stands at row n / 16, column n % 16: D255 is at (15, 15) and D016 at (1, 0).
    EXPECT_EQ(grid->item(15, 15)->text(), QStringLiteral("7"));
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("3"));
    // D016 shows in no other cell: the row above ends with D015.
    EXPECT_EQ(grid->item(0, 15)->text(), QStringLiteral("0"));
}

}  // namespace
}  // namespace vornlet::test

namespace vornlet::test {
namespace {

// One row of the table: the name becomes the test's suffix, so it must be unique and hold only
// letters, digits and underscores.
struct ExtensionCase {
    const char* name;
    const char* typed;
    const char* filter;
    const char* saved;
};

class FilterExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(FilterExtensionTest, AddsTheExtensionOfTheChosenType) {
    const ExtensionCase& c = GetParam();
    EXPECT_EQ(WithFilterExtension(QString::fromLatin1(c.typed), QString::fromLatin1(c.filter)),
              QString::fromLatin1(c.saved));
}

// The cases fix the rules: an extension already typed wins over the filter, the first of several
// patterns counts, a dot in a folder name is no extension, and an empty name stays empty.
INSTANTIATE_TEST_SUITE_P(
    Names, FilterExtensionTest,
    ::testing::Values(
        ExtensionCase{"Bare", "/tmp/chart", "PNG image (*.png)", "/tmp/chart.png"},
        ExtensionCase{"Given", "/tmp/chart.svg", "PNG image (*.png)", "/tmp/chart.svg"},
        ExtensionCase{"FirstOfMany", "/tmp/p", "PLCopen XML (*.xml *.XML)", "/tmp/p.xml"},
        ExtensionCase{"DotInTheFolder", "/tmp/a.b/p", "PDF (*.pdf)", "/tmp/a.b/p.pdf"},
        ExtensionCase{"NoExtensionInTheFilter", "/tmp/p", "All files (*)", "/tmp/p"},
        ExtensionCase{"Cancelled", "", "PDF (*.pdf)", ""}),
    [](const auto& info) { return std::string(info.param.name); });

class ExportDialogTest : public MainWindowFixture {
protected:
    // Matches the whole menu text, trailing dots included. It returns a value, so it can't use
    // ASSERT_*; it records a failure and returns null, which the caller must check.
    QAction* FileEntry(const QString& text) {
        for (QAction* action : form1().findChildren<QAction*>()) {
            if (action->text() == text)
                return action;
        }
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
};

TEST_F(ExportDialogTest, ANameTypedWithoutExtensionGetsTheType) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString base = folder.filePath(QStringLiteral("prog"));
    for (const auto& [entry, extension] :
         {std::pair{QStringLiteral("Export PLCopen XML..."), QStringLiteral(".xml")},
          std::pair{QStringLiteral("Export as PDF..."), QStringLiteral(".pdf")}}) {
        QAction* action = FileEntry(entry);
        ASSERT_NE(action, nullptr);
        // The answer must be in place before the trigger, because the file dialog is modal and
        // opens inside that call.
        ModalAnswers answers({ModalAnswers::ChooseFile(base)});
        action->trigger();
        EXPECT_TRUE(QFile::exists(base + extension)) << entry.toStdString();
    }
    // Checked after both exports: neither may leave a file under the bare name.
    EXPECT_FALSE(QFile::exists(base));
}

}  // namespace
}  // namespace vornlet::test
