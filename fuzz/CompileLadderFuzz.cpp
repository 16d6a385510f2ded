// Fuzzes the compiler with whole sheets: the first byte chooses between a raw sheet text
// (lines as opening a file gives them), a compressed ladder file (a few KB reach thousands of
// lines) and rungs decoded into well-formed cells of every kind with links and operands. A compile
// must either fail with one of the system's errors, leaving the statement grid as it was, or list
// statements of which every rung's share computes exactly what the rung's diagram does.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "core/base/Errors.h"
#include "core/codec/CellCodec.h"
#include "core/compiler/CheckedCompile.h"
#include "core/compiler/Compiler.h"
#include "core/compiler/ListingGrid.h"
#include "core/compiler/RungCheck.h"
#include "core/compiler/RungNetwork.h"
#include "core/sheet/LadderFile.h"
#include "core/sheet/LadderSheet.h"
#include "core/text/IntegerText.h"
#include "core/text/ListItem.h"
#include "core/text/SplitText.h"

namespace vornlet::fuzz {
namespace {

// A few devices per family, so that one device often meets itself in another cell.
std::string Operands(ElementKind kind, uint8_t choice) {
    static const char* const kContacts[] = {"X000", "X001", "X002", "Y000", "M000", "T000"};
    static const char* const kCoils[] = {"Y000&0", "Y001&0", "M000&0", "T000&K10", "C000&K5"};
    static const char* const kOutputs[] = {"SET&Y000", "RST&Y000", "PLS&M001", "PLF&M002",
                                           "INC&D000", "DEC&D001", "MC&N0",    "MCR&N0"};
    static const char* const kCompares[] = {"D000&K5", "D001&D002", "C000&K3"};
    static const char* const kBoxes[] = {"MOV&D000&D001&0", "ADD&D000&D001&D002",
                                         "CMP&D000&K5&M010", "SHL&D000&K1&0"};
    const auto pick = [choice](const auto& table) {
        return std::string(table[choice % std::size(table)]);
    };
    if (IsContact(kind))
        return pick(kContacts);
    if (kind == ElementKind::Coil)
        return pick(kCoils);
    if (kind == ElementKind::OutputInstruction)
        return pick(kOutputs);
    if (IsCompare(kind))
        return pick(kCompares);
    if (kind == ElementKind::FunctionBox)
        return pick(kBoxes);
    return {};
}

// Two bytes a cell: the kind (wires and empty cells weighted up, since rungs need both) with
// a link bit, then the operand choice.
std::string StructuredCell(ByteReader& in, int col) {
    const uint8_t head = in.Byte();
    const uint8_t choice = in.Byte();
    const size_t raw = head & 0x1F;
    // The values above the kinds: seven lines, the rest empty cells.
    const size_t kinds = kElementKinds.size();
    const ElementKind kind = raw < kinds       ? kElementKinds[raw].kind
                             : raw < kinds + 7 ? ElementKind::HorizontalLine
                                               : ElementKind::Empty;
    const bool link = (head & 0x40) != 0 && col < ColumnCount - 1;
    std::vector<std::string> operands;
    const std::string items = Operands(kind, choice);
    if (!items.empty())
        SplitText(items, '&', operands);
    return FormatCell(kind, link, operands);
}

// Sheets of up to this many lines: enough for the tall rungs of linked columns on which the
// branch stages once grew without bound, few enough that a sanitized run stays within 1 s.
constexpr int kMaxLines = 120;

// A count byte of 0xF0 and up is followed by two bytes for up to kMaxLines lines, so that tall
// rungs such as columns of linked contacts are reached; a line whose first byte has bit 7 set
// repeats the line before it.
std::vector<std::string> StructuredSheet(ByteReader& in) {
    const uint8_t count = in.Byte();
    const int rows = count < 0xF0 ? 1 + count % 12 : in.Between(1, kMaxLines);
    std::vector<std::string> sheet;
    for (int r = 0; r < rows; ++r) {
        if (r > 0 && !in.Empty() && (static_cast<uint8_t>(in.Rest().front()) & 0x80) != 0) {
            in.Byte();
            sheet.push_back(sheet.back());
            continue;
        }
        std::vector<std::string> cells;
        for (int c = 0; c < ColumnCount; ++c)
            cells.push_back(StructuredCell(in, c));
        sheet.push_back(JoinText(cells, ';'));
    }
    return sheet;
}

// The lines of a ladder file as opening it gives them; none when the file is damaged.
std::vector<std::string> LadderFileSheet(std::string_view bytes) {
    std::string stream(bytes);
    try {
        DecompressLadderStream(stream);
    } catch (const VornletError&) {
        return {};
    }
    return SplitLines(stream);
}

struct GridImage {
    std::vector<std::vector<std::string>> cells;
    int listingRowCount = 0;
    bool operator==(const GridImage&) const = default;
};

GridImage TakeGridImage() {
    GridImage image;
    const ListingGrid& grid = StatementGrid();
    for (int r = 0; r < grid.RowCount(); ++r) {
        auto& row = image.cells.emplace_back();
        for (int c = 0; c < ListingGrid::kColumnCount; ++c)
            row.push_back(grid.Cell(c, r));
    }
    image.listingRowCount = ListingRowCount();
    return image;
}

// The statements as listed: the words of every numbered row, END included.
std::vector<std::string> ListedLines() {
    const ListingGrid& grid = StatementGrid();
    Require(ListingRowCount() == grid.RowCount(), "ListingRowCount() differs from the grid");
    std::vector<std::string> lines;
    for (int r = 1; r < grid.RowCount(); ++r) {
        Require(grid.Cell(0, r) == std::to_string(r - 1), "statement misnumbered");
        std::string line;
        for (int c = 1; c < ListingGrid::kColumnCount; ++c) {
            if (!grid.Cell(c, r).empty())
                line += (line.empty() ? "" : " ") + grid.Cell(c, r);
        }
        lines.push_back(line);
    }
    Require(!lines.empty() && lines.back() == "END", "listing does not end with END");
    return lines;
}

struct RungRange {
    int first = 0;
    int last = 0;
};

RungRange RangeOf(const std::string& range) {
    std::vector<std::string> bounds;
    SplitText(range, '.', bounds);
    return {StrToInt(ListItem(bounds, 0)), StrToInt(ListItem(bounds, 1))};
}

std::vector<std::string> RowsOf(const std::vector<std::string>& sheet, RungRange range) {
    return std::vector<std::string>(sheet.begin() + range.first, sheet.begin() + range.last + 1);
}

// How many statements the rung writes, found by compiling its lines as a sheet of their own:
// they form one rung there too, since only its first line starts one. A blank line after
// them stands for the rungs that followed it, since the listing passes treat a rung's last
// marker differently when another rung comes after it.
size_t StatementsOfRung(const std::vector<std::string>& rows, bool followed) {
    std::vector<std::string> sheet = rows;
    if (followed)
        sheet.push_back(EmptyRowText());
    LoadSheet(std::move(sheet));
    StartCompilerModule();
    try {
        return CompileListing().statements.size() - 1;
    } catch (const VornletError&) {
        Finding("a rung compiled within its sheet is refused on its own");
    }
}

void ReportUnsoundRung(const std::vector<std::string>& rows,
                       const std::vector<std::string>& fragment, CheckVerdict verdict) {
    const char* what =
        verdict == CheckVerdict::Differs ? "computes another function" : "is not a valid reading";
    std::fprintf(stderr, "listed rung %s:\n", what);
    for (const auto& row : rows)
        std::fprintf(stderr, "  row %s\n", row.c_str());
    for (const auto& line : fragment)
        std::fprintf(stderr, "  stl %s\n", line.c_str());
    Finding("a listed rung does not compute its diagram");
}

// Cuts the listing into the rungs' shares, in order, and checks each against the meaning of
// its rung's diagram. A share runs on fresh block and output stacks and leaves the output
// stack empty, so shares that each compute their rung make a listing that computes them all.
void CheckListing(const std::vector<std::string>& sheet, const std::vector<std::string>& listed) {
    const std::vector<std::string> ranges = RungRanges;
    size_t at = 0;
    for (size_t k = 0; k < ranges.size(); ++k) {
        const RungRange range = RangeOf(ranges[k]);
        const std::vector<std::string> rows = RowsOf(sheet, range);
        const size_t count = StatementsOfRung(rows, k + 1 < ranges.size());
        Require(at + count < listed.size(), "the rungs write more than the listing holds");
        const std::vector<std::string> share(listed.begin() + static_cast<long>(at),
                                             listed.begin() + static_cast<long>(at + count));
        at += count;
        const RungMeaning meaning(AnalyseRungNetwork(rows, range.first));
        const CheckVerdict verdict = meaning.Check(share);
        if (verdict != CheckVerdict::Same)
            ReportUnsoundRung(rows, share, verdict);
    }
    Require(at + 1 == listed.size(), "the listing holds statements of no rung");
}

// A listing standing from an earlier compile, which a failing compile must leave alone.
void ShowEarlierListing() {
    StatementGrid().WriteListingLines({"LD X007", "END"});
}

void ReleaseModuleState() {
    LoadSheet({});
    StartCompilerModule();
}

}  // namespace
}  // namespace vornlet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vornlet;
    using namespace vornlet::fuzz;
    ByteReader in(data, size);
    StartSheetModule();
    StartCompilerModule();
    const uint8_t mode = in.Byte();
    std::vector<std::string> rows = (mode & 1)   ? StructuredSheet(in)
                                    : (mode & 2) ? LadderFileSheet(in.Rest())
                                                 : SplitLines(in.Rest());
    if (rows.size() > static_cast<size_t>(kMaxLines))
        rows.resize(static_cast<size_t>(kMaxLines));
    LoadSheet(std::move(rows));

    const std::vector<std::string> sheet = LadderSheet;
    ShowEarlierListing();
    const GridImage before = TakeGridImage();
    try {
        CompileLadder();
    } catch (const VornletError&) {
        Require(TakeGridImage() == before, "a failed compile changed the statement grid");
        Require(LadderSheet == sheet, "a failed compile changed the sheet");
        ReleaseModuleState();
        return 0;
    }
    Require(LadderSheet == sheet, "compiling changed the sheet");
    CheckListing(sheet, ListedLines());
    ReleaseModuleState();
    return 0;
}
