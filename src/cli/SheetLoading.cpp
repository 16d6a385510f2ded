// The first steps of every subcommand that works on a sheet: reading a ladder file (or a
// plain rows file) into LadderSheet, and compiling it with the refusal reported.
#include <iostream>

#include "CliCommands.h"
#include "compiler/CompileError.h"
#include "compiler/Compiler.h"
#include "sheet/Errors.h"
#include "sheet/FileSystem.h"
#include "sheet/LadderFile.h"
#include "sheet/LadderSheet.h"

namespace vornlet::cli {

namespace {

constexpr int kRefused = 1;
constexpr int kBadInput = 2;

// The sheet's text from a ladder file, or from a plain rows file; no value when there is no
// such file.
std::optional<std::string> ReadSheetText(const std::string& name, bool plainRows) {
    if (!plainRows)
        return ReadLadderFileText(name);
    auto text = ReadWholeFile(name, MaxLadderTextSize);
    if (text && text->size() > MaxLadderTextSize)
        throw VornletError("too large for a ladder file");
    return text;
}

}  // namespace

int LoadSheetFile(const std::string& name, bool plainRows) {
    std::optional<std::string> text;
    try {
        text = ReadSheetText(name, plainRows);
    } catch (const VornletError& e) {
        ReportError(name + ": " + e.what());
        return kBadInput;
    }
    if (!text) {
        ReportError(name + ": no such file");
        return kBadInput;
    }

    StartSheetModule();
    StartCompilerModule();
    LoadSheet(SplitLines(*text));
    return 0;
}

int LoadSheetArgs(const Args& args, const std::string& command) {
    const bool plainRows = !args.empty() && args[0] == "--rows";
    if (args.size() != (plainRows ? 2u : 1u)) {
        ReportError("usage: vornletc " + command + " [--rows] FILE");
        return kBadInput;
    }
    return LoadSheetFile(args.back(), plainRows);
}

int CompileLoadedSheet() {
    try {
        CompileLadder();
    } catch (const RungError& e) {
        std::cerr << e.what() << '\n';
        if (e.FirstLine() >= 1 && e.LastLine() >= e.FirstLine())
            std::cerr << "lines " << e.FirstLine() << " to " << e.LastLine() << ": " << e.Reason()
                      << '\n';
        return kRefused;
    } catch (const VornletError& e) {
        std::cerr << e.what() << '\n';
        return kRefused;
    }
    return 0;
}

}  // namespace vornlet::cli
