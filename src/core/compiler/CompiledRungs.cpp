// The rungs of the last compile. The rows are compared with the last compile's from both ends:
// only the rows between the first and the last difference are read again, a rung whose rows lie
// outside them is found at its old place, and a rung among them by the hash of its rows and a
// full comparison.
#include "core/compiler/CompiledRungs.h"

#include <algorithm>
#include <functional>

#include "core/compiler/RungSegmentation.h"
#include "core/sheet/LadderSheet.h"
#include "core/text/ListItem.h"

namespace vornlet {

namespace {

std::span<const std::string> SheetRowsOf(IndexRange rows) {
    return {LadderSheet.data() + rows.first, static_cast<size_t>(rows.last - rows.first + 1)};
}

// The hash of count rows, row(j) giving row j.
template <typename Row>
uint64_t RowsHash(int count, const Row& row) {
    uint64_t hash = static_cast<uint64_t>(count);
    for (int j = 0; j < count; ++j) {
        const uint64_t h = std::hash<std::string_view>{}(row(j));
        hash ^= h + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    }
    return hash;
}

// What a search by rows compares first, from the lengths alone: the rows' count and bytes.
uint64_t Fingerprint(int rowCount, size_t bytes) {
    return (static_cast<uint64_t>(bytes) << 24) ^ static_cast<uint64_t>(rowCount);
}

// Searches by rows go through the list of every rung at first; past this many in one compile
// (a paste, an open) an index pays.
constexpr int kSearchesBeforeIndex = 16;

}  // namespace

void TextLines::Append(std::string_view line) {
    text_.append(line);
    ends_.push_back(text_.size());
}

void TextLines::AppendLines(std::span<const std::string> lines) {
    size_t bytes = 0;
    for (const std::string& line : lines)
        bytes += line.size();
    text_.reserve(text_.size() + bytes);
    ends_.reserve(ends_.size() + lines.size());
    for (const std::string& line : lines)
        Append(line);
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

void TextLines::Replace(size_t first, size_t count, std::span<const std::string> lines) {
    if (first == size() && count == 0) {  // the first compile's rows: only an append
        AppendLines(lines);
        return;
    }
    std::string joined;
    std::vector<size_t> ends;
    ends.reserve(lines.size());
    for (const std::string& line : lines) {
        joined += line;
        ends.push_back(joined.size());
    }
    const size_t begin = ends_[first];
    const size_t end = ends_[first + count];
    text_.replace(begin, end - begin, joined);
    const auto at = ends_.begin() + static_cast<long>(first + 1);
    const size_t common = std::min(count, lines.size());
    for (size_t n = 0; n < common; ++n)
        at[static_cast<long>(n)] = begin + ends[n];
    if (count > common)
        ends_.erase(at + static_cast<long>(common), at + static_cast<long>(count));
    else
        ends_.insert(at + static_cast<long>(common), lines.size() - common, 0);
    for (size_t n = common; n < lines.size(); ++n)
        ends_[first + 1 + n] = begin + ends[n];
    const size_t after = first + 1 + lines.size();
    for (size_t n = after; n < ends_.size(); ++n)
        ends_[n] = ends_[n] + joined.size() - (end - begin);
}

void CompiledRungs::ForgetOld() {
    valid_ = false;
    rows_.Clear();
    stamps_.clear();
    starts_.clear();
    rungs_.clear();
    fingerprints_.clear();
    // The pools' storage stays: the next sheet's first compile fills it without asking the
    // system for fresh pages.
    code_.Clear();
    statements_.clear();
    fragments_.clear();
}

void CompiledRungs::Clear() {
    ForgetOld();
    newStarts_.clear();
    newRungs_.clear();
    byHash_.clear();
}

void CompiledRungs::Keep(bool keep) {
    if (!keep)
        *this = CompiledRungs();  // the storage goes too
    keep_ = keep;
}

void CompiledRungs::Segment() {
    const int lines = LineCount;
    // A sheet whose rows are not its LineCount is read whole, as SegmentRungs reads it.
    if (!keep_ || !valid_ || lines < 0 || static_cast<size_t>(lines) > LadderSheet.size())
        ForgetOld();
    const int old = static_cast<int>(rows_.size());
    const int common = std::min(lines, old);
    // Whether sheet row r is kept row k: by its stamp, else by its text.
    const auto unchanged = [this](int r, int k) {
        const auto row = static_cast<size_t>(r);
        const auto kept = static_cast<size_t>(k);
        return LadderSheet.Stamp(row) == stamps_[kept] ||
               std::string_view(LadderSheet[row]) == rows_[kept];
    };
    int same = 0;
    while (same < common && unchanged(same, same))
        ++same;
    int sameEnd = 0;
    while (sameEnd < common - same && unchanged(lines - 1 - sameEnd, old - 1 - sameEnd))
        ++sameEnd;
    same_ = same;
    sameEnd_ = sameEnd;
    lines_ = lines;

    newStarts_.resize(static_cast<size_t>(std::max(lines, 0)));
    std::copy_n(starts_.begin(), same, newStarts_.begin());
    for (int r = same; r < lines - sameEnd; ++r)
        newStarts_[static_cast<size_t>(r)] = StartsRung(r) ? 1 : 0;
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
    if (keep_ && fragments_.empty())
        fragments_.reserve(RungRowRanges.size());
    compiledFrom_ = kNone;
    if (!keep_ || !valid_) {
        code_.Clear();
        statements_.clear();
    }
}

const RungFragment* CompiledRungs::FragmentOf(const Entry& old) const {
    return old.fragment == kNone ? nullptr : &fragments_[old.fragment];
}

bool CompiledRungs::SameRows(const Entry& old, IndexRange rows) const {
    if (old.rows.last - old.rows.first != rows.last - rows.first)
        return false;
    for (int j = 0; j <= rows.last - rows.first; ++j) {
        if (rows_[static_cast<size_t>(old.rows.first + j)] !=
            std::string_view(LadderSheet[static_cast<size_t>(rows.first + j)]))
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

// Candidates share the fingerprint; the hash, worked out for a candidate when first
// compared, then decides whether to compare the rows themselves.
size_t CompiledRungs::OldWithSameRows(int k, IndexRange rows, bool last, size_t linesBefore) {
    if (rungs_.empty())
        return kNone;
    const int count = rows.last - rows.first + 1;
    size_t bytes = 0;
    for (const std::string& row : SheetRowsOf(rows))
        bytes += row.size();
    const uint64_t fingerprint = Fingerprint(count, bytes);
    const auto found = [&](size_t i) {
        if (fingerprints_[i] != fingerprint)
            return false;
        Entry& old = rungs_[i];
        if (!old.hashed) {
            old.hash = RowsHash(count, [this, &old](int j) {
                return rows_[static_cast<size_t>(old.rows.first + j)];
            });
            old.hashed = true;
            // A rung that took it over already keeps the hash for the next compile.
            if (old.movedTo != kNone) {
                newRungs_[old.movedTo].hash = old.hash;
                newRungs_[old.movedTo].hashed = true;
            }
        }
        return old.hash == HashOf(k, rows) && Fits(old, rows, last, linesBefore) &&
               SameRows(old, rows);
    };
    if (!indexed_ && ++searches_ <= kSearchesBeforeIndex) {
        for (size_t i = 0; i < fingerprints_.size(); ++i) {
            if (found(i))
                return i;
        }
        return kNone;
    }
    if (!indexed_) {
        byHash_.reserve(fingerprints_.size());
        for (size_t i = 0; i < fingerprints_.size(); ++i)
            byHash_.emplace(fingerprints_[i], i);
        indexed_ = true;
    }
    const auto [begin, end] = byHash_.equal_range(fingerprint);
    for (auto it = begin; it != end; ++it) {
        if (found(it->second))
            return it->second;
    }
    return kNone;
}

uint64_t CompiledRungs::HashOf(int k, IndexRange rows) {
    if (hashedRung_ != k) {
        hashedRung_ = k;
        const std::span<const std::string> sheet = SheetRowsOf(rows);
        hash_ = RowsHash(static_cast<int>(sheet.size()), [&sheet](int j) {
            return std::string_view(sheet[static_cast<size_t>(j)]);
        });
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
        old = OldWithSameRows(k, rows, last, linesBefore);
    if (old == kNone)
        return nullptr;
    reusable_ = old;
    return FragmentOf(rungs_[old]);
}

void CompiledRungs::TakeOver(int k, size_t old) {
    Entry& from = rungs_[old];
    Entry entry;
    entry.rung = k;
    entry.rows = RungRowRanges[static_cast<size_t>(k)];
    entry.bytes = from.bytes;
    entry.hash = from.hash;
    entry.hashed = from.hashed;
    // Its fragment, code and statements stay where they are in the pools.
    entry.fragment = from.fragment;
    entry.codeBegin = from.codeBegin;
    entry.codeCount = from.codeCount;
    entry.statementsBegin = from.statementsBegin;
    entry.statementsCount = from.statementsCount;
    entry.statementsRung = from.statementsRung;
    entry.statementsFirstRow = from.statementsFirstRow;
    if (from.movedTo == kNone)
        from.movedTo = newRungs_.size();
    newRungs_.push_back(std::move(entry));
}

void CompiledRungs::FlushCompiled() {
    if (compiledFrom_ == kNone)
        return;
    code_.AppendLines(std::span(IntermediateCode).subspan(compiledFrom_));
    compiledFrom_ = kNone;
}

void CompiledRungs::Reuse(int k) {
    FlushCompiled();
    const Entry& from = rungs_[reusable_];
    for (size_t n = from.codeBegin; n < from.codeBegin + from.codeCount; ++n)
        IntermediateCode.emplace_back(code_[n]);
    TakeOver(k, reusable_);
    reusable_ = kNone;
    ++counts_.reused;
}

void CompiledRungs::Store(int k, RungFragment fragment, size_t codeBegin, size_t statementsBegin) {
    ++counts_.compiled;
    if (!keep_)
        return;
    const IndexRange rows = RungRowRanges[static_cast<size_t>(k)];
    Entry entry;
    entry.rung = k;
    entry.rows = rows;
    // The hash waits until a search needs it, unless a search made it already.
    if (hashedRung_ == k) {
        entry.hash = hash_;
        entry.hashed = true;
    }
    if (rows.last >= rows.first) {
        for (const std::string& row : SheetRowsOf(rows))
            entry.bytes += row.size();
    }
    entry.fragment = fragments_.size();
    fragments_.push_back(std::move(fragment));
    // Rungs compiled one after the other have their code one after the other in
    // IntermediateCode: a run of them goes to the pool at once.
    if (compiledFrom_ == kNone)
        compiledFrom_ = codeBegin;
    entry.codeBegin = code_.size() + (codeBegin - compiledFrom_);
    entry.codeCount = IntermediateCode.size() - codeBegin;
    entry.statementsBegin = statementsBegin;
    entry.statementsCount = statements_.size() - statementsBegin;
    entry.statementsRung = k;
    entry.statementsFirstRow = rows.first;
    newRungs_.push_back(std::move(entry));
}

// The pools keep the code and statements of rungs gone too; once those are most of them, the
// live ones are copied into fresh pools.
void CompiledRungs::CompactPools() {
    size_t liveCode = 0;
    size_t liveStatements = 0;
    for (const Entry& entry : rungs_) {
        liveCode += entry.codeCount;
        liveStatements += entry.statementsCount;
    }
    constexpr size_t kSlack = 4096;
    if (code_.size() <= 2 * liveCode + kSlack &&
        statements_.size() <= 2 * liveStatements + kSlack &&
        fragments_.size() <= 2 * rungs_.size() + kSlack)
        return;
    TextLines code;
    std::vector<CompiledStatement> statements;
    statements.reserve(liveStatements);
    std::vector<RungFragment> fragments;
    std::vector<size_t> moved(fragments_.size(), kNone);  // rungs of the same rows share one
    for (Entry& entry : rungs_) {
        if (entry.fragment != kNone) {
            size_t& to = moved[entry.fragment];
            if (to == kNone) {
                to = fragments.size();
                fragments.push_back(std::move(fragments_[entry.fragment]));
            }
            entry.fragment = to;
        }
        const size_t codeBegin = code.size();
        code.AppendRange(code_, entry.codeBegin, entry.codeCount);
        entry.codeBegin = codeBegin;
        const size_t statementsBegin = statements.size();
        const auto from = statements_.begin() + static_cast<long>(entry.statementsBegin);
        statements.insert(statements.end(), from, from + static_cast<long>(entry.statementsCount));
        entry.statementsBegin = statementsBegin;
    }
    code_ = std::move(code);
    statements_ = std::move(statements);
    fragments_ = std::move(fragments);
}

void CompiledRungs::ReserveStatements(size_t count) {
    statements_.reserve(count);
}

void CompiledRungs::DropStatements() {
    statements_.clear();
    statements_.shrink_to_fit();
}

void CompiledRungs::Finish(int visited) {
    if (!keep_ || lines_ <= 0) {
        std::vector<CompiledStatement> statements = std::move(statements_);
        Clear();
        statements_ = std::move(statements);
        return;
    }
    FlushCompiled();
    // The rungs a stopped compile did not reach keep what they had where their rows stayed.
    for (size_t k = static_cast<size_t>(std::max(visited, 0)); k < RungRowRanges.size(); ++k) {
        const size_t old = OldAtSamePlace(RungRowRanges[k]);
        if (old != kNone && FragmentOf(rungs_[old]) != nullptr)
            TakeOver(static_cast<int>(k), old);
    }
    const std::span<const std::string> sheet(LadderSheet.data(), static_cast<size_t>(lines_));
    const int old = static_cast<int>(rows_.size());
    rows_.Replace(
        static_cast<size_t>(same_), static_cast<size_t>(old - same_ - sameEnd_),
        sheet.subspan(static_cast<size_t>(same_), static_cast<size_t>(lines_ - same_ - sameEnd_)));
    stamps_.resize(static_cast<size_t>(lines_));
    for (size_t r = 0; r < static_cast<size_t>(lines_); ++r)
        stamps_[r] = LadderSheet.Stamp(r);
    starts_.swap(newStarts_);
    rungs_.swap(newRungs_);
    newRungs_.clear();
    fingerprints_.resize(rungs_.size());
    for (size_t i = 0; i < rungs_.size(); ++i) {
        const Entry& entry = rungs_[i];
        fingerprints_[i] = Fingerprint(entry.rows.last - entry.rows.first + 1, entry.bytes);
    }
    CompactPools();
    byHash_.clear();
    valid_ = true;
}

StatementList CompiledRungs::ListedStatements(size_t spare) {
    StatementList listed;
    if (!keep_) {
        std::vector<CompiledStatement> statements = std::move(statements_);
        statements_ = {};
        listed.Append(std::move(statements));
        return listed;
    }
    std::vector<CompiledStatement> statements;
    statements.reserve(statements_.size() + spare);
    // Rungs whose statements follow each other in the pool, where they stand as they stood
    // when compiled, are copied at once; a rung that moved has its statements' cells moved.
    size_t runBegin = 0;
    size_t runEnd = 0;
    const auto copyRun = [&] {
        const auto from = statements_.begin();
        statements.insert(statements.end(), from + static_cast<long>(runBegin),
                          from + static_cast<long>(runEnd));
    };
    for (const Entry& entry : rungs_) {
        if (entry.statementsCount == 0)
            continue;
        const int rungShift = entry.rung - entry.statementsRung;
        const int rowShift = entry.rows.first - entry.statementsFirstRow;
        if (rungShift == 0 && rowShift == 0 && entry.statementsBegin == runEnd) {
            runEnd += entry.statementsCount;
            continue;
        }
        copyRun();
        runBegin = runEnd = entry.statementsBegin;
        if (rungShift == 0 && rowShift == 0) {
            runEnd += entry.statementsCount;
            continue;
        }
        const size_t moved = statements.size();
        runBegin = runEnd = entry.statementsBegin + entry.statementsCount;
        statements.insert(statements.end(),
                          statements_.begin() + static_cast<long>(entry.statementsBegin),
                          statements_.begin() + static_cast<long>(runEnd));
        for (size_t n = moved; n < statements.size(); ++n) {
            SourceCell& source = statements[n].source;
            source.rung += rungShift;
            if (source.row >= 0)
                source.row += rowShift;
        }
    }
    copyRun();
    listed.Append(std::move(statements));
    return listed;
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
