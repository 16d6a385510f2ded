// The menus of the real main window: every entry with its key and whether it can act, what
// the new entries do, and find, replace and go to through them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextEdit>
#include <QUndoStack>

#include "MainWindowFixture.h"
#include "SheetTestAccess.h"
#include "core/base/Errors.h"
#include "core/compiler/Compiler.h"
#include "core/sheet/EditOperations.h"
#include "core/sheet/LadderFile.h"
#include "core/sheet/LadderSheet.h"
#include "gui/app/VerifyWindow.h"
#include "gui/transfer/StlWindow.h"

namespace vornlet {
namespace {

using test::FilesFixture;
using test::ModalAnswers;

// A cell is stored as one text, with its device inside. These two differ only in the leading
// field, 4 for the open contact and 5 for the closed one, so a test can tell that a replace
// changed the device and left the element alone.
const std::string kX001 = "4@0&0@X001&0&0&0@0";
const std::string kX001Closed = "5@0&0@X001&0&0&0@0";

// The lambdas in the effects table are not members of the fixture and get it as a plain reference,
// so they reach its protected helpers only through the public using-declarations below. Removing
// one breaks the table, not this class.
class MenuCommandsTest : public FilesFixture {
public:
    // For the table of entries' effects.
    using FilesFixture::Bytes;
    using FilesFixture::Path;
    using MainWindowFixture::EmptyLines;
    using MainWindowFixture::form1;
    using MainWindowFixture::form3;
    using MainWindowFixture::PressCell;

    // Every entry of the menu bar, submenus' own entries left out: "Menu>Entry".
    QMap<QString, QAction*> Entries() {
        // The map is keyed by name, so two entries with the same text in one menu would collapse
        // into one. A submenu's title counts as an entry of its menu, because the loops go one
        // level deep.
        QMap<QString, QAction*> entries;
        for (QAction* title : form1().menuBar()->actions()) {
            // Relies on each title in the bar having a menu, as the pointer is used without a
            // test.
            for (QAction* entry : title->menu()->actions()) {
                if (!entry->isSeparator()) {
                    // An entry's text may show a key after a tab and a mnemonic mark before a
                    // letter; both are cut off. "&Recent files" gives "Recent files", and so the
                    // key "File>Recent files".
                    const QString text = entry->text().section(u'\t', 0, 0).remove(u'&');
                    // text() returns a copy, so taking the mark out here does not change the title
                    // on the screen.
                    entries.insert(title->text().remove(u'&') + u'>' + text, entry);
                }
            }
        }
        return entries;
    }

    // Three rungs: X001 / Y000; X001 closed, M005 / Y001; D000 = K5 / Y002.
    void ThreeRungs() {
        // The rungs are written straight into the sheet, not as user edits: the replace tests
        // count the undo steps after this call and expect none from it.
        EmptyLines(3);
        SetCell(0, 0, kX001);
        SetCell(11, 0, "8@0&0@Y000&0&0&0@0");
        SetCell(0, 1, kX001Closed);
        SetCell(1, 1, "4@0&0@M005&0&0&0@0");
        SetCell(11, 1, "8@0&0@Y001&0&0&0@0");
        SetCell(0, 2, "10@0&0@D000&K5&0&0@0");
        SetCell(11, 2, "8@0&0@Y002&0&0&0@0");
        // Fills what is still empty in columns 0 to 10, so that each rung runs unbroken to its
        // output in column 11. In the second rung that is columns 2 to 10, as 0 and 1 hold
        // contacts.
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 11; ++col) {
                // Mind the order of the arguments: GetElementKind takes the row first, SetCell the
                // column first.
                if (GetElementKind(LadderSheet, row, col) == ElementKind::Empty)
                    SetCell(col, row, "1@0&0@0&0&0&0@0");
            }
        }
        // The find tests start from this position. A search leaves out the cursor's own cell at
        // first, so another starting cell would change which match comes first.
        PutCursorCol(0);
        PutCursorRow(0);
    }

public:
    // The answer runs later, when the dialog is already open, so the lambda keeps its own copy of
    // the text. It fills the first line edit found, which suits dialogs with a single field, and
    // the cast needs the widget to be a QDialog.
    static ModalAnswers::Answer TypeText(const QString& text) {
        return [text](QWidget& dialog) {
            dialog.findChild<QLineEdit*>()->setText(text);
            static_cast<QDialog&>(dialog).accept();
        };
    }

protected:
};

// The name must equal the key built by Entries() to the letter, the dots of "Open..." included, or
// the lookup finds nothing.
struct EntryCase {
    const char* entry;
    const char* keys;  // the shortcuts, or the key the entry shows
    bool enabled;      // on a fresh sheet
};

// Every entry, in menu order; an entry added without a row here fails the test.
const EntryCase kEntries[] = {
    {"File>New", "Ctrl+N", true},
    {"File>Open...", "Ctrl+O", true},
    {"File>Save", "Ctrl+S", true},
    {"File>Save As...", "Ctrl+Shift+S", true},
    {"File>Export PLCopen XML...", "", true},
    {"File>Import PLCopen XML...", "", true},
    {"File>Print...", "", true},
    {"File>Export as PDF...", "", true},
    {"File>Recent files", "", false},
    {"File>Quit", "Ctrl+Q", true},
    {"Edit>Undo", "Ctrl+Z", false},
    {"Edit>Redo", "Ctrl+Y, Ctrl+Shift+Z", false},
    {"Edit>Cut", "Ctrl+X", true},
    {"Edit>Copy", "Ctrl+C", true},
    {"Edit>Paste", "Ctrl+V", true},
    {"Edit>Delete", "Del", true},
    {"Edit>Find...", "Ctrl+F", true},
    {"Edit>Find next", "F3", true},
    {"Edit>Find previous", "Shift+F3", true},
    {"Edit>Replace...", "Ctrl+H", true},
    {"Edit>Go to line...", "Ctrl+G", true},
    {"Program>Compile", "F9", true},
    {"Program>Check", "Ctrl+F9", true},
    {"Program>Send...", "", true},
    {"Program>Verify...", "", true},
    {"Tools>Devices...", "", true},
    {"Tools>Cross reference...", "", true},
    {"Tools>Program check", "", true},
    {"View>Project View", "", true},
    {"View>Device names", "", true},
    {"View>CompileView", "", true},
    {"Run>Simulate", "F5", true},
    {"Run>Monitor controller...", "", true},
    {"Run>Stop", "Shift+F5", false},
    {"Help>About...", "", true},
};

// Each expected entry is taken out of the map as it is checked, so whatever remains at the end is
// an entry the table does not list. take() gives a null pointer for a name that is not there,
// which the assertion catches before the action is used.
TEST_F(MenuCommandsTest, EveryEntryCarriesItsKeyAndIsEnabledWhereItCanAct) {
    QMap<QString, QAction*> entries = Entries();
    for (const EntryCase& c : kEntries) {
        const QString name = QString::fromLatin1(c.entry);
        QAction* action = entries.take(name);
        ASSERT_NE(action, nullptr) << c.entry;
        QStringList keys;
        for (const QKeySequence& key : action->shortcuts())
            keys << key.toString(QKeySequence::PortableText);
        // An entry without a shortcut of its own may still show a key after the tab in its text.
        // With no tab either, section() gives an empty string, which matches an empty field in the
        // table.
        if (keys.isEmpty())
            keys << action->text().section(u'\t', 1);
        // The desktop's own keys may follow the usual ones.
        const QString expected = QString::fromLatin1(c.keys);
        const QString shown = keys.join(QStringLiteral(", "));
        // The empty case is tested apart, because any text starts with the empty string: an entry
        // listed without a key would otherwise pass with whatever key it had. For the others the
        // order counts, so Redo must show Ctrl+Y before Ctrl+Shift+Z.
        EXPECT_TRUE(expected.isEmpty() ? shown.isEmpty() : shown.startsWith(expected))
            << c.entry << ": " << shown.toStdString();
        EXPECT_EQ(action->isEnabled(), c.enabled) << c.entry;
    }
    // The Element menu has its own test; nothing else is left.
    for (auto it = entries.begin(); it != entries.end();) {
        // erase() returns the iterator after the removed entry, which is why the loop header has
        // no increment.
        it = it.key().startsWith(QStringLiteral("Element>")) ? entries.erase(it) : std::next(it);
    }
    // The names are compared as one text instead of testing for emptiness, so a failure prints
    // which entries were left over.
    EXPECT_EQ(entries.keys().join(u'|').toStdString(), "");
    // The tooltip of Simulate carries no accelerator mark.
    EXPECT_EQ(Action("RunSimulate")->toolTip(), QStringLiteral("Simulate (F5)"));
}

// One row of the effects table. The entry's name serves for finding the action, for messages and,
// reduced to letters and digits, for the name of the test.
struct EffectCase {
    const char* entry;
    // Sets the editor up, triggers the entry through its menu and checks what it did.
    std::function<void(MenuCommandsTest&, QAction&)> run;
    // Set for Redo alone, which has nothing to redo until a change has been undone.
    bool afterUndo = false;  // the placement is undone first
};

// GoogleTest finds this function through the namespace of its argument and uses it to print the
// parameter. Without it a failure would show the raw bytes of the struct.
void PrintTo(const EffectCase& c, std::ostream* os) {
    *os << c.entry;
}

class MenuEffectTest : public MenuCommandsTest, public ::testing::WithParamInterface<EffectCase> {};

// A contact X000 at (0, 0) is placed first, so that every entry has something to act on.
TEST_P(MenuEffectTest, DoesWhatItNames) {
    const EffectCase& c = GetParam();
    PlaceContact(0, 0);
    // Cut, Copy and Delete act on the cursor's cell, so the cursor must stand on the new contact
    // before the entry runs.
    PressCell(0, 0);
    if (c.afterUndo)
        form1().UndoStack()->undo();
    // Undo and Redo carry the name of the change they undo or redo.
    QAction* action = nullptr;
    // Read after the placement and the undo, since both can change the texts from which the keys
    // are built.
    const QMap<QString, QAction*> entries = Entries();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const QString entry = QString::fromLatin1(c.entry);
        if (it.key() == entry || it.key().startsWith(entry + u' '))
            action = it.value();
    }
    ASSERT_NE(action, nullptr) << c.entry;
    ASSERT_TRUE(action->isEnabled()) << c.entry;
    c.run(*this, *action);
}

// The text PlaceContact(0, 0) leaves in the cell. The clipboard holds the same text with a line
// end after it.
const std::string kContactX000 = "4@0&0@X000&0&0&0@0";

INSTANTIATE_TEST_SUITE_P(
    Entries, MenuEffectTest,
    ::testing::Values(
        EffectCase{"File>New",
                   [](MenuCommandsTest&, QAction& a) {
                       // The answers must exist before trigger(), which does not return until the
                       // modal dialog is closed. The placed contact counts as an unsaved change,
                       // hence the question to discard it.
                       ModalAnswers answers({ModalAnswers::Click(QMessageBox::Discard)});
                       a.trigger();
                       EXPECT_EQ(LadderSheet, std::vector<std::string>{EmptyRowText()});
                   }},
        EffectCase{
            "File>Open...",
            [](MenuCommandsTest& t, QAction& a) {
                WriteLadderFile(t.Bytes(t.Path("two.txt")), {EmptyRowText(), EmptyRowText()});
                // The answers are given in the order in which the dialogs come up: first the
                // question about the changed sheet, then the choice of the file.
                ModalAnswers answers({ModalAnswers::Click(QMessageBox::Discard),
                                      ModalAnswers::ChooseFile(t.Path("two.txt"))});
                a.trigger();
                EXPECT_EQ(LineCount, 2);
            }},
        EffectCase{"File>Save",
                   [](MenuCommandsTest& t, QAction& a) {
                       ModalAnswers answers({ModalAnswers::ChooseFile(t.Path("s.txt"))});
                       a.trigger();
                       EXPECT_TRUE(QFileInfo::exists(t.Path("s.txt")));
                       EXPECT_FALSE(t.form1().SheetChanged());
                   }},
        EffectCase{"File>Save As...",
                   [](MenuCommandsTest& t, QAction& a) {
                       ModalAnswers answers({ModalAnswers::ChooseFile(t.Path("as.txt"))});
                       a.trigger();
                       EXPECT_EQ(t.form1().CurrentFile(), t.Bytes(t.Path("as.txt")));
                   }},
        EffectCase{"File>Quit",
                   [](MenuCommandsTest& t, QAction& a) {
                       ModalAnswers answers({ModalAnswers::Click(QMessageBox::Discard)});
                       a.trigger();
                       EXPECT_FALSE(t.form1().isVisible());
                   }},
        EffectCase{"Edit>Undo",
                   [](MenuCommandsTest&, QAction& a) {
                       a.trigger();
                       EXPECT_EQ(GetCell(0, 0), EmptyCellText);
                   }},
        EffectCase{"Edit>Redo",
                   [](MenuCommandsTest&, QAction& a) {
                       a.trigger();
                       EXPECT_EQ(GetCell(0, 0), kContactX000);
                   },
                   true},
        EffectCase{"Edit>Cut",
                   [](MenuCommandsTest&, QAction& a) {
                       a.trigger();
                       EXPECT_EQ(GetCell(0, 0), EmptyCellText);
                       EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
                                 kContactX000 + "\r\n");
                   }},
        EffectCase{"Edit>Copy",
                   [](MenuCommandsTest&, QAction& a) {
                       // The clipboard outlives a single test, and the Cut case leaves this very
                       // text on it. Without clearing it, Copy could do nothing and still pass.
                       QGuiApplication::clipboard()->clear();
                       a.trigger();
                       EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
                                 kContactX000 + "\r\n");
                   }},
        EffectCase{"Edit>Paste",
                   [](MenuCommandsTest& t, QAction& a) {
                       // Copied while the cursor is on column 0; the press then moves the cursor
                       // to column 6, where the paste must land.
                       t.form1().CopyCells();
                       t.PressCell(6, 0);
                       a.trigger();
                       EXPECT_EQ(GetCell(6, 0), kContactX000);
                   }},
        EffectCase{"Edit>Delete",
                   [](MenuCommandsTest&, QAction& a) {
                       a.trigger();
                       EXPECT_EQ(GetCell(0, 0), EmptyCellText);
                   }},
        EffectCase{"Edit>Find...",
                   [](MenuCommandsTest& t, QAction& a) {
                       // The cursor's cell holds X000 too, but the search begins after it, so the
                       // second contact in column 7 is the first match. "x0" finds X000 because
                       // case and leading zeros do not matter in a device name.
                       SetCell(7, 0, kContactX000);
                       ModalAnswers answers({MenuCommandsTest::TypeText(QStringLiteral("x0"))});
                       a.trigger();
                       EXPECT_EQ(CursorCol, 7);
                       EXPECT_EQ(t.form1().Selection(), (CellRect{7, 0, 1, 1}));
                   }},
        EffectCase{"Edit>Replace...",
                   [](MenuCommandsTest&, QAction& a) {
                       ModalAnswers answers({[](QWidget& dialog) {
                           // This dialog has two line edits, so they are looked up by object name;
                           // TypeText would fill just one of them.
                           dialog.findChild<QLineEdit*>(QStringLiteral("ReplaceFrom"))
                               ->setText(QStringLiteral("X000"));
                           dialog.findChild<QLineEdit*>(QStringLiteral("ReplaceTo"))
                               ->setText(QStringLiteral("M100"));
                           static_cast<QDialog&>(dialog).accept();
                       }});
                       a.trigger();
                       EXPECT_EQ(GetCell(0, 0), "4@0&0@M100&0&0&0@0");
                   }},
        EffectCase{"Edit>Go to line...",
                   [](MenuCommandsTest& t, QAction& a) {
                       // Lines are typed counting from 1 while CursorRow counts from 0, so "4"
                       // gives row 3. The sheet needs at least four lines, as a number past the
                       // end is refused.
                       t.EmptyLines(5);
                       ModalAnswers answers({MenuCommandsTest::TypeText(QStringLiteral("4"))});
                       a.trigger();
                       EXPECT_EQ(CursorRow, 3);
                   }},
        EffectCase{"Program>Compile",
                   [](MenuCommandsTest&, QAction& a) {
                       // A contact alone makes no whole rung, so an output and the row's
                       // AutoLineRow come before the compile, which throws for a rung with a gap.
                       SetCell(11, 0, "8@0&0@Y000&0&0&0@0");
                       AutoLineRow(0);
                       a.trigger();
                       EXPECT_EQ(ListingRowCount(), 4);
                   }},
        EffectCase{"Program>Send...",
                   [](MenuCommandsTest& t, QAction& a) {
                       a.trigger();
                       EXPECT_TRUE(t.form3().isVisible());
                   }},
        EffectCase{"Program>Verify...",
                   [](MenuCommandsTest& t, QAction& a) {
                       a.trigger();
                       // The assertion leaves the lambda before the next line would use a null
                       // window.
                       ASSERT_NE(t.form1().VerifyView(), nullptr);
                       EXPECT_TRUE(t.form1().VerifyView()->isVisible());
                   }},
        EffectCase{"View>CompileView",
                   [](MenuCommandsTest& t, QAction& a) {
                       a.trigger();
                       EXPECT_TRUE(t.form1().Panel3->isVisible());
                       EXPECT_TRUE(a.isChecked());
                   }}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must
        // differ within the suite. "Edit>Go to line..." becomes "EditGotoline".
        std::string name;
        for (const char ch : std::string(info.param.entry)) {
            // isalnum() is undefined for negative values, which a plain char may hold, hence the
            // cast.
            if (std::isalnum(static_cast<unsigned char>(ch)))
                name += ch;
        }
        return name;
    });

TEST_F(MenuCommandsTest, FileEntriesAreCommandsNotSubmenus) {
    for (QAction* entry : form1().menuBar()->actions().constFirst()->menu()->actions()) {
        if (entry->menu() != nullptr) {
            EXPECT_EQ(entry->text(), QStringLiteral("&Recent files"));
        }
    }
}

TEST_F(MenuCommandsTest, SavedAndOpenedFilesAreOfferedAgainUnderRecentFiles) {
    PlaceContact(0, 0);
    {
        ModalAnswers answers({ModalAnswers::ChooseFile(Path("one.txt"))});
        Action("SaveAs1")->trigger();
    }
    QMenu* recent = form1().findChild<QMenu*>(QStringLiteral("Recent1"));
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(recent->isEnabled());
    ASSERT_EQ(recent->actions().size(), 1);
    EXPECT_EQ(recent->actions()[0]->text(), QStringLiteral("&1 one.txt"));
    // No answers are waiting here: the sheet has just been saved, so clearing it must not bring up
    // a question. The empty sheet then proves that the contact checked below came from the file.
    Action("ToolButton1")->trigger();
    EXPECT_EQ(LadderSheet, std::vector<std::string>{EmptyRowText()});
    recent->actions()[0]->trigger();
    EXPECT_EQ(GetCell(0, 0), "4@0&0@X000&0&0&0@0");
    // The menu shows the bare file name behind its number, while the list keeps the full path.
    EXPECT_EQ(form1().RecentFiles(), QStringList{QString::fromLatin1(Bytes(Path("one.txt")))});
}

TEST_F(MenuCommandsTest, ProgramMenuCompilesChecksAndOpensTheSendWindow) {
    ThreeRungs();
    Action("ToolButton18")->trigger();
    EXPECT_EQ(form1().LastCompileSummary().statements, 8);
    Action("Check1")->trigger();
    EXPECT_TRUE(form1().Panel3->isVisible());
    // The report counts lines from 1 and writes a rung of one line as a range too, "1 to 1".
    EXPECT_EQ(form1().RichEdit1->toPlainText(),
              QStringLiteral("Rung at lines 1 to 1: kept\nRung at lines 2 to 2: kept\n"
                             "Rung at lines 3 to 3: kept"));
    // Check opened the panel without the View menu, and the entry's check mark must follow it.
    EXPECT_TRUE(Action("CompileView1")->isChecked());
    Action("Send1")->trigger();
    EXPECT_TRUE(form3().isVisible());
    EXPECT_FALSE(form1().ProgramWindowHidden);
}

TEST_F(MenuCommandsTest, EditDeleteEmptiesTheCursorCell) {
    PlaceContact(4, 0);
    PressCell(4, 0);
    Action("Delete1")->trigger();
    EXPECT_EQ(GetCell(4, 0), EmptyCellText);
}

TEST_F(MenuCommandsTest, FindGoesToEachCellNamingTheDeviceAndHighlightsIt) {
    ThreeRungs();
    // Starts on X001 at (0, 0), passes over that cell and stops at the closed contact one row
    // down. The short "x1" is read as X001.
    EXPECT_TRUE(form1().FindOperand(QStringLiteral("x1"), true));
    EXPECT_EQ(CursorCol, 0);
    EXPECT_EQ(CursorRow, 1);
    EXPECT_EQ(form1().Selection(), (CellRect{0, 1, 1, 1}));
    // Round the end, back to the first.
    EXPECT_TRUE(form1().FindOperand(QStringLiteral("X001"), true));
    EXPECT_EQ(CursorRow, 0);
    // False searches backwards. From row 0 that wraps round the top to the last X001, in row 1.
    EXPECT_TRUE(form1().FindOperand(QStringLiteral("X001"), false));
    EXPECT_EQ(CursorRow, 1);
    // A text that names no device is looked for inside the operands.
    EXPECT_TRUE(form1().FindOperand(QStringLiteral("k5"), true));
    EXPECT_EQ(CursorCol, 0);
    EXPECT_EQ(CursorRow, 2);
    // Cells are visited row by row, left to right. The cursor is on D000, which also contains "00"
    // but is passed over, so Y002 in column 11 is next.
    EXPECT_TRUE(form1().FindOperand(QStringLiteral("00"), true));
    EXPECT_EQ(CursorCol, 11);
    EXPECT_EQ(CursorRow, 2);
    // A failed search returns false, leaves the cursor where it was and reports in the status bar.
    EXPECT_FALSE(form1().FindOperand(QStringLiteral("X002"), true));
    EXPECT_EQ(CursorCol, 11);
    EXPECT_EQ(form1().statusBar()->currentMessage(), QStringLiteral("\"X002\" is in no operand"));
}

TEST_F(MenuCommandsTest, FindDialogThenNextAndPreviousKeys) {
    ThreeRungs();
    {
        ModalAnswers answers({MenuCommandsTest::TypeText(QStringLiteral("m5"))});
        PressKeys(QKeySequence(Qt::CTRL | Qt::Key_F));
        EXPECT_EQ(answers.Seen().size(), 1u);
    }
    EXPECT_EQ(CursorCol, 1);
    EXPECT_EQ(CursorRow, 1);
    // Digits alone name no device: they are looked for in the operands' texts.
    form1().FindOperand(QStringLiteral("00"), true);
    EXPECT_EQ(CursorCol, 11);
    EXPECT_EQ(CursorRow, 1);
    // F3 repeats the last text searched for, here the "00" given to FindOperand and not the
    // dialog's "m5". From Y001 it goes on to D000 in the next row; Shift+F3 then goes back to Y001
    // and on to M005. The wires between hold just "0" as operands and do not match.
    PressKeys(QKeySequence(Qt::Key_F3));
    EXPECT_EQ(CursorCol, 0);
    EXPECT_EQ(CursorRow, 2);
    PressKeys(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    EXPECT_EQ(CursorCol, 11);
    EXPECT_EQ(CursorRow, 1);
    PressKeys(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    EXPECT_EQ(CursorCol, 1);
    EXPECT_EQ(CursorRow, 1);
}

TEST_F(MenuCommandsTest, ReplaceEverywhereIsOneStepUndoneAndRedoneWhole) {
    ThreeRungs();
    // Whole sheets are copied before and after the replace, so undo and redo are checked for stray
    // changes in all cells, not just the two replaced.
    const std::vector<std::string> before = LadderSheet;
    {
        ModalAnswers answers({[](QWidget& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("ReplaceFrom"))
                ->setText(QStringLiteral("x1"));
            dialog.findChild<QLineEdit*>(QStringLiteral("ReplaceTo"))
                ->setText(QStringLiteral("x020"));
            // No block of cells is selected here, and the dialog's check box is expected to be
            // disabled then.
            EXPECT_FALSE(dialog.findChild<QCheckBox*>()->isEnabled());
            static_cast<QDialog&>(dialog).accept();
        }});
        Action("Replace1")->trigger();
        EXPECT_EQ(answers.Seen().size(), 1u);
    }
    EXPECT_EQ(GetCell(0, 0), "4@0&0@X020&0&0&0@0");
    EXPECT_EQ(GetCell(0, 1), "5@0&0@X020&0&0&0@0");
    // Two cells changed, yet a single step is on the stack, so one Ctrl+Z must bring both back.
    EXPECT_EQ(form1().UndoStack()->count(), 1);
    std::vector<std::string> after = LadderSheet;
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(LadderSheet, before);
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(LadderSheet, after);
}

TEST_F(MenuCommandsTest, ReplaceInTheSelectionLeavesTheOtherCells) {
    ThreeRungs();
    PressCell(0, 1);
    // Shift+Right stretches the selection from the pressed cell to two columns, which the
    // rectangle gives as column, row, width and height.
    QTest::keyClick(form1().ScrollBox1, Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(form1().Selection(), (CellRect{0, 1, 2, 1}));
    // True limits the replace to the selection, and the result is the number of cells changed: 1,
    // although X001 also stands in row 0.
    EXPECT_EQ(form1().ReplaceDevice(QStringLiteral("X001"), QStringLiteral("X030"), true), 1);
    EXPECT_EQ(GetCell(0, 0), kX001);
    EXPECT_EQ(GetCell(0, 1), "5@0&0@X030&0&0&0@0");
}

// A device an element cannot use is refused before any cell changes.
TEST_F(MenuCommandsTest, ReplaceThatAnElementCannotTakeChangesNothing) {
    ThreeRungs();
    const std::vector<std::string> before = LadderSheet;
    try {
        form1().ReplaceDevice(QStringLiteral("Y001"), QStringLiteral("X005"), false);
        ADD_FAILURE() << "no refusal";
    } catch (const VornletError& error) {
        EXPECT_EQ(std::string(error.what()), "line 2, column 12: OUT cannot write X005 (an input)");
    }
    EXPECT_EQ(LadderSheet, before);
    // A refused replace must not leave an empty step on the undo stack.
    EXPECT_EQ(form1().UndoStack()->count(), 0);
    EXPECT_THROW(form1().ReplaceDevice(QStringLiteral("X001"), QStringLiteral("Q1"), false),
                 VornletError);
}

TEST_F(MenuCommandsTest, GoToALineOrARung) {
    ThreeRungs();
    // Moves the cursor off column 0, so that the jump's return to the first column can be seen.
    PutCursorCol(5);
    form1().GoToLine(3);
    EXPECT_EQ(CursorCol, 0);
    EXPECT_EQ(CursorRow, 2);
    form1().GoToRung(2);
    EXPECT_EQ(CursorRow, 1);
    EXPECT_THROW(form1().GoToLine(4), VornletError);
    EXPECT_THROW(form1().GoToRung(0), VornletError);
    {
        // In the dialog an "r" before the number asks for a rung; a bare number, as in the next
        // block, is a line.
        ModalAnswers answers({MenuCommandsTest::TypeText(QStringLiteral("r3"))});
        PressKeys(QKeySequence(Qt::CTRL | Qt::Key_G));
    }
    EXPECT_EQ(CursorRow, 2);
    {
        ModalAnswers answers({MenuCommandsTest::TypeText(QStringLiteral("1"))});
        Action("GoTo1")->trigger();
    }
    EXPECT_EQ(CursorRow, 0);
}

}  // namespace
}  // namespace vornlet
