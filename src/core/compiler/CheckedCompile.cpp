// Each rung is translated by the pipeline and read as a network; the exact check decides
// between the two, and the refusal names the rung's lines, the reason and the cell at fault.
#include "compiler/CheckedCompile.h"

#include <algorithm>
#include <cstdint>

#include "compiler/Compiler.h"
#include "compiler/ListingGeneration.h"
#include "compiler/OperandCheck.h"
#include "compiler/RungCheck.h"
#include "compiler/RungGrid.h"
#include "compiler/RungNetwork.h"
#include "compiler/RungSegmentation.h"
#include "compiler/RungTranslation.h"
#include "compiler/SoundTranslation.h"
#include "compiler/TranslationStop.h"
#include "compiler/WorkBudget.h"
#include "device/DeviceModel.h"
#include "device/InstructionTable.h"
#include "sheet/Errors.h"
#include "sheet/Invariant.h"
#include "sheet/LadderSheet.h"
#include "sheet/SplitText.h"

namespace vornlet {

namespace {

int liftedLimits = 0;

// The most statements a listing may have, END included.
size_t ListingLimit() {
    return liftedLimits > 0 ? SIZE_MAX : static_cast<size_t>(kMaxStatements);
}

std::string RefusalText(int firstLine, int lastLine, const std::string& reason) {
    return "Rung at lines " + std::to_string(firstLine) + " to " + std::to_string(lastLine) +
           " cannot be written as a statement list: " + reason;
}

using RungRange = IndexRange;

RungRange RangeOf(int k) {
    return RungRowRanges[static_cast<size_t>(k)];
}

// Rows above the first rung belong to none; if they hold anything, nothing may be dropped.
std::optional<RungError> RowsAboveFirstRung() {
    const int first = RungRanges.empty() ? 0 : RangeOf(0).first;
    for (int r = 0; r < first; ++r) {
        for (int c = 0; c < ColumnCount; ++c) {
            if (GetElementKind(LadderSheet, r, c) != 0 || IsVerticalLink(LadderSheet, r, c)) {
                const std::string reason =
                    "these lines lie above the first rung and belong to no rung";
                return RungError(RefusalText(1, first, reason), reason, 1, first, c, r);
            }
        }
    }
    return std::nullopt;
}

struct PipelineFragment {
    std::optional<std::vector<std::string>> lines;  // resolved, without the rung marker
    std::string error;                              // the pipeline's own message
};

PipelineFragment TranslateWithPipeline(int k, size_t& codeLinesBefore, const RungGrid& grid,
                                       RungTranslationState& translation) {
    PipelineFragment result;
    const size_t start = IntermediateCode.size();
    WorkBudget budget = RungWorkBudget(grid.RowCount());
    try {
        // Past the budget there is no fragment and no message: the rung's statements come
        // from its network.
        if (const StageResult stop = TryTranslateRung(k, grid, &budget, &translation)) {
            result.error = stop->Message();
            return result;
        }
        const bool followed = k + 1 < static_cast<int>(RungRanges.size());
        std::vector<std::string> lines;
        const size_t codeLines = ResolveRungMarkers(std::span(IntermediateCode).subspan(start),
                                                    followed, codeLinesBefore, lines);
        codeLinesBefore += codeLines;
        result.lines = std::move(lines);
    } catch (const VornletError& e) {
        result.error = e.what();
    }
    return result;
}

struct RungResult {
    std::vector<std::string> lines;
    RungOutcome outcome = RungOutcome::Kept;
};

RungError Refuse(const RungRange& range, const std::string& pipelineError, const RungFault& fault) {
    const int firstLine = range.first + 1;
    const int lastLine = range.last + 1;
    const std::string message =
        pipelineError.empty() ? RefusalText(firstLine, lastLine, fault.reason) : pipelineError;
    const int row = fault.row < 0 ? -1 : range.first + fault.row;
    return RungError(message, fault.reason, firstLine, lastLine, fault.col, row);
}

// A listing the controller cannot hold is refused at the rung whose statements pass its limit,
// with the count of the whole listing, END included.
RungError TooLongForTheController(const RungRange& range, size_t statements) {
    const std::string reason = "the program needs " + std::to_string(statements) +
                               " statements; the controller holds " +
                               std::to_string(kMaxStatements);
    return Refuse(range, "", {reason, -1, -1});
}

// An empty sheet has one range without lines; it is refused at its first cell.
RungError EmptySheet() {
    const std::string reason = "the sheet has no lines";
    return RungError(RefusalText(1, 1, reason), reason, 1, 1, 0, 0);
}

// The rung's network, which the reader keeps until its next rung; a cell it cannot read
// refuses the rung as damaged.
const RungNetwork& ReadNetwork(int k, size_t& codeLinesBefore, const RungRange& range,
                               const RungGrid& grid, RungNetworkReader& reader,
                               RungTranslationState& translation) {
    try {
        return reader.Read(grid.rows, grid.firstRow);
    } catch (const VornletError& e) {
        const PipelineFragment fragment =
            TranslateWithPipeline(k, codeLinesBefore, grid, translation);
        const RungFault damaged{kDamagedCellReason, -1, -1};
        throw DamagedCellError(
            Refuse(range, fragment.error.empty() ? e.what() : fragment.error, damaged));
    }
}

// What a compile keeps from rung to rung: the code lines of the rungs before, the operand
// check of the whole sheet, and the stages' buffers, which each rung writes over. The texts
// of BlockRanges and WorkRows are written once, as the compile ends, however it ends.
struct RungCompiler {
    size_t codeLines = 0;
    OperandCheck operands;
    RungNetworkReader reader;
    RungMeaning meaning;
    RungGrid grid;
    RungTranslationState translation;
};

RungResult CompileRung(int k, RungCompiler& compiler) {
    auto& [codeLinesBefore, operands, reader, meaning, grid, translation] = compiler;
    const RungRange range = RangeOf(k);
    ReadRungGrid(range, grid);
    if (range.last < range.first) {
        TranslateWithPipeline(k, codeLinesBefore, grid, translation);
        throw EmptySheet();
    }
    const RungNetwork& network = ReadNetwork(k, codeLinesBefore, range, grid, reader, translation);
    // The pipeline never runs on a network that is no tree of series-parallel paths. A drawing
    // fault is the rung's own, wherever the rung stands, whatever the pipeline made of it.
    PipelineFragment fragment;
    if (network.tree)
        fragment = TranslateWithPipeline(k, codeLinesBefore, grid, translation);
    if (network.fault)
        throw Refuse(range, "", *network.fault);
    meaning.Read(network);
    // Operands are checked once the statements are proven to be the diagram's.
    const auto checked = [&](RungResult result) {
        compiler.operands.CheckRung(network, range.first + 1, range.last + 1);
        return result;
    };
    if (fragment.lines && meaning.Check(*fragment.lines) == CheckVerdict::Same) {
        return checked({std::move(*fragment.lines), RungOutcome::Kept});
    }
    if (!meaning.Known()) {
        VORNLET_INVARIANT(network.backflow.has_value());
        throw Refuse(range, fragment.error, *network.backflow);
    }
    RungStatements written = WriteRungStatements(network);
    if (written.fault)
        throw Refuse(range, fragment.error, *written.fault);
    if (meaning.Check(written.lines) != CheckVerdict::Same) {
        throw Refuse(range, fragment.error,
                     {"its statements could not be made to match the diagram", -1, -1});
    }
    return checked({std::move(written.lines), RungOutcome::Rewritten});
}

std::vector<RungReport> CheckEveryRung() {
    IntermediateCode.clear();
    SegmentRungs();
    std::vector<RungReport> reports;
    if (auto above = RowsAboveFirstRung()) {
        reports.push_back({1, above->LastLine(), RungOutcome::Refused, std::move(above)});
    }
    RungCompiler compiler;
    size_t statements = 1;           // END
    std::optional<size_t> overflow;  // the report of the rung that passes the controller's limit
    for (int k = 0; k < static_cast<int>(RungRanges.size()); ++k) {
        const RungRange range = RangeOf(k);
        RungReport report{range.first + 1, range.last + 1, RungOutcome::Kept, std::nullopt};
        try {
            const RungResult rung = CompileRung(k, compiler);
            report.outcome = rung.outcome;
            statements += rung.lines.size();
            if (!overflow && statements > ListingLimit())
                overflow = reports.size();
        } catch (const RungError& e) {
            // The refusal's lines: an empty sheet's range holds none, its refusal line 1.
            report.firstLine = e.FirstLine();
            report.lastLine = e.LastLine();
            report.outcome = RungOutcome::Refused;
            report.damaged = dynamic_cast<const DamagedCellError*>(&e) != nullptr;
            report.error = e;
        }
        reports.push_back(std::move(report));
    }
    try {
        compiler.operands.Finish();
    } catch (const RungError& e) {
        for (auto& report : reports) {
            if (report.firstLine == e.FirstLine() && report.outcome != RungOutcome::Refused) {
                report.outcome = RungOutcome::Refused;
                report.error = e;
            }
        }
    }
    if (overflow && reports[*overflow].outcome != RungOutcome::Refused) {
        RungReport& report = reports[*overflow];
        report.outcome = RungOutcome::Refused;
        report.error =
            TooLongForTheController({report.firstLine - 1, report.lastLine - 1}, statements);
    }
    return reports;
}

Listing ListEveryRung() {
    IntermediateCode.clear();
    SegmentRungs();
    if (auto above = RowsAboveFirstRung())
        throw *above;
    Listing listing;
    RungCompiler compiler;
    TextItems words;
    std::optional<RungRange> overflow;  // the rung that passes the controller's limit
    for (int k = 0; k < static_cast<int>(RungRanges.size()); ++k) {
        const RungResult rung = CompileRung(k, compiler);
        listing.summary.rungs += rung.lines.empty() ? 0 : 1;
        for (const auto& line : rung.lines)
            listing.statements.AddLine(line, words);
        if (!overflow && listing.statements.size() + 1 > ListingLimit())
            overflow = RangeOf(k);
    }
    compiler.operands.Finish();
    listing.statements.Add(MnemonicOf(Op::End));
    listing.summary.statements = static_cast<int>(listing.statements.size());
    if (overflow)
        throw TooLongForTheController(*overflow, listing.statements.size());
    return listing;
}

}  // namespace

ListingLimitLifted::ListingLimitLifted() {
    ++liftedLimits;
}

ListingLimitLifted::~ListingLimitLifted() {
    --liftedLimits;
}

std::vector<RungReport> CheckLadder() {
    return WithinMemory([] { return CheckEveryRung(); });
}

Listing CompileListing() {
    return WithinMemory([] { return ListEveryRung(); });
}

}  // namespace vornlet
