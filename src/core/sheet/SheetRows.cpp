// The rows of a sheet with their cells: reading a row's cells once, and the writers that keep
// texts and cells together.
#include "core/sheet/SheetRows.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

#include "core/base/Errors.h"
#include "core/base/Invariant.h"

namespace vornlet {

namespace {

using PackedCell = SheetRows::PackedCell;

constexpr size_t kLongestPackedRow = 0xFFFF;
constexpr size_t kLongestOperandField = 0xFF;
constexpr int kLargestPackedKind = 127;
constexpr ptrdiff_t kKindDigits = 3;
constexpr ptrdiff_t kLinkDigits = 9;  // any such number fits an int

// What a byte is to the packed reading. The order matters: a run stops at the first byte of a
// class at or above what it takes in.
enum ByteClass : uint8_t { kText, kDigit, kItemEnd, kFieldEnd, kCellEnd, kNotPlain };

// Blanks, control characters, the zero and the double quote are not plain: the split rule cuts
// at them or unescapes them.
constexpr std::array<uint8_t, 256> kByteClasses = [] {
    std::array<uint8_t, 256> classes{};
    for (int code = 0; code <= 32; ++code)
        classes[static_cast<size_t>(code)] = kNotPlain;
    classes['"'] = kNotPlain;
    for (char digit = '0'; digit <= '9'; ++digit)
        classes[static_cast<unsigned char>(digit)] = kDigit;
    classes['&'] = kItemEnd;
    classes['@'] = kFieldEnd;
    classes[';'] = kCellEnd;
    return classes;
}();

uint8_t ClassOf(const char* p) {
    return kByteClasses[static_cast<unsigned char>(*p)];
}

// p over the bytes of classes below kStop. The row's text ends in its string's zero, which is
// not plain: no run passes its end.
template <uint8_t kStop>
void SkipBelow(const char*& p) {
    while (ClassOf(p) < kStop)
        ++p;
}

// The digits from p as a number, p left after them; their count, or more than most when there
// are more (the number then is not read).
ptrdiff_t ReadDigits(const char*& p, ptrdiff_t most, int& value) {
    const char* const start = p;
    value = 0;
    for (; ClassOf(p) == kDigit; ++p) {
        if (p - start < most)
            value = value * 10 + (*p - '0');
    }
    return p - start;
}

// The cell from p (which is left at the ";" or the end after it) in its packed form; false
// where the cell is not of that form.
bool ReadPackedCell(const char* begin, const char*& p, PackedCell& cell) {
    const char* const kindStart = p;
    int kind = 0;
    const ptrdiff_t kindDigits = ReadDigits(p, kKindDigits, kind);
    // The kind is kept as a number; only the text this system writes for it comes back the same.
    if (kindDigits == 0 || kindDigits > kKindDigits || *p != '@' ||
        (kindDigits > 1 && *kindStart == '0') || kind > kLargestPackedKind) {
        return false;
    }
    ++p;
    int link = 0;
    const ptrdiff_t linkDigits = ReadDigits(p, kLinkDigits, link);
    if (linkDigits == 0 || linkDigits > kLinkDigits || (*p != '&' && *p != '@'))
        return false;
    SkipBelow<kFieldEnd>(p);
    if (*p != '@')
        return false;
    const char* const operands = ++p;
    SkipBelow<kFieldEnd>(p);
    if (static_cast<size_t>(p - operands) > kLongestOperandField)
        return false;
    cell.operandStart = static_cast<uint16_t>(operands - begin);
    cell.operandSize = static_cast<uint8_t>(p - operands);
    cell.kindAndLink = static_cast<uint8_t>(kind | (link == 3 ? SheetRows::kLinkBit : 0));
    SkipBelow<kCellEnd>(p);
    return *p == ';' || *p == '\0';
}

bool ReadPackedRow(const std::string& text, std::array<PackedCell, ColumnCount>& cells) {
    if (text.size() > kLongestPackedRow)
        return false;
    const char* const begin = text.c_str();
    const char* const end = begin + text.size();
    const char* p = begin;
    for (size_t c = 0; c < cells.size(); ++c) {
        if (c > 0) {
            if (p == end)
                return false;
            ++p;  // the ";"
        }
        // A zero within the text is not plain either: it ends no run but the last.
        if (!ReadPackedCell(begin, p, cells[c]) || (*p == '\0' && p != end))
            return false;
    }
    // The cells after the first ColumnCount are not kept, but must be plain as well: the
    // compiler moves a plain row's cells as they are.
    SkipBelow<kNotPlain>(p);
    return p == end;
}

// The texts of the packed kinds, as this system writes them.
std::string_view KindText(int kind) {
    static const auto texts = [] {
        std::array<std::string, kLargestPackedKind + 1> all;
        for (int k = 0; k <= kLargestPackedKind; ++k)
            all[static_cast<size_t>(k)] = std::to_string(k);
        return all;
    }();
    return texts[static_cast<size_t>(kind)];
}

void SetPacked(Cell& cell, const PackedCell& packed, std::string_view text) {
    const int kind = packed.kindAndLink & ~SheetRows::kLinkBit;
    SetKnownPlainCell(cell, KindText(kind), kind, (packed.kindAndLink & SheetRows::kLinkBit) != 0,
                      text.substr(packed.operandStart, packed.operandSize));
}

}  // namespace

namespace {

// Stamps are unique in the process: two rows with one stamp hold one text, whichever
// SheetRows they are in, however often a sheet is replaced.
std::atomic<uint64_t> nextStamp{1};

}  // namespace

SheetRows::Entry SheetRows::Read(const std::string& text) {
    return Read(text, nextStamp.fetch_add(1, std::memory_order_relaxed));
}

SheetRows::Entry SheetRows::Read(const std::string& text, uint64_t stamp) {
    Entry entry;
    entry.stamp = stamp;
    if (ReadPackedRow(text, entry.cells))
        return entry;
    auto irregular = std::make_unique<Irregular>();
    irregular->text = text;
    irregular->cells.Parse(irregular->text, ColumnCount);
    entry.irregular = std::move(irregular);
    return entry;
}

SheetRows::SheetRows(const SheetRows& other) : texts_(other.texts_), entries_(ReadAll(texts_)) {}

SheetRows& SheetRows::operator=(const SheetRows& other) {
    if (this != &other)
        *this = SheetRows(other);
    return *this;
}

SheetRows::~SheetRows() = default;

std::vector<SheetRows::Entry> SheetRows::ReadAll(const Texts& texts) {
    std::vector<Entry> entries(texts.size());
    // One block of stamps for all the rows, so that the parts take none from each other.
    const uint64_t firstStamp = nextStamp.fetch_add(texts.size(), std::memory_order_relaxed);
    const auto readRange = [&texts, &entries, firstStamp](size_t from, size_t to) {
        for (size_t r = from; r < to; ++r)
            entries[r] = Read(texts[r], firstStamp + r);
    };
    // Reading the cells of a big sheet costs about as much as cutting its lines: opening a
    // file would wait for it. The rows are read in parts, each on a thread of its own.
    constexpr size_t kRowsWorthAThread = 8192;
    constexpr size_t kMostThreads = 4;
    const size_t parts = std::clamp<size_t>(
        std::min<size_t>(texts.size() / kRowsWorthAThread, std::thread::hardware_concurrency()), 1,
        kMostThreads);
    const size_t step = (texts.size() + parts - 1) / parts;
    std::vector<std::exception_ptr> failures(parts);
    std::vector<std::thread> threads;
    for (size_t part = 1; part < parts; ++part) {
        const size_t from = part * step;
        const size_t to = std::min(texts.size(), from + step);
        const auto readPart = [&readRange, &failures, from, to, part] {
            try {
                readRange(from, to);
            } catch (...) {
                failures[part] = std::current_exception();
            }
        };
        try {
            threads.emplace_back(readPart);
        } catch (const std::system_error&) {
            readPart();  // no thread to be had: this one reads the part
        }
    }
    try {
        readRange(0, std::min(step, texts.size()));
    } catch (...) {
        failures[0] = std::current_exception();
    }
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
    return entries;
}

SheetRows::Texts SheetRows::Load(Texts texts) {
    std::vector<Entry> entries = ReadAll(texts);
    texts_.swap(texts);
    entries_.swap(entries);
    return texts;
}

void SheetRows::Replace(size_t row, std::string text) {
    Entry entry = Read(text);
    texts_.at(row) = std::move(text);
    entries_[row] = std::move(entry);
}

void SheetRows::Splice(size_t first, size_t count, std::span<const std::string> texts) {
    if (first > size() || count > size() - first)
        throw ListIndexError(static_cast<long long>(first + count));
    std::vector<Entry> entries;
    entries.reserve(texts.size());
    for (const std::string& text : texts)
        entries.push_back(Read(text));
    const auto at = static_cast<ptrdiff_t>(first);
    const auto removed = static_cast<ptrdiff_t>(count);
    if (count == texts.size()) {
        std::copy(texts.begin(), texts.end(), texts_.begin() + at);
        std::move(entries.begin(), entries.end(), entries_.begin() + at);
        return;
    }
    texts_.insert(texts_.erase(texts_.begin() + at, texts_.begin() + at + removed), texts.begin(),
                  texts.end());
    entries_.erase(entries_.begin() + at, entries_.begin() + at + removed);
    entries_.insert(entries_.begin() + at, std::make_move_iterator(entries.begin()),
                    std::make_move_iterator(entries.end()));
}

void SheetRows::Insert(size_t at, std::string text) {
    if (at > size())
        throw ListIndexError(static_cast<long long>(at));
    Entry entry = Read(text);
    texts_.insert(texts_.begin() + static_cast<ptrdiff_t>(at), std::move(text));
    entries_.insert(entries_.begin() + static_cast<ptrdiff_t>(at), std::move(entry));
}

void SheetRows::Erase(size_t at) {
    if (at >= size())
        throw ListIndexError(static_cast<long long>(at));
    texts_.erase(texts_.begin() + static_cast<ptrdiff_t>(at));
    entries_.erase(entries_.begin() + static_cast<ptrdiff_t>(at));
}

int RowCells::KindNumberRead(int col) const {
    if (col >= ColumnCount)
        return CellRow((*rows_)[row_], static_cast<size_t>(col) + 1).At(col).KindNumber();
    return At(col).KindNumber();
}

bool RowCells::HasLinkRead(int col) const {
    if (col >= ColumnCount)
        return CellRow((*rows_)[row_], static_cast<size_t>(col) + 1).At(col).HasLink();
    return At(col).HasLink();
}

Cell RowCells::At(int col) const {
    VORNLET_INVARIANT(col < ColumnCount);
    const SheetRows::Entry& entry = rows_->entries_[row_];
    if (col < 0)
        CellRow::FailAt(col);
    if (entry.irregular)
        return entry.irregular->cells.At(col);
    Cell cell;
    SetPacked(cell, entry.cells[static_cast<size_t>(col)], (*rows_)[row_]);
    return cell;
}

void RowCells::Read(CellRow& into) const {
    const SheetRows::Entry& entry = rows_->entries_[row_];
    if (entry.irregular) {
        const CellRow& cells = entry.irregular->cells;
        into.Reset(cells.Plain());
        for (size_t c = 0; c < cells.Size(); ++c)
            into.Add(cells[c]);
        return;
    }
    into.Reset(true);
    const std::string_view text = (*rows_)[row_];
    for (const SheetRows::PackedCell& cell : entry.cells)
        SetPacked(into.AddFresh(), cell, text);
}

}  // namespace vornlet
