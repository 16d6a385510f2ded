// The cell codec: the stored number of an element kind, a cell read once from its text into a typed
// value, the one way a writer forms a cell text, and the rule for a text that stays one item.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/SheetMetrics.h"
#include "core/codec/ElementKinds.h"

namespace vornlet {

// The stored number of a kind, and the kind of a stored number: the cell text's kind field.
// Only the codec reads and writes the number; everything else holds an ElementKind.
constexpr ElementKind KindOf(int value) {
    return static_cast<ElementKind>(value);
}
constexpr int KindValue(ElementKind kind) {
    return static_cast<int>(kind);
}

// The cells without operands: kind, no link, four "0" operands, the reserved "0".
inline constexpr std::string_view EmptyCellText = "0@0&0@0&0&0&0@0";
inline constexpr std::string_view HLineCellText = "1@0&0@0&0&0&0@0";
inline constexpr std::string_view InvCellText = "2@0&0@0&0&0&0@0";
// The kind field of an empty cell as every writer forms it.
inline constexpr std::string_view EmptyKindText = "0";

// Storage for items that the split had to unescape (a quoted item with doubled quotes); the
// views of a parsed cell point either into the cell's own text or into such a store.
using ItemStore = std::list<std::string>;

// The kind and link fields of a cell, which are all that classifying a cell needs. Reading a
// field that cannot be read raises, at that read, the error that reading it from the text
// would: the list-index error for a field the cell lacks, the conversion error for a number
// that is none. The views stay valid while the cell's text lives.
class CellHead {
public:
    // The kind field as a number ("List index out of bounds (0)" for a cell without fields).
    int KindNumber() const {
        if (KindReadable())
            return kind_;
        FailKind();
    }
    ElementKind Kind() const { return KindOf(KindNumber()); }
    // The kind field's text as stored ("0" marks an empty cell for AutoLine).
    std::string_view KindText() const;
    // Whether the first item of the link field is 3.
    bool HasLink() const {
        if (LinkReadable())
            return link_;
        FailLink();
    }

    // The tolerant reads of the painter, which draws what it can of a damaged cell.
    bool KindReadable() const { return fields_ >= 1 && kindIsNumber_; }
    bool LinkReadable() const { return linkItems_ >= 1 && linkIsNumber_; }

protected:
    // The errors of the reads above, where the field cannot be read.
    [[noreturn]] void FailKind() const;
    [[noreturn]] void FailLink() const;

    friend struct PlainScan;
    template <typename>
    friend class CellSlots;
    // As read from an empty text, whatever the views still hold: every read is guarded by
    // the counts.
    void Reset() {
        fields_ = 0;
        linkItems_ = 0;
    }
    // Sets the kind field from its text, and the link field from its first item.
    void SetKind(std::string_view text);
    void SetLink(std::string_view firstItem);

    std::string_view kindText_;
    std::string_view linkText_;
    int kind_ = 0;
    uint8_t fields_ = 0;  // fields read, at most 3 (2 when only the head was read)
    uint8_t linkItems_ = 0;
    bool kindIsNumber_ = false;
    bool linkIsNumber_ = false;
    bool link_ = false;
};

// One cell, read once: its head and its operands. Every field is split when the cell is
// parsed, and the operand field into its items too unless the cell is plain, whose items are
// the runs between its "&" and are cut when read; the views stay valid while the cell's text
// and its ItemStore live.
class Cell : public CellHead {
public:
    // Operand k (below kStoredOperands), empty when the operand list has no item k; fails
    // with the list-index error for 2 when the cell has no operand field.
    std::string_view Operand(size_t k) const {
        if (fields_ < 3)
            FailOperand();
        return OperandOrEmpty(k);
    }
    // The same for any k, as a text of its own.
    std::string OperandText(size_t k) const;
    // The painter's tolerant read of operand k.
    std::string_view OperandOrEmpty(size_t k) const {
        if (operandsInField_)
            return FieldOperand(k);
        return k < operandCount_ ? operands_[k] : std::string_view();
    }

    static constexpr size_t kStoredOperands = 4;

private:
    [[noreturn]] static void FailOperand();
    // Operand k cut from the operand field of a plain cell, where the split cuts at each "&".
    std::string_view FieldOperand(size_t k) const;

    friend Cell ParseCell(std::string_view cellText, ItemStore& store);
    friend Cell ParsePlainCell(std::string_view cellText);
    friend void SetKnownPlainCell(Cell& cell, std::string_view kindText, int kind, bool link,
                                  std::string_view operandField);
    friend struct PlainScan;
    template <typename>
    friend class CellSlots;
    void Reset() {
        CellHead::Reset();
        operandCount_ = 0;
        operandsInField_ = false;
    }
    // Fills a fresh cell from its text; cut(text, delimiter, items) splits as the split rule
    // does.
    template <typename Cut>
    static void Read(Cell& cell, std::string_view cellText, Cut&& cut);

    std::string_view operandField_;
    // The operands as the split gave them, where it had to unescape; a plain cell's operands
    // are cut from its field when read instead, since most cells' operands are never read.
    std::array<std::string_view, kStoredOperands> operands_{};
    uint8_t operandCount_ = 0;  // at most kStoredOperands
    bool operandsInField_ = false;
};

// Makes cell (fresh or reset) the cell of a plain text whose fields were read before: a
// readable kind and link and an operand field, as ParsePlainCell would give them; the views
// point where the arguments do.
inline void SetKnownPlainCell(Cell& cell, std::string_view kindText, int kind, bool link,
                              std::string_view operandField) {
    cell.kindText_ = kindText;
    cell.kind_ = kind;
    cell.kindIsNumber_ = true;
    cell.linkItems_ = 1;
    cell.linkIsNumber_ = true;
    cell.link_ = link;
    cell.fields_ = 3;
    cell.operandField_ = operandField;
    cell.operandsInField_ = true;
}
// Reads one CellText; never fails (the reads of the cell do).
Cell ParseCell(std::string_view cellText, ItemStore& store);
// The same for a text without blanks, control characters and double quotes, which the split
// rule cuts at each delimiter; the views point into the text.
Cell ParsePlainCell(std::string_view cellText);

// Cells kept from row to row: a row's cells take the slots of the row before, emptied, so that
// reading a row writes only what it reads.
template <typename T>
class CellSlots {
public:
    size_t Size() const { return size_; }
    const T& operator[](size_t k) const { return slots_[k]; }
    void Clear() { size_ = 0; }
    void Reserve(size_t count) { slots_.reserve(count); }
    T& Next() {
        if (size_ == slots_.size())
            slots_.emplace_back();
        else
            slots_[size_].Reset();
        return slots_[size_++];
    }

private:
    std::vector<T> slots_;
    size_t size_ = 0;
};

// The cells of one RowText, as the split at ";" gives them (limit: the first cells only).
class CellRow {
public:
    CellRow() = default;
    explicit CellRow(std::string_view rowText, size_t limit = kAll) { Parse(rowText, limit); }
    CellRow(const CellRow&) = delete;
    CellRow& operator=(const CellRow&) = delete;
    CellRow(CellRow&&) = default;
    CellRow& operator=(CellRow&&) = default;

    static constexpr size_t kAll = static_cast<size_t>(-1);

    void Parse(std::string_view rowText, size_t limit = kAll);
    size_t Size() const { return cells_.Size(); }
    // Cell col, or the list-index error with col.
    const Cell& At(long long col) const {
        if (col < 0 || col >= static_cast<long long>(cells_.Size()))
            FailAt(col);
        return cells_[static_cast<size_t>(col)];
    }
    const Cell& operator[](size_t col) const { return cells_[col]; }
    // Starts the row afresh for cells read before (the sheet keeps every row's cells), which
    // Add then appends; their views stay theirs.
    void Reset(bool plain) {
        cells_.Clear();
        store_.clear();
        plain_ = plain;
    }
    void Add(const Cell& cell) { cells_.Next() = cell; }
    // A fresh cell at the end, for SetKnownPlainCell.
    Cell& AddFresh() { return cells_.Next(); }
    // Whether the row's text has no blank, control character or double quote: its cells are
    // then the runs between the ";" and each stays one cell when joined and split again.
    bool Plain() const { return plain_; }

    // The list-index error of At.
    [[noreturn]] static void FailAt(long long col);

private:
    static constexpr size_t kTypicalCells = ColumnCount;  // a sheet row's cells, reserved at once

    // The plain row's cells in one pass; false when the row is not plain after all.
    bool ScanPlainRow(std::string_view rowText, size_t limit);

    CellSlots<Cell> cells_;
    ItemStore store_;
    bool plain_ = false;
};

// The text every writer stores for an element: the kind, the link field "3&0" or "0&0", the
// operands with "0" for each one not given (four in all), and the reserved "0".
std::string FormatCell(ElementKind kind, bool link,
                       std::initializer_list<std::string_view> operands);
std::string FormatCell(ElementKind kind, bool link, const std::vector<std::string>& operands);
// The cell's text with its link field set or cleared, every other field kept as split; fails
// with the list-index error for 1 when the cell has no link field.
std::string RelinkCell(std::string_view cellText, bool link);

// Whether a text comes back as the same one item when it is joined with any of the
// delimiters and split again: no blank or control character, none of the delimiters, no
// leading double quote. The format has no escaping; other texts change the row's structure.
bool StaysOneItem(std::string_view text, std::string_view delimiters);
// The delimiters of a row (between cells) and of a cell (between fields and items).
inline constexpr std::string_view kRowDelimiters = ";";
inline constexpr std::string_view kCellDelimiters = ";@&";

// True when the cell's text has the fields of a CellText: a kind from 0 to 16, the two link
// items, four operand items and the reserved field (what a pasted cell must have).
bool IsCellText(std::string_view cell);

}  // namespace vornlet
