// vornletc render: the diagram as the view paints it, to an SVG or PNG file, with no display.
#include <QBuffer>
#include <QGuiApplication>
#include <cstdlib>

#include "CliCommands.h"
#include "ExitStatus.h"
#include "sheet/Errors.h"
#include "sheet/FileSystem.h"
#include "view/SheetPicture.h"

namespace vornlet::cli {

namespace {

const char* const kRenderUsage =
    "usage: vornletc render [--rows] FILE OUT.svg|OUT.png [--lines A-B]";

// "A-B" with 1 <= A <= B.
bool ParseLines(const std::string& text, LineRange& lines) {
    // A dash at either end leaves one number out, so "-5" and "5-" are turned down here.
    const size_t dash = text.find('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 == text.size())
        return false;
    char* end = nullptr;
    const long first = std::strtol(text.c_str(), &end, 10);
    // The first number has to stop exactly at the dash: "3x-5" stops at the x and fails.
    if (end != text.c_str() + dash)
        return false;
    const long last = std::strtol(text.c_str() + dash + 1, &end, 10);
    // As first <= last, the upper bound limits both numbers, so the casts to int below lose
    // nothing. "5-3" and "3-5x" fail here, as does a number too long for strtol, which comes back
    // as the largest long.
    if (*end != '\0' || first < 1 || last < first || last > 1000000)
        return false;
    lines = {static_cast<int>(first), static_cast<int>(last)};
    return true;
}

struct RenderOptions {
    bool rows = false;
    std::string file;
    std::string out;
    // Keeps LineRange's own default when no --lines is given.
    LineRange lines;
};

bool ParseRenderOptions(const Args& args, RenderOptions& options) {
    std::vector<std::string> names;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--rows") {
            options.rows = true;
        } else if (args[i] == "--lines" && i + 1 < args.size()) {
            // The increment consumes the value, so it is not taken for a file name. A --lines in
            // last place has no value and falls through to the refusal of unknown options.
            if (!ParseLines(args[++i], options.lines))
                return false;
        } else if (args[i].starts_with("--")) {
            return false;
        } else {
            names.push_back(args[i]);
        }
    }
    if (names.size() != 2)
        return false;
    // Options may stand anywhere, but the two names count in order: FILE, then OUT.
    options.file = names[0];
    options.out = names[1];
    // The suffix chooses the format and is matched by case, so plan.PNG is a usage error before
    // any file is read.
    return options.out.ends_with(".svg") || options.out.ends_with(".png");
}

}  // namespace

int RenderCommand(const Args& args) {
    RenderOptions options;
    if (!ParseRenderOptions(args, options)) {
        ReportError(kRenderUsage);
        return kExitBadInput;
    }
    if (const int status = LoadSheetFile(options.file, options.rows))
        return status;
    // Fonts and images need the application object; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps references to argc and argv, so they are declared before the application object and
    // outlive it.
    int argc = 1;
    char name[] = "vornletc";
    char* argv[] = {name, nullptr};
    const QGuiApplication application(argc, argv);
    QByteArray bytes;
    if (options.out.ends_with(".svg")) {
        bytes = SheetSvg(options.lines);
    } else {
        // A buffer has no file name to tell the format from, hence the explicit "PNG" in the save.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        SheetImage(options.lines).save(&buffer, "PNG");
    }
    try {
        // The view borrows the memory of bytes and carries its size, because PNG data holds zero
        // bytes that would cut a C string short.
        ReplaceFileAtomically(
            options.out, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    } catch (const VornletError& e) {
        ReportError(e.what());
        return kExitBadInput;
    }
    return kExitDone;
}

}  // namespace vornlet::cli
