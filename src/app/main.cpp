// The program entry of the editor: --version and --help, the command line checked, module
// start-up, the application, the three windows, and the event loop until the main window is
// closed.
#include <QFile>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/compiler/Compiler.h"
#include "core/sheet/LadderSheet.h"
#include "gui/app/EditorWindows.h"
#include "gui/app/VornletApplication.h"

namespace {

const char* const kUsage =
    "usage: vornlet [FILE]\n"
    "\n"
    "The Vornlet ladder editor: draw a relay-ladder program, compile it to a statement list\n"
    "and send that to a controller. FILE, a ladder file, is opened at start.\n"
    "\n"
    "  --help      show this text\n"
    "  --version   show the version\n"
    "\n"
    "exit status: 0 when the editor was closed, 1 when FILE cannot be opened, 2 for wrong\n"
    "usage\n";

constexpr int kExitCannotOpen = 1;
constexpr int kExitUsage = 2;

int Refuse(int status, const std::string& message) {
    std::cerr << "vornlet: " << message << '\n';
    return status;
}

// Why the named file cannot be opened as a ladder file; empty when it can be read.
std::string OpenProblem(const std::string& name) {
    std::error_code error;
    const auto status = std::filesystem::status(name, error);
    if (!std::filesystem::exists(status))
        return "cannot open '" + name + "': no such file";
    if (std::filesystem::is_directory(status))
        return "cannot open '" + name + "': it is a folder";
    std::ifstream file(name, std::ios::binary);
    if (!file)
        return "cannot open '" + name + "': " + std::strerror(errno);
    return {};
}

// What the command line asks for: the file to open, or the status to end with at once.
struct Arguments {
    std::optional<std::string> file;
    std::optional<int> exitNow;
};

// Reads the arguments that Qt has left (its own, such as -platform, are gone); the first is
// the program's name.
Arguments ReadArguments(const std::vector<std::string>& args) {
    std::vector<std::string> operands;
    bool optionsEnd = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnd && arg == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && (arg == "--help" || arg == "-h")) {
            std::cout << kUsage;
            return {std::nullopt, 0};
        } else if (!optionsEnd && arg == "--version") {
            std::cout << "vornlet " VORNLET_VERSION "\n";
            return {std::nullopt, 0};
        } else if (!optionsEnd && arg.size() > 1 && arg.front() == '-') {
            return {std::nullopt,
                    Refuse(kExitUsage, "unknown option '" + arg + "' (see vornlet --help)")};
        } else {
            operands.push_back(arg);
        }
    }
    if (operands.size() > 1)
        return {std::nullopt, Refuse(kExitUsage, "one FILE at most (see vornlet --help)")};
    if (operands.empty())
        return {};
    if (const std::string problem = OpenProblem(operands.front()); !problem.empty())
        return {std::nullopt, Refuse(kExitCannotOpen, problem)};
    return {operands.front(), std::nullopt};
}

}  // namespace

int main(int argc, char** argv) {
    // Help, the version and options of no one are answered before any display is needed.
    const std::vector<std::string> given(argv, argv + argc);
    for (const std::string& arg : std::vector<std::string>(given.begin() + 1, given.end())) {
        if (arg == "--")
            break;
        if (arg == "--help" || arg == "-h" || arg == "--version" || arg.starts_with("--"))
            return *ReadArguments({given.front(), arg}).exitNow;
    }
    vornlet::StartSheetModule();
    vornlet::StartCompilerModule();
    vornlet::VornletApplication app(argc, argv);
    std::vector<std::string> left;
    for (const QString& arg : QApplication::arguments())
        left.push_back(QFile::encodeName(arg).toStdString());
    const Arguments arguments = ReadArguments(left);
    if (arguments.exitNow)
        return *arguments.exitNow;
    QApplication::setApplicationName(QStringLiteral("Vornlet"));
    QApplication::setApplicationVersion(QStringLiteral(VORNLET_VERSION));
    vornlet::EditorWindows windows;
    windows.form1.show();
    // The file named on the command line (the desktop entry passes one) opens as a drop
    // would; a damaged one is refused in the error box with its reason.
    if (arguments.file) {
        const QString name = QFile::decodeName(QByteArray::fromStdString(*arguments.file));
        vornlet::RunHandler([&] { windows.form1.FormDropFiles({name}); });
    }
    return QApplication::exec();
}
