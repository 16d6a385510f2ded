// vornletc dump and pack: the stored text of a ladder file to standard output, and a plain
// rows file to the ladder file that saving those rows writes.
#include <new>
#include <optional>

#include "cli/CliCommands.h"
#include "core/base/Errors.h"
#include "core/io/FileSystem.h"
#include "core/sheet/LadderFile.h"

namespace vornlet::cli {

namespace {

// Opening ends a text at a zero byte, so the rows after one would be lost without a word.
void RefuseZeroByte(const std::string& rows, const std::string& name) {
    const size_t zero = rows.find('\0');
    if (zero == std::string::npos)
        return;
    // Lines are counted from 1 and end at CR, LF or CR LF, as opening cuts them.
    size_t line = 1;
    for (size_t i = 0; i < zero; ++i) {
        if (rows[i] == '\r' && i + 1 < zero && rows[i + 1] == '\n')
            ++i;
        if (rows[i] == '\r' || rows[i] == '\n')
            ++line;
    }
    throw VornletError(name + ": line " + std::to_string(line) + " holds a zero byte");
}

}  // namespace

int DumpCommand(const CommandLine& line) {
    const std::string& name = line.Operand(0);
    std::optional<std::string> text;
    try {
        text = ReadLadderFileText(name);
        if (!text)
            throw VornletError("no such file", Failure::Damaged, Place::File(name));
        // Opening would refuse a text of more lines than a sheet holds; so does its dump.
        SheetLines(*text, name);
    } catch (const std::exception& e) {
        return ReportFailure(e, name);
    }
    return WriteStandardOutput(*text);
}

int PackCommand(const CommandLine& line) {
    const std::string& rowsName = line.Operand(0);
    const std::string& outName = line.Operand(1);
    std::string rows;
    try {
        rows = ReadInputFile(rowsName, MaxLadderTextSize, "too large for a ladder file");
    } catch (const FileOpenError& e) {
        return ReportFailure(e);  // names its file itself
    } catch (const std::exception& e) {
        return ReportFailure(e, rowsName);
    }
    try {
        RefuseZeroByte(rows, rowsName);
        WriteLadderFile(outName, SheetLines(rows, rowsName));
    } catch (const std::bad_alloc& e) {
        return ReportFailure(e, rowsName);
    } catch (const std::exception& e) {
        // The file errors and the zero byte name their file themselves.
        return ReportFailure(e);
    }
    return kExitDone;
}

}  // namespace vornlet::cli
