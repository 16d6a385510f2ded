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

#include "core/compiler/CompilerState.h"
#include "core/compiler/RungFragment.h"
#include "core/compiler/Statement.h"

namespace vornlet {

// Lines in one text: what a rung's intermediate code costs kept, without a string per line.
class TextLines {
public:
    size_t size() const { return ends_.size() - 1; }
    std::string_view operator[](size_t n) const {
        return std::string_view(text_).substr(ends_[n], ends_[n + 1] - ends_[n]);
    }
    void Append(std::string_view line);
    void AppendLines(std::span<const std::string> lines);
    // No lines; the storage stays for the next.
    void Clear() {
        text_.clear();
        ends_.resize(1);
    }
    void AppendRange(const TextLines& from, size_t first, size_t count);
    // Lines [first, first + count) := lines.
    void Replace(size_t first, size_t count, std::span<const std::string> lines);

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
    // Nothing kept: the next compile reads the whole sheet. The storage stays for it.
    void Clear();
    // Whether compiles keep their rungs; off, the rungs kept go with their storage.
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
    // Where a rung compiled writes its statements (their cells on the rows the rung stands on
    // now): appended to the end, after the statements of the rungs before it.
    std::vector<CompiledStatement>& Statements() { return statements_; }
    // Room for count statements in the store, taken at once.
    void ReserveStatements(size_t count);
    // Forgets the statements stored, and their room: of a compile that keeps no rungs and
    // whose listing will not be listed.
    void DropStatements();
    // Rung k was compiled into fragment; its intermediate code is IntermediateCode from
    // codeBegin on, its statements Statements() from statementsBegin on.
    void Store(int k, RungFragment fragment, size_t codeBegin, size_t statementsBegin);

    // Ends the compile after `visited` rungs: the later rungs keep their fragments where their
    // rows stayed where they were.
    void Finish(int visited);
    // After Finish: the statements of every rung, in order (a copy, unless nothing is kept),
    // with room for `spare` statements more; each names its rung and cell where the rung
    // stands now.
    StatementList ListedStatements(size_t spare);

    // How many rungs the last compile took from the one before, and how many it compiled.
    struct Counts {
        int reused = 0;
        int compiled = 0;
    };
    Counts LastCounts() const { return counts_; }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    struct Entry {
        int rung = -1;  // its index in the compile that made the entry
        IndexRange rows;
        size_t bytes = 0;   // of its rows
        uint64_t hash = 0;  // of its rows, once hashed
        bool hashed = false;
        size_t fragment = kNone;  // in fragments_
        size_t movedTo = kNone;   // the new entry that took an old entry over
        size_t codeBegin = 0;     // in code_
        size_t codeCount = 0;
        size_t statementsBegin = 0;  // in statements_
        size_t statementsCount = 0;
        // The rung and first row its statements in the pool name: those of the compile that
        // wrote them, which a rung reused elsewhere shifts as they are listed.
        int statementsRung = -1;
        int statementsFirstRow = 0;
    };

    void ForgetOld();
    const RungFragment* FragmentOf(const Entry& old) const;
    bool SameRows(const Entry& old, IndexRange rows) const;
    bool Fits(const Entry& old, IndexRange rows, bool last, size_t linesBefore) const;
    // The old entry of the rung on rows where the rows are known to be the old ones moved by
    // the lines added or removed; kNone when there is none.
    size_t OldAtSamePlace(IndexRange rows);
    size_t OldWithSameRows(int k, IndexRange rows, bool last, size_t linesBefore);
    uint64_t HashOf(int k, IndexRange rows);
    // Rung k takes over old's fragment, code and statements.
    void TakeOver(int k, size_t old);
    // Pools the code of the rungs compiled since the last rung reused.
    void FlushCompiled();
    void CompactPools();

    bool keep_ = true;
    bool valid_ = false;  // the state below is a compile's
    Counts counts_;

    // The last compile's sheet: its rows, which of them start a rung, its rungs, and the pools
    // of their intermediate code and statements. A rung reused keeps its place in the pools,
    // a rung compiled is added at their end; what no rung holds any more goes when it is most.
    TextLines rows_;
    // The sheet's stamps of rows_ (SheetRows::Stamp): a row whose stamp is unchanged is the
    // same row without a comparison of its text.
    std::vector<uint64_t> stamps_;
    std::vector<uint8_t> starts_;
    std::vector<Entry> rungs_;
    std::vector<uint64_t> fingerprints_;  // rungs_'s, side by side, for the search by rows
    TextLines code_;
    std::vector<CompiledStatement> statements_;
    std::vector<RungFragment> fragments_;

    // The compile under way: rows [0, same_) and the last sameEnd_ rows are the last compile's.
    int same_ = 0;
    int sameEnd_ = 0;
    int lines_ = 0;
    std::vector<uint8_t> newStarts_;
    size_t cursor_ = 0;  // into rungs_, for the rungs at their old places
    int searches_ = 0;
    std::unordered_multimap<uint64_t, size_t> byHash_;  // by fingerprint, once searches are many
    bool indexed_ = false;
    int hashedRung_ = -1;  // the rung Reusable last hashed, and its hash
    uint64_t hash_ = 0;
    size_t reusable_ = kNone;  // the old entry Reusable last gave
    std::vector<Entry> newRungs_;
    size_t compiledFrom_ = kNone;  // IntermediateCode of rungs compiled, not yet pooled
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
