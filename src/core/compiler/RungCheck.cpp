// Builds each output's function from the rung's network, and runs a fragment symbolically as
// the controller does: a block stack for loads, ANB and ORB, an output stack for MPS, MRD
// and MPP, INV on the current result.
#include "core/compiler/RungCheck.h"

#include <bdd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/codec/CellCodec.h"
#include "core/device/DeviceModel.h"
#include "core/sheet/LadderSheet.h"
#include "core/text/SplitText.h"

namespace vornlet {

namespace {

void StartBdd() {
    if (bdd_isrunning())
        return;
    bdd_init(50000, 20000);
    bdd_gbc_hook(nullptr);
    bdd_setvarnum(64);
}

// A contact mnemonic split into its family and its condition. The check reads statements with
// this parser of its own, not with the statement table that the translations write from, so
// that a fault in that table cannot make a wrong listing pass as equal to its diagram.
struct Mnemonic {
    enum class Op { Load, And, Or, Anb, Orb, Mps, Mrd, Mpp, Inv, Output };
    Op op = Op::Output;
    ElementKind kind = ElementKind::Empty;  // the contact kind the suffix names
};

// The contact kind a mnemonic names by what follows its family's prefix: none, I, P, F for
// the contacts on a device, =, >, <, <>, <=, >= for the compare contacts.
constexpr std::optional<ElementKind> SuffixKind(std::string_view suffix) {
    using K = ElementKind;
    if (suffix.empty())
        return K::NormallyOpen;
    if (suffix.size() == 1) {
        switch (suffix[0]) {
            case 'I':
                return K::NormallyClosed;
            case 'P':
                return K::RisingEdge;
            case 'F':
                return K::FallingEdge;
            case '=':
                return K::CompareEqual;
            case '>':
                return K::CompareGreater;
            case '<':
                return K::CompareLess;
            default:
                return std::nullopt;
        }
    }
    if (suffix == "<>")
        return K::CompareNotEqual;
    if (suffix == "<=")
        return K::CompareLessEqual;
    if (suffix == ">=")
        return K::CompareGreaterEqual;
    return std::nullopt;
}

// A contact of the family whose prefix m starts with; Output when there is none.
constexpr Mnemonic Family(std::string_view m, std::string_view prefix, Mnemonic::Op op) {
    if (m.starts_with(prefix)) {
        if (const std::optional<ElementKind> kind = SuffixKind(m.substr(prefix.size())))
            return {op, *kind};
    }
    return {Mnemonic::Op::Output, ElementKind::Empty};
}

// A line is read eight characters at a time, each a byte of a word, the first the lowest:
// a mask has the high bit of every byte that is so, exact for each byte, with no carry from
// one to the next.
static_assert(std::endian::native == std::endian::little);
constexpr uint64_t kEach = 0x0101010101010101ULL;
constexpr uint64_t kHigh = 0x8080808080808080ULL;
constexpr uint64_t kLow = 0x7F7F7F7F7F7F7F7FULL;
uint64_t ZeroBytes(uint64_t x) {
    return ~(((x & kLow) + kLow) | x | kLow);
}
uint64_t BytesOf(uint64_t x, char c) {
    return ZeroBytes(x ^ (kEach * static_cast<unsigned char>(c)));
}
// The controls, below the blank; bytes from 0x80 up are none.
uint64_t ControlBytes(uint64_t x) {
    return ~(((x & kLow) + kEach * (0x80 - ' ')) | x) & kHigh;
}
template <typename Word>
Word Load(const char* p) {
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Up to eight characters from p, n of them left; past the end, letters, which break
// nothing. Loads of a fixed size, overlapping where fewer are left: a copy of n bytes into
// the word would be stored a byte at a time and then read at once, which stalls the load.
uint64_t Chunk(const char* p, size_t n) {
    if (n >= 8)
        return Load<uint64_t>(p);
    uint64_t x = 0;
    if (n >= 4) {
        x = Load<uint32_t>(p) | (uint64_t{Load<uint32_t>(p + n - 4)} << ((n - 4) * 8));
    } else {
        x = uint64_t{static_cast<unsigned char>(p[0])} |
            uint64_t{static_cast<unsigned char>(p[n / 2])} << (n / 2 * 8) |
            uint64_t{static_cast<unsigned char>(p[n - 1])} << ((n - 1) * 8);
    }
    return x | (kEach * static_cast<unsigned char>('A')) << (n * 8);
}

// The first letter tells the families apart; every other mnemonic is an output.
constexpr Mnemonic ParseMnemonic(std::string_view m) {
    using Op = Mnemonic::Op;
    const char first = m.empty() ? '\0' : m[0];
    switch (first) {
        case 'L':
            return Family(m, "LD", Op::Load);
        case 'A':
            if (m == "ANB")
                return {Op::Anb, ElementKind::Empty};
            if (m == "ANI")
                return {Op::And, ElementKind::NormallyClosed};
            if (m == "ANDI")
                return {Op::Output, ElementKind::Empty};  // the normally closed AND form is ANI
            return Family(m, "AND", Op::And);
        case 'O':
            return m == "ORB" ? Mnemonic{Op::Orb, ElementKind::Empty} : Family(m, "OR", Op::Or);
        case 'M':
            return m == "MPS"   ? Mnemonic{Op::Mps, ElementKind::Empty}
                   : m == "MRD" ? Mnemonic{Op::Mrd, ElementKind::Empty}
                   : m == "MPP" ? Mnemonic{Op::Mpp, ElementKind::Empty}
                                : Mnemonic{Op::Output, ElementKind::Empty};
        case 'I':
            return m == "INV" ? Mnemonic{Op::Inv, ElementKind::Empty}
                              : Mnemonic{Op::Output, ElementKind::Empty};
        default:
            return {Op::Output, ElementKind::Empty};
    }
}

// The mnemonics that are no output, each as one word: its characters, the first the lowest
// byte, and its length in the highest. The table is the check's own: built when compiling, by
// the parser above, from every mnemonic that it reads as another statement, and never from the
// statement table the translations write from. It finds a mnemonic with one probe mostly and
// without a branch on its letters, which the mixed statements of a fragment make guess wrong.
constexpr uint64_t MnemonicKey(std::string_view m) {
    uint64_t key = uint64_t{m.size()} << 56;
    for (size_t i = 0; i < m.size(); ++i)
        key |= uint64_t{static_cast<unsigned char>(m[i])} << (8 * i);
    return key;
}

constexpr size_t kMnemonicSlots = 128;  // a quarter of them taken
constexpr size_t MnemonicSlot(uint64_t key) {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> 57);
}

struct MnemonicSlotEntry {
    uint64_t key = 0;  // 0: free
    Mnemonic mnemonic;
};

constexpr std::array<MnemonicSlotEntry, kMnemonicSlots> kMnemonicTable = [] {
    std::array<MnemonicSlotEntry, kMnemonicSlots> table{};
    const auto add = [&table](std::string_view m) {
        const Mnemonic mnemonic = ParseMnemonic(m);
        if (mnemonic.op == Mnemonic::Op::Output)
            return;
        const uint64_t key = MnemonicKey(m);
        size_t slot = MnemonicSlot(key);
        while (table[slot].key != 0)
            slot = (slot + 1) % kMnemonicSlots;
        table[slot] = {key, mnemonic};
    };
    // Every mnemonic the parser reads as no output: a family's prefix and a suffix, or one of
    // the others it names.
    constexpr std::array<std::string_view, 3> prefixes = {"LD", "AND", "OR"};
    constexpr std::array<std::string_view, 10> suffixes = {"",  "I", "P",  "F",  "=",
                                                           ">", "<", "<>", "<=", ">="};
    for (const std::string_view prefix : prefixes) {
        for (const std::string_view suffix : suffixes) {
            std::array<char, 8> text{};
            for (size_t i = 0; i < prefix.size(); ++i)
                text[i] = prefix[i];
            for (size_t i = 0; i < suffix.size(); ++i)
                text[prefix.size() + i] = suffix[i];
            add(std::string_view(text.data(), prefix.size() + suffix.size()));
        }
    }
    for (const std::string_view other : {"ANB", "ANI", "ORB", "MPS", "MRD", "MPP", "INV"})
        add(other);
    return table;
}();

// What ParseMnemonic reads m as, from the table.
Mnemonic ReadMnemonic(std::string_view m) {
    constexpr size_t kLongest = 7;  // the length takes the eighth byte of the key
    if (m.empty() || m.size() > kLongest)
        return {Mnemonic::Op::Output, ElementKind::Empty};
    const uint64_t bytes = Chunk(m.data(), m.size()) & ((uint64_t{1} << (8 * m.size())) - 1);
    const uint64_t key = bytes | uint64_t{m.size()} << 56;
    for (size_t slot = MnemonicSlot(key); kMnemonicTable[slot].key != 0;
         slot = (slot + 1) % kMnemonicSlots) {
        if (kMnemonicTable[slot].key == key)
            return kMnemonicTable[slot].mnemonic;
    }
    return {Mnemonic::Op::Output, ElementKind::Empty};
}

}  // namespace

CheckedMnemonic ReadCheckedMnemonic(std::string_view mnemonic) {
    static_assert(static_cast<int>(Mnemonic::Op::Output) ==
                  static_cast<int>(CheckedMnemonic::Part::Output));
    const Mnemonic read = ReadMnemonic(mnemonic);
    return {static_cast<CheckedMnemonic::Part>(read.op), read.kind};
}

std::string NormalizeLine(const std::string& line) {
    std::vector<std::string> words;
    SplitText(line, ' ', words);
    return JoinWords(words);
}

namespace {

// The values a fragment and a tree are computed in. Decision diagrams are exact for any two
// ways of writing one function. Shared expressions are equal exactly when two computations
// take the same steps in the same order, as the sound translation does with the tree: then no
// diagram need be built, whose size a tall rung with devices shared across its columns can
// make grow with the power of its columns.
struct BddAlgebra {
    using Value = bdd;
    Value False() const { return bddfalse; }
    Value True() const { return bddtrue; }
    Value Var(int index) const {
        if (index >= bdd_varnum())
            bdd_extvarnum(index + 1 - bdd_varnum());
        return bdd_ithvar(index);
    }
    Value Not(const Value& a) const { return !a; }
    Value And(const Value& a, const Value& b) const { return a & b; }
    Value Or(const Value& a, const Value& b) const { return a | b; }
};

class ExprAlgebra {
public:
    using Value = uint32_t;  // 0 is false, 1 true; others name one shared expression
    Value False() const { return 0; }
    Value True() const { return 1; }
    Value Var(int index) { return Make(kVar, static_cast<Value>(index), 0); }
    Value Not(Value a) { return a <= 1 ? 1 - a : Make(kNot, a, 0); }
    Value And(Value a, Value b) {
        if (a == 0 || b == 0)
            return 0;
        return a == 1 ? b : b == 1 ? a : Make(kAnd, a, b);
    }
    Value Or(Value a, Value b) {
        if (a == 1 || b == 1)
            return 1;
        return a == 0 ? b : b == 0 ? a : Make(kOr, a, b);
    }

    // The values below count, each computed in another algebra whose variable for the one
    // numbered v here is var(v); an expression is made after the ones it is made of, so one
    // pass in order computes them all.
    template <typename Algebra, typename VarOf>
    std::vector<typename Algebra::Value> In(Algebra& alg, Value count, const VarOf& var) const {
        std::vector<typename Algebra::Value> in;
        in.reserve(count);
        in.push_back(alg.False());
        in.push_back(alg.True());
        for (Value v = 2; v < count; ++v) {
            const Made& m = nodes_[v - 2];
            switch (m.op) {
                case kVar:
                    in.push_back(alg.Var(var(static_cast<int>(m.a))));
                    break;
                case kNot:
                    in.push_back(alg.Not(in[m.a]));
                    break;
                case kAnd:
                    in.push_back(alg.And(in[m.a], in[m.b]));
                    break;
                default:
                    in.push_back(alg.Or(in[m.a], in[m.b]));
                    break;
            }
        }
        return in;
    }
    Value Count() const { return static_cast<Value>(nodes_.size() + 2); }
    // Forgets every expression; the storage stays for the next rung. A slot is taken only
    // when its stamp is the current one, so a new stamp frees them all without a pass over
    // them.
    void Clear() {
        nodes_.clear();
        if (++stamp_ == 0) {  // the stamps went round: the old ones might come again
            slots_.assign(slots_.size(), Entry{});
            stamp_ = 1;
        }
    }

private:
    static constexpr size_t kInitialSlots = 64;
    enum : uint64_t { kVar, kNot, kAnd, kOr };
    struct Made {
        uint64_t op;
        Value a;
        Value b;
    };
    static uint64_t Key(uint64_t op, Value a, Value b) {
        return (op << 62) | (static_cast<uint64_t>(a) << 31) | b;
    }
    size_t Slot(uint64_t key) const {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32) & (slots_.size() - 1);
    }
    // The one value of each expression, found in an open-addressed table of values and their
    // keys, so that a probe reads one slot only.
    Value Make(uint64_t op, Value a, Value b) {
        if ((nodes_.size() + 1) * 2 > slots_.size())
            Grow();
        const uint64_t key = Key(op, a, b);
        const size_t mask = slots_.size() - 1;
        for (size_t i = Slot(key);; i = (i + 1) & mask) {
            Entry& slot = slots_[i];
            if (slot.stamp != stamp_) {
                slot = {key, Count(), stamp_};
                nodes_.push_back({op, a, b});
                return slot.value;
            }
            if (slot.key == key)
                return slot.value;
        }
    }
    void Grow() {
        slots_.assign(std::max(kInitialSlots, slots_.size() * 2), Entry{});
        const size_t mask = slots_.size() - 1;
        for (Value v = 2; v < Count(); ++v) {
            const Made& m = nodes_[v - 2];
            const uint64_t key = Key(m.op, m.a, m.b);
            size_t i = Slot(key);
            while (slots_[i].stamp == stamp_)
                i = (i + 1) & mask;
            slots_[i] = {key, v, stamp_};
        }
    }
    struct Entry {
        uint64_t key = 0;
        Value value = 0;
        uint32_t stamp = 0;  // free unless the current stamp
    };
    std::vector<Entry> slots_;
    uint32_t stamp_ = 1;
    std::vector<Made> nodes_;  // value v is nodes_[v - 2]
};

// The numbers of a rung's conditions, each named once by its family and its operands: the
// operands' text is copied into one buffer and found again through a table of hashes, both
// kept from rung to rung, so that naming a condition allocates nothing once they have grown.
class ConditionNumbers {
public:
    // Forgets every condition.
    void Clear() {
        text_.clear();
        entries_.clear();
        slots_.assign(kInitialSlots, 0);
    }

    struct Placed {
        int place;   // in the order the conditions were added
        bool added;  // whether the condition is new, numbered by its place until renumbered
    };

    // The condition's place; a condition met for the first time takes the next.
    Placed Place(ElementKind family, std::string_view operands) {
        if ((entries_.size() + 1) * 2 > slots_.size())
            Grow();
        const uint64_t hash = Hash(family, operands);
        size_t i = Slot(hash);
        for (; slots_[i] != 0; i = (i + 1) & (slots_.size() - 1)) {
            const Entry& e = entries_[slots_[i] - 1];
            if (e.hash == hash && e.family == family && SameText(OperandsOf(e), operands))
                return {static_cast<int>(slots_[i] - 1), false};
        }
        const int place = Size();
        entries_.push_back({hash, static_cast<uint32_t>(text_.size()),
                            static_cast<uint32_t>(operands.size()), family, place});
        text_ += operands;
        slots_[i] = static_cast<uint32_t>(place + 1);
        return {place, true};
    }

    int Size() const { return static_cast<int>(entries_.size()); }
    // The number of the condition at place i.
    int& NumberAt(size_t i) { return entries_[i].number; }
    int NumberAt(size_t i) const { return entries_[i].number; }
    ConditionKey KeyAt(size_t i) const {
        return ContactConditionKey(entries_[i].family, OperandsOf(entries_[i]));
    }

private:
    static constexpr size_t kInitialSlots = 16;  // a rung names a handful
    struct Entry {
        uint64_t hash;
        uint32_t offset;  // of the operands in text_
        uint32_t length;
        ElementKind family;
        int number;
    };

    // Operands are a word or two: a loop of a few bytes costs less than a call of memcmp.
    static bool SameText(std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i] != b[i])
                return false;
        }
        return true;
    }
    static uint64_t Hash(ElementKind family, std::string_view operands) {
        uint64_t h = 0xcbf29ce484222325ULL ^ static_cast<uint64_t>(RowOfKind(family));
        for (const char ch : operands)
            h = (h ^ static_cast<unsigned char>(ch)) * 0x100000001b3ULL;
        return h;
    }
    size_t Slot(uint64_t hash) const {
        return static_cast<size_t>((hash * 0x9E3779B97F4A7C15ULL) >> 32) & (slots_.size() - 1);
    }
    std::string_view OperandsOf(const Entry& e) const {
        return std::string_view(text_).substr(e.offset, e.length);
    }
    void Grow() {
        slots_.assign(slots_.size() * 2, 0);
        for (size_t e = 0; e < entries_.size(); ++e) {
            size_t i = Slot(entries_[e].hash);
            while (slots_[i] != 0)
                i = (i + 1) & (slots_.size() - 1);
            slots_[i] = static_cast<uint32_t>(e + 1);
        }
    }

    std::string text_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> slots_ = std::vector<uint32_t>(kInitialSlots, 0);  // entry + 1; 0 free
};

// A line of a fragment read as the controller reads it: its words split at blanks, the first
// the mnemonic, the rest its operands, each joined by single blanks. A line that has that form
// already, as the translations write them, is read in place.
class FragmentLine {
public:
    // False for a line without words.
    bool Read(const std::string& line) {
        size_t blank = std::string_view::npos;
        if (InNormalForm(line, blank)) {
            text_ = line;
            mnemonic_ = text_.substr(0, blank);
            operands_ =
                blank == std::string_view::npos ? std::string_view() : text_.substr(blank + 1);
            return true;
        }
        words_.Split(line, ' ');
        if (words_.Size() == 0)
            return false;
        mnemonic_ = words_[0];
        joinedOperands_ = JoinWords(words_.Views().subspan(1));
        joinedText_ = JoinWords(words_.Views());
        operands_ = joinedOperands_;
        text_ = joinedText_;
        return true;
    }

    std::string_view Mnemonic() const { return mnemonic_; }
    std::string_view Operands() const { return operands_; }
    std::string_view Text() const { return text_; }

private:
    // Words of printable characters other than a double quote (which may open a quoted
    // word), one blank between neighbours: the split at blanks and the join give the line back
    // unchanged. firstBlank: where the first blank stands, if there is one.
    static bool InNormalForm(std::string_view line, size_t& firstBlank) {
        if (line.empty() || line.front() == ' ' || line.back() == ' ')
            return false;
        uint64_t broken = 0;
        uint64_t blankBefore = 0;  // the high bit of the byte before the chunk, if a blank
        for (size_t i = 0; i < line.size(); i += 8) {
            const uint64_t x = Chunk(line.data() + i, line.size() - i);
            const uint64_t blanks = BytesOf(x, ' ');
            broken |= ControlBytes(x) | BytesOf(x, '"') | (blanks & ((blanks << 8) | blankBefore));
            if (blanks != 0 && firstBlank == std::string_view::npos)
                firstBlank = i + static_cast<size_t>(std::countr_zero(blanks)) / 8;
            blankBefore = blanks >> 56;
        }
        return broken == 0;
    }

    std::string_view text_;
    std::string_view mnemonic_;
    std::string_view operands_;
    TextItems words_;
    std::string joinedOperands_;
    std::string joinedText_;
};

// A statement of a fragment as the run reads it from its text, once: where the shared
// expressions cannot decide, the decision diagrams run the same steps again.
struct Step {
    Mnemonic::Op op = Mnemonic::Op::Output;
    ElementKind kind = ElementKind::Empty;  // of a contact
    int place = 0;                          // of a contact's condition
    bool sameLine = false;  // of an output: its line is the one of the rung's output it is
};

// Every statement but a load, MRD and MPP works on a result that must be there.
bool NeedsResult(Mnemonic::Op op) {
    using Op = Mnemonic::Op;
    return op != Op::Load && op != Op::Mrd && op != Op::Mpp;
}

// What a fragment is run with: the block stack of loads, the output stack of MPS, and the
// outputs met so far.
template <typename Value>
struct Machine {
    std::vector<Value> blocks;
    std::vector<Value> saved;
    size_t outputIndex = 0;
    bool same = true;

    void Start() {
        blocks.clear();
        saved.clear();
        outputIndex = 0;
        same = true;
    }
};

}  // namespace

struct RungMeaning::Impl {
    ConditionNumbers vars;
    std::vector<std::string> outputLines;
    std::vector<bdd> outputs;  // built when a fragment first needs them
    bool outputsBuilt = false;
    ExprAlgebra expr;
    std::vector<ExprAlgebra::Value> exprOutputs;
    ExprAlgebra::Value treeValues = 0;  // the values the tree's outputs are made of
    bool known = false;
    std::shared_ptr<ConditionTable> table;  // set when meanings are to be compared
    Machine<ExprAlgebra::Value> exprMachine;
    FragmentLine line;
    std::vector<Step> steps;  // of the fragment being checked

    void Read(const RungNetwork& net);

    // The place of a condition named by a fragment; a condition the rung does not name gets
    // a variable of its own.
    int PlaceOf(ElementKind kind, std::string_view operands) {
        const ElementKind family = ConditionFamily(kind);
        const auto [place, added] = vars.Place(family, operands);
        if (added && table)
            vars.NumberAt(static_cast<size_t>(place)) =
                Shared(ContactConditionKey(family, operands));
        return place;
    }

    // The key's variable in the shared table, numbered when first met by any meaning.
    int Shared(const ConditionKey& key) {
        const auto [it, added] = table->index.emplace(key, static_cast<int>(table->keys.size()));
        if (added)
            table->keys.push_back(key);
        return it->second;
    }

    // Shared expressions name a condition by its place, decision diagrams by its variable.
    static int VarOf(const ExprAlgebra& /*alg*/, int place) { return place; }
    int VarOf(const BddAlgebra& /*alg*/, int place) const {
        return vars.NumberAt(static_cast<size_t>(place));
    }

    template <typename Algebra>
    typename Algebra::Value Condition(Algebra& alg, ElementKind kind, int place) {
        return Negated(alg, kind, alg.Var(VarOf(alg, place)));
    }

    // The condition of a contact cell of the rung, named when first met.
    template <typename Algebra, typename Cell>
    typename Algebra::Value CellCondition(Algebra& alg, const Cell& cell) {
        return Condition(alg, cell.kind, Meet(cell.kind, cell.operands, cell.row, cell.col));
    }

    template <typename Algebra>
    static typename Algebra::Value Negated(Algebra& alg, ElementKind kind,
                                           typename Algebra::Value v) {
        return kind == ElementKind::NormallyClosed ? alg.Not(v) : v;
    }

    // A series path: acc is the power at its start; INV negates everything before it.
    template <typename Algebra>
    typename Algebra::Value Series(Algebra& alg, const NetSeries& path,
                                   typename Algebra::Value acc) {
        for (const auto& item : path) {
            switch (item.type) {
                case NetItem::Type::Contact:
                    acc = alg.And(acc, CellCondition(alg, item));
                    break;
                case NetItem::Type::Inv:
                    acc = alg.Not(acc);
                    break;
                case NetItem::Type::Parallel: {
                    auto any = alg.False();
                    for (const auto& branch : item.branches)
                        any = alg.Or(any, Series(alg, branch, alg.True()));
                    acc = alg.And(acc, any);
                    break;
                }
            }
        }
        return acc;
    }

    template <typename Algebra>
    void Tree(Algebra& alg, const ForkNode& node, const typename Algebra::Value& power,
              std::vector<typename Algebra::Value>& values) {
        const auto here = Series(alg, node.path, power);
        for (const int o : node.outputs)
            values[static_cast<size_t>(o)] = here;
        for (const auto& child : node.children)
            Tree(alg, child, here, values);
    }

    // The diagrams of the outputs, from the shared expressions the tree was computed in.
    void BuildOutputs() {
        if (outputsBuilt)
            return;
        BddAlgebra alg;
        const std::vector<bdd> values =
            expr.In(alg, treeValues, [this, &alg](int place) { return VarOf(alg, place); });
        outputs.resize(exprOutputs.size());
        for (size_t i = 0; i < outputs.size(); ++i)
            outputs[i] = values[exprOutputs[i]];
        outputsBuilt = true;
    }

    // Reads the fragment's lines into steps and runs them in shared expressions as it goes,
    // so that a condition is named only by a step that may run.
    CheckVerdict ReadAndRun(const std::vector<std::string>& fragment);
    // Runs the steps read again, in decision diagrams.
    CheckVerdict RunSteps();

    template <typename Algebra>
    bool Apply(Algebra& alg, const std::vector<typename Algebra::Value>& expected, const Step& step,
               Machine<typename Algebra::Value>& m);
    template <typename Value>
    static CheckVerdict Finish(const Machine<Value>& m, size_t outputCount) {
        if (!m.saved.empty())
            return CheckVerdict::Invalid;
        return m.same && m.outputIndex == outputCount ? CheckVerdict::Same : CheckVerdict::Differs;
    }

    // The power at every node with INV read as a wire, flowing rightwards only or both ways.
    std::vector<bdd> Connectivity(const RungNetwork& net, bool bothWays) {
        std::vector<bdd> power(static_cast<size_t>(net.nodeCount), bddfalse);
        power[0] = bddtrue;
        // Edges are stored in row order; one sweep in column order settles rightward flow.
        for (int col = 0; col < ColumnCount; ++col) {
            for (const auto& e : net.edges) {
                if (e.col != col)
                    continue;
                power[static_cast<size_t>(e.to)] |= power[static_cast<size_t>(e.from)] & Edge(e);
            }
        }
        bool changed = bothWays;
        while (changed) {
            changed = false;
            for (const auto& e : net.edges) {
                const bdd c = Edge(e);
                auto& a = power[static_cast<size_t>(e.from)];
                auto& b = power[static_cast<size_t>(e.to)];
                const bdd na = a | (b & c);
                const bdd nb = b | (a & c);
                if (na != a || nb != b) {
                    a = na;
                    b = nb;
                    changed = true;
                }
            }
        }
        return power;
    }

    bdd Edge(const NetEdge& e) {
        BddAlgebra alg;
        return IsCondition(e.kind) ? CellCondition(alg, e) : bddtrue;
    }

    // Per cell of the rung: the place of its condition, for the cells met in this rung, the
    // ones whose stamp is the rung's. Each contact's condition is then found once, however
    // often the meaning reads the contact; a new stamp forgets every cell without a pass over
    // them.
    struct CellMet {
        uint32_t stamp = 0;
        int place = 0;
    };
    std::vector<CellMet> cells;
    uint32_t stamp = 0;

    static size_t CellOf(int row, int col) {
        return static_cast<size_t>(row) * static_cast<size_t>(ColumnCount) +
               static_cast<size_t>(col);
    }

    // Forgets the cells met in earlier rungs; a rung of rows rows follows.
    void ForgetCells(int rows) {
        if (++stamp == 0) {  // the stamps went round: the old ones might come again
            cells.assign(cells.size(), CellMet{});
            stamp = 1;
        }
        if (cells.size() < CellOf(rows, 0))
            cells.resize(CellOf(rows, 0));
    }

    // The conditions are named in the order the tree meets them, then the rest in line order,
    // and take their places in that order.
    int Meet(ElementKind kind, const std::string& operands, int row, int col) {
        CellMet& cell = cells[CellOf(row, col)];
        if (cell.stamp != stamp)
            cell = {stamp, vars.Place(ConditionFamily(kind), operands).place};
        return cell.place;
    }

    void NameConditions(const NetSeries& path) {
        for (const auto& item : path) {
            if (item.type == NetItem::Type::Contact)
                Meet(item.kind, item.operands, item.row, item.col);
            for (const auto& branch : item.branches)
                NameConditions(branch);
        }
    }

    void NameConditions(const ForkNode& node) {
        NameConditions(node.path);
        for (const auto& child : node.children)
            NameConditions(child);
    }

    // Each condition met later stands higher in the order: a series or a parallel that adds
    // a contact or a branch to what stands before it then costs the size of what it adds, not
    // of everything before it, so a column of thousands of parallel contacts stays linear.
    void NumberConditions() {
        const int count = vars.Size();
        if (!table && count > bdd_varnum())
            bdd_extvarnum(count - bdd_varnum());
        for (int i = 0; i < count; ++i) {
            const auto at = static_cast<size_t>(i);
            vars.NumberAt(at) = table ? Shared(vars.KeyAt(at)) : count - 1 - i;
        }
    }

    void NameOutputs(const RungNetwork& net) {
        outputLines.resize(net.outputs.size());
        for (size_t i = 0; i < net.outputs.size(); ++i)
            outputLines[i].assign(net.outputs[i].line);
        outputsBuilt = false;
        exprOutputs.assign(net.outputs.size(), ExprAlgebra::Value{0});
    }

    // False when lines off every path carry power backwards from one branch into another.
    bool FlowsOneWay(const RungNetwork& net) {
        const std::vector<bdd> forward = Connectivity(net, false);
        const std::vector<bdd> both = Connectivity(net, true);
        bool oneWay = true;
        for (const auto& out : net.outputs) {
            const auto node = static_cast<size_t>(out.node);
            if (forward[node] != both[node])
                oneWay = false;
        }
        return oneWay;
    }
};

void RungMeaning::Impl::Read(const RungNetwork& net) {
    vars.Clear();
    expr.Clear();
    treeValues = 0;
    const int rows = net.edges.empty() ? 0 : net.edges.back().row + 1;  // in line order
    ForgetCells(rows);
    NameOutputs(net);
    // A network that is no tree of series-parallel paths, or one with elements off every
    // path, is refused before it is read: its diagrams could grow without bound on a mesh.
    known = net.tree && !net.fault;
    // Conditions are numbered in the order the tree meets them, which keeps the diagrams
    // of series-parallel functions small; the tree's outputs name them as they meet them.
    if (known)
        Tree(expr, *net.tree, expr.True(), exprOutputs);
    else if (net.tree)
        NameConditions(*net.tree);
    treeValues = expr.Count();
    // The rest in line order, which keeps the power-flow diagrams of a tall rung narrow.
    for (const auto& e : net.edges) {
        if (IsCondition(e.kind))
            Meet(e.kind, e.operands, e.row, e.col);
    }
    NumberConditions();
    // Lines off every path may still carry power backwards from one branch into another:
    // the picture has one reading only when both directions of flow agree.
    if (known && !net.everyCellUsed)
        known = FlowsOneWay(net);
}

RungMeaning::RungMeaning() : impl_(std::make_unique<Impl>()) {
    StartBdd();
}

RungMeaning::RungMeaning(const RungNetwork& net, std::shared_ptr<ConditionTable> conditions)
    : RungMeaning() {
    impl_->table = std::move(conditions);
    impl_->Read(net);
}

RungMeaning::~RungMeaning() = default;

void RungMeaning::Read(const RungNetwork& network) {
    impl_->Read(network);
}

bool RungMeaning::Known() const {
    return impl_->known;
}

int RungMeaning::OutputDiagram(size_t i) const {
    impl_->BuildOutputs();
    return impl_->outputs.at(i).id();
}

CheckVerdict RungMeaning::Check(const std::vector<std::string>& fragment) const {
    if (!impl_->known)
        return CheckVerdict::NoMeaning;
    Impl& m = *impl_;
    // Whether a fragment is valid depends on its steps alone, not on the values it computes.
    const CheckVerdict shared = m.ReadAndRun(fragment);
    if (shared != CheckVerdict::Differs)
        return shared;
    m.BuildOutputs();
    return m.RunSteps();
}

CheckVerdict RungMeaning::Impl::ReadAndRun(const std::vector<std::string>& fragment) {
    steps.clear();
    Machine<ExprAlgebra::Value>& m = exprMachine;
    m.Start();
    size_t outputsRead = 0;
    for (const auto& text : fragment) {
        if (!line.Read(text))
            continue;
        const Mnemonic mn = ReadMnemonic(line.Mnemonic());
        if (NeedsResult(mn.op) && m.blocks.empty())
            return CheckVerdict::Invalid;
        Step& step = steps.emplace_back();
        step.op = mn.op;
        step.kind = mn.kind;
        using Op = Mnemonic::Op;
        if (mn.op == Op::Load || mn.op == Op::And || mn.op == Op::Or) {
            step.place = PlaceOf(mn.kind, line.Operands());
        } else if (mn.op == Op::Output) {
            step.sameLine = outputsRead < outputLines.size() &&
                            std::string_view(outputLines[outputsRead]) == line.Text();
            ++outputsRead;
        }
        if (!Apply(expr, exprOutputs, step, m))
            return CheckVerdict::Invalid;
    }
    return Finish(m, exprOutputs.size());
}

CheckVerdict RungMeaning::Impl::RunSteps() {
    BddAlgebra alg;
    Machine<bdd> m;
    for (const Step& step : steps) {
        if (!Apply(alg, outputs, step, m))
            return CheckVerdict::Invalid;
    }
    return Finish(m, outputs.size());
}

// One step; false where the fragment is invalid there.
template <typename Algebra>
bool RungMeaning::Impl::Apply(Algebra& alg, const std::vector<typename Algebra::Value>& expected,
                              const Step& step, Machine<typename Algebra::Value>& m) {
    auto& blocks = m.blocks;
    auto& saved = m.saved;
    using Op = Mnemonic::Op;
    if (NeedsResult(step.op) && blocks.empty())
        return false;
    switch (step.op) {
        case Op::Load:
            blocks.push_back(Condition(alg, step.kind, step.place));
            break;
        case Op::And:
            blocks.back() = alg.And(blocks.back(), Condition(alg, step.kind, step.place));
            break;
        case Op::Or:
            blocks.back() = alg.Or(blocks.back(), Condition(alg, step.kind, step.place));
            break;
        case Op::Inv:
            blocks.back() = alg.Not(blocks.back());
            break;
        case Op::Anb:
        case Op::Orb: {
            if (blocks.size() < 2)
                return false;
            const auto b = blocks.back();
            blocks.pop_back();
            blocks.back() =
                step.op == Op::Anb ? alg.And(blocks.back(), b) : alg.Or(blocks.back(), b);
            break;
        }
        case Op::Mps:
            if (saved.size() >= static_cast<size_t>(kOutputStackDepth))
                return false;
            saved.push_back(blocks.back());
            break;
        case Op::Mrd:
        case Op::Mpp:
            if (saved.empty())
                return false;
            if (blocks.empty())
                blocks.push_back(alg.False());
            blocks.back() = saved.back();
            if (step.op == Op::Mpp)
                saved.pop_back();
            break;
        case Op::Output:
            if (m.outputIndex >= expected.size() || !step.sameLine ||
                expected[m.outputIndex] != blocks.back()) {
                m.same = false;
            }
            ++m.outputIndex;
            break;
    }
    return true;
}

}  // namespace vornlet
