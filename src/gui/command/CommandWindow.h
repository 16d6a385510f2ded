// The command window TForm2: a borderless, stay-on-top window in which the operand text of
// the pending element is typed, with the pending kind's picture, letter conversion, hint
// line and dragging by the hint line.
#pragma once

#include <QPoint>
#include <QWidget>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace vornlet {

class DeviceComments;

class TForm2 : public QWidget {
    Q_OBJECT

public:
    // Created hidden at (415, 518). Installs the command-window hooks (text, setting the
    // text, hiding) for the core; the destructor removes them.
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // Shows the window and makes it active, with the edit field taking the keyboard.
    void ShowCommandWindow();
    // What the run button and Enter run: the interpreter unless the main window wraps it
    // (to keep the change for undo).
    void SetCommandRunner(std::function<void()> runner);
    // The device names a typed operand may use instead of a device; none by default.
    void SetDeviceNames(const DeviceComments* names) { names_ = names; }

    QLineEdit* Edit1() const { return edit1_; }
    QToolButton* ToolButton2() const { return toolButton2_; }
    QToolButton* ToolButton3() const { return toolButton3_; }
    QLabel* Panel1() const { return panel1_; }
    // The ImageList1 index that ToolButton1 shows.
    int ToolButton1Picture() const { return toolButton1Picture_; }

signals:
    // Escape closed the window: nothing was placed, and the keyboard goes back to the sheet.
    void dismissed();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormActivate();
    void Edit1Change();
    void Edit1KeyDown(int key);
    void Edit1KeyPress(const QString& typed);
    void ToolButton2Click();
    void ToolButton3Click();
    // Runs the command unless the controller refuses an operand, whose reason the hint line
    // then shows while the window stays open with the text.
    void RunTyped();
    bool Panel1Mouse(QEvent* event);

    QFrame* toolBar1_;
    QToolButton* toolButton1_;
    QLineEdit* edit1_;
    QToolButton* toolButton2_;
    QToolButton* toolButton3_;
    QLabel* panel1_;
    int toolButton1Picture_ = 2;
    std::function<void()> runCommand_;
    const DeviceComments* names_ = nullptr;

    // The button that drags the window; NoButton while no drag is on.
    Qt::MouseButton dragButton_ = Qt::NoButton;
    QPoint dragStartGlobal_;
    QPoint dragStartWindow_;
};

}  // namespace vornlet
