// The listing a compile returns: its numbered statements, END included, and the figures of
// the compile that wrote it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vornlet {

class TextItems;

// One statement of the list as the grid shows it: the mnemonic in the "Cmd" column, the
// operands in the columns after it.
struct ListedStatement {
    std::string mnemonic;
    std::vector<std::string> operands;

    bool operator==(const ListedStatement&) const = default;
};

// The words of an instruction line ("OUT T000 K10"), split by the one rule of the system; a
// line without words gives an empty mnemonic.
ListedStatement StatementOf(std::string_view line);

// The operands of a statement held by a StatementList: views into the list's text, valid
// while the list lives unchanged.
class OperandViews {
public:
    OperandViews() = default;
    OperandViews(const char* text, const uint32_t* bounds, size_t count)
        : text_(text), bounds_(bounds), count_(count) {}

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    std::string_view operator[](size_t k) const {
        return {text_ + bounds_[k], bounds_[k + 1] - bounds_[k] - 1};
    }

private:
    const char* text_ = nullptr;
    // count_ + 1 word bounds: operand k starts at bounds_[k], and its blank ends before
    // bounds_[k + 1].
    const uint32_t* bounds_ = nullptr;
    size_t count_ = 0;
};

// A statement of a StatementList, read in place.
struct StatementView {
    std::string_view mnemonic;
    OperandViews operands;

    ListedStatement Owned() const;
    bool operator==(const ListedStatement& other) const;
};

// The statements of a listing in one text: every word followed by one blank, and the bounds of
// every word, so that a listing of a hundred thousand statements costs its bytes and a few
// words each, not a string per word.
class StatementList {
public:
    StatementList() = default;
    StatementList(std::initializer_list<ListedStatement> statements);
    StatementList(const std::vector<ListedStatement>& statements);  // NOLINT: a list's form

    size_t size() const { return starts_.size() - 1; }
    bool empty() const { return size() == 0; }
    // The most operands of any statement.
    size_t WidestOperands() const { return widest_; }
    StatementView operator[](size_t n) const;

    // The statement of an instruction line, its words split by the one rule (StatementOf);
    // words is the split's storage, kept by the caller.
    void AddLine(std::string_view line, TextItems& words);
    void Add(const ListedStatement& statement);
    void Add(std::string_view mnemonic);
    // No statements; the storage stays for the next.
    void Clear();
    // Room for the statements of like and `spare` short ones more.
    void Reserve(const StatementList& like, size_t spare);
    // Appends count statements of from, from statement first on, as they stand there.
    void AppendRange(const StatementList& from, size_t first, size_t count);

    bool operator==(const StatementList& other) const = default;
    bool operator==(const std::vector<ListedStatement>& other) const;

    class Iterator {
    public:
        Iterator(const StatementList* list, size_t n) : list_(list), n_(n) {}
        StatementView operator*() const { return (*list_)[n_]; }
        Iterator& operator++() {
            ++n_;
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        const StatementList* list_;
        size_t n_;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

private:
    bool AddPlainLine(std::string_view line);
    void AddWord(std::string_view word);
    void EndStatement();

    std::string text_;                 // every word, each followed by one blank
    std::vector<uint32_t> bounds_{0};  // word w is text_[bounds_[w], bounds_[w + 1] - 1)
    std::vector<uint32_t> starts_{0};  // statement n's words: [starts_[n], starts_[n + 1])
    size_t widest_ = 0;
};

// The instruction line: the mnemonic and its operands joined by single blanks.
std::string StatementText(const StatementView& statement);

// What a compile wrote.
struct CompileSummary {
    int rungs = 0;       // rungs that wrote at least one statement
    int statements = 0;  // listed statements, "END" included
};

struct Listing {
    StatementList statements;  // in order, numbered from 0; the last is "END"
    CompileSummary summary;
};

// The instruction lines of the listing, in order, for readers that take lines.
std::vector<std::string> ListingTextLines(const Listing& listing);

// The message pane's line after a successful compile.
std::string CompileSummaryText(const CompileSummary& summary);

}  // namespace vornlet
