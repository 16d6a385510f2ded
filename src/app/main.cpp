// The program entry of the editor: --version and --help, module start-up, the application,
// the three windows, and the event loop until the main window is closed.
#include <cstring>
#include <iostream>

#include "app/EditorWindows.h"
#include "app/VornletApplication.h"
#include "compiler/Compiler.h"
#include "sheet/LadderSheet.h"

namespace {

const char* const kUsage =
    "usage: vornlet [FILE]\n"
    "\n"
    "The Vornlet ladder editor: draw a relay-ladder program, compile it to a statement list\n"
    "and send that to a controller. FILE, a ladder file, is opened at start.\n"
    "\n"
    "  --help      show this text\n"
    "  --version   show the version\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << kUsage;
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "vornlet " VORNLET_VERSION "\n";
        return 0;
    }
    vornlet::StartSheetModule();
    vornlet::StartCompilerModule();
    vornlet::VornletApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vornlet"));
    QApplication::setApplicationVersion(QStringLiteral(VORNLET_VERSION));
    vornlet::EditorWindows windows;
    windows.form1.show();
    // A file named on the command line (the desktop entry passes one) opens as a drop would.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        vornlet::RunHandler([&] { windows.form1.FormDropFiles({arguments.at(1)}); });
    return QApplication::exec();
}
