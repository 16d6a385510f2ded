// The rows of a sheet: each row's text, the form a file stores and every reader of the text
// gets, and beside it the row's cells, read once when the row is loaded or changed.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/SheetMetrics.h"
#include "core/codec/CellCodec.h"

namespace vornlet {

class SheetRows;

// The cells of one kept row, read without looking at its text again. Each read fails as the
// same read of the row's text would.
class RowCells {
public:
    // The kind of cell col ("List index out of bounds (col)" where the row has no such cell).
    int KindNumber(int col) const;
    ElementKind Kind(int col) const { return KindOf(KindNumber(col)); }
    // Whether cell col carries a vertical link.
    bool HasLink(int col) const;
    // Cell col (below ColumnCount: the cells kept) as a typed value whose views point into
    // the row's text.
    Cell At(int col) const;
    // The row's first ColumnCount cells (fewer where the row has fewer), as CellRow::Parse
    // with that limit reads them. The views stay valid while the row is unchanged.
    void Read(CellRow& into) const;

private:
    friend class SheetRows;
    RowCells(const SheetRows& rows, size_t row) : rows_(&rows), row_(row) {}
    // The packed cell col, or null where the row is not packed or col not kept.
    const auto* Packed(int col) const;
    int KindNumberRead(int col) const;
    bool HasLinkRead(int col) const;

    const SheetRows* rows_;
    size_t row_;
};

class SheetRows {
public:
    using Texts = std::vector<std::string>;
    using value_type = std::string;
    using size_type = size_t;
    using const_iterator = Texts::const_iterator;
    using iterator = const_iterator;
    using const_reference = const std::string&;
    using reference = const std::string&;

    SheetRows() = default;
    SheetRows(Texts texts) { Load(std::move(texts)); }  // NOLINT: rows read as the texts are
    SheetRows(std::initializer_list<std::string> texts) : SheetRows(Texts(texts)) {}
    SheetRows(const SheetRows& other);
    SheetRows& operator=(const SheetRows& other);
    SheetRows(SheetRows&&) noexcept = default;
    SheetRows& operator=(SheetRows&&) noexcept = default;
    ~SheetRows();

    // The read interface of a list of row texts.
    size_t size() const { return texts_.size(); }
    bool empty() const { return texts_.empty(); }
    const std::string& operator[](size_t row) const { return texts_[row]; }
    const std::string& at(size_t row) const { return texts_.at(row); }
    const std::string& front() const { return texts_.front(); }
    const std::string& back() const { return texts_.back(); }
    const_iterator begin() const { return texts_.begin(); }
    const_iterator end() const { return texts_.end(); }
    const std::string* data() const { return texts_.data(); }
    const Texts& Rows() const { return texts_; }
    operator const Texts&() const { return texts_; }  // NOLINT: readers take the texts
    friend bool operator==(const SheetRows& a, const SheetRows& b) { return a.texts_ == b.texts_; }
    friend bool operator==(const SheetRows& a, const Texts& b) { return a.texts_ == b; }

    // The kept cells of a row (below size()).
    RowCells Cells(size_t row) const { return RowCells(*this, row); }
    // A number that is new each time a row takes a text, anywhere in the process: rows with
    // the same stamp hold the same text, so a reader that kept a row's stamp knows the row
    // unchanged without comparing it (rows with different stamps may still be equal).
    uint64_t Stamp(size_t row) const { return entries_[row].stamp; }

    // The writers, which keep each row's cells with its text. Load replaces every row and
    // hands back the texts it replaced.
    Texts Load(Texts texts);
    void Replace(size_t row, std::string text);
    // Rows [first, first + count) replaced by texts.
    void Splice(size_t first, size_t count, std::span<const std::string> texts);
    void Insert(size_t at, std::string text);
    void Erase(size_t at);
    // The same in the forms of a list of texts.
    SheetRows& operator=(Texts texts) {
        Load(std::move(texts));
        return *this;
    }
    SheetRows& operator=(std::initializer_list<std::string> texts) { return *this = Texts(texts); }
    void assign(size_t count, const std::string& text) { Load(Texts(count, text)); }
    void push_back(std::string text) { Insert(size(), std::move(text)); }

    // One cell of a row whose first ColumnCount cells are plain and of the usual form (a kind
    // of up to three digits as written by this system, a link item that is a number, an
    // operand field of fewer than 256 characters, in a row of fewer than 65,536): its
    // operand field as an offset into the row's text, its kind and its link.
    struct PackedCell {
        uint16_t operandStart = 0;
        uint8_t operandSize = 0;
        uint8_t kindAndLink = 0;  // the kind below 128; the top bit the link
    };
    static constexpr uint8_t kLinkBit = 0x80;

private:
    friend class RowCells;
    // Every other row keeps its cells read by the split rule, over a copy of its text that
    // does not move when the rows do.
    struct Irregular {
        std::string text;
        CellRow cells;
    };
    struct Entry {
        uint64_t stamp = 0;  // new for every text a row takes
        std::array<PackedCell, ColumnCount> cells{};
        std::unique_ptr<const Irregular> irregular;  // null for a packed row
    };
    static Entry Read(const std::string& text);
    static Entry Read(const std::string& text, uint64_t stamp);
    // Every row's entry, a big sheet's in parts on threads of their own.
    static std::vector<Entry> ReadAll(const Texts& texts);

    Texts texts_;
    std::vector<Entry> entries_;
};

// The packed rows' reads are the compiler's innermost ones: here, so that they inline.
inline const auto* RowCells::Packed(int col) const {
    const SheetRows::Entry& entry = rows_->entries_[row_];
    const bool packed = !entry.irregular && col >= 0 && col < ColumnCount;
    return packed ? &entry.cells[static_cast<size_t>(col)] : nullptr;
}

inline int RowCells::KindNumber(int col) const {
    if (const auto* cell = Packed(col))
        return cell->kindAndLink & ~SheetRows::kLinkBit;
    return KindNumberRead(col);
}

inline bool RowCells::HasLink(int col) const {
    if (const auto* cell = Packed(col))
        return (cell->kindAndLink & SheetRows::kLinkBit) != 0;
    return HasLinkRead(col);
}

}  // namespace vornlet
