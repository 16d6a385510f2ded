// The first steps of every subcommand that works on a sheet: reading a ladder file (or a
// plain rows file) into LadderSheet, and compiling it with the refusal reported.
#include <iostream>

#include "cli/CliCommands.h"
#include "core/base/Errors.h"
#include "core/compiler/Compiler.h"
#include "core/device/DeviceComments.h"
#include "core/io/FileSystem.h"
#include "core/sheet/LadderFile.h"
#include "core/sheet/LadderSheet.h"

namespace vornlet::cli {

namespace {

VornletError NoSuchFile(const std::string& name) {
    return VornletError("no such file", Failure::Damaged, Place::File(name));
}

// The sheet's text from a ladder file, or from a plain rows file.
std::string ReadSheetText(const std::string& name, bool plainRows) {
    if (plainRows)
        return ReadInputFile(name, MaxLadderTextSize, "too large for a ladder file");
    std::optional<std::string> text = ReadLadderFileText(name);
    if (!text)
        throw NoSuchFile(name);
    return std::move(*text);
}

DeviceComments loadedComments;

// The comments beside the file, when there are any. They never change what a command does
// with the sheet, so a damaged comment file is reported and the command goes on with what
// could be read of it.
void LoadDeviceComments(const std::string& sheetFile) {
    DeviceCommentsLoad load;
    try {
        load = ReadDeviceCommentsFile(DeviceCommentsFileName(sheetFile));
    } catch (const VornletError& e) {
        load.problem = e.what();
    }
    loadedComments = std::move(load.table);
    if (!load.problem.empty())
        ReportError(load.problem + " (the device comments from there on are left out)");
}

}  // namespace

std::string ReadInputFile(const std::string& name, size_t limit, const std::string& tooLarge) {
    std::optional<std::string> text = ReadWholeFile(name, limit);
    if (!text)
        throw NoSuchFile(name);
    if (text->size() > limit)
        throw VornletError(tooLarge, Failure::Damaged, Place::File(name));
    return std::move(*text);
}

const DeviceComments& LoadedDeviceComments() {
    return loadedComments;
}

int LoadSheetFile(const std::string& name, bool plainRows) {
    std::vector<std::string> lines;
    try {
        lines = SheetLines(ReadSheetText(name, plainRows), name);
    } catch (const std::exception& e) {
        return ReportFailure(e, name);
    }

    StartSheetModule();
    StartCompilerModule();
    Document().Replace(std::move(lines));
    LoadDeviceComments(name);
    return kExitDone;
}

int LoadSheetOperand(const CommandLine& line) {
    return LoadSheetFile(line.Operand(0), line.Has("--rows"));
}

int CompileLoadedSheet(Listing* listing) {
    try {
        Listing compiled = CompileLadder();
        if (listing != nullptr)
            *listing = std::move(compiled);
    } catch (const std::exception& e) {
        // As the error box shows it, without the program's name; a refused rung's lines after.
        const Problem problem = ProblemOf(e);
        std::cerr << problem.text << '\n';
        if (const std::string lines = RefusedRungLines(e); !lines.empty())
            std::cerr << lines << '\n';
        return ExitStatusOf(problem);
    }
    return kExitDone;
}

}  // namespace vornlet::cli
