// Closing the main window while a Send waits for a connect that never completes ends the
// program's event loop at once; the Send is abandoned with its socket.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <QTest>
#include <memory>

#include "TestPeer.h"
#include "core/base/UiHooks.h"
#include "core/compiler/Compiler.h"
#include "core/compiler/ListingGrid.h"
#include "core/sheet/LadderSheet.h"
#include "gui/app/EditorWindows.h"

namespace vornlet::test {
namespace {

TEST(ClosingDuringSendTest, EndsTheEventLoopAndAbandonsTheSend) {
    StartSheetModule();
    StartCompilerModule();
    auto windows = std::make_unique<EditorWindows>();
    TForm1& form1 = windows->form1;
    TForm3& form3 = windows->form3;
    form1.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form1));
    // A listing that a compile has just written, so that Send does not ask first.
    StatementGrid().WriteListing({BareStatement(Op::End)});
    ListingChanged();
    TestPeer peer(PeerKind::NeverAccept);
    form3.show();
    form3.PortEdit->setText(QString::fromStdString(peer.PortText()));
    QPointer<ListingSendJob> job;
    bool closed = false;
    // As the user does, from inside the running program: Send, then close the main window.
    QTimer::singleShot(0, &form1, [&] {
        QTest::mouseClick(form3.BitBtn1, Qt::LeftButton);
        job = form3.TcpClient1;
        QTimer::singleShot(0, &form1, [&] { closed = form1.close(); });
    });
    // Only keeps a fault from hanging the test run; it does not decide the outcome.
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    safety.start(60000);
    const int status = QApplication::exec();
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(closed);
    // The loop ended while the connect was still pending: nothing waited for the Send.
    ASSERT_FALSE(job.isNull());
    EXPECT_FALSE(job->IsFinished());
    EXPECT_EQ(form3.TcpClient1, job.data());
    // The window's end takes the Send and its socket with it.
    windows.reset();
    EXPECT_TRUE(job.isNull());
}

}  // namespace
}  // namespace vornlet::test
