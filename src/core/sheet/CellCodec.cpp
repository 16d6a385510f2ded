// Reading a cell or a row into typed values, and forming the texts that writers store.
#include "sheet/CellCodec.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>

#include "sheet/Errors.h"
#include "sheet/IntegerText.h"
#include "sheet/ListItem.h"
#include "sheet/SplitText.h"

namespace vornlet {

namespace {

// An item of a split is a view into the split text, unless the split unescaped it; such an
// item is copied into the store so that it outlives the splitter.
std::string_view Keep(std::string_view item, std::string_view text, ItemStore& store) {
    // An empty item need not point into the text, so it is answered before the pointers are
    // compared.
    if (item.empty())
        return {};
    // The item may lie in another buffer. The built-in <= gives no specified order for unrelated
    // pointers, while std::less_equal does.
    const std::less_equal<const char*> atOrBefore;
    if (atOrBefore(text.data(), item.data()) &&
        atOrBefore(item.data() + item.size(), text.data() + text.size())) {
        return item;
    }
    // The returned view points at the stored string, so the store must outlive the cell and must
    // not move its strings when it grows.
    return store.emplace_back(item);
}

}  // namespace

namespace {

// Whether the split rule comes down to cutting at each delimiter: no blank, no control
// character, no zero and no double quote in the text. Cells written by this system are so.
bool IsPlain(std::string_view text) {
    // Eight bytes at a time: a byte below 33 borrows into its top bit, a '"' xors to zero.
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    constexpr uint64_t kTops = 0x8080808080808080ULL;
    const char* p = text.data();
    const char* const end = p + text.size();
    for (; end - p >= 8; p += 8) {
        uint64_t x = 0;
        // Copying the bytes avoids an unaligned read through a cast pointer.
        std::memcpy(&x, p, 8);
        const uint64_t quotes = x ^ (kOnes * '"');
        // Masking with ~x keeps bytes from 128 up from being reported. A blank, 0x20, minus 0x21
        // wraps to 0xFF and sets its top bit. A borrow into the next byte can start only at a byte
        // that fails already, so the answer for the eight bytes is exact.
        if ((((x - kOnes * 33) & ~x) | ((quotes - kOnes) & ~quotes)) & kTops)
            return false;
    }
    // The last 0 to 7 bytes are tested singly. The cast keeps bytes from 128 up positive, as in
    // the block test, and an empty text counts as plain.
    bool plain = true;
    for (; p != end; ++p)
        plain &= static_cast<unsigned char>(*p) > 32 && *p != '"';
    return plain;
}

// TryStrToInt, with the one-digit texts that nearly every kind and link field holds read at once.
bool ReadNumber(std::string_view text, int& value) {
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') {
        value = text[0] - '0';
        return true;
    }
    return TryStrToInt(text, value);
}

}  // namespace

// The callable cut fills the given array with at most its size of items and returns how many it
// filled. A level is read only if its field exists, and the counts are kept so that the accessors
// can later tell a missing field from an empty one. Nothing is thrown here for a kind or link that
// is no number.
template <typename Cut>
void Cell::Read(Cell& cell, std::string_view cellText, Cut&& cut) {
    std::array<std::string_view, 3> fields;
    cell.fields_ = static_cast<uint8_t>(cut(cellText, '@', fields));
    if (cell.fields_ >= 1) {
        cell.kindText_ = fields[0];
        cell.kindIsNumber_ = ReadNumber(cell.kindText_, cell.kind_);
    }
    if (cell.fields_ >= 2) {
        std::array<std::string_view, 1> link;
        cell.linkItems_ = static_cast<uint8_t>(cut(fields[1], '&', link));
        if (cell.linkItems_ >= 1) {
            cell.linkText_ = link[0];
            int value = 0;
            cell.linkIsNumber_ = ReadNumber(cell.linkText_, value);
            // Of the numbers, 3 alone means linked; any other valid number is a cell without a
            // link.
            cell.link_ = cell.linkIsNumber_ && value == 3;
        }
    }
    if (cell.fields_ >= 3) {
        cell.operandField_ = fields[2];
        cell.operandCount_ = static_cast<uint8_t>(cut(cell.operandField_, '&', cell.operands_));
    }
}

// With kInRow a ";" ends the cell as well, so a row is parsed in one pass without first being cut
// into cells. On return p stands on that ";" or at the end, from where CellRow::Parse goes on.
template <bool kInRow>
void Cell::ScanPlain(Cell& cell, const char*& p, const char* end) {
    // The fields as the split of a plain text gives them: the runs between the delimiters.
    const auto atCellEnd = [end](const char* at) { return at == end || (kInRow && *at == ';'); };
    const auto atFieldEnd = [&atCellEnd](const char* at) { return atCellEnd(at) || *at == '@'; };
    const auto view = [](const char* from, const char* to) {
        return std::string_view(from, static_cast<size_t>(to - from));
    };
    // An empty cell has no fields at all, not one empty field.
    if (atCellEnd(p))
        return;
    const char* start = p;
    while (!atFieldEnd(p))
        ++p;
    cell.fields_ = 1;
    cell.kindText_ = view(start, p);
    cell.kindIsNumber_ = ReadNumber(cell.kindText_, cell.kind_);
    if (atCellEnd(p))
        return;
    // Steps over the "@" to the first character of the link field.
    start = ++p;
    const char* linkEnd = nullptr;
    for (; !atFieldEnd(p); ++p) {
        // Only the first "&" counts, as the link is the first item: "3&0" gives "3".
        if (*p == '&' && linkEnd == nullptr)
            linkEnd = p;
    }
    cell.fields_ = 2;
    // An empty link field has no items, which HasLink reports differently from a missing field.
    if (p != start) {
        cell.linkItems_ = 1;
        cell.linkText_ = view(start, linkEnd != nullptr ? linkEnd : p);
        int value = 0;
        cell.linkIsNumber_ = ReadNumber(cell.linkText_, value);
        cell.link_ = cell.linkIsNumber_ && value == 3;
    }
    if (atCellEnd(p))
        return;
    start = ++p;
    const char* item = p;
    for (; !atFieldEnd(p); ++p) {
        if (*p == '&') {
            // Operands beyond kStoredOperands are passed over here, but they stay within
            // operandField_, where OperandText finds them.
            if (cell.operandCount_ < kStoredOperands)
                cell.operands_[cell.operandCount_++] = view(item, p);
            item = p + 1;
        }
    }
    cell.fields_ = 3;
    cell.operandField_ = view(start, p);
    // The last operand has no "&" after it and is stored here: for "a&b" the loop stores a and
    // this line b. An empty field holds no operand, while "a&" holds a and an empty one.
    if (p != start && cell.operandCount_ < kStoredOperands)
        cell.operands_[cell.operandCount_++] = view(item, p);
    // Skips whatever follows the third field, such as the "@0" that FormatCell appends, so that p
    // ends at the cell's end.
    while (!atCellEnd(p))
        ++p;
}

void Cell::ReadPlain(Cell& cell, std::string_view cellText) {
    const char* p = cellText.data();
    ScanPlain<false>(cell, p, p + cellText.size());
}

// The text must satisfy IsPlain, which is not checked here. The cell keeps views into it, so the
// text has to outlive the cell.
Cell ParsePlainCell(std::string_view cellText) {
    Cell cell;
    Cell::ReadPlain(cell, cellText);
    return cell;
}

// A plain text needs no unescaping, so that path leaves the store untouched. In both cases the
// cell may refer to cellText afterwards.
Cell ParseCell(std::string_view cellText, ItemStore& store) {
    if (IsPlain(cellText))
        return ParsePlainCell(cellText);
    Cell cell;
    Cell::Read(cell, cellText, [&store](std::string_view text, char delimiter, auto& items) {
        // Passing the array's size as the limit keeps the copy loop below within the array.
        const TextItems split(text, delimiter, items.size());
        for (size_t k = 0; k < split.Size(); ++k)
            items[k] = Keep(split[k], text, store);
        return split.Size();
    });
    return cell;
}

// The errors that parsing put off are raised here, on first use: a missing field comes before a
// text that is no number, since there is no text to report without the field.
int Cell::KindNumber() const {
    if (fields_ < 1)
        throw ListIndexError(0);
    if (!kindIsNumber_)
        throw ConversionError(std::string(kindText_));
    return kind_;
}

std::string_view Cell::KindText() const {
    if (fields_ < 1)
        throw ListIndexError(0);
    return kindText_;
}

// The index in the error tells the two gaps apart: 1 for a missing link field, 0 for a link field
// without items.
bool Cell::HasLink() const {
    if (fields_ < 2)
        throw ListIndexError(1);
    if (linkItems_ < 1)
        throw ListIndexError(0);
    if (!linkIsNumber_)
        throw ConversionError(std::string(linkText_));
    return link_;
}

// The operand field must exist, but an operand missing from it is just empty. OperandOrEmpty does
// without the first condition too.
std::string_view Cell::Operand(size_t k) const {
    if (fields_ < 3)
        throw ListIndexError(2);
    return OperandOrEmpty(k);
}

std::string_view Cell::OperandOrEmpty(size_t k) const {
    return k < operandCount_ ? operands_[k] : std::string_view();
}

std::string Cell::OperandText(size_t k) const {
    // A cell without the third field takes this path for any k, so that Operand throws the error.
    if (k < kStoredOperands || fields_ < 3)
        return std::string(Operand(k));
    // Operands past the stored ones are split out again on demand, and no further than item k.
    const TextItems operands(operandField_, '&', k + 1);
    return k < operands.Size() ? std::string(operands[k]) : std::string();
}

// The cells hold views into rowText and store_, so the row text must stay alive and unchanged
// while they are used, and parsing again invalidates views taken earlier. At most limit cells are
// read.
void CellRow::Parse(std::string_view rowText, size_t limit) {
    cells_.clear();
    store_.clear();
    plain_ = IsPlain(rowText);
    cells_.reserve(std::min(limit, kTypicalCells));
    if (plain_) {
        const char* const end = rowText.data() + rowText.size();
        // The ++p steps over the ";" at which a cell stopped. For "a;" the second round starts at
        // the end, adds an empty cell and leaves, so a trailing ";" yields two cells; an empty row
        // yields none.
        for (const char* p = rowText.data(); !rowText.empty() && cells_.size() < limit; ++p) {
            Cell::ScanPlain<true>(cells_.emplace_back(), p, end);
            if (p == end)
                break;
        }
        return;
    }
    // Splitting may have unescaped a cell into a buffer of the splitter, so Keep secures its text
    // before ParseCell takes views into it.
    const TextItems cells(rowText, ';', limit);
    for (size_t c = 0; c < cells.Size(); ++c)
        cells_.push_back(ParseCell(Keep(cells[c], rowText, store_), store_));
}

// The signed index lets a negative column arrive as it is and be reported as such, instead of
// wrapping to a huge size.
const Cell& CellRow::At(long long col) const {
    if (col < 0 || col >= static_cast<long long>(cells_.size()))
        throw ListIndexError(col);
    return cells_[static_cast<size_t>(col)];
}

namespace {

template <typename Operands>
std::string FormatCellOf(ElementKind kind, bool link, const Operands& operands) {
    std::string text = std::to_string(KindValue(kind));
    text += link ? "@3&0@" : "@0&0@";
    auto it = operands.begin();
    // Exactly kStoredOperands operands are written: missing ones become "0" and surplus ones are
    // dropped, so the operand field has the same number of items for any input.
    for (size_t k = 0; k < Cell::kStoredOperands; ++k) {
        if (k > 0)
            text += '&';
        if (it != operands.end()) {
            text += *it;
            ++it;
        } else {
            text += '0';
        }
    }
    return text + "@0";
}

}  // namespace

std::string FormatCell(ElementKind kind, bool link,
                       std::initializer_list<std::string_view> operands) {
    return FormatCellOf(kind, link, operands);
}

std::string FormatCell(ElementKind kind, bool link, const std::vector<std::string>& operands) {
    return FormatCellOf(kind, link, operands);
}

// Replaces the second field as a whole and joins the others again as they were split, using the
// same two link texts that FormatCell writes.
std::string RelinkCell(std::string_view cellText, bool link) {
    std::vector<std::string> fields;
    SplitText(cellText, '@', fields);
    ListItem(fields, 1) = link ? "3&0" : "0&0";
    return JoinText(fields, '@');
}

// A double quote matters only at the front, where the split would take it as the start of a quoted
// item; further in it is accepted. Blanks and control characters are refused whatever the
// delimiters are.
bool StaysOneItem(std::string_view text, std::string_view delimiters) {
    if (!text.empty() && text.front() == '"')
        return false;
    return std::none_of(text.begin(), text.end(), [delimiters](char ch) {
        return static_cast<unsigned char>(ch) <= 32 || delimiters.find(ch) != delimiters.npos;
    });
}

namespace {

// from_chars takes no leading blank or plus sign and reports overflow as an error. The comparison
// with the end refuses trailing characters, so "3x" fails although 3 was read.
bool IsNumber(std::string_view item, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
    return error == std::errc() && end == item.data() + item.size() && value >= low &&
           value <= high;
}

constexpr int kLargest = 1 << 30;

// Any two numbers in range pass; the first need not be 0 or 3.
bool IsLinkField(std::string_view field) {
    const TextItems items(field, '&');
    return items.Size() == 2 && IsNumber(items[0], 0, kLargest) && IsNumber(items[1], 0, kLargest);
}

}  // namespace

// Stricter than ParseCell, which accepts missing fields: the split has no limit, so a fifth field
// or operand is noticed and refused. Operands are counted but their texts are not examined.
// "0@0&0@0&0&0&0@0" has the required 4 fields, 2 link items, 4 operands and single last item.
bool IsCellText(std::string_view cell) {
    const TextItems fields(cell, '@');
    return fields.Size() == 4 && IsNumber(fields[0], 0, KindValue(ElementKind::FunctionBox)) &&
           IsLinkField(fields[1]) && TextItems(fields[2], '&').Size() == 4 &&
           TextItems(fields[3], '&').Size() == 1;
}

}  // namespace vornlet
