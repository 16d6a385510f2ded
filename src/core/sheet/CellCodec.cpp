// Reading a cell or a row into typed values, and forming the texts that writers store.
#include "sheet/CellCodec.h"

#include <algorithm>
#include <functional>

#include "sheet/Errors.h"
#include "sheet/SplitText.h"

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

Cell ParseCell(std::string_view cellText, ItemStore& store) {
    Cell cell;
    const TextItems fields(cellText, '@', 3);
    cell.fields_ = static_cast<uint8_t>(fields.Size());
    if (fields.Size() >= 1) {
        cell.kindText_ = Keep(fields[0], cellText, store);
        cell.kindIsNumber_ = TryStrToInt(cell.kindText_, cell.kind_);
    }
    if (fields.Size() >= 2) {
        const std::string_view linkField = Keep(fields[1], cellText, store);
        const TextItems link(linkField, '&', 1);
        cell.linkItems_ = static_cast<uint8_t>(link.Size());
        if (link.Size() >= 1) {
            cell.linkText_ = Keep(link[0], linkField, store);
            int value = 0;
            cell.linkIsNumber_ = TryStrToInt(cell.linkText_, value);
            cell.link_ = cell.linkIsNumber_ && value == 3;
        }
    }
    if (fields.Size() >= 3) {
        cell.operandField_ = Keep(fields[2], cellText, store);
        const TextItems operands(cell.operandField_, '&', Cell::kStoredOperands);
        cell.operandCount_ = static_cast<uint8_t>(operands.Size());
        for (size_t k = 0; k < operands.Size(); ++k)
            cell.operands_[k] = Keep(operands[k], cell.operandField_, store);
    }
    return cell;
}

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

bool Cell::HasLink() const {
    if (fields_ < 2)
        throw ListIndexError(1);
    if (linkItems_ < 1)
        throw ListIndexError(0);
    if (!linkIsNumber_)
        throw ConversionError(std::string(linkText_));
    return link_;
}

std::string_view Cell::Operand(size_t k) const {
    if (fields_ < 3)
        throw ListIndexError(2);
    return OperandOrEmpty(k);
}

std::string_view Cell::OperandOrEmpty(size_t k) const {
    return k < operandCount_ ? operands_[k] : std::string_view();
}

std::string Cell::OperandText(size_t k) const {
    if (k < kStoredOperands || fields_ < 3)
        return std::string(Operand(k));
    const TextItems operands(operandField_, '&', k + 1);
    return k < operands.Size() ? std::string(operands[k]) : std::string();
}

void CellRow::Parse(std::string_view rowText, size_t limit) {
    cells_.clear();
    store_.clear();
    const TextItems cells(rowText, ';', limit);
    for (size_t c = 0; c < cells.Size(); ++c)
        cells_.push_back(ParseCell(Keep(cells[c], rowText, store_), store_));
}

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

}  // namespace vornlet
