// The rungs of the last compile. The rows are compared with the last compile's from both ends:
// only the rows between the first and the last difference are read again, a rung whose rows lie
// outside them is found at its old place, and a rung among them by the hash of its rows and a
// full comparison.
#include "compiler/CompiledRungs.h"

#include <algorithm>
#include <functional>

#include "compiler/RungSegmentation.h"
#include "sheet/LadderSheet.h"
#include "sheet/ListItem.h"
#include "sheet/SplitText.h"

namespace vornlet {

namespace {

std::span<const std::string> SheetRows(IndexRange rows) {
    return {LadderSheet.data() + rows.first, static_cast<size_t>(rows.last - rows.first + 1)};
}

uint64_t RowsHash(std::span<const std::string> rows) {
    uint64_t hash = rows.size();
    for (const std::string& row : rows) {
        const uint64_t h = std::hash<std::string_view>{}(row);
        hash ^= h + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    }
    return hash;
}

// rows[first, first + count) := replacement, the rows after them moved once at most.
void ReplaceRows(std::vector<std::string>& rows, size_t first, size_t count,
                 std::span<const std::string> replacement) {
    const size_t common = std::min(count, replacement.size());
    std::copy_n(replacement.begin(), common, rows.begin() + static_cast<long>(first));
    const auto rest = rows.begin() + static_cast<long>(first + common);
    if (count > common)
        rows.erase(rest, rest + static_cast<long>(count - common));
    else
        rows.insert(rest, replacement.begin() + static_cast<long>(common), replacement.end());
}

// Searches by rows go through the list of every rung at first; past this many in one compile
// (a paste, an open) an index pays.
constexpr int kSearchesBeforeIndex = 16;

}  // namespace

void TextLines::Append(std::string_view line) {
    text_.append(line);
    ends_.push_back(text_.size());
}

void TextLines::AppendRange(const TextLines& from, size_t first, size_t count) {
    if (count == 0)
        return;
    const size_t begin = from.ends_[first];
    const size_t shift = text_.size() - begin;
    text_.append(from.text_, begin, from.ends_[first + count] - begin);
    const size_t at = ends_.size();
    ends_.resize(at + count);
    for (size_t n = 0; n < count; ++n)
        ends_[at + n] = from.ends_[first + 1 + n] + shift;
}

void CompiledRungs::ForgetOld() {
    valid_ = false;
    rows_.clear();
    starts_.clear();
    rungs_.clear();
    hashes_.clear();
    code_ = TextLines();
    statements_ = AssembledStatements();
}

void CompiledRungs::Clear() {
    ForgetOld();
    newStarts_.clear();
    newRungs_.clear();
    newCode_ = TextLines();
    assembled_ = AssembledStatements();
    byHash_.clear();
}

void CompiledRungs::Keep(bool keep) {
    keep_ = keep;
    if (!keep)
        Clear();
}

void CompiledRungs::Segment() {
    const int lines = LineCount;
    // A sheet whose rows are not its LineCount is read whole, as SegmentRungs reads it.
    if (!keep_ || !valid_ || lines < 0 || static_cast<size_t>(lines) > LadderSheet.size())
        ForgetOld();
    const int old = static_cast<int>(rows_.size());
    const int common = std::min(lines, old);
    int same = 0;
    while (same < common &&
           LadderSheet[static_cast<size_t>(same)] == rows_[static_cast<size_t>(same)])
        ++same;
    int sameEnd = 0;
    while (sameEnd < common - same && LadderSheet[static_cast<size_t>(lines - 1 - sameEnd)] ==
                                          rows_[static_cast<size_t>(old - 1 - sameEnd)]) {
        ++sameEnd;
    }
    same_ = same;
    sameEnd_ = sameEnd;
    lines_ = lines;

    newStarts_.resize(static_cast<size_t>(std::max(lines, 0)));
    std::copy_n(starts_.begin(), same, newStarts_.begin());
    CellHeadRow cells;
    for (int r = same; r < lines - sameEnd; ++r) {
        newStarts_[static_cast<size_t>(r)] = StartsRung(ListItem(LadderSheet, r), cells) ? 1 : 0;
    }
    std::copy_n(starts_.end() - sameEnd, sameEnd, newStarts_.end() - sameEnd);
    SetRungRanges(RungRangesOf(newStarts_, lines - 1));

    cursor_ = 0;
    searches_ = 0;
    counts_ = {};
    byHash_.clear();
    indexed_ = false;
    hashedRung_ = -1;
    reusable_ = kNone;
    newRungs_.clear();
    newRungs_.reserve(keep_ ? RungRowRanges.size() : 0);
    newCode_.Clear();
    assembled_.Clear();
    runFirst_ = kNone;
    codeSize_ = 0;
    statementsSize_ = 0;
}

const RungFragment* CompiledRungs::FragmentOf(const Entry& old) const {
    if (old.fragment)
        return old.fragment.get();
    return old.movedTo == kNone ? nullptr : newRungs_[old.movedTo].fragment.get();
}

bool CompiledRungs::SameRows(const Entry& old, IndexRange rows) const {
    if (old.rows.last - old.rows.first != rows.last - rows.first)
        return false;
    for (int j = 0; j <= rows.last - rows.first; ++j) {
        if (rows_[static_cast<size_t>(old.rows.first + j)] !=
            LadderSheet[static_cast<size_t>(rows.first + j)])
            return false;
    }
    return true;
}

// Everything a fragment depends on besides its rows, compared (see RungFragment).
bool CompiledRungs::Fits(const Entry& old, IndexRange rows, bool last, size_t linesBefore) const {
    const RungFragment* fragment = FragmentOf(old);
    return fragment != nullptr && fragment->last == last &&
           (!fragment->linesBefore || *fragment->linesBefore == linesBefore) &&
           (!fragment->firstRow || *fragment->firstRow == rows.first);
}

size_t CompiledRungs::OldAtSamePlace(IndexRange rows) {
    const int old = static_cast<int>(rows_.size());
    int oldFirst = 0;
    if (rows.last < same_) {
        oldFirst = rows.first;
    } else if (rows.first >= lines_ - sameEnd_) {
        oldFirst = rows.first - lines_ + old;
    } else {
        return kNone;
    }
    // Rungs come in sheet order, and so do their old places.
    while (cursor_ < rungs_.size() && rungs_[cursor_].rows.first < oldFirst)
        ++cursor_;
    if (cursor_ < rungs_.size() && rungs_[cursor_].rows.first == oldFirst &&
        rungs_[cursor_].rows.last - oldFirst == rows.last - rows.first)
        return cursor_;
    return kNone;
}

size_t CompiledRungs::OldWithSameRows(IndexRange rows, uint64_t hash, bool last,
                                      size_t linesBefore) {
    const auto found = [&](size_t i) {
        return hashes_[i] == hash && Fits(rungs_[i], rows, last, linesBefore) &&
               SameRows(rungs_[i], rows);
    };
    if (!indexed_ && ++searches_ <= kSearchesBeforeIndex) {
        for (size_t i = 0; i < hashes_.size(); ++i) {
            if (found(i))
                return i;
        }
        return kNone;
    }
    if (!indexed_) {
        byHash_.reserve(hashes_.size());
        for (size_t i = 0; i < hashes_.size(); ++i)
            byHash_.emplace(hashes_[i], i);
        indexed_ = true;
    }
    const auto [begin, end] = byHash_.equal_range(hash);
    for (auto it = begin; it != end; ++it) {
        if (found(it->second))
            return it->second;
    }
    return kNone;
}

uint64_t CompiledRungs::HashOf(int k, IndexRange rows) {
    if (hashedRung_ != k) {
        hashedRung_ = k;
        hash_ = RowsHash(SheetRows(rows));
    }
    return hash_;
}

const RungFragment* CompiledRungs::Reusable(int k, size_t linesBefore) {
    reusable_ = kNone;
    if (!keep_)
        return nullptr;
    const IndexRange rows = ListItem(RungRowRanges, k);
    if (rows.last < rows.first)
        return nullptr;
    const bool last = static_cast<size_t>(k) + 1 == RungRowRanges.size();
    size_t old = OldAtSamePlace(rows);
    if (old == kNone || !Fits(rungs_[old], rows, last, linesBefore))
        old = OldWithSameRows(rows, HashOf(k, rows), last, linesBefore);
    if (old == kNone)
        return nullptr;
    reusable_ = old;
    return FragmentOf(rungs_[old]);
}

void CompiledRungs::TakeOver(int k, size_t old) {
    Entry& from = rungs_[old];
    Entry entry;
    entry.rows = RungRowRanges[static_cast<size_t>(k)];
    entry.hash = from.hash;
    if (from.fragment) {
        entry.fragment = std::move(from.fragment);
        from.movedTo = newRungs_.size();
    } else {
        entry.fragment = std::make_unique<RungFragment>(*FragmentOf(from));
    }
    entry.codeBegin = codeSize_;
    entry.codeCount = from.codeCount;
    codeSize_ += from.codeCount;
    entry.statementsBegin = statementsSize_;
    entry.statementsCount = from.statementsCount;
    statementsSize_ += from.statementsCount;
    newRungs_.push_back(std::move(entry));
    // Old rungs that follow each other have their code and statements one after the other:
    // a run of them is copied at once.
    if (runFirst_ == kNone || old != runLast_ + 1) {
        FlushRun();
        runFirst_ = old;
    }
    runLast_ = old;
}

void CompiledRungs::FlushRun() {
    if (runFirst_ == kNone)
        return;
    const Entry& first = rungs_[runFirst_];
    const Entry& last = rungs_[runLast_];
    newCode_.AppendRange(code_, first.codeBegin, last.codeBegin + last.codeCount - first.codeBegin);
    assembled_.AppendRange(statements_, first.statementsBegin,
                           last.statementsBegin + last.statementsCount - first.statementsBegin);
    runFirst_ = kNone;
}

void CompiledRungs::Reuse(int k) {
    const Entry& from = rungs_[reusable_];
    for (size_t n = from.codeBegin; n < from.codeBegin + from.codeCount; ++n)
        IntermediateCode.emplace_back(code_[n]);
    TakeOver(k, reusable_);
    reusable_ = kNone;
    ++counts_.reused;
}

void CompiledRungs::Store(int k, RungFragment fragment, size_t codeBegin, const RungLines& lines) {
    FlushRun();
    ++counts_.compiled;
    const size_t statementsBegin = assembled_.size();
    TextItems words;
    for (const std::string& line : lines)
        assembled_.AddLine(line, words);
    if (!keep_)
        return;
    const IndexRange rows = RungRowRanges[static_cast<size_t>(k)];
    Entry entry;
    entry.rows = rows;
    // An empty sheet's range has no rows and is never looked for.
    entry.hash = rows.last < rows.first ? 0 : HashOf(k, rows);
    entry.fragment = std::make_unique<RungFragment>(std::move(fragment));
    entry.codeBegin = newCode_.size();
    entry.codeCount = IntermediateCode.size() - codeBegin;
    for (size_t n = codeBegin; n < IntermediateCode.size(); ++n)
        newCode_.Append(IntermediateCode[n]);
    entry.statementsBegin = statementsBegin;
    entry.statementsCount = lines.size();
    codeSize_ = newCode_.size();
    statementsSize_ = assembled_.size();
    newRungs_.push_back(std::move(entry));
}

void CompiledRungs::Finish(int visited) {
    if (!keep_ || lines_ <= 0) {
        AssembledStatements statements = std::move(assembled_);
        Clear();
        statements_ = std::move(statements);
        return;
    }
    // The rungs a stopped compile did not reach keep what they had where their rows stayed.
    for (size_t k = static_cast<size_t>(std::max(visited, 0)); k < RungRowRanges.size(); ++k) {
        const size_t old = OldAtSamePlace(RungRowRanges[k]);
        if (old != kNone && FragmentOf(rungs_[old]) != nullptr)
            TakeOver(static_cast<int>(k), old);
    }
    FlushRun();
    const std::span<const std::string> sheet(LadderSheet.data(), static_cast<size_t>(lines_));
    const int old = static_cast<int>(rows_.size());
    ReplaceRows(
        rows_, static_cast<size_t>(same_), static_cast<size_t>(old - same_ - sameEnd_),
        sheet.subspan(static_cast<size_t>(same_), static_cast<size_t>(lines_ - same_ - sameEnd_)));
    starts_.swap(newStarts_);
    rungs_.swap(newRungs_);
    newRungs_.clear();
    hashes_.resize(rungs_.size());
    for (size_t i = 0; i < rungs_.size(); ++i)
        hashes_[i] = rungs_[i].hash;
    std::swap(code_, newCode_);
    std::swap(statements_, assembled_);
    byHash_.clear();
    valid_ = true;
}

AssembledStatements CompiledRungs::ListedStatements() {
    if (keep_)
        return statements_;
    AssembledStatements statements = std::move(statements_);
    statements_ = AssembledStatements();
    return statements;
}

CompiledRungs& SheetCompiledRungs() {
    static CompiledRungs rungs;
    return rungs;
}

CompiledRungsNotKept::CompiledRungsNotKept() : kept_(SheetCompiledRungs().Keeps()) {
    SheetCompiledRungs().Keep(false);
}

CompiledRungsNotKept::~CompiledRungsNotKept() {
    SheetCompiledRungs().Keep(kept_);
}

}  // namespace vornlet
