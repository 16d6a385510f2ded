// The application's general error handler and key preview, on plain widgets.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <stdexcept>

#include "ModalAnswers.h"
#include "core/base/Errors.h"
#include "core/compiler/CompileError.h"
#include "gui/app/VornletApplication.h"

namespace vornlet {
namespace {

using test::ModalAnswers;

// The same connected handler is clicked twice, first failing and then not. The counters tell code
// skipped by the throw (before 1, after 0) from a handler that is still connected and runs to its
// end (before 2, after 1).
TEST(ErrorHandler, ErrorFromAClickIsShownTheRestOfTheHandlerSkippedAndTheProgramGoesOn) {
    QPushButton button(QStringLiteral("go"));
    int before = 0;
    int after = 0;
    bool fail = true;
    QObject::connect(&button, &QPushButton::clicked, Handler([&] {
        ++before;
        if (fail)
            throw ListIndexError(-1);
        ++after;
    }));
    button.show();
    // The answer has to be in place before the click: mouseClick delivers the press and release
    // synchronously, so the message comes up and must be dismissed inside that call.
    ModalAnswers answers({ModalAnswers::Click(QMessageBox::Ok)});
    QTest::mouseClick(&button, Qt::LeftButton);
    // An ASSERT, because the next line indexes the list and must not run when it is empty.
    ASSERT_EQ(answers.Seen().size(), 1u);
    EXPECT_EQ(answers.Seen()[0], QStringLiteral("List index out of bounds (-1)"));
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 0);

    fail = false;
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 1);
    // Still one message in total, so the click that succeeded showed none.
    EXPECT_EQ(answers.Seen().size(), 1u);
}

// An event handler that does not guard itself: the application's notify is the last edge.
class FailingReceiver : public QObject {
public:
    // The User event throws straight out of event(), with no Handler around it; other types get
    // the normal QObject treatment.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User)
            throw std::runtime_error("disk full");
        return QObject::event(event);
    }
};

TEST(ErrorHandler, ErrorThatReachesTheApplicationIsShownAndDeliveryGoesOn) {
    FailingReceiver receiver;
    ModalAnswers answers({ModalAnswers::Click(QMessageBox::Ok)});
    QEvent event(QEvent::User);
    // sendEvent hands back the result of notify. A true here means that the exception ended inside
    // the application and the event counts as handled, although the receiver never returned.
    EXPECT_TRUE(QApplication::sendEvent(&receiver, &event));
    ASSERT_EQ(answers.Seen().size(), 1u);
    EXPECT_EQ(answers.Seen()[0], QStringLiteral("disk full"));
    EXPECT_EQ(answers.Unexpected(), 0);
}

// Memory that runs out in a handler (a compile, an opening) is a message, not an abort.
TEST(ErrorHandler, RunningOutOfMemoryIsShownAsSuch) {
    QPushButton button(QStringLiteral("go"));
    // What bad_alloc's own what() says depends on the standard library, so the fixed wording
    // expected below needs a case of its own in the handler.
    QObject::connect(&button, &QPushButton::clicked, Handler([] { throw std::bad_alloc(); }));
    button.show();
    ModalAnswers answers({ModalAnswers::Click(QMessageBox::Ok)});
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_EQ(answers.Seen().size(), 1u);
    EXPECT_EQ(answers.Seen()[0], QStringLiteral("Out of memory"));
    EXPECT_EQ(answers.Unexpected(), 0);
}

// The box shows the problem's text alone, whatever place and kind of failure it carries.
TEST(ErrorHandler, ASystemErrorShowsItsTextWithoutItsPlace) {
    // std::function gives the lambdas, each of its own type, one common type to be stored under.
    // The texts are compared whole, so a trace of "a gap" or of the numbers given to RungError
    // would fail the first case.
    const std::vector<std::pair<std::function<void()>, QString>> cases = {
        {[] { throw RungError("Rung at lines 2 to 3 cannot be written", "a gap", 2, 3, 4, 2); },
         QStringLiteral("Rung at lines 2 to 3 cannot be written")},
        {[] { throw FileOpenError("prog.txt", "Permission denied"); },
         QStringLiteral("Cannot open file prog.txt: Permission denied")},
        {[] { throw CompileMemoryError(); },
         QStringLiteral("Not enough memory to compile the sheet")},
        {[] { throw OutOfMemoryError(); }, QStringLiteral("Out of memory")},
    };
    // Button and answers are made anew in each round. No earlier connection can throw again, and
    // one message is the right count for every case.
    for (const auto& [raise, text] : cases) {
        QPushButton button(QStringLiteral("go"));
        QObject::connect(&button, &QPushButton::clicked, Handler(raise));
        button.show();
        ModalAnswers answers({ModalAnswers::Click(QMessageBox::Ok)});
        QTest::mouseClick(&button, Qt::LeftButton);
        ASSERT_EQ(answers.Seen().size(), 1u) << text.toStdString();
        EXPECT_EQ(answers.Seen()[0], text);
        EXPECT_EQ(answers.Unexpected(), 0);
    }
}

class PreviewingWindow : public QWidget, public KeyPreviewWindow {
public:
    // Both children get the window as parent, so it deletes them; the layout only places them.
    PreviewingWindow() : edit(new QLineEdit(this)), grid(new QTableWidget(2, 2, this)) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(edit);
        layout->addWidget(grid);
    }
    // The key is recorded before the refusal, so a refused "!" is in keys as well.
    void PreviewKeyPress(const QKeyEvent& event) override {
        keys.push_back(event.key());
        if (event.key() == Qt::Key_Exclam)
            throw VornletError("refused");
    }
    QLineEdit* edit;
    QTableWidget* grid;
    std::vector<int> keys;
};

TEST(KeyPreview, WindowSeesEachKeyOnceAndTheFocusedControlStillGetsIt) {
    PreviewingWindow window;
    window.show();
    QTest::keyClicks(window.edit, QStringLiteral("a b"));
    // The whole vector is compared, so a key reported a second time, or out of order, fails as
    // surely as a missing one.
    EXPECT_EQ(window.keys, (std::vector<int>{Qt::Key_A, Qt::Key_Space, Qt::Key_B}));
    EXPECT_EQ(window.edit->text(), QStringLiteral("a b"));
}

TEST(KeyPreview, KeyThatAGridHandsToItsCellEditorIsSeenOnce) {
    PreviewingWindow window;
    window.show();
    // Typing opens an editor for the current cell, so there has to be one before the key is sent.
    window.grid->setCurrentCell(1, 1);
    QTest::keyClick(window.grid, Qt::Key_Q);
    // The grid opens the editor on this key and then forwards the same event to it. That is two
    // deliveries for one stroke, and the preview may report only the first.
    EXPECT_EQ(window.keys, (std::vector<int>{Qt::Key_Q}));
    auto* editor = window.grid->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("q"));
}

TEST(KeyPreview, AnErrorInThePreviewKeepsTheKeyFromTheControl) {
    PreviewingWindow window;
    window.show();
    ModalAnswers answers({ModalAnswers::Click(QMessageBox::Ok)});
    // Three keys, one refusal: "x" reaches the edit, "!" throws in the preview and never arrives,
    // and "y" is delivered normally after the message is closed.
    QTest::keyClicks(window.edit, QStringLiteral("x!y"));
    EXPECT_EQ(window.edit->text(), QStringLiteral("xy"));
    ASSERT_EQ(answers.Seen().size(), 1u);
    EXPECT_EQ(answers.Seen()[0], QStringLiteral("refused"));
}

}  // namespace
}  // namespace vornlet
