// The listing value: statements from and to instruction lines, and the summary's line.
#include "compiler/Listing.h"

#include <algorithm>
#include <limits>
#include <new>

#include "sheet/SplitText.h"

namespace vornlet {

ListedStatement StatementOf(std::string_view line) {
    const TextItems words(line, ' ');
    ListedStatement statement;
    if (words.Size() == 0)
        return statement;
    statement.mnemonic = words[0];
    statement.operands.reserve(words.Size() - 1);
    for (size_t k = 1; k < words.Size(); ++k)
        statement.operands.emplace_back(words[k]);
    return statement;
}

ListedStatement StatementView::Owned() const {
    ListedStatement statement{std::string(mnemonic), {}};
    statement.operands.reserve(operands.size());
    for (size_t k = 0; k < operands.size(); ++k)
        statement.operands.emplace_back(operands[k]);
    return statement;
}

bool StatementView::operator==(const ListedStatement& other) const {
    if (mnemonic != other.mnemonic || operands.size() != other.operands.size())
        return false;
    for (size_t k = 0; k < operands.size(); ++k) {
        if (operands[k] != other.operands[k])
            return false;
    }
    return true;
}

StatementList::StatementList(std::initializer_list<ListedStatement> statements) {
    for (const ListedStatement& statement : statements)
        Add(statement);
}

StatementList::StatementList(const std::vector<ListedStatement>& statements) {
    for (const ListedStatement& statement : statements)
        Add(statement);
}

StatementView StatementList::operator[](size_t n) const {
    const uint32_t first = starts_[n];
    const size_t operands = starts_[n + 1] - first - 1;
    const std::string_view mnemonic(text_.data() + bounds_[first],
                                    bounds_[first + 1] - bounds_[first] - 1);
    return {mnemonic, OperandViews(text_.data(), bounds_.data() + first + 1, operands)};
}

namespace {

// Offsets are 32 bits wide: a listing past them could not be held anyway.
constexpr size_t kMostOffset = std::numeric_limits<uint32_t>::max();

}  // namespace

void StatementList::AddWord(std::string_view word) {
    if (word.size() >= kMostOffset - text_.size() || bounds_.size() >= kMostOffset)
        throw std::bad_alloc();
    text_.append(word);
    text_ += ' ';
    bounds_.push_back(static_cast<uint32_t>(text_.size()));
}

void StatementList::EndStatement() {
    const uint32_t words = static_cast<uint32_t>(bounds_.size() - 1) - starts_.back();
    widest_ = std::max(widest_, static_cast<size_t>(words) - 1);
    starts_.push_back(static_cast<uint32_t>(bounds_.size() - 1));
}

// A line of words above blank with single blanks between them, no word starting with a double
// quote, is split at its blanks and nowhere else: it is kept whole, its words' bounds after
// its blanks. Such are the lines the compiler writes.
bool StatementList::AddPlainLine(std::string_view line) {
    if (line.empty() || line.size() >= kMostOffset - text_.size() ||
        bounds_.size() + line.size() >= kMostOffset)
        return false;
    const size_t boundsBefore = bounds_.size();
    const uint32_t base = static_cast<uint32_t>(text_.size());
    bool wordStart = true;
    for (size_t i = 0; i < line.size(); ++i) {
        const auto code = static_cast<unsigned char>(line[i]);
        if (code == ' ' && !wordStart) {
            bounds_.push_back(base + static_cast<uint32_t>(i) + 1);
            wordStart = true;
        } else if (code > ' ' && !(wordStart && code == '"')) {
            wordStart = false;
        } else {
            bounds_.resize(boundsBefore);
            return false;
        }
    }
    if (wordStart) {
        bounds_.resize(boundsBefore);
        return false;
    }
    text_.append(line);
    text_ += ' ';
    bounds_.push_back(static_cast<uint32_t>(text_.size()));
    return true;
}

// A line without words is a statement with an empty mnemonic, as StatementOf gives it.
void StatementList::AddLine(std::string_view line, TextItems& words) {
    if (AddPlainLine(line)) {
        EndStatement();
        return;
    }
    words.Split(line, ' ');
    AddWord(words.Size() == 0 ? std::string_view() : words[0]);
    for (size_t k = 1; k < words.Size(); ++k)
        AddWord(words[k]);
    EndStatement();
}

void StatementList::Add(const ListedStatement& statement) {
    AddWord(statement.mnemonic);
    for (const std::string& operand : statement.operands)
        AddWord(operand);
    EndStatement();
}

void StatementList::Add(std::string_view mnemonic) {
    AddWord(mnemonic);
    EndStatement();
}

void StatementList::Clear() {
    text_.clear();
    bounds_.resize(1);
    starts_.resize(1);
    widest_ = 0;
}

void StatementList::Reserve(const StatementList& like, size_t spare) {
    text_.reserve(like.text_.size() + spare * 8);
    bounds_.reserve(like.bounds_.size() + spare * 2);
    starts_.reserve(like.starts_.size() + spare);
}

void StatementList::AppendRange(const StatementList& from, size_t first, size_t count) {
    if (count == 0)
        return;
    const uint32_t wordBegin = from.starts_[first];
    const uint32_t wordEnd = from.starts_[first + count];
    const uint32_t textBegin = from.bounds_[wordBegin];
    const uint32_t textEnd = from.bounds_[wordEnd];
    if (textEnd - textBegin >= kMostOffset - text_.size() ||
        wordEnd - wordBegin >= kMostOffset - bounds_.size())
        throw std::bad_alloc();
    const auto textShift = static_cast<uint32_t>(text_.size()) - textBegin;
    const auto wordShift = static_cast<uint32_t>(bounds_.size() - 1) - wordBegin;
    text_.append(from.text_, textBegin, textEnd - textBegin);
    const size_t words = wordEnd - wordBegin;
    const size_t boundsAt = bounds_.size();
    bounds_.resize(boundsAt + words);
    for (size_t w = 0; w < words; ++w)
        bounds_[boundsAt + w] = from.bounds_[wordBegin + 1 + w] + textShift;
    const size_t startsAt = starts_.size();
    starts_.resize(startsAt + count);
    uint32_t widest = 0;
    for (size_t n = 0; n < count; ++n) {
        starts_[startsAt + n] = from.starts_[first + 1 + n] + wordShift;
        widest = std::max(widest, from.starts_[first + 1 + n] - from.starts_[first + n]);
    }
    widest_ = std::max(widest_, static_cast<size_t>(widest) - 1);
}

bool StatementList::operator==(const std::vector<ListedStatement>& other) const {
    if (size() != other.size())
        return false;
    for (size_t n = 0; n < size(); ++n) {
        if (!((*this)[n] == other[n]))
            return false;
    }
    return true;
}

std::string StatementText(const StatementView& statement) {
    std::string text(statement.mnemonic);
    for (size_t k = 0; k < statement.operands.size(); ++k) {
        text += ' ';
        text += statement.operands[k];
    }
    return text;
}

std::vector<std::string> ListingTextLines(const Listing& listing) {
    std::vector<std::string> lines;
    lines.reserve(listing.statements.size());
    for (const StatementView statement : listing.statements)
        lines.push_back(StatementText(statement));
    return lines;
}

std::string CompileSummaryText(const CompileSummary& summary) {
    return std::to_string(summary.rungs) + (summary.rungs == 1 ? " rung" : " rungs") + " and " +
           std::to_string(summary.statements) +
           (summary.statements == 1 ? " statement" : " statements") +
           " written; every rung was checked against the diagram.";
}

}  // namespace vornlet
