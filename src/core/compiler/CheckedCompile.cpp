// Each rung is translated by the pipeline and read as a network; the exact check decides
// between the two, and the refusal names the rung's lines, the reason and the cell at fault.
#include "core/compiler/CheckedCompile.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/base/Errors.h"
#include "core/base/Invariant.h"
#include "core/base/UiHooks.h"
#include "core/compiler/BranchTree.h"
#include "core/compiler/CompiledRungs.h"
#include "core/compiler/Compiler.h"
#include "core/compiler/ListingGeneration.h"
#include "core/compiler/OperandCheck.h"
#include "core/compiler/RungCheck.h"
#include "core/compiler/RungGrid.h"
#include "core/compiler/RungListing.h"
#include "core/compiler/RungNetwork.h"
#include "core/compiler/RungSegmentation.h"
#include "core/compiler/RungTranslation.h"
#include "core/compiler/SoundTranslation.h"
#include "core/compiler/TranslationStop.h"
#include "core/compiler/WorkBudget.h"
#include "core/device/DeviceModel.h"
#include "core/device/InstructionTable.h"
#include "core/sheet/LadderSheet.h"
#include "core/text/SplitText.h"

namespace vornlet {

namespace {

int liftedLimits = 0;

// The statements a rung that passes the controller's limit is expected to add at most; a
// longer one only makes the store grow once more.
constexpr size_t kStatementsOfARungBeyond = 4096;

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
            if (GetElementKind(LadderSheet, r, c) != ElementKind::Empty ||
                IsVerticalLink(LadderSheet, r, c)) {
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
    size_t codeLines = 0;                           // its lines other than "===", once resolved
    bool unresolved = false;  // the markers failed: error may count the lines before
};

PipelineFragment TranslateWithPipeline(int k, size_t codeLinesBefore, const RungGrid& grid,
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
    } catch (const VornletError& e) {
        result.error = e.what();
        return result;
    }
    try {
        const bool followed = k + 1 < static_cast<int>(RungRanges.size());
        std::vector<std::string> lines;
        result.codeLines = ResolveRungMarkers(std::span(IntermediateCode).subspan(start), followed,
                                              codeLinesBefore, lines);
        result.lines = std::move(lines);
    } catch (const VornletError& e) {
        result.error = e.what();
        result.unresolved = true;
    }
    return result;
}

// What a compile keeps from rung to rung: the stages' buffers, which each rung writes over.
// The texts of BlockRanges and WorkRows are written once, as the compile ends.
struct RungCompiler {
    OperandCheck operands;  // only its reading of a rung's operands
    RungNetworkReader reader;
    RungMeaning meaning;
    RungGrid grid;
    RungTranslationState translation;
    std::string caption;  // the last one a translation set
    int captions = 0;     // how many it set
    RungStatementReader statements;
};

// The caption hook, watched for the whole compile: a rung whose one-line blocks set the
// caption says so in its fragment, so that a later compile that reuses it sets it too.
class CaptionWatch {
public:
    explicit CaptionWatch(RungCompiler& compiler) : saved_(std::move(Hooks().setCaption)) {
        Hooks().setCaption = [this, &compiler](const std::string& caption) {
            compiler.caption = caption;
            ++compiler.captions;
            if (saved_)
                saved_(caption);
        };
    }
    ~CaptionWatch() { Hooks().setCaption = std::move(saved_); }
    CaptionWatch(const CaptionWatch&) = delete;
    CaptionWatch& operator=(const CaptionWatch&) = delete;

private:
    std::function<void(const std::string&)> saved_;
};

// A rung's compile: its fragment, and its statements, typed, each with its cell, appended to
// the statements of the rungs compiled before it (the kept rungs' pool, written in place).
struct CompiledRung {
    RungFragment fragment;
    std::vector<CompiledStatement>& statements;
};

// The pipeline's translation of rung k, with what it wrote besides its code noted in the
// fragment.
PipelineFragment Translate(int k, size_t codeLinesBefore, RungCompiler& compiler,
                           RungFragment& fragment) {
    const int blocks = compiler.translation.lists.BlockRangesSet();
    const int rows = compiler.translation.lists.RowsHanded();
    const unsigned trees = BranchTree.Generation();
    const int captions = compiler.captions;
    PipelineFragment result =
        TranslateWithPipeline(k, codeLinesBefore, compiler.grid, compiler.translation);
    fragment.setsBlockRanges = compiler.translation.lists.BlockRangesSet() != blocks;
    fragment.handsWorkRows = compiler.translation.lists.RowsHanded() != rows;
    fragment.buildsBranchTree = BranchTree.Generation() != trees;
    if (compiler.captions != captions)
        fragment.caption = compiler.caption;
    fragment.codeLines = result.codeLines;
    if (result.unresolved)
        fragment.linesBefore = codeLinesBefore;
    return result;
}

void Refuse(RungFragment& fragment, const RungRange& range, std::string message, RungFault fault,
            bool namesLines) {
    fragment.outcome = RungOutcome::Refused;
    fragment.refusal = RungRefusal{std::move(message), std::move(fault), false, false};
    if (namesLines)
        fragment.firstRow = range.first;
}

// The rung's accepted lines, read into statements with their cells, and its operands read for
// the check. A line that is no controller statement refuses the rung once its operands pass
// the check (after which none is left).
void Accept(int k, const std::vector<std::string>& lines, const RungNetwork& network,
            RungCompiler& compiler, CompiledRung& rung) {
    RungFragment& fragment = rung.fragment;
    fragment.operands = compiler.operands.Read(network);
    const size_t begin = rung.statements.size();
    if (std::string reason = compiler.statements.Read(lines, network, k, rung.statements);
        !reason.empty()) {
        fragment.outcome = RungOutcome::Refused;
        fragment.refusal = RungRefusal{"", {std::move(reason), -1, -1}, false, false, true};
        rung.statements.resize(begin);
        return;
    }
    fragment.statementCount = rung.statements.size() - begin;
}

// The rung's fragment: its statements and outcome, or its refusal, placed nowhere yet. The
// reasons of the network and of the sound translation name the rung's sheet lines.
CompiledRung CompileRung(int k, size_t codeLinesBefore, RungCompiler& compiler,
                         std::vector<CompiledStatement>& statements) {
    CompiledRung rung{{}, statements};
    RungFragment& fragment = rung.fragment;
    fragment.last = k + 1 == static_cast<int>(RungRanges.size());
    const RungRange range = RangeOf(k);
    ReadRungGrid(range, compiler.grid);
    if (range.last < range.first) {
        Translate(k, codeLinesBefore, compiler, fragment);
        fragment.outcome = RungOutcome::Refused;
        fragment.refusal = RungRefusal{"", {"the sheet has no lines", 0, 0}, false, true};
        return rung;
    }
    const RungNetwork* read = nullptr;
    try {
        read = &compiler.reader.Read(compiler.grid.rows, compiler.grid.firstRow);
    } catch (const VornletError& e) {
        // A cell it cannot read refuses the rung as damaged.
        const PipelineFragment pipeline = Translate(k, codeLinesBefore, compiler, fragment);
        Refuse(fragment, range, pipeline.error.empty() ? e.what() : pipeline.error,
               {kDamagedCellReason, -1, -1}, false);
        fragment.refusal->damaged = true;
        return rung;
    }
    const RungNetwork& network = *read;
    // The pipeline never runs on a network that is no tree of series-parallel paths. A drawing
    // fault is the rung's own, wherever the rung stands, whatever the pipeline made of it.
    PipelineFragment pipeline;
    if (network.tree)
        pipeline = Translate(k, codeLinesBefore, compiler, fragment);
    if (network.fault) {
        Refuse(fragment, range, "", *network.fault, true);
        return rung;
    }
    compiler.meaning.Read(network);
    // Operands are checked once the statements are proven to be the diagram's.
    if (pipeline.lines && compiler.meaning.Check(*pipeline.lines) == CheckVerdict::Same) {
        Accept(k, *pipeline.lines, network, compiler, rung);
        return rung;
    }
    if (!compiler.meaning.Known()) {
        VORNLET_INVARIANT(network.backflow.has_value());
        Refuse(fragment, range, pipeline.error, *network.backflow, true);
        return rung;
    }
    RungStatements written = WriteRungStatements(network);
    if (written.fault) {
        Refuse(fragment, range, pipeline.error, *written.fault, true);
        return rung;
    }
    if (compiler.meaning.Check(written.lines) != CheckVerdict::Same) {
        Refuse(fragment, range, pipeline.error,
               {"its statements could not be made to match the diagram", -1, -1}, false);
        return rung;
    }
    fragment.outcome = RungOutcome::Rewritten;
    Accept(k, written.lines, network, compiler, rung);
    return rung;
}

// A listing the controller cannot hold is refused at the rung whose statements pass its limit,
// with the count of the whole listing, END included.
RungError TooLongForTheController(const RungRange& range, size_t statements) {
    const std::string reason = "the program needs " + std::to_string(statements) +
                               " statements; the controller holds " +
                               std::to_string(kMaxStatements);
    return RungRefusal{"", {reason, -1, -1}, false, false}.At(range);
}

// The last rung that wrote one of the compiler's lists, and whether its fragment was reused.
struct LastWriter {
    int rung = -1;
    bool reused = false;

    void Note(bool wrote, int k, bool wasReused) {
        if (wrote)
            *this = {k, wasReused};
    }
};

// One rung as the compile judges it where it stands: the fragment's outcome, or the refusal
// of its operands after the rungs before it.
struct RungVerdict {
    RungOutcome outcome = RungOutcome::Kept;
    size_t statements = 0;
    std::optional<RungError> error;
    bool damaged = false;
};

// A compile of the sheet through kept rungs: the rungs in order, each taking the fragment of
// the last compile where one fits and compiled where none does; IntermediateCode, the
// compiler's lists and the caption end as a compile of every rung up to where it stops leaves
// them. Nothing else a rung's result depends on is kept: the count of code lines before it, the
// MC zones open and the statements before it (the listing's limit) are applied here, rung by
// rung, and the rows above the first rung are read at each compile. LineCount, which the
// stages read, bounds only rows inside the rung.
class SheetCompile {
public:
    explicit SheetCompile(CompiledRungs& rungs) : rungs_(rungs) {}
    SheetCompile(const SheetCompile&) = delete;
    SheetCompile& operator=(const SheetCompile&) = delete;

    // Clears IntermediateCode and cuts the sheet into rungs; a failure forgets the kept rungs.
    void Segment() {
        IntermediateCode.clear();
        try {
            rungs_.Segment();
        } catch (...) {
            rungs_.Clear();
            throw;
        }
    }

    // Judges rung after rung while take(k, verdict) returns true; then the lists and the kept
    // rungs are brought up to date. A failure of another kind forgets the kept rungs.
    template <typename Take>
    void Run(const Take& take) {
        const int count = static_cast<int>(RungRanges.size());
        int visited = 0;
        try {
            while (visited < count) {
                RungVerdict verdict = Next(visited);
                ++visited;
                if (!take(visited - 1, std::move(verdict)))
                    break;
            }
            LeaveLists();
            rungs_.Finish(visited);
        } catch (...) {
            rungs_.Clear();
            throw;
        }
    }

    // Ends the compile before its first rung.
    void Skip() {
        try {
            rungs_.Finish(0);
        } catch (...) {
            rungs_.Clear();
            throw;
        }
    }

    void FinishOperands() const { operands_.Finish(); }
    StatementList ListedStatements(size_t spare) { return rungs_.ListedStatements(spare); }

private:
    RungCompiler& Compiler() {
        if (!compiler_) {
            compiler_ = std::make_unique<RungCompiler>();
            captionWatch_ = std::make_unique<CaptionWatch>(*compiler_);
        }
        return *compiler_;
    }

    RungVerdict Next(int k) {
        if (const RungFragment* kept = rungs_.Reusable(k, codeLinesBefore_)) {
            rungs_.Reuse(k);
            if (kept->caption)
                caption_ = kept->caption;
            return Judge(k, *kept, true);
        }
        const size_t codeBegin = IntermediateCode.size();
        const size_t statementsBegin = rungs_.Statements().size();
        CompiledRung rung = CompileRung(k, codeLinesBefore_, Compiler(), rungs_.Statements());
        RungVerdict verdict = Judge(k, rung.fragment, false);
        rungs_.Store(k, std::move(rung.fragment), codeBegin, statementsBegin);
        return verdict;
    }

    RungVerdict Judge(int k, const RungFragment& fragment, bool reused) {
        codeLinesBefore_ += fragment.codeLines;
        blocks_.Note(fragment.setsBlockRanges, k, reused);
        rows_.Note(fragment.handsWorkRows, k, reused);
        tree_.Note(fragment.buildsBranchTree, k, reused);
        const RungRange range = RangeOf(k);
        RungVerdict verdict;
        const auto refused = [&](const RungRefusal& refusal) {
            verdict.outcome = RungOutcome::Refused;
            verdict.error = refusal.At(range);
            verdict.damaged = refusal.damaged;
            return verdict;
        };
        if (fragment.refusal && !fragment.refusal->afterOperands)
            return refused(*fragment.refusal);
        try {
            operands_.Apply(fragment.operands, range.first + 1, range.last + 1, range.first);
        } catch (const RungError& e) {
            verdict.outcome = RungOutcome::Refused;
            verdict.error = e;
            return verdict;
        }
        if (fragment.refusal)
            return refused(*fragment.refusal);
        verdict.outcome = fragment.outcome;
        verdict.statements = fragment.statementCount;
        return verdict;
    }

    // BlockRanges, WorkRows and the branch tree hold what the last rung that wrote each left.
    // A reused rung did not run: then the last writers run their translation again, in sheet
    // order, their code dropped.
    void LeaveLists() {
        if (compiler_)
            compiler_->translation.lists.Write();
        if (blocks_.reused || rows_.reused || tree_.reused) {
            std::vector<int> writers;
            for (const LastWriter& writer : {blocks_, rows_, tree_}) {
                if (writer.rung >= 0)
                    writers.push_back(writer.rung);
            }
            std::sort(writers.begin(), writers.end());
            writers.erase(std::unique(writers.begin(), writers.end()), writers.end());
            RungCompiler& compiler = Compiler();
            const size_t codeLines = IntermediateCode.size();
            for (const int k : writers) {
                ReadRungGrid(RangeOf(k), compiler.grid);
                TranslateWithPipeline(k, 0, compiler.grid, compiler.translation);
                IntermediateCode.resize(codeLines);
            }
            compiler.translation.lists.Write();
        }
        if (caption_)
            SetCaption(*caption_);
    }

    CompiledRungs& rungs_;
    std::unique_ptr<RungCompiler> compiler_;  // made for the first rung compiled
    std::unique_ptr<CaptionWatch> captionWatch_;
    OperandCheck operands_;
    size_t codeLinesBefore_ = 0;
    LastWriter blocks_;
    LastWriter rows_;
    LastWriter tree_;
    std::optional<std::string> caption_;  // set by a reused rung's blocks
};

RungReport ReportOf(const RungRange& range, RungVerdict verdict) {
    RungReport report{range.first + 1, range.last + 1, verdict.outcome, std::nullopt};
    if (verdict.error) {
        // The refusal's lines: an empty sheet's range holds none, its refusal line 1.
        report.firstLine = verdict.error->FirstLine();
        report.lastLine = verdict.error->LastLine();
        report.damaged = verdict.damaged;
        report.error = std::move(verdict.error);
    }
    return report;
}

[[noreturn]] void Throw(const RungError& error, bool damaged) {
    if (damaged)
        throw DamagedCellError(error);
    throw error;
}

std::vector<RungReport> CheckEveryRung(CompiledRungs& rungs) {
    SheetCompile compile(rungs);
    compile.Segment();
    std::vector<RungReport> reports;
    reports.reserve(RungRanges.size() + 1);
    if (auto above = RowsAboveFirstRung()) {
        reports.push_back({1, above->LastLine(), RungOutcome::Refused, std::move(above)});
    }
    size_t statements = 1;           // END
    std::optional<size_t> overflow;  // the report of the rung that passes the controller's limit
    compile.Run([&](int k, RungVerdict verdict) {
        statements += verdict.statements;
        if (!overflow && verdict.outcome != RungOutcome::Refused && statements > ListingLimit())
            overflow = reports.size();
        reports.push_back(ReportOf(RangeOf(k), std::move(verdict)));
        return true;
    });
    try {
        compile.FinishOperands();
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

Listing ListEveryRung(CompiledRungs& rungs) {
    SheetCompile compile(rungs);
    compile.Segment();
    if (auto above = RowsAboveFirstRung()) {
        compile.Skip();
        throw *above;
    }
    Listing listing;
    size_t statements = 0;
    std::optional<RungRange> overflow;  // the rung that passes the controller's limit
    std::optional<RungVerdict> refused;
    // Room for a listing the controller holds and a rung beyond it, taken once: growing the
    // store by doubling would hold two copies of it as it passes the limit.
    if (!rungs.Keeps() && ListingLimit() == static_cast<size_t>(kMaxStatements))
        rungs.ReserveStatements(kMaxStatements + kStatementsOfARungBeyond);
    compile.Run([&](int k, RungVerdict verdict) {
        if (verdict.error) {
            refused = std::move(verdict);
            return false;
        }
        listing.summary.rungs += verdict.statements == 0 ? 0 : 1;
        statements += verdict.statements;
        if (!overflow && statements + 1 > ListingLimit())
            overflow = RangeOf(k);
        // A listing past the limit is refused whatever follows: where no rung is kept for the
        // next compile, its statements are never listed and need no room.
        if (overflow && !rungs.Keeps())
            rungs.DropStatements();
        return true;
    });
    if (refused)
        Throw(*refused->error, refused->damaged);
    compile.FinishOperands();
    if (overflow)
        throw TooLongForTheController(*overflow, statements + 1);
    listing.statements = compile.ListedStatements(1);
    listing.statements.Add(BareStatement(Op::End));
    listing.summary.statements = static_cast<int>(listing.statements.size());
    return listing;
}

}  // namespace

RungError RungRefusal::At(IndexRange range) const {
    if (emptySheet)
        return RungError(RefusalText(1, 1, fault.reason), fault.reason, 1, 1, 0, 0);
    const int firstLine = range.first + 1;
    const int lastLine = range.last + 1;
    const int row = fault.row < 0 ? -1 : range.first + fault.row;
    return RungError(message.empty() ? RefusalText(firstLine, lastLine, fault.reason) : message,
                     fault.reason, firstLine, lastLine, fault.col, row);
}

ListingLimitLifted::ListingLimitLifted() {
    ++liftedLimits;
}

ListingLimitLifted::~ListingLimitLifted() {
    --liftedLimits;
}

std::vector<RungReport> CheckLadderWith(CompiledRungs& rungs) {
    return WithinMemory([&rungs] { return CheckEveryRung(rungs); });
}

std::vector<RungReport> CheckLadder() {
    return CheckLadderWith(SheetCompiledRungs());
}

Listing CompileListingWith(CompiledRungs& rungs) {
    return WithinMemory([&rungs] { return ListEveryRung(rungs); });
}

Listing CompileListing() {
    return CompileListingWith(SheetCompiledRungs());
}

}  // namespace vornlet
