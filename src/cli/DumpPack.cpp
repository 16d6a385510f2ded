// vornletc dump and pack: the stored text of a ladder file to standard output, and a plain
// rows file to the ladder file that saving those rows writes.
#include <cstdio>
#include <optional>

#include "CliCommands.h"
#include "sheet/Errors.h"
#include "sheet/FileSystem.h"
#include "sheet/LadderFile.h"

namespace vornlet::cli {

namespace {

constexpr int kBadInput = 2;

int NoSuchFile(const std::string& name) {
    ReportError(name + ": no such file");
    return kBadInput;
}

}  // namespace

int DumpCommand(const Args& args) {
    if (args.size() != 1) {
        ReportError("usage: vornletc dump FILE");
        return kBadInput;
    }
    const std::string& name = args[0];
    std::optional<std::string> text;
    try {
        text = ReadLadderFileText(name);
    } catch (const VornletError& e) {
        ReportError(name + ": " + e.what());
        return kBadInput;
    }
    if (!text)
        return NoSuchFile(name);
    if (std::fwrite(text->data(), 1, text->size(), stdout) != text->size() ||
        std::fflush(stdout) != 0) {
        ReportError("cannot write to standard output");
        return kBadInput;
    }
    return 0;
}

int PackCommand(const Args& args) {
    if (args.size() != 2) {
        ReportError("usage: vornletc pack ROWS_FILE OUT_FILE");
        return kBadInput;
    }
    const std::string& rowsName = args[0];
    const std::string& outName = args[1];
    try {
        const auto rows = ReadWholeFile(rowsName, MaxLadderTextSize);
        if (!rows)
            return NoSuchFile(rowsName);
        if (rows->size() > MaxLadderTextSize) {
            ReportError(rowsName + ": too large for a ladder file");
            return kBadInput;
        }
        WriteLadderFile(outName, SplitLines(*rows));
    } catch (const VornletError& e) {
        ReportError(e.what());
        return kBadInput;
    }
    return 0;
}

}  // namespace vornlet::cli
