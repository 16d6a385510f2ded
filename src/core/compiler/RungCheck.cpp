// Builds each output's function from the rung's network, and runs a fragment symbolically as
// the controller does: a block stack for loads, ANB and ORB, an output stack for MPS, MRD
// and MPP, INV on the current result.
#include "compiler/RungCheck.h"

#include <bdd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sheet/CellCodec.h"
#include "sheet/LadderSheet.h"
#include "sheet/SplitText.h"

namespace vornlet {

namespace {

void StartBdd() {
    if (bdd_isrunning())
        return;
    bdd_init(200000, 20000);
    bdd_gbc_hook(nullptr);
    bdd_setvarnum(64);
}

// A contact mnemonic split into its family and its condition. The check reads statements with
// this parser of its own, not with the statement table that the translations write from, so
// that a fault in that table cannot make a wrong listing pass as equal to its diagram.
struct Mnemonic {
    enum class Op { Load, And, Or, Anb, Orb, Mps, Mrd, Mpp, Inv, Output };
    Op op = Op::Output;
    int kind = 0;  // the contact kind the suffix names
};

// The contact kind a mnemonic names by what follows its family's prefix.
std::optional<int> SuffixKind(std::string_view suffix) {
    static constexpr std::array<std::pair<std::string_view, int>, 10> suffixes = {{
        {"", 4},
        {"I", 5},
        {"P", 6},
        {"F", 7},
        {"=", 10},
        {">", 11},
        {"<", 12},
        {"<>", 13},
        {"<=", 14},
        {">=", 15},
    }};
    for (const auto& [text, kind] : suffixes) {
        if (suffix == text)
            return kind;
    }
    return std::nullopt;
}

// A contact of the family whose prefix m starts with; Output when there is none.
Mnemonic Family(std::string_view m, std::string_view prefix, Mnemonic::Op op) {
    if (m.substr(0, prefix.size()) == prefix) {
        if (const std::optional<int> kind = SuffixKind(m.substr(prefix.size())))
            return {op, *kind};
    }
    return {Mnemonic::Op::Output, 0};
}

// The first letter tells the families apart; every other mnemonic is an output.
Mnemonic ParseMnemonic(std::string_view m) {
    using Op = Mnemonic::Op;
    const char first = m.empty() ? '\0' : m[0];
    switch (first) {
        case 'L':
            return Family(m, "LD", Op::Load);
        case 'A':
            if (m == "ANB")
                return {Op::Anb, 0};
            if (m == "ANI")
                return {Op::And, 5};
            if (m == "ANDI")
                return {Op::Output, 0};  // the normally closed AND form is ANI
            return Family(m, "AND", Op::And);
        case 'O':
            return m == "ORB" ? Mnemonic{Op::Orb, 0} : Family(m, "OR", Op::Or);
        case 'M':
            return m == "MPS"   ? Mnemonic{Op::Mps, 0}
                   : m == "MRD" ? Mnemonic{Op::Mrd, 0}
                   : m == "MPP" ? Mnemonic{Op::Mpp, 0}
                                : Mnemonic{Op::Output, 0};
        case 'I':
            return m == "INV" ? Mnemonic{Op::Inv, 0} : Mnemonic{Op::Output, 0};
        default:
            return {Op::Output, 0};
    }
}

}  // namespace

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
    // Forgets every expression; the storage stays for the next rung.
    void Clear() {
        nodes_.clear();
        slots_.assign(kInitialSlots, 0);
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
    // The one value of each expression, found in an open-addressed table of values (0: free).
    Value Make(uint64_t op, Value a, Value b) {
        if ((nodes_.size() + 1) * 2 > slots_.size())
            Grow();
        const uint64_t key = Key(op, a, b);
        const size_t mask = slots_.size() - 1;
        for (size_t i = Slot(key);; i = (i + 1) & mask) {
            const Value v = slots_[i];
            if (v == 0) {
                slots_[i] = Count();
                nodes_.push_back({op, a, b});
                return slots_[i];
            }
            const Made& m = nodes_[v - 2];
            if (Key(m.op, m.a, m.b) == key)
                return v;
        }
    }
    void Grow() {
        slots_.assign(std::max(kInitialSlots, slots_.size() * 2), 0);
        const size_t mask = slots_.size() - 1;
        for (Value v = 2; v < Count(); ++v) {
            const Made& m = nodes_[v - 2];
            size_t i = Slot(Key(m.op, m.a, m.b));
            while (slots_[i] != 0)
                i = (i + 1) & mask;
            slots_[i] = v;
        }
    }
    std::vector<Value> slots_;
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
    Placed Place(int family, std::string_view operands) {
        if ((entries_.size() + 1) * 2 > slots_.size())
            Grow();
        const uint64_t hash = Hash(family, operands);
        size_t i = Slot(hash);
        for (; slots_[i] != 0; i = (i + 1) & (slots_.size() - 1)) {
            const Entry& e = entries_[slots_[i] - 1];
            if (e.hash == hash && e.family == family && OperandsOf(e) == operands)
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
    std::string KeyAt(size_t i) const {
        return ContactConditionKey(entries_[i].family, std::string(OperandsOf(entries_[i])));
    }

private:
    static constexpr size_t kInitialSlots = 16;  // a rung names a handful
    struct Entry {
        uint64_t hash;
        uint32_t offset;  // of the operands in text_
        uint32_t length;
        int family;
        int number;
    };

    static uint64_t Hash(int family, std::string_view operands) {
        uint64_t h = 0xcbf29ce484222325ULL ^ static_cast<uint64_t>(family);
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
    // The characters that may break a line's normal form: the controls, the double quote that
    // may open a quoted word, and the blank.
    static constexpr std::array<bool, 256> kBreaks = [] {
        std::array<bool, 256> breaks{};
        for (int code = 0; code <= ' '; ++code)
            breaks[static_cast<size_t>(code)] = true;
        breaks[static_cast<unsigned char>('"')] = true;
        return breaks;
    }();

    // Words of printable characters other than a double quote, one blank between neighbours:
    // the split at blanks and the join give the line back unchanged. firstBlank: where the
    // first blank stands, if there is one.
    static bool InNormalForm(std::string_view line, size_t& firstBlank) {
        if (line.empty() || line.front() == ' ' || line.back() == ' ')
            return false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (!kBreaks[static_cast<unsigned char>(line[i])])
                continue;
            if (line[i] != ' ' || line[i - 1] == ' ')
                return false;
            firstBlank = std::min(firstBlank, i);
        }
        return true;
    }

    std::string_view text_;
    std::string_view mnemonic_;
    std::string_view operands_;
    TextItems words_;
    std::string joinedOperands_;
    std::string joinedText_;
};

// The stacks a fragment is run with: the block stack of loads, the output stack of MPS.
template <typename Value>
struct RunStacks {
    std::vector<Value> blocks;
    std::vector<Value> saved;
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
    RunStacks<ExprAlgebra::Value> exprStacks;
    FragmentLine line;

    void Read(const RungNetwork& net);

    // The place of a condition named by a fragment; a condition the rung does not name gets
    // a variable of its own.
    int PlaceOf(int kind, std::string_view operands) {
        const int family = ConditionFamily(kind);
        const auto [place, added] = vars.Place(family, operands);
        if (added && table)
            vars.NumberAt(static_cast<size_t>(place)) =
                Shared(ContactConditionKey(family, std::string(operands)));
        return place;
    }

    // The key's variable in the shared table, numbered when first met by any meaning.
    int Shared(const std::string& key) {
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
    typename Algebra::Value Condition(Algebra& alg, int kind, std::string_view operands) {
        return Negated(alg, kind, alg.Var(VarOf(alg, PlaceOf(kind, operands))));
    }

    // The condition of a contact cell of the rung, named when first met.
    template <typename Algebra, typename Cell>
    typename Algebra::Value CellCondition(Algebra& alg, const Cell& cell) {
        const int place = Meet(cell.kind, cell.operands, cell.row, cell.col);
        return Negated(alg, cell.kind, alg.Var(VarOf(alg, place)));
    }

    template <typename Algebra>
    static typename Algebra::Value Negated(Algebra& alg, int kind, typename Algebra::Value v) {
        return KindOf(kind) == ElementKind::NormallyClosed ? alg.Not(v) : v;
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

    template <typename Algebra>
    CheckVerdict Run(Algebra& alg, const std::vector<typename Algebra::Value>& expected,
                     const std::vector<std::string>& fragment,
                     RunStacks<typename Algebra::Value>& stacks);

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
        return IsContactKind(e.kind) ? CellCondition(alg, e) : bddtrue;
    }

    // Per cell of the rung: the place of its condition, -1 for a cell that is no contact or
    // not met yet. Each contact's condition is then found once, however often the meaning
    // reads the contact.
    std::vector<int> cellVar;

    static size_t CellOf(int row, int col) {
        return static_cast<size_t>(row) * static_cast<size_t>(ColumnCount) +
               static_cast<size_t>(col);
    }

    // The conditions are named in the order the tree meets them, then the rest in line order,
    // and take their places in that order.
    int Meet(int kind, const std::string& operands, int row, int col) {
        int& place = cellVar[CellOf(row, col)];
        if (place >= 0)
            return place;
        place = vars.Place(ConditionFamily(kind), operands).place;
        return place;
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
    cellVar.assign(CellOf(rows, 0), -1);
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
        if (IsContactKind(e.kind))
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
    const CheckVerdict shared = m.Run(m.expr, m.exprOutputs, fragment, m.exprStacks);
    if (shared != CheckVerdict::Differs)
        return shared;
    m.BuildOutputs();
    BddAlgebra alg;
    RunStacks<bdd> stacks;
    return m.Run(alg, m.outputs, fragment, stacks);
}

template <typename Algebra>
CheckVerdict RungMeaning::Impl::Run(Algebra& alg,
                                    const std::vector<typename Algebra::Value>& expected,
                                    const std::vector<std::string>& fragment,
                                    RunStacks<typename Algebra::Value>& stacks) {
    auto& blocks = stacks.blocks;
    auto& saved = stacks.saved;
    blocks.clear();
    saved.clear();
    size_t outputIndex = 0;
    bool same = true;
    for (const auto& text : fragment) {
        if (!line.Read(text))
            continue;
        const Mnemonic mn = ParseMnemonic(line.Mnemonic());
        using Op = Mnemonic::Op;
        if (mn.op != Op::Load && mn.op != Op::Mrd && mn.op != Op::Mpp && blocks.empty()) {
            return CheckVerdict::Invalid;
        }
        switch (mn.op) {
            case Op::Load:
                blocks.push_back(Condition(alg, mn.kind, line.Operands()));
                break;
            case Op::And:
                blocks.back() = alg.And(blocks.back(), Condition(alg, mn.kind, line.Operands()));
                break;
            case Op::Or:
                blocks.back() = alg.Or(blocks.back(), Condition(alg, mn.kind, line.Operands()));
                break;
            case Op::Inv:
                blocks.back() = alg.Not(blocks.back());
                break;
            case Op::Anb:
            case Op::Orb: {
                if (blocks.size() < 2)
                    return CheckVerdict::Invalid;
                const auto b = blocks.back();
                blocks.pop_back();
                blocks.back() =
                    mn.op == Op::Anb ? alg.And(blocks.back(), b) : alg.Or(blocks.back(), b);
                break;
            }
            case Op::Mps:
                if (saved.size() >= static_cast<size_t>(kOutputStackDepth)) {
                    return CheckVerdict::Invalid;
                }
                saved.push_back(blocks.back());
                break;
            case Op::Mrd:
            case Op::Mpp:
                if (saved.empty())
                    return CheckVerdict::Invalid;
                if (blocks.empty())
                    blocks.push_back(alg.False());
                blocks.back() = saved.back();
                if (mn.op == Op::Mpp)
                    saved.pop_back();
                break;
            case Op::Output:
                if (outputIndex >= expected.size() || outputLines[outputIndex] != line.Text() ||
                    expected[outputIndex] != blocks.back()) {
                    same = false;
                }
                ++outputIndex;
                break;
        }
    }
    if (!saved.empty())
        return CheckVerdict::Invalid;
    if (outputIndex != expected.size())
        same = false;
    return same ? CheckVerdict::Same : CheckVerdict::Differs;
}

}  // namespace vornlet
