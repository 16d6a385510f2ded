// TForm1, the main window: the ladder view in its scrolling area, the toolbars, menus,
// project panel, register grid, compiler message pane and status bar, and the routing of
// every toolbar click, menu choice, key, mouse press, wheel turn and dropped file.
#pragma once

#include <QMainWindow>
#include <QPoint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/base/UiHooks.h"
#include "core/codec/ElementKinds.h"
#include "core/compiler/Listing.h"
#include "core/compiler/ProgramCheck.h"
#include "core/device/DeviceComments.h"
#include "core/plc/PlcRuntime.h"
#include "core/proof/Verification.h"
#include "core/sheet/CellBlock.h"
#include "core/sheet/RowSplice.h"
#include "core/sheet/SheetDocument.h"
#include "gui/app/VornletApplication.h"
#include "gui/events/UndoHistory.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QSplitter;
class QTableWidget;
class QTextEdit;
class QToolBar;
class QTreeWidget;

namespace vornlet {

class CrossReferenceWindow;
class LadderScrollArea;
class LadderView;
class RungError;
class RungMarkCheck;
class TForm2;
class TForm3;
class DevicesWindow;
class VerifyWindow;

// Live mode's simulation of a counterexample: the image after its scans, or none when it did
// not start.
using CounterexamplePlayer =
    std::function<std::optional<DeviceImage>(const proof::Counterexample&)>;

class TForm1 : public QMainWindow, public KeyPreviewWindow {
    Q_OBJECT

public:
    // The creation handler: toggle states, register grid labels, a sheet of one empty line
    // and the compiler's empty lists; installs the hooks through which the core reaches the
    // window. The command and statement-list windows are attached after it exists.
    TForm1();
    // The destruction handler: releases the sheet and the compiler's lists, removes the hooks.
    ~TForm1() override;

    void AttachWindows(TForm2* commandWindow, TForm3* statementListWindow);

    // The controls, named as in the window's layout.
    QToolBar* ToolBar1;
    QMenu* PopupMenu1;
    QFrame* Panel1;
    QLabel* Panel2;
    QTreeWidget* TreeView1;
    QTreeWidget* TreeView2;
    QToolBar* ToolBar2;
    QWidget* Splitter2;
    QSplitter* Panel4;
    // The view scrolls by rows: PaintBox1 is ScrollBox1's viewport.
    LadderScrollArea* ScrollBox1;
    LadderView* PaintBox1;
    QWidget* Splitter4;
    QTableWidget* StringGrid1;
    QFrame* Panel3;
    QTextEdit* RichEdit1 = nullptr;
    QWidget* Splitter1;
    std::vector<QLabel*> StatusBar1;

    // The three toggle states of the project toolbar's buttons.
    bool ProgramWindowHidden = true;
    bool RegisterGridHidden = true;
    bool MessagePaneHidden = true;

    // True when the sheet differs from the one last started, opened or saved: the undo
    // history is away from its clean state.
    bool SheetChanged() const;
    UndoHistory* UndoStack() const { return undoStack_; }
    // The file the sheet was last opened from or saved to; empty for a new sheet.
    const std::string& CurrentFile() const { return currentFile_; }

    // The File menu's flows. Each asks Save / Discard / Cancel first where the sheet would be
    // replaced while it has changes; Save writes to the current file without asking again.
    void NewFile();
    void OpenFile();
    bool SaveFile();
    bool SaveFileAs();
    // Opens a named file (a drop, the open dialog's choice): the history starts afresh.
    void LoadFile(const std::string& name);
    // Replaces the sheet by a PLCopen project's diagram, as Open replaces it by a file: asks
    // first where the sheet has changes, starts a new history, and leaves the sheet untitled
    // and unsaved, so that Save asks for a ladder file instead of covering the one opened.
    void ImportFile();
    // The program's device comments, opened and saved with the sheet beside its file.
    const DeviceComments& Devices() const { return deviceComments_; }
    // Replaces the device comments as one step of the undo history.
    void ChangeDevices(const QString& text, DeviceComments after);
    // View > Device names: each named device's name under its element.
    void SetDeviceNamesShown(bool shown);
    bool DeviceNamesShown() const;
    // The Devices window, made on first use; nullptr before.
    DevicesWindow* Devices1() const { return devicesWindow_; }
    // The message of a damaged comment file met by the last open; empty when it was sound.
    const QString& DeviceCommentsProblem() const { return deviceCommentsProblem_; }

public slots:
    // Tools > Devices...: shows the Devices window.
    void ShowDevices();

public:
    // Adds a group of entries to the File menu, before Exit.
    void AddFileMenuEntries(const QList<QAction*>& actions);

    // Cut, copy and paste of the selected cells (the cursor cell when nothing is selected)
    // through the system clipboard, as the rows' own text.
    void CutCells();
    void CopyCells();
    void PasteCells();
    // The selected rectangle, if any.
    std::optional<CellRect> Selection() const;

    void PreviewKeyPress(const QKeyEvent& event) override;
    // The key handler, on the key's virtual-key code; Ctrl matters to Home and End only.
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // Find, replace and go to. FindOperand moves the cursor to the next cell (the one before,
    // backward) whose operands name the device the text names or contain the text, and
    // highlights it; false when no cell does.
    bool FindOperand(const QString& text, bool forward);
    // Replaces a device by another in every cell, or only in the selection, as one step of
    // the undo history; the number of cells changed. A refusal is the error.
    int ReplaceDevice(const QString& from, const QString& to, bool inSelection);
    // Moves the cursor to the first cell of a line or of a rung, both counted from 1; a
    // number beyond the sheet is the error.
    void GoToLine(int line);
    void GoToRung(int rung);
    // The files opened or saved during this run, the latest first.
    const QStringList& RecentFiles() const { return recentFiles_; }

    // Mouse on the ladder view, in view pixels.
    void PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                            QPoint position, bool doubleClick);
    void PaintBox1DblClick();

    // Opens the first of the dropped files.
    void FormDropFiles(const QStringList& names);

    // The toolbar buttons' handlers.
    void ToolButton5Click();
    void ToolButton2Click();
    void ToolButton2AsClick();
    void Exit1Click();
    // Compiles; a refused rung shows its lines and reason in the pane, and the error box
    // gets them as a second line where its own text does not already say why.
    void ToolButton18Click();
    // The compile button's command, returning the listing it wrote; throws as the button does.
    Listing Compile();
    // The check that marks each rung in the view's margin after every change of the rows.
    RungMarkCheck* MarkCheck() const { return markCheck_; }
    // The figures of the last compile that went through, as the message pane showed them;
    // zero before the first.
    const CompileSummary& LastCompileSummary() const { return lastCompile_; }
    void ToolButton16Click();
    void ToolButton22Click();
    void ToolButton24Click();
    void ToolButton15Click();
    void STLView1Click();
    void CompileView1Click();
    void About1Click();

public slots:
    // Tools: the cross reference window of the sheet as it is now, and the program check's
    // warnings in the message pane (a compile shows them too, after its summary).
    void ShowCrossReference();
    void RunProgramCheck();
    CrossReferenceWindow* CrossReferenceView() const { return crossReference_; }
    // Program > Verify...: the invariants kept beside the program file, proved on the diagram.
    void ShowVerify();
    VerifyWindow* VerifyView() const { return verifyWindow_; }
    const std::vector<std::string>& Invariants() const { return invariants_; }
    void SetCounterexamplePlayer(CounterexamplePlayer player) { player_ = std::move(player); }
    // The warnings the message pane shows, one a line after its first line.
    const std::vector<ProgramWarning>& PaneWarnings() const { return paneWarnings_; }
    // Puts the cursor on a cell of the sheet (line from 1, column from 0) and shows it.
    void GoToCell(int line, int column);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void SetupRegisterGrid();
    void InstallHooks();
    void BuildToolBar1();
    void BuildPopupMenu1();
    void BuildMainMenu1();
    // The menu's action of that name, made before the toolbar that shows it too.
    QAction* MenuAction(const char* name) const;
    void BuildFileMenu(QMenu* file);
    void BuildEditMenu(QMenu* edit);
    void BuildProgramMenu(QMenu* program);
    void BuildToolsMenu(QMenu* tools);
    // The element buttons' keys act while the sheet has the keyboard, and their menu entries
    // show them.
    void BindElementKeys();
    // The dialogs of Find..., Replace... and Go to line....
    void FindDialog();
    void FindAgain(bool forward);
    void ReplaceDialog();
    void GoToDialog();
    // Program > Check: each rung's outcome in the message pane.
    void CheckRungs();
    // Program > Send...: the statement-list window, whose Send button sends.
    void ShowSendWindow();
    void RememberRecent(const std::string& file);
    void UpdateRecentMenu();
    // The keys that change the sheet act only while it, not the register grid, is typed to.
    bool SheetHasKeyboard() const;
    // Down on the last line: a new last line, the cursor on it.
    void AppendLine();
    QFrame* BuildProjectPanel();
    QSplitter* BuildCentre();
    QFrame* BuildMessagePane();
    void BuildStatusBar();

    // A toolbar button for an element with operands: the kind waits for the command window.
    void ChooseKind(ElementKind kind);
    // A toolbar button for a line, link or INV: the element is placed at once.
    void PlaceAtOnce(ElementKind kind);
    // The command window's run button: the interpreter, as one undoable change.
    void RunCommand();

    // The cursor moved, from any source: status bar, scrolled into view, repainted.
    void CursorMoved();
    void ShowCursorPosition();
    // Arrow keys: a plain one drops the selection, a shifted one stretches it.
    void SelectByKey(CursorCell from, bool extend);
    void SelectByDrag(QPoint position);
    void SetSelection(std::optional<CellRect> selection);
    std::optional<CellRect> CopySelection();
    void UpdateTitle();
    void MarkListingStale();

    void ShowRungFault(const RungError& error);
    // A plain press on a refused rung's mark puts the cursor on the cell at fault.
    void GoToMarkedCell(QPoint position);
    // The rung's lines and the reason, as the message pane shows them.
    static QString RungFaultText(const RungError& error);

public:
    // The error box's text for a refused rung: its own, and where that does not say why, the
    // rung's lines and the reason as a second line.
    static QString ErrorBoxText(const RungError& error);

private:
    void SetMessagePaneVisible(bool visible);
    // The pane's first line, then one line per warning.
    void ShowPaneWarnings(const QString& head, std::vector<ProgramWarning> warnings);
    // A click on a warning's line puts the cursor on its place.
    void MessagePaneClicked(QPoint position);
    // Scrolls the view by whole notches of the wheel; false when nothing was turned.
    bool ScrollByWheel(const QWheelEvent& event);

    // Whether the sheet may be closed or replaced: asks Save / Discard / Cancel when it
    // changed.
    bool FormCloseQuery();
    std::optional<std::string> AskFileName(FileDialogKind kind);
    void SavedAs(const std::string& name);
    // After a new, opened or imported sheet: no transfer pending, the file it belongs to, a
    // new history, the cursor shown.
    void SheetReplaced(const std::string& file);
    void StartHistory();
    // The comments beside a ladder file just opened; a damaged file leaves what could be read
    // of it and a message, and the sheet opens all the same.
    void OpenDeviceComments(const std::string& ladderFile);
    void ReplaceDeviceComments(DeviceComments table);
    void SaveDeviceComments(const std::string& ladderFile);
    void DeviceCommentsChanged();
    void BuildDeviceEntries(QMenu* view);
    // The invariants beside a ladder file; a file that cannot be read leaves none, and is not
    // written over until the invariants are changed.
    void OpenInvariants(const std::string& ladderFile);
    void SaveInvariants(const std::string& ladderFile);
    void InvariantsChanged();

    static constexpr int kMessagePaneHeight = 101;

    QSplitter* messageSplit_ = nullptr;
    TForm2* commandWindow_ = nullptr;
    TForm3* statementListWindow_ = nullptr;
    QAction* compileView1_ = nullptr;
    QAction* stlView1_ = nullptr;
    UndoHistory* undoStack_ = nullptr;
    QMenu* file1_ = nullptr;
    QMenu* element1_ = nullptr;
    QMenu* recent1_ = nullptr;
    QStringList recentFiles_;
    QString findText_;
    QAction* exitSeparator_ = nullptr;
    std::string currentFile_;
    QString lastDirectory_;
    // Where a selection by drag or shifted arrows started.
    std::optional<CursorCell> selectionAnchor_;
    int wheelRemainder_ = 0;
    CompileSummary lastCompile_;
    DeviceComments deviceComments_;
    QString deviceCommentsProblem_;
    DevicesWindow* devicesWindow_ = nullptr;
    QAction* deviceNames1_ = nullptr;
    CrossReferenceWindow* crossReference_ = nullptr;
    std::vector<std::string> invariants_;
    QString invariantsProblem_;  // why the file beside the program could not be read
    VerifyWindow* verifyWindow_ = nullptr;
    CounterexamplePlayer player_;
    std::vector<ProgramWarning> paneWarnings_;
    RungMarkCheck* markCheck_ = nullptr;
};

}  // namespace vornlet
