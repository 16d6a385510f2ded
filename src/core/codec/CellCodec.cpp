// Reading a cell or a row into typed values, and forming the texts that writers store.
#include "core/codec/CellCodec.h"

#include <algorithm>
#include <charconv>
#include <functional>

#include "core/base/Errors.h"
#include "core/text/IntegerText.h"
#include "core/text/ListItem.h"
#include "core/text/SplitText.h"

namespace vornlet {

namespace {

// An item of a split is a view into the split text, unless the split unescaped it; such an
// item is copied into the store so that it outlives the splitter.
std::string_view Keep(std::string_view item, std::string_view text, ItemStore& store) {
    if (item.empty())
        return {};
    const std::less_equal<const char*> atOrBefore;
    if (atOrBefore(text.data(), item.data()) &&
        atOrBefore(item.data() + item.size(), text.data() + text.size())) {
        return item;
    }
    return store.emplace_back(item);
}

}  // namespace

namespace {

// Whether the split rule comes down to cutting at each delimiter: no blank, no control
// character, no zero and no double quote in the text. Cells written by this system are so.
bool IsPlain(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char ch) { return static_cast<unsigned char>(ch) > 32 && ch != '"'; });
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

void CellHead::SetKind(std::string_view text) {
    fields_ = 1;
    kindText_ = text;
    kindIsNumber_ = ReadNumber(text, kind_);
}

void CellHead::SetLink(std::string_view firstItem) {
    linkItems_ = 1;
    linkText_ = firstItem;
    int value = 0;
    linkIsNumber_ = ReadNumber(firstItem, value);
    link_ = linkIsNumber_ && value == 3;
}

template <typename Cut>
void Cell::Read(Cell& cell, std::string_view cellText, Cut&& cut) {
    std::array<std::string_view, 3> fields;
    const auto fieldCount = static_cast<uint8_t>(cut(cellText, '@', fields));
    if (fieldCount >= 1)
        cell.SetKind(fields[0]);
    if (fieldCount >= 2) {
        std::array<std::string_view, 1> link;
        if (cut(fields[1], '&', link) >= 1)
            cell.SetLink(link[0]);
    }
    if (fieldCount >= 3) {
        cell.operandField_ = fields[2];
        cell.operandCount_ = static_cast<uint8_t>(cut(cell.operandField_, '&', cell.operands_));
    }
    cell.fields_ = fieldCount;
}

namespace {

// What a character is to the plain scan. The order matters: each field's run stops at the
// first mark above what that field takes in.
enum class Mark : uint8_t { Text, ItemEnd, FieldEnd, CellEnd, NotPlain };

// In a row, ";" ends the cell and a blank, control character or double quote stops the scan;
// a cell's own text is plain already, and ";" is a character of it like any other.
template <bool kInRow>
constexpr std::array<Mark, 256> kMarks = [] {
    std::array<Mark, 256> marks{};
    if (kInRow) {
        for (int code = 0; code <= 32; ++code)
            marks[static_cast<size_t>(code)] = Mark::NotPlain;
        marks['"'] = Mark::NotPlain;
        marks[';'] = Mark::CellEnd;
    }
    marks['&'] = Mark::ItemEnd;
    marks['@'] = Mark::FieldEnd;
    return marks;
}();

std::string_view View(const char* from, const char* to) {
    return std::string_view(from, static_cast<size_t>(to - from));
}

}  // namespace

// The split of a plain text in one pass: the fields are the runs between the delimiters.
struct PlainScan {
    template <bool kInRow>
    static Mark At(const char* at, const char* end) {
        return at == end ? Mark::CellEnd : kMarks<kInRow>[static_cast<unsigned char>(*at)];
    }

    // The kind field and the link field's first item, from p; p is left at the mark after
    // that item (or after the kind field when it ends the cell), which is returned.
    template <bool kInRow>
    static Mark Head(CellHead& head, const char*& p, const char* end) {
        Mark m = At<kInRow>(p, end);
        if (m >= Mark::CellEnd)
            return m;
        const char* start = p;
        while (m <= Mark::ItemEnd)
            m = At<kInRow>(++p, end);
        head.SetKind(View(start, p));
        if (m != Mark::FieldEnd)
            return m;
        start = ++p;
        while ((m = At<kInRow>(p, end)) == Mark::Text)
            ++p;
        head.fields_ = 2;
        if (p != start || m == Mark::ItemEnd)
            head.SetLink(View(start, p));
        return m;
    }

    // The whole cell from p up to end or, in a row, to the next ";"; p is left there. In a
    // row the scan also checks that the text is plain: false, with p where it stopped, at a
    // blank, control character or double quote.
    template <bool kInRow>
    static bool Whole(Cell& cell, const char*& p, const char* end) {
        Mark m = Head<kInRow>(cell, p, end);
        while (m <= Mark::ItemEnd)
            m = At<kInRow>(++p, end);
        if (m != Mark::FieldEnd)
            return m != Mark::NotPlain;
        const char* const start = ++p;
        cell.fields_ = 3;
        cell.operandsInField_ = true;
        while ((m = At<kInRow>(p, end)) <= Mark::ItemEnd)
            ++p;
        cell.operandField_ = View(start, p);
        while (m <= Mark::FieldEnd)
            m = At<kInRow>(++p, end);
        return m != Mark::NotPlain;
    }

    // The first limit cells of a row, each read into the next slot by scan(slot, p, end),
    // which leaves p at the cell's end. Where the row goes on after them, or its end; null
    // when the cells read are not plain.
    template <typename Slots, typename Scan>
    static const char* Row(std::string_view rowText, size_t limit, Slots& slots, Scan&& scan) {
        const char* p = rowText.data();
        const char* const end = p + rowText.size();
        if (p == end)
            return p;
        while (slots.Size() < limit) {
            if (!scan(slots.Next(), p, end))
                return nullptr;
            if (p == end)
                return p;
            ++p;
        }
        return p;
    }
};

Cell ParsePlainCell(std::string_view cellText) {
    Cell cell;
    const char* p = cellText.data();
    PlainScan::Whole<false>(cell, p, p + cellText.size());
    return cell;
}

Cell ParseCell(std::string_view cellText, ItemStore& store) {
    if (IsPlain(cellText))
        return ParsePlainCell(cellText);
    Cell cell;
    Cell::Read(cell, cellText, [&store](std::string_view text, char delimiter, auto& items) {
        const TextItems split(text, delimiter, items.size());
        for (size_t k = 0; k < split.Size(); ++k)
            items[k] = Keep(split[k], text, store);
        return split.Size();
    });
    return cell;
}

void CellHead::FailKind() const {
    if (fields_ < 1)
        throw ListIndexError(0);
    throw ConversionError(std::string(kindText_));
}

std::string_view CellHead::KindText() const {
    if (fields_ < 1)
        throw ListIndexError(0);
    return kindText_;
}

void CellHead::FailLink() const {
    if (fields_ < 2)
        throw ListIndexError(1);
    if (linkItems_ < 1)
        throw ListIndexError(0);
    throw ConversionError(std::string(linkText_));
}

void Cell::FailOperand() {
    throw ListIndexError(2);
}

std::string_view Cell::FieldOperand(size_t k) const {
    // An empty field has no item; the split keeps four.
    if (k >= kStoredOperands || operandField_.empty())
        return {};
    const char* item = operandField_.data();
    const char* const end = item + operandField_.size();
    for (; k > 0; --k) {
        while (item != end && *item != '&')
            ++item;
        if (item == end)
            return {};
        ++item;
    }
    const char* to = item;
    while (to != end && *to != '&')
        ++to;
    return View(item, to);
}

std::string Cell::OperandText(size_t k) const {
    if (k < kStoredOperands || fields_ < 3)
        return std::string(Operand(k));
    const TextItems operands(operandField_, '&', k + 1);
    return k < operands.Size() ? std::string(operands[k]) : std::string();
}

bool CellRow::ScanPlainRow(std::string_view rowText, size_t limit) {
    const char* const end = rowText.data() + rowText.size();
    const char* p = PlainScan::Row(rowText, limit, cells_, PlainScan::Whole<true>);
    // Past the limit the row is only looked at: whether it is plain.
    return p != nullptr && IsPlain(View(p, end));
}

void CellRow::Parse(std::string_view rowText, size_t limit) {
    cells_.Clear();
    store_.clear();
    cells_.Reserve(std::min(limit, kTypicalCells));
    plain_ = ScanPlainRow(rowText, limit);
    if (plain_)
        return;
    // A blank, control character or double quote: the split rule decides where cells end.
    cells_.Clear();
    const TextItems cells(rowText, ';', limit);
    for (size_t c = 0; c < cells.Size(); ++c)
        cells_.Next() = ParseCell(Keep(cells[c], rowText, store_), store_);
}

void CellRow::FailAt(long long col) {
    throw ListIndexError(col);
}

namespace {

template <typename Operands>
std::string FormatCellOf(ElementKind kind, bool link, const Operands& operands) {
    std::string text = std::to_string(KindValue(kind));
    text += link ? "@3&0@" : "@0&0@";
    auto it = operands.begin();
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

std::string RelinkCell(std::string_view cellText, bool link) {
    std::vector<std::string> fields;
    SplitText(cellText, '@', fields);
    ListItem(fields, 1) = link ? "3&0" : "0&0";
    return JoinText(fields, '@');
}

bool StaysOneItem(std::string_view text, std::string_view delimiters) {
    if (!text.empty() && text.front() == '"')
        return false;
    return std::none_of(text.begin(), text.end(), [delimiters](char ch) {
        return static_cast<unsigned char>(ch) <= 32 || delimiters.find(ch) != delimiters.npos;
    });
}

namespace {

bool IsNumber(std::string_view item, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
    return error == std::errc() && end == item.data() + item.size() && value >= low &&
           value <= high;
}

constexpr int kLargest = 1 << 30;

bool IsLinkField(std::string_view field) {
    const TextItems items(field, '&');
    return items.Size() == 2 && IsNumber(items[0], 0, kLargest) && IsNumber(items[1], 0, kLargest);
}

}  // namespace

bool IsCellText(std::string_view cell) {
    const TextItems fields(cell, '@');
    return fields.Size() == 4 && IsNumber(fields[0], 0, KindValue(ElementKind::FunctionBox)) &&
           IsLinkField(fields[1]) && TextItems(fields[2], '&').Size() == 4 &&
           TextItems(fields[3], '&').Size() == 1;
}

}  // namespace vornlet
