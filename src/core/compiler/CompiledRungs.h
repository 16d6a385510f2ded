// The rungs of the last compile, kept so that the next compile translates and checks only the
// rungs whose rows changed: each rung's fragment with its intermediate code and statements,
// keyed by the rung's exact rows, and the rows and rung starts of the sheet it compiled.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "compiler/CompilerState.h"
#include "compiler/RungFragment.h"

namespace vornlet {

// Lines in one text: what a rung's intermediate code costs kept, without a string per line.
class TextLines {
public:
    size_t size() const { return ends_.size() - 1; }
    std::string_view operator[](size_t n) const {
        return std::string_view(text_).substr(ends_[n], ends_[n + 1] - ends_[n]);
    }
    void Append(std::string_view line);
    // No lines; the storage stays for the next.
    void Clear() {
        text_.clear();
        ends_.resize(1);
    }
    void AppendRange(const TextLines& from, size_t first, size_t count);

private:
    std::string text_;
    std::vector<size_t> ends_{0};
};

// One compile goes: Segment, then for each rung in order either Reusable and Reuse, or Store
// (after compiling it), then Finish with the number of rungs visited. Anything else that ends a
// compile leaves the rungs to Clear. A compile that keeps nothing (Keep(false)) still
// assembles the statements, which make its listing.
class CompiledRungs {
public:
    // Nothing kept: the next compile reads the whole sheet.
    void Clear();
    // Whether compiles keep their rungs; off, the rungs kept go.
    void Keep(bool keep);
    bool Keeps() const { return keep_; }

    // SegmentRungs, reading only the rows that differ from the last compile's; sets the rung
    // ranges. Fails as SegmentRungs fails.
    void Segment();

    // The fragment of rung k (RungRowRanges) from the last compile, where the rung has the
    // same rows and the fragment fits its place (the rungs before it wrote linesBefore code
    // lines); nullptr otherwise.
    const RungFragment* Reusable(int k, size_t linesBefore);
    // Rung k takes the fragment Reusable last gave: its intermediate code is appended to
    // IntermediateCode, its statements to the assembled ones.
    void Reuse(int k);
    // Rung k was compiled into fragment; its intermediate code is IntermediateCode from
    // codeBegin on, its statements lines.
    void Store(int k, RungFragment fragment, size_t codeBegin, const RungLines& lines);

    // Ends the compile after `visited` rungs: the later rungs keep their fragments where their
    // rows stayed where they were.
    void Finish(int visited);
    // After Finish: the statements of every rung, in order (a copy, unless nothing is kept).
    AssembledStatements ListedStatements();

    // How many rungs the last compile took from the one before, and how many it compiled.
    struct Counts {
        int reused = 0;
        int compiled = 0;
    };
    Counts LastCounts() const { return counts_; }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    struct Entry {
        IndexRange rows;
        uint64_t hash = 0;
        std::unique_ptr<RungFragment> fragment;
        size_t movedTo = kNone;  // an old entry's fragment taken by this new entry
        size_t codeBegin = 0;    // in code_
        size_t codeCount = 0;
        size_t statementsBegin = 0;  // in statements_
        size_t statementsCount = 0;
    };

    void ForgetOld();
    const RungFragment* FragmentOf(const Entry& old) const;
    bool SameRows(const Entry& old, IndexRange rows) const;
    bool Fits(const Entry& old, IndexRange rows, bool last, size_t linesBefore) const;
    // The old entry of the rung on rows where the rows are known to be the old ones moved by
    // the lines added or removed; kNone when there is none.
    size_t OldAtSamePlace(IndexRange rows);
    size_t OldWithSameRows(IndexRange rows, uint64_t hash, bool last, size_t linesBefore);
    uint64_t HashOf(int k, IndexRange rows);
    // Rung k takes over old's fragment, code and statements.
    void TakeOver(int k, size_t old);
    // Copies the code and statements of the old rungs taken over since the last copy.
    void FlushRun();

    bool keep_ = true;
    bool valid_ = false;  // the state below is a compile's
    Counts counts_;

    // The last compile's sheet: its rows, which of them start a rung, its rungs, their
    // intermediate code and statements.
    std::vector<std::string> rows_;
    std::vector<uint8_t> starts_;
    std::vector<Entry> rungs_;
    std::vector<uint64_t> hashes_;  // rungs_'s, side by side, for the search by rows
    TextLines code_;
    AssembledStatements statements_;

    // The compile under way: rows [0, same_) and the last sameEnd_ rows are the last compile's.
    int same_ = 0;
    int sameEnd_ = 0;
    int lines_ = 0;
    std::vector<uint8_t> newStarts_;
    size_t cursor_ = 0;  // into rungs_, for the rungs at their old places
    int searches_ = 0;
    std::unordered_multimap<uint64_t, size_t> byHash_;  // built once searches become many
    bool indexed_ = false;
    int hashedRung_ = -1;  // the rung Reusable last hashed, and its hash
    uint64_t hash_ = 0;
    size_t reusable_ = kNone;  // the old entry Reusable last gave
    std::vector<Entry> newRungs_;
    // Built as the compile goes; once it is done they change places with the kept ones, whose
    // storage serves the next compile.
    TextLines newCode_;
    AssembledStatements assembled_;
    size_t runFirst_ = kNone;  // old rungs taken over, their code and statements not yet copied
    size_t runLast_ = kNone;
    size_t codeSize_ = 0;  // newCode_'s and assembled_'s sizes once the run is copied
    size_t statementsSize_ = 0;
};

// The rungs that the module's compiles keep (CompileLadder, CompileListing, CheckLadder).
CompiledRungs& SheetCompiledRungs();

// While one of these lives, the module's compiles keep no rungs: a program that compiles once
// spends no memory on them.
class CompiledRungsNotKept {
public:
    CompiledRungsNotKept();
    ~CompiledRungsNotKept();
    CompiledRungsNotKept(const CompiledRungsNotKept&) = delete;
    CompiledRungsNotKept& operator=(const CompiledRungsNotKept&) = delete;

private:
    bool kept_;
};

}  // namespace vornlet
