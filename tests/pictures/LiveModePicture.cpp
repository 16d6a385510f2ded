// Draws the README's picture of live mode: the editor simulating a holding circuit and a
// timer, power flow on the diagram, the timing chart below it, grabbed from the offscreen
// platform. Usage: vornlet_live_picture OUT.png
#include <QCheckBox>
#include <QDockWidget>
#include <QImage>
#include <QLineEdit>
#include <cstdio>

#include "SheetBuilder.h"
#include "SheetTestAccess.h"
#include "core/compiler/Compiler.h"
#include "core/sheet/LadderSheet.h"
#include "core/view/SheetGeometry.h"
#include "gui/app/EditorWindows.h"
#include "gui/app/VornletApplication.h"
#include "gui/live/InputPanel.h"
#include "gui/view/LadderScrollArea.h"
#include "gui/view/LadderView.h"

namespace {

using namespace vornlet;

// X000 starts the motor Y000, which holds itself until X001 stops it; Y000 runs the timer
// T000, whose contact lights Y001 after 2 s.
const std::vector<std::string> kSheet = {
    "X000 /X001 ~~ (Y000)",
    "Y000|",
    "Y000 ~~ (T000,K20)",
    "T000 ~~ (Y001)",
};

// Inputs per scan, through the panel's boxes as a user ticks them: X000 pressed for a moment
// now and then, X001 between two presses; at the end X000 again, the timer part-way.
void Drive(LiveMode& live) {
    const auto press = [&live](int input) {
        live.Panel()->Box(input)->toggle();
        live.Step();
        live.Step();
        live.Step();
        live.Panel()->Box(input)->toggle();
    };
    for (int scan = 0; scan < static_cast<int>(LiveImages::kHistoryScans) - 12; ++scan) {
        if (scan % 150 == 20)
            press(0);
        else if (scan % 150 == 120 || scan == 360)
            press(1);
        else
            live.Step();
    }
    live.Panel()->Box(0)->toggle();
    for (int scan = 0; scan < 12; ++scan)
        live.Step();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vornlet_live_picture OUT.png\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    VornletApplication app(argc, argv);
    StartSheetModule();
    StartCompilerModule();
    EditorWindows windows;
    LoadSheet(testing::BuildRows(kSheet));
    windows.form1.ScrollBox1->SetSheetHeight(SheetViewHeight());
    windows.form1.resize(980, 600);
    windows.form1.show();
    windows.live.SetScanClock(false);
    windows.live.Simulate();
    Drive(windows.live);
    // The chart's own field, as a user types it: the timer's value beside the bits.
    auto* devices = windows.form1.findChild<QLineEdit*>(QStringLiteral("ChartDevices"));
    devices->setText(QStringLiteral("X000 X001 Y000 Y001 T000"));
    emit devices->editingFinished();
    auto* chart = windows.form1.findChild<QDockWidget*>(QStringLiteral("ChartPanel"));
    windows.form1.resizeDocks({chart}, {200}, Qt::Vertical);
    PutCursorRow(LineCount + 1);  // the cursor out of the picture, as printed pictures have it
    QCoreApplication::processEvents();
    const QImage picture = windows.form1.grab().toImage();
    if (!picture.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "vornlet_live_picture: cannot write %s\n", argv[1]);
        return 1;
    }
    windows.live.Stop();
    return 0;
}
