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

Mnemonic ParseMnemonic(std::string_view m) {
    using Op = Mnemonic::Op;
    static const std::array<std::pair<std::string_view, Op>, 6> fixed = {{
        {"ANB", Op::Anb},
        {"ORB", Op::Orb},
        {"MPS", Op::Mps},
        {"MRD", Op::Mrd},
        {"MPP", Op::Mpp},
        {"INV", Op::Inv},
    }};
    for (const auto& [text, op] : fixed) {
        if (m == text)
            return {op, 0};
    }
    static const std::array<std::pair<std::string_view, int>, 10> suffixes = {{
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
    const auto family = [&](std::string_view prefix, Op op) -> std::optional<Mnemonic> {
        if (m.substr(0, prefix.size()) != prefix)
            return std::nullopt;
        for (const auto& [suffix, kind] : suffixes) {
            if (m.substr(prefix.size()) == suffix)
                return Mnemonic{op, kind};
        }
        return std::nullopt;
    };
    if (m == "ANI")
        return {Op::And, 5};
    if (m == "ANDI")
        return {Op::Output, 0};  // the normally closed AND form is ANI
    if (auto f = family("LD", Op::Load))
        return *f;
    if (auto f = family("AND", Op::And))
        return *f;
    if (auto f = family("OR", Op::Or))
        return *f;
    return {Op::Output, 0};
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

    // The values below count, each computed in another algebra; an expression is made after
    // the ones it is made of, so one pass in order computes them all.
    template <typename Algebra>
    std::vector<typename Algebra::Value> In(Algebra& alg, Value count) const {
        std::vector<typename Algebra::Value> in;
        in.reserve(count);
        in.push_back(alg.False());
        in.push_back(alg.True());
        for (Value v = 2; v < count; ++v) {
            const Made& m = nodes_[v - 2];
            switch (m.op) {
                case kVar:
                    in.push_back(alg.Var(static_cast<int>(m.a)));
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

private:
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
        slots_.assign(std::max<size_t>(64, slots_.size() * 2), 0);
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

// The numbers of a rung's condition keys. A rung names a handful of conditions, which a short
// list finds fastest; a tall rung can name thousands, so past a few the keys are hashed too.
class KeyNumbers {
public:
    int* Find(const std::string& key) {
        if (entries_.size() <= kListed) {
            for (auto& [listed, number] : entries_) {
                if (listed == key)
                    return &number;
            }
            return nullptr;
        }
        const auto it = hashed_.find(key);
        return it == hashed_.end() ? nullptr : &entries_[it->second].second;
    }

    // False, and nothing added, when the key has a number.
    bool Add(const std::string& key, int number) {
        if (Find(key) != nullptr)
            return false;
        AddNew(key, number);
        return true;
    }

    // A key that has no number yet.
    void AddNew(const std::string& key, int number) {
        const size_t at = entries_.size();
        entries_.emplace_back(key, number);
        if (entries_.size() > kListed) {
            for (size_t i = hashed_.size(); i <= at; ++i)
                hashed_.emplace(entries_[i].first, i);
        }
    }

    void Reserve(size_t count) { entries_.reserve(count); }

    int Size() const { return static_cast<int>(entries_.size()); }

private:
    static constexpr size_t kListed = 16;
    std::vector<std::pair<std::string, int>> entries_;
    std::unordered_map<std::string, size_t> hashed_;  // once there are more than kListed
};

}  // namespace

struct RungMeaning::Impl {
    KeyNumbers vars;
    std::vector<std::string> outputLines;
    std::vector<bdd> outputs;  // built when a fragment first needs them
    bool outputsBuilt = false;
    ExprAlgebra expr;
    std::vector<ExprAlgebra::Value> exprOutputs;
    ExprAlgebra::Value treeValues = 0;  // the values the tree's outputs are made of
    bool known = false;
    std::shared_ptr<ConditionTable> table;  // set when meanings are to be compared

    int IndexOf(int kind, const std::string& operands) {
        std::string key = ContactConditionKey(kind, operands);
        if (const int* known = vars.Find(key))
            return *known;
        const int index = table ? Shared(key) : vars.Size();
        vars.AddNew(key, index);
        return index;
    }

    // The key's variable in the shared table, numbered when first met by any meaning.
    int Shared(const std::string& key) {
        const auto [it, added] = table->index.emplace(key, static_cast<int>(table->keys.size()));
        if (added)
            table->keys.push_back(key);
        return it->second;
    }

    template <typename Algebra>
    typename Algebra::Value Condition(Algebra& alg, int kind, const std::string& operands) {
        return Negated(alg, kind, alg.Var(IndexOf(kind, operands)));
    }

    // The condition of a contact cell of the rung, numbered when the rung's were.
    template <typename Algebra>
    typename Algebra::Value CellCondition(Algebra& alg, int kind, int row, int col) {
        return Negated(alg, kind, alg.Var(cellVar[CellOf(row, col)]));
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
                    acc = alg.And(acc, CellCondition(alg, item.kind, item.row, item.col));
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
        const std::vector<bdd> values = expr.In(alg, treeValues);
        for (size_t i = 0; i < outputs.size(); ++i)
            outputs[i] = values[exprOutputs[i]];
        outputsBuilt = true;
    }

    template <typename Algebra>
    CheckVerdict Run(Algebra& alg, const std::vector<typename Algebra::Value>& expected,
                     const std::vector<std::string>& fragment);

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
        return IsContactKind(e.kind) ? CellCondition(alg, e.kind, e.row, e.col) : bddtrue;
    }

    // The conditions of the rung in the order the tree meets them, then the rest in line order.
    std::vector<std::string> keys;
    // Per cell of the rung: its condition's place in keys while the conditions are named, its
    // variable once they are numbered; -1 for a cell that is no contact. Each contact's key is
    // then made once, however often the meaning reads the contact.
    std::vector<int> cellVar;

    static size_t CellOf(int row, int col) {
        return static_cast<size_t>(row) * static_cast<size_t>(ColumnCount) +
               static_cast<size_t>(col);
    }

    void Meet(int kind, const std::string& operands, int row, int col) {
        int& place = cellVar[CellOf(row, col)];
        if (place >= 0)
            return;
        std::string key = ContactConditionKey(kind, operands);
        if (const int* known = vars.Find(key)) {
            place = *known;
            return;
        }
        place = static_cast<int>(keys.size());
        vars.AddNew(key, place);
        keys.push_back(std::move(key));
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
        const int count = static_cast<int>(keys.size());
        if (!table && count > bdd_varnum())
            bdd_extvarnum(count - bdd_varnum());
        std::vector<int> number(keys.size());
        for (int i = 0; i < count; ++i) {
            const std::string& key = keys[static_cast<size_t>(i)];
            number[static_cast<size_t>(i)] = table ? Shared(key) : count - 1 - i;
            *vars.Find(key) = number[static_cast<size_t>(i)];
        }
        for (int& var : cellVar) {
            if (var >= 0)
                var = number[static_cast<size_t>(var)];
        }
    }
};

RungMeaning::RungMeaning(const RungNetwork& net, std::shared_ptr<ConditionTable> conditions)
    : impl_(std::make_unique<Impl>()) {
    StartBdd();
    Impl& m = *impl_;
    m.table = std::move(conditions);
    // Conditions are numbered in the order the tree meets them, which keeps the diagrams
    // of series-parallel functions small.
    const int rows = net.edges.empty() ? 0 : net.edges.back().row + 1;  // in line order
    m.cellVar.assign(Impl::CellOf(rows, 0), -1);
    const auto contacts =
        static_cast<size_t>(std::count_if(net.edges.begin(), net.edges.end(),
                                          [](const NetEdge& e) { return IsContactKind(e.kind); }));
    m.keys.reserve(contacts);
    m.vars.Reserve(contacts + 4);  // and a few the fragments may name
    if (net.tree)
        m.NameConditions(*net.tree);
    // The rest in line order, which keeps the power-flow diagrams of a tall rung narrow.
    for (const auto& e : net.edges) {
        if (IsContactKind(e.kind))
            m.Meet(e.kind, e.operands, e.row, e.col);
    }
    m.NumberConditions();
    for (const auto& out : net.outputs)
        m.outputLines.push_back(out.line);
    m.outputs.assign(net.outputs.size(), bddfalse);
    m.exprOutputs.assign(net.outputs.size(), m.expr.False());

    // A network that is no tree of series-parallel paths, or one with elements off every
    // path, is refused before it is read: its diagrams could grow without bound on a mesh.
    m.known = net.tree && !net.fault;
    if (!m.known)
        return;
    m.Tree(m.expr, *net.tree, m.expr.True(), m.exprOutputs);
    m.treeValues = m.expr.Count();
    if (net.everyCellUsed)
        return;
    // Lines off every path may still carry power backwards from one branch into another:
    // the picture has one reading only when both directions of flow agree.
    const std::vector<bdd> forward = m.Connectivity(net, false);
    const std::vector<bdd> both = m.Connectivity(net, true);
    for (const auto& out : net.outputs) {
        const auto node = static_cast<size_t>(out.node);
        if (forward[node] != both[node])
            m.known = false;
    }
}

RungMeaning::~RungMeaning() = default;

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
    const CheckVerdict shared = m.Run(m.expr, m.exprOutputs, fragment);
    if (shared != CheckVerdict::Differs)
        return shared;
    m.BuildOutputs();
    BddAlgebra alg;
    return m.Run(alg, m.outputs, fragment);
}

template <typename Algebra>
CheckVerdict RungMeaning::Impl::Run(Algebra& alg,
                                    const std::vector<typename Algebra::Value>& expected,
                                    const std::vector<std::string>& fragment) {
    std::vector<typename Algebra::Value> blocks;
    std::vector<typename Algebra::Value> saved;
    size_t outputIndex = 0;
    bool same = true;
    TextItems words;
    for (const auto& line : fragment) {
        words.Split(line, ' ');
        if (words.Size() == 0)
            continue;
        const Mnemonic mn = ParseMnemonic(words[0]);
        const auto operands = [&words] { return JoinWords(words.Views().subspan(1)); };
        using Op = Mnemonic::Op;
        if (mn.op != Op::Load && mn.op != Op::Mrd && mn.op != Op::Mpp && blocks.empty()) {
            return CheckVerdict::Invalid;
        }
        switch (mn.op) {
            case Op::Load:
                blocks.push_back(Condition(alg, mn.kind, operands()));
                break;
            case Op::And:
                blocks.back() = alg.And(blocks.back(), Condition(alg, mn.kind, operands()));
                break;
            case Op::Or:
                blocks.back() = alg.Or(blocks.back(), Condition(alg, mn.kind, operands()));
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
            case Op::Output: {
                const std::string text = JoinWords(words.Views());
                if (outputIndex >= expected.size() || outputLines[outputIndex] != text ||
                    expected[outputIndex] != blocks.back()) {
                    same = false;
                }
                ++outputIndex;
                break;
            }
        }
    }
    if (!saved.empty())
        return CheckVerdict::Invalid;
    if (outputIndex != expected.size())
        same = false;
    return same ? CheckVerdict::Same : CheckVerdict::Differs;
}

}  // namespace vornlet
