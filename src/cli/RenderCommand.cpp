// vornletc render: the diagram as the view paints it, to an SVG or PNG file, with no display.
#include <QGuiApplication>
#include <charconv>

#include "cli/CliCommands.h"
#include "cli/ExitStatus.h"
#include "core/base/Errors.h"
#include "core/io/FileSystem.h"
#include "core/sheet/LadderFile.h"
#include "core/sheet/LadderSheet.h"
#include "paint/view/SheetPicture.h"

namespace vornlet::cli {

namespace {

// The END line after the last line of the largest sheet is the last line there is.
constexpr long kLastLine = static_cast<long>(MaxSheetLines) + 1;

// "A-B" with 1 <= A <= B <= kLastLine.
std::optional<LineRange> ParseLines(const std::string& text) {
    const size_t dash = text.find('-');
    if (dash == std::string::npos)
        return std::nullopt;
    long first = 0;
    long last = 0;
    const char* end = text.data() + text.size();
    const auto a = std::from_chars(text.data(), text.data() + dash, first);
    const auto b = std::from_chars(text.data() + dash + 1, end, last);
    if (a.ec != std::errc() || a.ptr != text.data() + dash || b.ec != std::errc() || b.ptr != end ||
        first < 1 || last < first || last > kLastLine) {
        return std::nullopt;
    }
    return LineRange{static_cast<int>(first), static_cast<int>(last)};
}

// Why the picture of the lines cannot be written as a PNG; no value when it can.
std::optional<Problem> PngProblem(LineRange lines) {
    const long long height = SheetPictureHeight(lines);
    if (height <= MaxPngHeight)
        return std::nullopt;
    return Problem{"too tall for a PNG: " + std::to_string(height / RowHeight) + " lines are " +
                       std::to_string(height) + " pixels, more than " +
                       std::to_string(MaxPngHeight) + " (" +
                       std::to_string(MaxPngHeight / RowHeight) +
                       " lines); draw a part with --lines A-B, or write an SVG",
                   {},
                   Failure::Damaged};
}

}  // namespace

std::optional<std::string> LinesProblem(const std::string& text) {
    if (ParseLines(text))
        return std::nullopt;
    return "not A-B with 1 <= A <= B <= " + std::to_string(kLastLine);
}

int RenderCommand(const CommandLine& line) {
    const std::string& out = line.Operand(1);
    const bool png = out.ends_with(".png");
    if (!png && !out.ends_with(".svg"))
        return line.WrongUsage();
    const LineRange lines = line.Has("--lines") ? *ParseLines(line.Text("--lines")) : LineRange{};
    if (const int status = LoadSheetFile(line.Operand(0), line.Has("--rows")))
        return status;
    if (const auto problem = png ? PngProblem(lines) : std::nullopt)
        return ReportFailure(*problem, out);
    // Fonts and images need the application object; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "vornletc";
    char* argv[] = {name, nullptr};
    const QGuiApplication application(argc, argv);
    const std::optional<QByteArray> bytes = png ? SheetPng(lines) : SheetSvg(lines);
    if (!bytes) {
        return ReportFailure(
            {"cannot make the PNG picture: Out of memory", {}, Failure::OutOfMemory}, out);
    }
    try {
        ReplaceFileAtomically(
            out, std::string_view(bytes->constData(), static_cast<size_t>(bytes->size())));
    } catch (const std::exception& e) {
        return ReportFailure(e);
    }
    return kExitDone;
}

}  // namespace vornlet::cli
