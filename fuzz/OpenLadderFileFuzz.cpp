// Fuzzes opening a ladder file: the input is the whole file. Opening it must either load
// exactly the lines its stream holds or fail with one of the system's errors and leave the
// sheet alone; the loaded sheet must then survive every cell accessor and a save round trip.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "core/base/Errors.h"
#include "core/io/FileSystem.h"
#include "core/sheet/LadderFile.h"
#include "core/sheet/LadderSheet.h"

namespace vornlet::fuzz {
namespace {

// One input file and one "~config" file per process, removed when the process ends, so that
// millions of runs leave nothing behind in the temporary folder.
class ScratchFiles {
public:
    ScratchFiles() : input_(CreateUniqueTempFile("vornlet-fuzz-input")) {}
    ~ScratchFiles() {
        std::remove(input_.c_str());
        if (!loadFile_.empty())
            std::remove(loadFile_.c_str());
    }
    ScratchFiles(const ScratchFiles&) = delete;
    ScratchFiles& operator=(const ScratchFiles&) = delete;

    const std::string& Input(std::string_view bytes) {
        std::ofstream(input_, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return input_;
    }

    // The start-up routine forgets the temporary file; hand this process's one back to it.
    void KeepTempLoadFile() {
        if (!loadFile_.empty())
            Document().SetTempFile(false, loadFile_);
    }
    void RememberTempLoadFile() {
        if (!TempNameNeeded)
            loadFile_ = TempLoadFile;
    }

private:
    std::string input_;
    std::string loadFile_;
};

struct Decoded {
    std::optional<std::string> text;
    std::string error;
};

Decoded DecodeInMemory(std::string_view bytes) {
    Decoded decoded;
    try {
        std::string stream(bytes);
        DecompressLadderStream(stream);
        decoded.text = std::move(stream);
    } catch (const VornletError& e) {
        decoded.error = e.what();
    }
    return decoded;
}

// The text may hold no byte the file does not supply: never more than the length field says.
void CheckTextBounds(std::string_view bytes, const std::string& text) {
    Require(text.size() <= MaxLadderTextSize, "text beyond the size limit");
    if (bytes.size() >= 4) {
        uint32_t length = 0;
        for (int i = 3; i >= 0; --i)
            length = (length << 8) | static_cast<uint8_t>(bytes[static_cast<size_t>(i)]);
        Require(text.size() <= length, "text longer than its length field");
    }
}

std::string ReadBack(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every column and one step beyond on each side, each operand index once along the row.
void AccessRow(int row) {
    for (int col = -1; col <= ColumnCount; ++col) {
        try {
            GetCell(col, row);
        } catch (const VornletError&) {
        }
        try {
            GetElementKind(LadderSheet, row, col);
        } catch (const VornletError&) {
        }
        try {
            GetOperand(LadderSheet, row, col, (col + 1) % 5);
        } catch (const VornletError&) {
        }
    }
}

// The first lines and the END row: a stream can inflate to far more lines than one run
// should spend its time on, and every line goes through the same accessors.
void AccessCells() {
    constexpr int kLinesVisited = 8;
    for (int row = 0; row < std::min(LineCount, kLinesVisited); ++row)
        AccessRow(row);
    AccessRow(LineCount);
}

// libFuzzer looks for leaks whenever a run allocates more than it frees; the sheet module's
// state would otherwise carry allocations from one run into the next.
void ReleaseModuleState() {
    LoadSheet({});
    Document().SetTempFile(TempNameNeeded, {});
}

void CheckSaveRoundTrip() {
    std::string stream = LadderFileBytes(LadderSheet);
    DecompressLadderStream(stream);
    Require(stream == SheetText(LadderSheet), "saved file does not give back its text");
    Require(SplitLines(stream) == LadderSheet, "saved file does not give back its lines");
}

}  // namespace
}  // namespace vornlet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vornlet;
    using namespace vornlet::fuzz;
    static ScratchFiles files;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const Decoded decoded = DecodeInMemory(bytes);
    if (decoded.text)
        CheckTextBounds(bytes, *decoded.text);

    StartSheetModule();
    files.KeepTempLoadFile();
    const std::vector<std::string> before = LadderSheet;
    try {
        OpenLadderFile(files.Input(bytes));
    } catch (const VornletError& e) {
        Require(!decoded.text, "opening failed where decoding succeeded");
        Require(decoded.error == e.what(), "opening failed with another error than decoding");
        Require(LadderSheet == before && LineCount == 1, "a failed opening changed the sheet");
        ReleaseModuleState();
        return 0;
    }
    files.RememberTempLoadFile();
    Require(decoded.text.has_value(), "opening succeeded where decoding failed");
    Require(LadderSheet == SplitLines(*decoded.text), "opened lines differ from the stream's");
    Require(LineCount == static_cast<int>(LadderSheet.size()), "LineCount differs from sheet");
    Require(ReadBack(TempLoadFile) == *decoded.text, "temporary file differs from the text");

    AccessCells();
    CheckSaveRoundTrip();
    ReleaseModuleState();
    return 0;
}
