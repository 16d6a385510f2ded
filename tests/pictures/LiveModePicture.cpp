// Draws the README's picture of live mode: the editor simulating a holding circuit and a
// timer, power flow on the diagram, the timing chart below it, grabbed from the offscreen
// platform. Usage: vornlet_live_picture OUT.png
#include <QDockWidget>
#include <QImage>
#include <QLineEdit>
#include <cstdio>

#include "SheetBuilder.h"
#include "app/EditorWindows.h"
#include "app/VornletApplication.h"
#include "compiler/Compiler.h"
#include "sheet/LadderSheet.h"
#include "view/LadderView.h"
#include "view/SheetGeometry.h"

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

// Inputs per scan: X000 pressed for a moment, later X001.
void Drive(LiveMode& live) {
    for (int scan = 0; scan < 90; ++scan) {
        if (scan == 10 || scan == 14)
            live.Simulation()->ToggleInput(0);
        if (scan == 70 || scan == 74)
            live.Simulation()->ToggleInput(1);
        live.Step();
    }
    // On again, the timer part-way, so that the diagram shows power and a value.
    live.Simulation()->ToggleInput(0);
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
    windows.form1.resize(980, 720);
    windows.form1.show();
    windows.live.SetScanClock(false);
    windows.live.Simulate();
    Drive(windows.live);
    // The chart's own field, as a user types it: the timer's value beside the bits.
    auto* devices = windows.form1.findChild<QLineEdit*>(QStringLiteral("ChartDevices"));
    devices->setText(QStringLiteral("X000 X001 Y000 Y001 T000"));
    emit devices->editingFinished();
    windows.form1.findChild<QDockWidget*>(QStringLiteral("ChartPanel"))->setMinimumHeight(260);
    CursorRow = LineCount;  // the cursor out of the picture's way
    QCoreApplication::processEvents();
    const QImage picture = windows.form1.grab().toImage();
    if (!picture.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "vornlet_live_picture: cannot write %s\n", argv[1]);
        return 1;
    }
    windows.live.Stop();
    return 0;
}
