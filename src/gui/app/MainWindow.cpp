// The main window's creation and destruction, its layout, and the hooks through which the
// core reaches it.
#include "gui/app/MainWindow.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <string_view>

#include "core/command/CommandInterpreter.h"
#include "core/compiler/Compiler.h"
#include "core/sheet/EditOperations.h"
#include "core/sheet/LadderSheet.h"
#include "core/sheet/SheetCommands.h"
#include "gui/app/MainWindowExchange.h"
#include "gui/app/VerifyWindow.h"
#include "gui/command/CommandWindow.h"
#include "gui/live/RegisterGrid.h"
#include "gui/transfer/StlWindow.h"
#include "gui/view/ImageList.h"
#include "gui/view/LadderScrollArea.h"
#include "gui/view/LadderView.h"
#include "gui/view/RungMarkCheck.h"
#include "paint/view/ViewColours.h"

namespace vornlet {
namespace {

// A header strip in white bold text on a raised bevel.
QLabel* HeaderLabel(const QString& caption, const char* name, QWidget* parent) {
    // Qt gives the label to its parent, so the pointer returned here needs no delete.
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameStyle(QFrame::Panel | QFrame::Raised);
    label->setFixedHeight(20);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, clGray);
    colours.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(colours);
    // A label normally lets its parent's background show through; without this the grey Window
    // colour set above would not be painted and the white caption would stand on the parent's
    // colour.
    label->setAutoFillBackground(true);
    return label;
}

// Makes an action owned by its parent. The object name matters as much as the text: MenuAction and
// the popup menu find actions by it. A negative picture leaves the action without an icon, while 0
// is a real picture.
QAction* NamedAction(QObject* parent, const char* name, const QString& text, int picture) {
    auto* action = new QAction(text, parent);
    action->setObjectName(QString::fromLatin1(name));
    if (picture >= 0)
        action->setIcon(ImageList1(picture));
    return action;
}

// Passes the length along because a string_view need not end in a zero byte. An empty view gives
// an empty string, which the toolbar table relies on for buttons without a key.
QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Appends the item as its parent's last child, so the order of the calls is the order on screen.
// Unlike NamedAction it has no "no icon" value: picture 0 is drawn like any other.
QTreeWidgetItem* TreeItem(QTreeWidgetItem* parent, const char* text, int picture) {
    auto* item = new QTreeWidgetItem(parent, QStringList(QString::fromLatin1(text)));
    item->setIcon(0, ImageList1(picture));
    return item;
}

// Changes one role in a copy of the widget's palette and sets the copy back, so the other roles
// keep the colours they had.
void Colour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette colours = widget->palette();
    colours.setColor(role, colour);
    widget->setPalette(colours);
}

}  // namespace

// Builds the window in an order its parts depend on: menus, toolbar, panes, status bar, popup
// menu, keys, history connections, then the first sheet and the hooks. The history is a child of
// the window, so Qt deletes it after the destructor's body has run.
TForm1::TForm1() : undoStack_(new UndoHistory(Document().History(), this)) {
    setObjectName(QStringLiteral("TForm1"));
    resize(836, 561);
    // The menu comes before the toolbar, which looks up menu actions by name and fills the Element
    // menu created here. The popup menu further down likewise borrows the Edit menu's clipboard
    // actions.
    BuildMainMenu1();
    BuildToolBar1();

    messageSplit_ = new QSplitter(Qt::Vertical, this);
    auto* projectSplit = new QSplitter(Qt::Horizontal, messageSplit_);
    projectSplit->addWidget(BuildProjectPanel());
    projectSplit->addWidget(BuildCentre());
    // This has to wait until BuildCentre has set PaintBox1 and the menu's device names action
    // exists. The view is given the address of the member, so the table must stay in place as long
    // as the view uses it.
    PaintBox1->SetDeviceComments(&deviceComments_, deviceNames1_->isChecked());
    projectSplit->setCollapsible(0, false);
    // Spare width goes to the centre when the window is resized, and the project panel keeps its
    // own.
    projectSplit->setStretchFactor(1, 1);
    // The sizes share out the 836 pixels given to resize above: 153 for the project panel and 683
    // for the centre.
    projectSplit->setSizes({153, 836 - 153});
    // Handle 1 is the bar between widgets 0 and 1, so both widgets must already be in the
    // splitter. Handle 0 belongs to the first widget and Qt keeps it hidden. The same holds for
    // Splitter1 and Splitter4.
    Splitter2 = projectSplit->handle(1);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    messageSplit_->addWidget(projectSplit);
    messageSplit_->addWidget(BuildMessagePane());
    messageSplit_->setStretchFactor(0, 1);
    messageSplit_->setCollapsible(1, false);
    Splitter1 = messageSplit_->handle(1);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    setCentralWidget(messageSplit_);
    BuildStatusBar();
    BuildPopupMenu1();
    BindElementKeys();
    connect(undoStack_, &UndoHistory::cleanChanged, this, [this] { UpdateTitle(); });
    connect(undoStack_, &UndoHistory::cursorRestored, this, [this] { CursorMoved(); });
    // Made before the connection below, whose handler uses it without a null test, and before
    // FormCreate starts the history.
    markCheck_ = new RungMarkCheck(PaintBox1);
    // Edits, undo and redo all arrive here as a change of the history's index, so the edit flows
    // need not do these three things themselves. The selection is dropped because its rectangle
    // may no longer fit the rows after the change.
    connect(undoStack_, &UndoHistory::indexChanged, this, [this] {
        SetSelection(std::nullopt);
        MarkListingStale();
        markCheck_->SheetChanged();
    });

    // The first sheet is set up before the hooks exist, so FormCreate sets the view's height
    // itself instead of leaving that to setViewHeight.
    FormCreate();
    InstallHooks();
}

// Undoes the constructor in the order connections, hooks, shared data. The child widgets still
// exist while this body runs; Qt deletes them afterwards.
TForm1::~TForm1() {
    // The history goes with the window's children, after this window has stopped being one.
    disconnect(undoStack_, nullptr, this, nullptr);
    // The verify window is made on demand and the pointer may still be null here. Where it exists,
    // it is cut off from the history for the same reason as this window.
    if (verifyWindow_ != nullptr)
        disconnect(undoStack_, nullptr, verifyWindow_, nullptr);
    // These seven hooks hold lambdas that captured this window. They are emptied before the sheet
    // is released, so that the release cannot call back into a window being destroyed. A hook
    // added in InstallHooks needs its line here too.
    Hooks().requestRepaint = {};
    Hooks().setViewHeight = {};
    Hooks().setPointer = {};
    Hooks().setCaption = {};
    Hooks().askFileName = {};
    Hooks().askYesNo = {};
    Hooks().showInformation = {};
    Document().Replace({});
    // The compiler's lists are not declared in this class, so they would keep their contents after
    // the window has gone.
    WorkRows.clear();
    RungRanges.clear();
    BlockRanges.clear();
    IntermediateCode.clear();
}

// Keeps plain pointers and takes no ownership. Both arguments are used at once and must not be
// null. The windows in turn keep callbacks that capture this one, so they must not run them after
// it is destroyed; EditorWindows ensures this by destroying the main window last.
void TForm1::AttachWindows(TForm2* commandWindow, TForm3* statementListWindow) {
    commandWindow_ = commandWindow;
    statementListWindow_ = statementListWindow;
    commandWindow_->SetCommandRunner([this] { RunCommand(); });
    commandWindow_->SetDeviceNames(&deviceComments_);
    connect(commandWindow_, &TForm2::dismissed, this, [this] {
        // Brings the main window forward first, then hands the keyboard to the sheet, so that its
        // keys work again as soon as the command window is dismissed.
        activateWindow();
        ScrollBox1->setFocus();
    });
    statementListWindow_->SetCompileAction([this] {
        // The flag is set after the click handler returns. A compile that throws skips that line,
        // and the statement-list window is told false, so it can tell a fresh listing from a
        // refused one.
        bool compiled = false;
        RunHandler([&] {
            ToolButton18Click();
            compiled = true;
        });
        return compiled;
    });
}

// Brings the sheet, the compiler's lists and the history to their starting state. The history is
// started after the sheet has its one empty line, so that line is the starting point and not an
// undoable step.
void TForm1::FormCreate() {
    setAcceptDrops(true);
    SetupRegisterGrid();
    WorkRows.clear();
    RungRanges.clear();
    BlockRanges.clear();
    IntermediateCode.clear();
    Document().Replace({EmptyRowText()});
    ScrollBox1->SetSheetHeight(SheetViewHeight());
    StartHistory();
    // The sheet takes the keyboard: its keys work from the start.
    ScrollBox1->setFocus();
}

// Sets the three toggles to match what the build methods did: the register grid and the message
// pane were hidden as they were made. A flag out of step with its pane would make the first click
// on its button do the wrong thing.
void TForm1::SetupRegisterGrid() {
    ProgramWindowHidden = true;
    RegisterGridHidden = true;
    MessagePaneHidden = true;
    QStringList registers;
    for (int row = 0; row < kRegisterRows; ++row)
        registers << RegisterRowLabel(row);
    StringGrid1->setVerticalHeaderLabels(registers);
    QStringList offsets;
    // The loop counts from 1 but the labels from 0: column 1 gives "+0" and column 16 gives "+15",
    // the offset to add to the register in the row's label.
    for (int col = 1; col <= 16; ++col)
        offsets << QStringLiteral("+%1").arg(col - 1);
    StringGrid1->setHorizontalHeaderLabels(offsets);
}

// Gives the core its way to the window: it calls these functions and needs no knowledge of Qt or
// of this class. Each captures the bare this pointer, which is why the destructor has to empty
// them.
void TForm1::InstallHooks() {
    // update() queues a paint event instead of painting at once, so several requests in one
    // operation merge into one repaint.
    Hooks().requestRepaint = [this] { PaintBox1->update(); };
    // Lines come and go with the height: the scroll range and the status bar's line count
    // follow.
    Hooks().setViewHeight = [this](int height) {
        ScrollBox1->SetSheetHeight(height);
        ShowCursorPosition();
    };
    Hooks().setPointer = [this](PointerShape shape) {
        if (shape == PointerShape::Drag) {
            PaintBox1->setCursor(Qt::DragMoveCursor);
        } else {
            // Any shape other than Drag returns the view to the cursor it inherits from its
            // parent.
            PaintBox1->unsetCursor();
        }
    };
    Hooks().setCaption = [this](const std::string& caption) {
        setWindowTitle(QString::fromLatin1(caption));
    };
    Hooks().askFileName = [this](FileDialogKind kind) { return AskFileName(kind); };
    Hooks().askYesNo = [this](const std::string& text, const std::string& caption) {
        QMessageBox box(QMessageBox::Question, QString::fromLatin1(caption),
                        QString::fromLatin1(text), QMessageBox::Yes | QMessageBox::No, this);
        // Closing the box or pressing Escape gives the No button's answer, so the core gets true
        // for an explicit Yes and false otherwise.
        return box.exec() == QMessageBox::Yes;
    };
    Hooks().showInformation = [this](const std::string& text, const std::string& caption) {
        QMessageBox box(QMessageBox::Information, QString::fromLatin1(caption),
                        QString::fromLatin1(text), QMessageBox::Ok, this);
        // exec() returns when the user has dismissed the box, so the core does not go on before
        // the message has been seen.
        box.exec();
    };
}

// Runs the open or save dialog and gives the chosen path, or nothing when it is cancelled. Paths
// leave here in the file system's own encoding, as currentFile_ holds them, so decodeName and
// encodeName must stay a pair or names beyond ASCII would break.
std::optional<std::string> TForm1::AskFileName(FileDialogKind kind) {
    QFileDialog dialog(this);
    dialog.setNameFilter(QStringLiteral("*.txt (*.txt)"));
    // A name typed without an extension gets this one: "pump" comes back as "pump.txt".
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // The dialogs start where the current file is, or where the last dialog ended.
    const QFileInfo current(QFile::decodeName(QByteArray::fromStdString(currentFile_)));
    // A current file takes precedence over the last directory. For an untitled sheet the file info
    // above is made from an empty name, and both of its uses are behind this test.
    if (!currentFile_.empty()) {
        dialog.setDirectory(current.absolutePath());
    } else if (!lastDirectory_.isEmpty()) {
        dialog.setDirectory(lastDirectory_);
    }
    if (kind == FileDialogKind::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        // The save flow asks its own question before it covers a file.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (!currentFile_.empty())
            dialog.selectFile(current.fileName());
    }
    // The second test guards constFirst() below, which must not be called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    // Recorded after an accepted dialog, so cancelling one does not move the place where the next
    // starts.
    lastDirectory_ = dialog.directory().absolutePath();
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

// Builds the toolbar and the Element menu from one table, so that a button and its menu entry are
// the same action. BuildMainMenu1 must have run: it creates the menu filled here and the actions
// the buttons without a click look up.
void TForm1::BuildToolBar1() {
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(24);
    ToolBar1->setMovable(false);
    ToolBar1->setIconSize(QSize(ImageListSize, ImageListSize));

    // A button with no click of its own shows the menu's action of that name (New, Undo,
    // Redo, Compile): one action, one enabled state, one shortcut. An element button's key
    // is its shortcut while the sheet has the keyboard; Space, Del and the backslash are the
    // sheet's own keys, which its key handler reads.
    struct Button {
        const char* name;
        int picture;
        std::string_view tip;
        std::string_view key;
        std::function<void(TForm1&)> click;
        bool sheetKey = false;
    };
    // An element's button: its picture, tip and key are its kind's; a kind typed into the
    // command window waits for it, any other is placed at once.
    const auto element = [](const char* name, ElementKind kind, bool sheetKey = false) {
        // The traits are dereferenced without a test, so a kind used in the table must have an
        // entry in the traits.
        const ElementTraits& traits = *TraitsOf(kind);
        std::function<void(TForm1&)> click = [kind](TForm1& f) { f.PlaceAtOnce(kind); };
        if (IsTyped(traits.operands.form))
            click = [kind](TForm1& f) { f.ChooseKind(kind); };
        return Button{name, traits.picture, traits.label, traits.key, click, sheetKey};
    };
    using K = ElementKind;
    // A null name marks a separator; the loop tests it before it reads anything else of the entry.
    const Button separator{nullptr, 0, {}, {}, nullptr};
    const std::vector<Button> buttons = {
        {"ToolButton1", 0, "New", {}, nullptr},
        {"ToolButton5", 28, "Open", {}, nullptr},
        {"ToolButton2", 1, "Save", {}, nullptr},
        {"Undo1", -1, "Undo", {}, nullptr},
        {"Redo1", -1, "Redo", {}, nullptr},
        separator,
        {"ToolButton18", 35, "Compile", {}, nullptr},
        separator,
        element("ToolButton3", K::NormallyOpen),
        element("ToolButton4", K::NormallyClosed),
        element("ToolButton12", K::RisingEdge),
        element("ToolButton13", K::FallingEdge),
        element("ToolButton7", K::VerticalLink, true),
        element("ToolButton8", K::HorizontalLine, true),
        element("ToolButton11", K::Inverter),
        element("ToolButton9", K::Coil),
        element("ToolButton10", K::OutputInstruction),
        {"ToolButton16", 15, "Delete", "Del", &TForm1::ToolButton16Click, true},
        separator,
        element("ToolButton19", K::CompareEqual),
        element("ToolButton20", K::CompareGreater),
        element("ToolButton23", K::CompareLess),
        element("ToolButton25", K::CompareNotEqual),
        element("ToolButton26", K::CompareLessEqual),
        element("ToolButton27", K::CompareGreaterEqual),
        separator,
        element("ToolButton29", K::FunctionBox),
    };
    for (const Button& button : buttons) {
        if (button.name == nullptr) {
            ToolBar1->addSeparator();
            // Skipped while the Element menu is empty, so the menu does not open with a separator.
            // Of the table's four separators the first two come before any element; the two after
            // Delete and after the comparisons reach the menu.
            if (!element1_->isEmpty())
                element1_->addSeparator();
            continue;
        }
        // A button with its own click is never looked up. One without asks the menu, and if no
        // action has that name a new one is made with the name as its text.
        QAction* action = button.click ? nullptr : MenuAction(button.name);
        if (action == nullptr) {
            action =
                NamedAction(this, button.name, QString::fromLatin1(button.name), button.picture);
        } else if (button.picture >= 0) {
            // Gives a shared menu action the toolbar's picture, so the icon appears in both
            // places. Undo and Redo have picture -1 and keep whatever icon they have.
            action->setIcon(ImageList1(button.picture));
        }
        ToolBar1->addAction(action);
        if (button.click) {
            QString text = Latin1(button.tip);
            const QString key = Latin1(button.key);
            // Delete, for example, gets the text "Delete", a tab and "Del". Qt shows the part
            // after the tab in the shortcut column but registers no shortcut, so the key press
            // still reaches the sheet's key handler.
            if (button.sheetKey) {
                // The menu shows the key beside the entry, as it shows a shortcut.
                text += u'\t' + key;
            } else {
                action->setShortcut(QKeySequence(key));
            }
            action->setText(text);
            element1_->addAction(action);
        }
        QString tip = Latin1(button.tip);
        // The tip names the table's key where there is one, as in "Delete (Del)", and otherwise
        // the shortcut the shared menu action already carries.
        if (!button.key.empty()) {
            tip += QStringLiteral(" (%1)").arg(Latin1(button.key));
        } else if (!action->shortcut().isEmpty()) {
            tip +=
                QStringLiteral(" (%1)").arg(action->shortcut().toString(QKeySequence::NativeText));
        }
        action->setToolTip(tip);
        if (button.click) {
            // The click is copied into the lambda because the table is local and gone when this
            // method returns. Shared menu actions are not connected here; a second connection
            // would add a second run to each click.
            connect(action, &QAction::triggered, this,
                    Handler([this, click = button.click] { click(*this); }));
        }
    }
}

// Runs after the toolbar has filled the Element menu and BuildCentre has made the scrolling area.
// Separators and the sheet's own keys have no shortcut and are passed over.
void TForm1::BindElementKeys() {
    for (QAction* action : element1_->actions()) {
        if (action->shortcut().isEmpty())
            continue;
        // Plain letters and digits are the sheet's while it has the keyboard; typed into the
        // register grid or the command window they stay letters.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // A shortcut of this context works while a widget holding the action, or a child of it,
        // has the focus. Adding it to the scrolling area covers the view inside as well; without
        // this the keys would be dead on the sheet.
        ScrollBox1->addAction(action);
    }
}

// Finds an action made with this window as its direct parent, and gives nullptr when there is
// none, which BuildToolBar1 takes as the sign to make one. An action of the same name deeper in
// the window is not found.
QAction* TForm1::MenuAction(const char* name) const {
    return findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

void TForm1::BuildPopupMenu1() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    struct Entry {
        const char* name;
        const char* text;
        int picture;
        std::function<void(TForm1&)> click;
    };
    // An element placed at once, with its kind's picture.
    const auto element = [](const char* name, const char* text, ElementKind kind) {
        // These are actions separate from the toolbar's buttons for the same kinds, so a change to
        // the enabled state of one does not reach the other.
        return Entry{name, text, TraitsOf(kind)->picture,
                     [kind](TForm1& f) { f.PlaceAtOnce(kind); }};
    };
    const std::vector<Entry> entries = {
        element("HLine1", "H-Line", ElementKind::HorizontalLine),
        element("VLine1", "V-Line", ElementKind::VerticalLink),
        element("INV1", "INV", ElementKind::Inverter),
        {"DeletePic1", "Delete", 15, &TForm1::ToolButton16Click},
        {nullptr, nullptr, 0, nullptr},
        {"AutoLine1", "AutoLine", 7, [](TForm1&) { AutoLineCommand(); }},
        {"Insert", "Insert-Line", 16, [](TForm1&) { InsertLineCommand(); }},
        {"Delete", "Delete-Line", 17, [](TForm1&) { DeleteLineCommand(); }},
    };
    for (const Entry& entry : entries) {
        // A null name marks the separator, as in the toolbar's table. It must be caught here,
        // before the name is turned into a string and the empty click is connected.
        if (entry.name == nullptr) {
            PopupMenu1->addSeparator();
            continue;
        }
        QAction* action =
            NamedAction(this, entry.name, QString::fromLatin1(entry.text), entry.picture);
        PopupMenu1->addAction(action);
        connect(action, &QAction::triggered, this,
                Handler([this, click = entry.click] { click(*this); }));
    }
    // The Edit menu's clipboard entries, with their keys.
    PopupMenu1->addSeparator();
    // The Edit menu's own actions are added, not copies, so their shortcuts and enabled states
    // agree in both menus. They must exist by now, since the result of the search is not tested.
    for (const char* name : {"Cut1", "Copy1", "Paste1"})
        PopupMenu1->addAction(findChild<QAction*>(QString::fromLatin1(name)));
}

void TForm1::BuildMainMenu1() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    BuildFileMenu(file);
    // The exchange entries go with the file entries, before Exit.
    const qsizetype fileEntries = file->actions().size();
    // The exchange entries are appended to the end of the menu, so those past the count taken
    // above are the new ones: with 9 actions before, mid(9) picks the tenth onwards.
    // AddFileMenuEntries then gives them their place.
    AddExchangeEntries(*this, *file);
    AddFileMenuEntries(file->actions().mid(fileEntries));
    BuildEditMenu(bar->addMenu(QStringLiteral("&Edit")));
    // Filled with the element buttons' actions as the toolbar is built.
    element1_ = bar->addMenu(QStringLiteral("E&lement"));
    element1_->setObjectName(QStringLiteral("Element1"));

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    stlView1_ = NamedAction(this, "STLView1", QStringLiteral("Project View"), -1);
    compileView1_ = NamedAction(this, "CompileView1", QStringLiteral("CompileView"), -1);
    for (QAction* toggle : {stlView1_, compileView1_}) {
        toggle->setCheckable(true);
        view->addAction(toggle);
    }
    // Each tick says whether its pane is shown.
    stlView1_->setChecked(true);
    compileView1_->setChecked(false);
    // Connected to triggered, which setChecked does not emit, so code can correct a tick without
    // running the handler again.
    connect(stlView1_, &QAction::triggered, this, Handler([this] { STLView1Click(); }));
    connect(compileView1_, &QAction::triggered, this, Handler([this] { CompileView1Click(); }));

    // Added here to hold its place between View and Program. Its Simulate and Stop entries belong
    // to LiveMode, which is constructed after this window.
    bar->addMenu(QStringLiteral("Run"));
    BuildProgramMenu(bar->addMenu(QStringLiteral("&Program")));
    BuildToolsMenu(bar->addMenu(QStringLiteral("&Tools")));
    BuildDeviceEntries(view);
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    QAction* about = NamedAction(this, "About1", QStringLiteral("&About..."), -1);
    help->addAction(about);
    connect(about, &QAction::triggered, this, Handler([this] { About1Click(); }));
}

// Builds the left pane from top to bottom: header, project tree, small toolbar. The tree takes the
// spare height through its stretch of 1. The splitter in the constructor becomes the panel's
// parent when it is added there.
QFrame* TForm1::BuildProjectPanel() {
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setMinimumWidth(115);
    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel2 = HeaderLabel(QStringLiteral("ProjectView"), "Panel2", Panel1);
    layout->addWidget(Panel2);
    // The compiler's branch tree in the designer's layout; it keeps no state of its own here.
    TreeView1 = new QTreeWidget(Panel2);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setGeometry(0, 0, 10, 10);
    TreeView1->setEnabled(false);
    TreeView1->hide();

    TreeView2 = new QTreeWidget(Panel1);
    TreeView2->setObjectName(QStringLiteral("TreeView2"));
    TreeView2->setHeaderHidden(true);
    TreeView2->setRootIsDecorated(false);
    TreeView2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView2->setIconSize(QSize(ImageListSize, ImageListSize));
    auto* root = new QTreeWidgetItem(TreeView2, QStringList(QStringLiteral("Vornlet")));
    root->setIcon(0, ImageList1(33));
    QTreeWidgetItem* program = TreeItem(root, "Program", 43);
    TreeItem(program, "Ladder", 32);
    TreeItem(program, "Stl", 31);
    TreeItem(program, "Fun unit", 44);
    QTreeWidgetItem* config = TreeItem(root, "SystemConfig", 29);
    TreeItem(config, "COM", 45);
    TreeItem(config, "CAN", 0);
    TreeItem(config, "PassWord", 0);
    QTreeWidgetItem* plc = TreeItem(root, "PLC", 30);
    TreeItem(plc, "Message", 0);
    TreeItem(plc, "IO config", 0);
    // The top level has no expand arrow, so selecting an item is what opens its branch. Nothing is
    // collapsed again when the selection moves on.
    connect(TreeView2, &QTreeWidget::itemSelectionChanged, this, [this] {
        for (QTreeWidgetItem* selected : TreeView2->selectedItems())
            selected->setExpanded(true);
    });
    layout->addWidget(TreeView2, 1);

    ToolBar2 = new QToolBar(Panel1);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setFixedHeight(23);
    ToolBar2->setIconSize(QSize(ImageListSize, ImageListSize));
    struct Button {
        const char* name;
        const char* caption;
        int picture;
        void (TForm1::*click)();
    };
    const Button buttons[] = {
        {"ToolButton21", "Setting", 29, nullptr},
        {"ToolButton22", "IOconfig", 34, &TForm1::ToolButton22Click},
        {"ToolButton24", "Program", 31, &TForm1::ToolButton24Click},
        {"ToolButton15", "", 32, &TForm1::ToolButton15Click},
    };
    for (const Button& button : buttons) {
        QAction* action =
            NamedAction(this, button.name, QString::fromLatin1(button.caption), button.picture);
        action->setCheckable(true);
        // Qt would take the tip from the caption, and with an empty one the button would have
        // none.
        if (*button.caption == '\0')
            action->setToolTip(QStringLiteral("compiler message"));
        ToolBar2->addAction(action);
        if (button.click != nullptr) {
            // The member pointer is captured by value, since the table it comes from ends with
            // this method.
            connect(action, &QAction::triggered, this,
                    Handler([this, click = button.click] { (this->*click)(); }));
        }
    }
    layout->addWidget(ToolBar2);
    return Panel1;
}

// Stacks the ladder view over the register grid and routes the view's mouse signals to the
// window's handlers. It sets ScrollBox1, PaintBox1 and StringGrid1, which later steps of the
// constructor use without testing them.
QSplitter* TForm1::BuildCentre() {
    Panel4 = new QSplitter(Qt::Vertical, this);
    Panel4->setObjectName(QStringLiteral("Panel4"));

    // The view is the scrolling area's viewport: it draws the rows from the area's position.
    ScrollBox1 = new LadderScrollArea(Panel4);
    PaintBox1 = ScrollBox1->View();
    PaintBox1->setAutoFillBackground(true);
    Colour(PaintBox1, QPalette::Window, clBtnFace);
    PaintBox1->setBackgroundRole(QPalette::Window);
    // Both objects are watched because Qt delivers events of the viewport, such as mouse and
    // paint, to PaintBox1, while the keyboard focus lies with ScrollBox1.
    PaintBox1->installEventFilter(this);
    ScrollBox1->installEventFilter(this);
    connect(PaintBox1, &LadderView::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position,
                   bool doubleClick) {
                RunHandler([&] { PaintBox1MouseDown(button, modifiers, position, doubleClick); });
            });
    connect(PaintBox1, &LadderView::doubleClicked, this, Handler([this] { PaintBox1DblClick(); }));
    connect(PaintBox1, &LadderView::mouseDragged, this,
            [this](QPoint position) { RunHandler([&] { SelectByDrag(position); }); });
    // popup() expects screen coordinates, so the signal's global position is passed on unchanged.
    // The call returns at once, and the chosen entry runs through its own action.
    connect(PaintBox1, &LadderView::contextMenuRequested, this,
            [this](QPoint globalPosition) { PopupMenu1->popup(globalPosition); });
    Panel4->addWidget(ScrollBox1);

    StringGrid1 = new QTableWidget(kRegisterRows, kRegistersPerRow, Panel4);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->verticalHeader()->setFixedWidth(40);
    StringGrid1->verticalHeader()->setMinimumSectionSize(16);
    StringGrid1->verticalHeader()->setDefaultSectionSize(16);
    StringGrid1->horizontalHeader()->setMinimumSectionSize(16);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(38);
    StringGrid1->horizontalHeader()->setFixedHeight(16);
    // Typing on a selected cell starts an edit at once, which is why the element buttons' letter
    // keys must not be shortcuts of the whole window.
    StringGrid1->setEditTriggers(QAbstractItemView::AnyKeyPressed |
                                 QAbstractItemView::DoubleClicked |
                                 QAbstractItemView::EditKeyPressed);
    Colour(StringGrid1, QPalette::Text, clGreen);
    StringGrid1->setFixedHeight(86);
    Panel4->addWidget(StringGrid1);
    // The ladder view takes the spare height; the grid is fixed at 86 pixels and cannot be dragged
    // shut.
    Panel4->setStretchFactor(0, 1);
    Panel4->setCollapsible(1, false);
    Splitter4 = Panel4->handle(1);
    Splitter4->setObjectName(QStringLiteral("Splitter4"));
    // The grid starts hidden together with its handle, in agreement with RegisterGridHidden.
    StringGrid1->hide();
    Splitter4->hide();
    return Panel4;
}

QFrame* TForm1::BuildMessagePane() {
    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setMinimumHeight(100);
    auto* layout = new QVBoxLayout(Panel3);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(HeaderLabel(QStringLiteral("compiler message"), "Label1", Panel3));
    RichEdit1 = new QTextEdit(Panel3);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    // Without wrapping, a long warning stays on one line, in keeping with the pane's rule of one
    // line per warning.
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    // Files dropped over the pane pass on to the main window, which accepts drops, instead of
    // being inserted as text.
    RichEdit1->setAcceptDrops(false);
    // The filter sits on the viewport because a text edit receives its mouse events there and not
    // on the widget itself.
    RichEdit1->viewport()->installEventFilter(this);
    layout->addWidget(RichEdit1, 1);
    Panel3->hide();
    return Panel3;
}

// Makes three labels and stores them in StatusBar1 from left to right, so the index is the panel's
// number. It has to run before FormCreate and the hooks, which may lead to the cursor position
// being shown.
void TForm1::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setFixedHeight(20);
    bar->setSizeGripEnabled(false);
    for (int panel = 0; panel < 3; ++panel) {
        auto* label = new QLabel(bar);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(panel));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        Colour(label, QPalette::WindowText, clGreen);
        label->setMinimumWidth(50);
        // Panels 0 and 1 are sunken boxes exactly 50 pixels wide; panel 2 has 50 as its minimum
        // and grows through its stretch of 1.
        if (panel < 2) {
            label->setFixedWidth(50);
            label->setAlignment(Qt::AlignCenter);
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        }
        // The last panel runs on beyond its 50 pixels for the line-count text.
        bar->addWidget(label, panel == 2 ? 1 : 0);
        StatusBar1.push_back(label);
    }
}

}  // namespace vornlet
