// Device names and comments in the editor: the comment file opened and saved with the sheet
// (a damaged one too), names drawn under their elements, names typed into the command window,
// and the Devices window's edits, undo and sorting.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QUndoStack>
#include <fstream>
#include <iterator>

#include "MainWindowFixture.h"
#include "ModalAnswers.h"
#include "SheetImage.h"
#include "SheetTestAccess.h"
#include "core/codec/CellCodec.h"
#include "core/device/DeviceComments.h"
#include "core/io/FileSystem.h"
#include "core/sheet/EditOperations.h"
#include "core/sheet/LadderFile.h"
#include "gui/devices/DevicesWindow.h"
#include "paint/view/ElementSymbols.h"
#include "paint/view/SheetPainter.h"

namespace vornlet {
namespace {

using test::FilesFixture;
using test::ModalAnswers;

constexpr QRgb kGreen = qRgb(0, 128, 0);

std::string FileBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void PutBytes(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

const Operand kX0{DeviceType::X, 0};
const Operand kX1{DeviceType::X, 1};
const Operand kY0{DeviceType::Y, 0};
const Operand kT5{DeviceType::T, 5};

class DeviceCommentsEditorTest : public FilesFixture {
protected:
    // A contact X000 in column 0 and a coil Y000 in column 11 of the first line.
    void SetUp() override {
        FilesFixture::SetUp();
        EmptyLines(2);
        SetCell(0, 0, FormatCell(ElementKind::NormallyOpen, false, {"X000"}));
        SetCell(11, 0, FormatCell(ElementKind::Coil, false, {"Y000"}));
    }

    void Name(const Operand& device, const std::string& name, const std::string& comment = {}) {
        DeviceComments table = form1().Devices();
        table.Set(device, {name, comment});
        form1().ChangeDevices(QStringLiteral("test"), table);
    }

    // The pixels of a colour in a band of a grabbed view, as (x, y) pairs.
    static std::vector<QPoint> PixelsOf(const QImage& image, QRgb colour, const QRect& band) {
        std::vector<QPoint> points;
        for (int y = band.top(); y <= band.bottom(); ++y) {
            for (int x = band.left(); x <= band.right(); ++x) {
                if (image.pixel(x, y) == colour)
                    points.emplace_back(x, y);
            }
        }
        return points;
    }

    // The view with the cursor away from the cells looked at, since it inverts its cell.
    QImage GrabView() {
        PutCursorCol(5);
        PutCursorRow(1);
        return form1().PaintBox1->grab().toImage();
    }

    int RowOf(DevicesWindow& window, const char* device) {
        QStandardItemModel* model = window.Model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->item(row, 0)->text() == QString::fromLatin1(device))
                return row;
        }
        ADD_FAILURE() << device << " has no row";
        return -1;
    }

    // Types a text into a cell of the Devices window's table as a person does: the editor
    // opened on the cell, the text, Enter.
    void TypeInto(DevicesWindow& window, int row, int column, const QString& text) {
        QTableView* view = window.Table();
        const QModelIndex index = window.Model()->index(row, column);
        view->setCurrentIndex(index);
        // The editors of earlier edits are gone once their deletion has run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        view->edit(index);
        QLineEdit* editor = nullptr;
        for (QLineEdit* candidate : view->findChildren<QLineEdit*>()) {
            if (candidate->isVisible())
                editor = candidate;
        }
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        // QTest types Latin letters only; other text goes in as a paste would put it.
        if (text.toLatin1() == text.toUtf8()) {
            QTest::keyClicks(editor, text);
        } else {
            editor->insert(text);
        }
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits the text from its queue.
        QCoreApplication::processEvents();
    }
};

TEST_F(DeviceCommentsEditorTest, NameIsPaintedUnderTheOperandWhenDeviceNamesIsOn) {
    Name(kX0, "Start", "Start button");
    const QRect cell(CellLeft(0), CellTop(0), 50, 40);
    const QRect under(cell.left(), cell.top() + DeviceNameTop, 50, 40 - DeviceNameTop);
    const QImage off = GrabView();
    EXPECT_TRUE(PixelsOf(off, kGreen, cell).empty());

    form1().SetDeviceNamesShown(true);
    EXPECT_TRUE(Action("DeviceNames1")->isChecked());
    const QImage on = GrabView();
    // The name's pixels are the text "Start" drawn in the sheet font at the name's place, all
    // of them below the operand and inside the cell; the operand and the symbol are as before.
    test::SheetCanvas expected(LadderView::ViewWidth, 82);
    QPainter& canvas = expected.Begin();
    DrawDeviceName(canvas, 0, 0, "Start");
    const QImage text = expected.End();
    const std::vector<QPoint> drawn = PixelsOf(on, kGreen, cell);
    EXPECT_FALSE(drawn.empty());
    EXPECT_EQ(drawn, PixelsOf(text, kGreen, cell));
    EXPECT_EQ(PixelsOf(on, kGreen, under), drawn);
    const std::vector<QPoint> operand = PixelsOf(off, test::kRed, cell);
    ASSERT_FALSE(operand.empty());
    EXPECT_EQ(PixelsOf(on, test::kRed, cell), operand);
    for (const QPoint& p : operand)
        EXPECT_LT(p.y(), under.top());
    // The coil's device has no name: its cell has no green.
    EXPECT_TRUE(PixelsOf(on, kGreen, QRect(CellLeft(11), 0, 50, 40)).empty());
    // The tool tip names device, name and comment.
    EXPECT_EQ(form1().PaintBox1->DeviceNotesAt(CellCentre(0, 0)),
              QStringLiteral("X000 Start: Start button"));
    EXPECT_EQ(form1().PaintBox1->DeviceNotesAt(CellCentre(11, 0)), QString());

    form1().SetDeviceNamesShown(false);
    EXPECT_TRUE(PixelsOf(GrabView(), kGreen, cell).empty());
}

TEST_F(DeviceCommentsEditorTest, LongNameIsCutShortInsideItsCell) {
    Name(kX0, "A_very_long_name_for_a_button");
    form1().SetDeviceNamesShown(true);
    const QImage on = GrabView();
    const std::vector<QPoint> green = PixelsOf(on, kGreen, QRect(0, 0, LadderView::ViewWidth, 41));
    ASSERT_FALSE(green.empty());
    for (const QPoint& p : green) {
        EXPECT_GE(p.x(), CellLeft(0));
        EXPECT_LT(p.x(), CellLeft(0) + 50);
    }
}

TEST_F(DeviceCommentsEditorTest, ANameTypedInTheCommandWindowStoresItsDevice) {
    Name(kX1, "Start");
    Name(kT5, "Delay");
    PressCell(1, 1);
    Type("ToolButton3", "START");
    EXPECT_EQ(CellRow(LadderSheet[1])[1].OperandText(0), "X001");
    // A timer's name takes the timer coil's set value, as its device would.
    PressCell(0, 1);
    Type("ToolButton9", "delay,K50");
    EXPECT_EQ(LadderSheet[1].substr(LadderSheet[1].rfind(';') + 1),
              FormatCell(ElementKind::Coil, false, {"T005", "K50"}));
    // A word that names nothing is stored as typed, as before.
    PressCell(2, 1);
    Type("ToolButton3", "X002");
    EXPECT_EQ(CellRow(LadderSheet[1])[2].OperandText(0), "X002");
}

TEST_F(DeviceCommentsEditorTest, CommentsAreOpenedAndSavedBesideTheLadderFile) {
    const std::string file = Bytes(Path("prog.txt"));
    DeviceComments table;
    table.Set(kX0, {"Start", "Start, \"green\"\nbutton ✓"});
    PutBytes(DeviceCommentsFileName(file), DeviceCommentsText(table));
    WriteLadderFile(file, LadderSheet);
    form1().LoadFile(file);
    EXPECT_EQ(form1().Devices(), table);
    EXPECT_TRUE(form1().DeviceCommentsProblem().isEmpty());

    Name(kY0, "Lamp");
    EXPECT_TRUE(form1().SheetChanged());
    ASSERT_TRUE(form1().SaveFile());
    table.Set(kY0, {"Lamp", ""});
    EXPECT_EQ(FileBytes(DeviceCommentsFileName(file)), DeviceCommentsText(table));
    EXPECT_FALSE(form1().SheetChanged());

    // A new sheet has no comments; a sheet without a comment file writes none.
    form1().NewFile();
    EXPECT_TRUE(form1().Devices().Empty());
    const std::string other = Bytes(Path("other.txt"));
    ModalAnswers answers({ModalAnswers::ChooseFile(Path("other.txt"))});
    ASSERT_TRUE(form1().SaveFileAs());
    EXPECT_FALSE(FileExists(DeviceCommentsFileName(other)));
}

TEST_F(DeviceCommentsEditorTest, ADamagedCommentFileOpensTheSheetNamesFileAndLineAndStays) {
    const std::string file = Bytes(Path("prog.txt"));
    const std::string comments = DeviceCommentsFileName(file);
    const std::string damaged =
        "device,name,comment\r\nX000,Start,\"ok\"\r\nX001,Stop,\"no end\r\nY000,Lamp,\r\n";
    PutBytes(comments, damaged);
    WriteLadderFile(file, LadderSheet);
    const std::vector<std::string> sheet = LadderSheet;
    EmptyLines(1);

    ModalAnswers answers({ModalAnswers::Click(QMessageBox::Ok)});
    form1().LoadFile(file);
    ASSERT_EQ(answers.Seen().size(), 1u);
    EXPECT_TRUE(answers.Seen()[0].startsWith(
        QString::fromStdString(comments + ":3: a quoted field has no closing quote")))
        << answers.Seen()[0].toStdString();
    EXPECT_EQ(LadderSheet, sheet);
    EXPECT_EQ(form1().CurrentFile(), file);
    // What came before the damage is there; the file is as it was.
    EXPECT_EQ(form1().Devices().NameOf(kX0), "Start");
    EXPECT_EQ(form1().Devices().All().size(), 1u);
    EXPECT_EQ(FileBytes(comments), damaged);
    // Editing the sheet does not write it either; saving does.
    PlaceContact(3, 0);
    EXPECT_EQ(FileBytes(comments), damaged);
    ASSERT_TRUE(form1().SaveFile());
    EXPECT_EQ(FileBytes(comments), "device,name,comment\r\nX000,Start,ok\r\n");
}

TEST_F(DeviceCommentsEditorTest, DevicesWindowEditsInPlaceWithUndoAndRedo) {
    Name({DeviceType::M, 5}, "", "spare relay");
    form1().UndoStack()->clear();
    form1().ShowDevices();
    DevicesWindow* window = form1().Devices1();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    // Every device the program uses and every commented one, in device order.
    QStringList devices;
    for (int row = 0; row < window->Model()->rowCount(); ++row)
        devices << window->Model()->item(row, 0)->text();
    EXPECT_EQ(devices, (QStringList{QStringLiteral("X000"), QStringLiteral("Y000"),
                                    QStringLiteral("M005")}));

    TypeInto(*window, RowOf(*window, "X000"), 1, QStringLiteral("Start"));
    EXPECT_EQ(form1().Devices().NameOf(kX0), "Start");
    TypeInto(*window, RowOf(*window, "X000"), 2, QStringLiteral("Grüner Knopf, \"links\""));
    EXPECT_EQ(form1().Devices().CommentOf(kX0), "Grüner Knopf, \"links\"");
    EXPECT_TRUE(form1().SheetChanged());

    auto* undo = window->findChild<QPushButton*>(QStringLiteral("UndoDevices"));
    auto* redo = window->findChild<QPushButton*>(QStringLiteral("RedoDevices"));
    ASSERT_NE(undo, nullptr);
    QTest::mouseClick(undo, Qt::LeftButton);
    EXPECT_EQ(form1().Devices().CommentOf(kX0), "");
    EXPECT_EQ(window->Model()->item(RowOf(*window, "X000"), 2)->text(), QString());
    QTest::mouseClick(undo, Qt::LeftButton);
    EXPECT_EQ(form1().Devices().Find(kX0), nullptr);
    EXPECT_EQ(window->Model()->item(RowOf(*window, "X000"), 1)->text(), QString());
    EXPECT_FALSE(form1().SheetChanged());
    QTest::mouseClick(redo, Qt::LeftButton);
    EXPECT_EQ(form1().Devices().NameOf(kX0), "Start");
    EXPECT_EQ(window->Model()->item(RowOf(*window, "X000"), 1)->text(), QStringLiteral("Start"));
    // The window's own keys, as the editor's.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keySequence(window, QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(form1().Devices().Find(kX0), nullptr);
    QTest::keySequence(window, QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(form1().Devices().NameOf(kX0), "Start");

    // A refused name changes nothing and says why.
    const int steps = form1().UndoStack()->count();
    TypeInto(*window, RowOf(*window, "Y000"), 1, QStringLiteral("start"));
    EXPECT_EQ(window->Problem(), QStringLiteral("the name \"start\" is taken by X000"));
    EXPECT_EQ(form1().Devices().Find(kY0), nullptr);
    EXPECT_EQ(window->Model()->item(RowOf(*window, "Y000"), 1)->text(), QString());
    TypeInto(*window, RowOf(*window, "Y000"), 1, QStringLiteral("Y001"));
    EXPECT_EQ(window->Problem(),
              QStringLiteral("\"Y001\" is written like a device of this controller"));
    EXPECT_EQ(form1().UndoStack()->count(), steps);
}

// The sheet's edits and the comments' edits are steps of one history: undo and redo take them
// in the order they were made, whichever kind each is.
TEST_F(DeviceCommentsEditorTest, SheetAndCommentEditsUndoAndRedoInTheOrderMade) {
    const std::string contact = FormatCell(ElementKind::NormallyOpen, false, {"X000"});
    PlaceContact(3, 1);
    Name(kX1, "Stop");
    PlaceContact(5, 1);
    ASSERT_EQ(form1().UndoStack()->count(), 3);
    EXPECT_EQ(Action("Undo1")->text(), QStringLiteral("&Undo Place element"));

    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(GetCell(5, 1), EmptyCellText);
    EXPECT_EQ(form1().Devices().NameOf(kX1), "Stop");
    EXPECT_EQ(Action("Undo1")->text(), QStringLiteral("&Undo test"));
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(form1().Devices().Find(kX1), nullptr);
    EXPECT_EQ(GetCell(3, 1), contact);
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(GetCell(3, 1), EmptyCellText);
    EXPECT_FALSE(Action("Undo1")->isEnabled());
    EXPECT_EQ(Action("Redo1")->text(), QStringLiteral("&Redo Place element"));

    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(GetCell(3, 1), contact);
    EXPECT_EQ(form1().Devices().Find(kX1), nullptr);
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(form1().Devices().NameOf(kX1), "Stop");
    EXPECT_EQ(GetCell(5, 1), EmptyCellText);
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(GetCell(5, 1), contact);
    EXPECT_FALSE(Action("Redo1")->isEnabled());
}

TEST_F(DeviceCommentsEditorTest, DevicesWindowSortsByEachColumn) {
    Name(kX0, "Zeta");
    Name(kY0, "alpha");
    Name({DeviceType::D, 3}, "Mid");
    form1().ShowDevices();
    DevicesWindow* window = form1().Devices1();
    const auto column = [&](int col) {
        QStringList texts;
        for (int row = 0; row < window->Model()->rowCount(); ++row)
            texts << window->Model()->item(row, col)->text();
        return texts;
    };
    window->Table()->sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("alpha"), QStringLiteral("Mid"),
                                      QStringLiteral("Zeta")}));
    window->Table()->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(column(0), (QStringList{QStringLiteral("D003"), QStringLiteral("Y000"),
                                      QStringLiteral("X000")}));
}

TEST_F(DeviceCommentsEditorTest, DevicesWindowImportsAndExportsTheCommentFile) {
    form1().ShowDevices();
    DevicesWindow* window = form1().Devices1();
    DeviceComments table;
    table.Set({DeviceType::S, 9}, {"Step9", "line one\r\nline two"});
    const std::string file = Bytes(Path("in.devices"));
    PutBytes(file, DeviceCommentsText(table));
    window->ImportFrom(file);
    EXPECT_EQ(form1().Devices(), table);
    EXPECT_GE(RowOf(*window, "S009"), 0);
    form1().UndoStack()->undo();
    EXPECT_TRUE(form1().Devices().Empty());
    form1().UndoStack()->redo();

    const std::string out = Bytes(Path("out.csv"));
    window->ExportTo(out);
    EXPECT_EQ(FileBytes(out), DeviceCommentsText(table));

    // A damaged file is refused whole.
    PutBytes(file, "device,name\r\n");
    EXPECT_THROW(window->ImportFrom(file), DeviceCommentError);
    EXPECT_EQ(form1().Devices(), table);
}

}  // namespace
}  // namespace vornlet
