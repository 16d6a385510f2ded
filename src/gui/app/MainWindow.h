// TForm1, the main window: the ladder view in its scrolling area, the toolbars, menus,
// project panel, register grid, compiler message pane and status bar, and the routing of
// every toolbar click, menu choice, key, mouse press, wheel turn and dropped file.
#pragma once

#include <QMainWindow>
#include <QPoint>
#include <optional>
#include <string>
#include <vector>

#include "app/VornletApplication.h"
#include "sheet/UiHooks.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QScrollArea;
class QSplitter;
class QTableWidget;
class QTextEdit;
class QToolBar;
class QTreeWidget;

namespace vornlet {

class LadderView;
class RungError;
class TForm2;
class TForm3;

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
    QScrollArea* ScrollBox1;
    LadderView* PaintBox1;
    QWidget* Splitter4;
    QTableWidget* StringGrid1;
    QFrame* Panel3;
    QTextEdit* RichEdit1;
    QWidget* Splitter1;
    std::vector<QLabel*> StatusBar1;

    // The three toggle states of the project toolbar's buttons.
    bool ProgramWindowHidden = true;
    bool RegisterGridHidden = true;
    bool MessagePaneHidden = true;

    // True when the sheet differs from the one last started, opened or saved.
    bool SheetChanged() const;

    void PreviewKeyPress(const QKeyEvent& event) override;
    // The key handler, on the key's virtual-key code.
    void FormKeyDown(int key);

    // Mouse on the ladder view, in view pixels.
    void PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                            QPoint position, bool doubleClick);
    void PaintBox1DblClick();

    // Opens the first of the dropped files.
    void FormDropFiles(const QStringList& names);

    // The toolbar buttons' handlers.
    void ToolButton5Click();
    void ToolButton2Click();
    void ToolButton18Click();
    void ToolButton16Click();
    void ToolButton22Click();
    void ToolButton24Click();
    void ToolButton15Click();
    void STLView1Click();
    void CompileView1Click();
    void About1Click();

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
    QFrame* BuildProjectPanel();
    QSplitter* BuildCentre();
    QFrame* BuildMessagePane();
    void BuildStatusBar();

    // A toolbar button for an element with operands: the kind waits for the command window.
    void ChooseKind(int kind);
    // A toolbar button for a line, link or INV: the element is placed at once.
    void PlaceAtOnce(int kind);

    void ShowRungFault(const RungError& error);
    void SetMessagePaneVisible(bool visible);
    // Scrolls the view by whole notches of the wheel; false when nothing was turned.
    bool ScrollByWheel(const QWheelEvent& event);

    // Whether the window may close: asks first when the sheet changed.
    bool FormCloseQuery();
    std::optional<std::string> AskFileName(FileDialogKind kind);
    void MarkSheetSaved();
    void OpenAndMarkSaved(const std::string& name);

    static constexpr int kMessagePaneHeight = 101;

    QSplitter* messageSplit_ = nullptr;
    TForm2* commandWindow_ = nullptr;
    TForm3* statementListWindow_ = nullptr;
    QAction* compileView1_ = nullptr;
    QAction* stlView1_ = nullptr;
    // The sheet as last started, opened or saved.
    std::vector<std::string> savedSheet_;
    QString lastDirectory_;
    int wheelRemainder_ = 0;
};

}  // namespace vornlet
