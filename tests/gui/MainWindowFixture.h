// A fresh editor per test: the modules started, the three windows created, the main window
// shown; and the few moves that the main-window tests make on it.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <memory>

#include "ModalAnswers.h"
#include "core/compiler/Compiler.h"
#include "core/sheet/LadderSheet.h"
#include "core/view/SheetGeometry.h"
#include "gui/app/EditorWindows.h"
#include "gui/view/LadderScrollArea.h"
#include "gui/view/LadderView.h"

namespace vornlet::test {

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        guard_ = ModalAnswers::Guard();
        StartSheetModule();
        StartCompilerModule();
        windows_ = std::make_unique<EditorWindows>();
        form1().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form1()));
    }
    void TearDown() override {
        windows_.reset();
        QStringList seen(guard_->Seen().begin(), guard_->Seen().end());
        EXPECT_EQ(guard_->Unexpected(), 0) << "unexpected: " << seen.join(u'|').toStdString();
    }

    EditorWindows& windows() { return *windows_; }
    // Closes the editor without a question and starts a fresh one, as a second run would.
    void RestartEditor() {
        windows_.reset();
        StartSheetModule();
        StartCompilerModule();
        windows_ = std::make_unique<EditorWindows>();
        form1().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form1()));
    }

    // A menu command's shortcut, pressed in the main window.
    void PressKeys(QKeySequence keys) {
        // Keys go to the active window, and a person types into the editor's.
        form1().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form1()));
        QTest::keySequence(&form1(), keys);
    }

    TForm1& form1() { return windows_->form1; }
    TForm2& form2() { return windows_->form2; }
    TForm3& form3() { return windows_->form3; }

    QAction* Action(const char* name) {
        auto* action = form1().findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }

    // Clicks a toolbar button with the mouse, as a person does.
    void ClickButton(const char* name) {
        QAction* action = Action(name);
        QWidget* button = form1().ToolBar1->widgetForAction(action);
        if (button == nullptr)
            button = form1().ToolBar2->widgetForAction(action);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    static QPoint CellCentre(int col, int row) { return {CellLeft(col) + 25, CellTop(row) + 20}; }

    void PressCell(int col, int row, Qt::KeyboardModifiers modifiers = {},
                   Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(form1().PaintBox1, button, modifiers, CellCentre(col, row));
    }

    // An element button and its operands typed into the command window, with Enter.
    void Type(const char* button, const char* text) {
        ClickButton(button);
        QTest::keyClicks(form2().Edit1(), QString::fromLatin1(text));
        QTest::keyClick(form2().Edit1(), Qt::Key_Return);
    }

    // The contact "X000" placed at a cell as a person does it: an undoable change.
    void PlaceContact(int col, int row) {
        PressCell(col, row);
        Type("ToolButton3", "x000");
    }

    // A sheet of the given number of empty lines, as the line operations leave it.
    void EmptyLines(int count) {
        LoadSheet(std::vector<std::string>(static_cast<size_t>(count), EmptyRowText()));
        form1().ScrollBox1->SetSheetHeight(SheetViewHeight());
    }

private:
    std::unique_ptr<ModalAnswers> guard_;
    std::unique_ptr<EditorWindows> windows_;
};

// The editor with a scratch folder for its files, and files dropped onto its window.
class FilesFixture : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(folder_.isValid());
    }

    QString Path(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }
    QString FolderPath() const { return folder_.path(); }
    static std::string Bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

    void Drop(const QStringList& paths) {
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        QMimeData data;
        data.setUrls(urls);
        QDropEvent drop(QPointF(300, 200), Qt::CopyAction, &data, Qt::LeftButton, {});
        // The application delivers a drop only during a drag that the window system runs, so
        // the test hands the event to the window's own event handler.
        static_cast<QObject&>(form1()).event(&drop);
    }

private:
    QTemporaryDir folder_;
};

}  // namespace vornlet::test
