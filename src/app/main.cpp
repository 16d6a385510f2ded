// The program entry of the editor: module start-up, the application, the three windows, and
// the event loop until the main window is closed.
#include "app/EditorWindows.h"
#include "app/VornletApplication.h"
#include "compiler/Compiler.h"
#include "sheet/LadderSheet.h"

int main(int argc, char** argv) {
    vornlet::StartSheetModule();
    vornlet::StartCompilerModule();
    vornlet::VornletApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vornlet"));
    vornlet::EditorWindows windows;
    windows.form1.show();
    return QApplication::exec();
}
