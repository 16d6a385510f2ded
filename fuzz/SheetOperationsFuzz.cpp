// Fuzzes the sheet as the editor uses it: a sheet text loaded as opening loads one, then a
// sequence of cell accessors, editing operations, modifier clicks and typed commands at
// cursors and pending kinds chosen by the input. The system's own errors are expected
// outcomes; any other exception, a sanitizer report, or a sheet whose LineCount no longer
// matches its lines is a finding.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "core/base/Errors.h"
#include "core/base/UiHooks.h"
#include "core/codec/CellCodec.h"
#include "core/command/CommandInterpreter.h"
#include "core/sheet/EditOperations.h"
#include "core/sheet/LadderFile.h"
#include "core/sheet/LadderSheet.h"
#include "core/text/SplitText.h"

namespace vornlet::fuzz {
namespace {

std::string commandWindowText;

void InstallCommandWindow() {
    Hooks().commandText = [] { return commandWindowText; };
    Hooks().setCommandText = [](const std::string& text) { commandWindowText = text; };
}

// Columns and rows a little beyond the sheet on both sides, where the guards are.
int AnyCol(ByteReader& in) {
    return in.Between(-1, ColumnCount);
}
int AnyRow(ByteReader& in) {
    return in.Between(-1, LineCount + 2);
}

// Every choice is read in its own statement: the order in which arguments are evaluated
// differs between compilers, and a replay must take the same path as the fuzzer did.

// A cell as the interpreter would write it, so that the operations meet real elements too.
std::string WellFormedCell(ByteReader& in) {
    static const char* const kOperands[] = {"0",    "X000", "Y001", "M100", "T000", "K10",
                                            "C003", "D000", "K5",   "SET",  "MOV",  "ADD"};
    const int lastKind = static_cast<int>(kElementKinds.size()) - 1;
    const ElementKind kind = kElementKinds[static_cast<size_t>(in.Between(0, lastKind))].kind;
    const bool link = in.Flag();
    std::vector<std::string> operands;
    for (int k = 0; k < 4; ++k)
        operands.emplace_back(kOperands[in.Byte() % std::size(kOperands)]);
    return FormatCell(kind, link, operands);
}

void Query(ByteReader& in) {
    const int col = AnyCol(in);
    const int row = AnyRow(in);
    switch (in.Byte() % 4) {
        case 0:
            GetCell(col, row);
            break;
        case 1:
            GetElementKind(LadderSheet, row, col);
            break;
        case 2:
            GetOperand(LadderSheet, row, col, in.Between(-1, 4));
            break;
        default: {
            std::vector<std::string> items;
            const char delimiters[] = {';', '@', '&', ','};
            const std::string text = in.Text();
            SplitText(text, delimiters[in.Byte() % 4], items);
            JoinText(items, ',');
            break;
        }
    }
}

void Edit(ByteReader& in) {
    switch (in.Byte() % 8) {
        case 0: {
            const int col = AnyCol(in);
            const int row = AnyRow(in);
            SetCell(col, row, in.Flag() ? WellFormedCell(in) : in.Text());
            break;
        }
        case 1: {
            const int col = AnyCol(in);
            const int row = AnyRow(in);
            SetVerticalLink(col, row, in.Flag());
            break;
        }
        case 2: {
            const int col = AnyCol(in);
            DeleteElement(col, AnyRow(in));
            break;
        }
        case 3:
            AutoLineRow(AnyRow(in));
            break;
        case 4:
            InsertLine();
            break;
        case 5:
            DeleteLine();
            break;
        case 6: {
            const int srcCol = AnyCol(in);
            const int srcRow = AnyRow(in);
            const int dstCol = AnyCol(in);
            const int dstRow = AnyRow(in);
            MoveCell(srcCol, srcRow, dstCol, dstRow, in.Between(0, 1));
            break;
        }
        default: {
            const auto button = static_cast<PressButton>(in.Between(0, 3));
            const unsigned modifiers = in.Byte() & 0x0F;
            ModifierClick(button, modifiers, in.Flag());
            break;
        }
    }
}

void Command(ByteReader& in) {
    // One value beyond the kinds' table on each side: pending kinds that place nothing.
    Document().SetPendingKind(KindOf(in.Between(-1, static_cast<int>(kElementKinds.size()))));
    commandWindowText = in.Flag() ? WellFormedCell(in) : in.Text();
    InterpretCommand();
    IsCounterTimerText(commandWindowText);
}

void Step(ByteReader& in) {
    switch (in.Byte() % 4) {
        case 0: {
            const int col = in.Between(0, ColumnCount - 1);
            const int row = in.Between(0, LineCount + 1);
            Document().MoveCursor({col, row});
            break;
        }
        case 1:
            Query(in);
            break;
        case 2:
            Edit(in);
            break;
        default:
            Command(in);
            break;
    }
}

}  // namespace
}  // namespace vornlet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vornlet;
    using namespace vornlet::fuzz;
    ByteReader in(data, size);
    StartSheetModule();
    InstallCommandWindow();
    LoadSheet(SplitLines(in.UpToZero()));
    while (!in.Empty()) {
        try {
            Step(in);
        } catch (const VornletError&) {
        }
        Require(LineCount == static_cast<int>(LadderSheet.size()),
                "LineCount differs from the number of lines");
    }
    // A run that frees what it allocated spares libFuzzer its leak search.
    LoadSheet({});
    std::string().swap(commandWindowText);
    return 0;
}
