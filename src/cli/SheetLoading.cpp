// The first steps of every subcommand that works on a sheet: reading a ladder file (or a
// plain rows file) into LadderSheet, and compiling it with the refusal reported.
#include <iostream>
#include <new>

#include "CliCommands.h"
#include "compiler/CompileError.h"
#include "compiler/Compiler.h"
#include "device/DeviceComments.h"
#include "sheet/Errors.h"
#include "sheet/FileSystem.h"
#include "sheet/LadderFile.h"
#include "sheet/LadderSheet.h"

namespace vornlet::cli {

namespace {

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

// The lines of the named file; no value when there is no such file.
std::optional<std::vector<std::string>> ReadSheetLines(const std::string& name, bool plainRows) {
    const std::optional<std::string> text = ReadSheetText(name, plainRows);
    if (!text)
        return std::nullopt;
    return SheetLines(*text, name);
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

const DeviceComments& LoadedDeviceComments() {
    return loadedComments;
}

int LoadSheetFile(const std::string& name, bool plainRows) {
    std::optional<std::vector<std::string>> lines;
    try {
        lines = ReadSheetLines(name, plainRows);
    } catch (const VornletError& e) {
        ReportError(name + ": " + e.what());
        return kExitBadInput;
    } catch (const std::bad_alloc&) {
        ReportError(name + ": Out of memory");
        return kExitBadInput;
    }
    if (!lines) {
        ReportError(name + ": no such file");
        return kExitBadInput;
    }

    StartSheetModule();
    StartCompilerModule();
    Document().Replace(std::move(*lines));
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
    } catch (const RungError& e) {
        std::cerr << e.what() << '\n';
        if (e.FirstLine() >= 1 && e.LastLine() >= e.FirstLine())
            std::cerr << "lines " << e.FirstLine() << " to " << e.LastLine() << ": " << e.Reason()
                      << '\n';
        return dynamic_cast<const DamagedCellError*>(&e) ? kExitBadInput : kExitRefused;
    } catch (const VornletError& e) {
        // Every refusal of the compiler is a RungError; anything else is a cell or a row that
        // cannot be read.
        std::cerr << e.what() << '\n';
        return kExitBadInput;
    } catch (const std::bad_alloc&) {
        std::cerr << "Out of memory\n";
        return kExitRefused;
    }
    return kExitDone;
}

}  // namespace vornlet::cli
