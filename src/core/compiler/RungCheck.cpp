// Builds each output's function from the rung's network, and runs a fragment symbolically as
// the controller does: a block stack for loads, ANB and ORB, an output stack for MPS, MRD
// and MPP, INV on the current result.
#include "compiler/RungCheck.h"

#include <bdd.h>

#include <array>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "sheet/LadderSheet.h"
#include "sheet/SplitText.h"

namespace vornlet {

namespace {

// Beyond this many cells off every path the two readings of flow are not compared.
constexpr int kMaxUnusedContacts = 16;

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

struct RungMeaning::Impl {
    std::unordered_map<std::string, int> vars;
    std::vector<std::string> outputLines;
    std::vector<bdd> outputs;
    bool known = false;

    bdd Condition(int kind, const std::string& operands) {
        const std::string key = ContactConditionKey(kind, operands);
        auto it = vars.find(key);
        if (it == vars.end()) {
            const int index = static_cast<int>(vars.size());
            if (index >= bdd_varnum())
                bdd_extvarnum(bdd_varnum());
            it = vars.emplace(key, index).first;
        }
        const bdd v = bdd_ithvar(it->second);
        return kind == 5 ? !v : v;
    }

    // A series path: acc is the power at its start; INV negates everything before it.
    bdd Series(const NetSeries& path, bdd acc) {
        for (const auto& item : path) {
            switch (item.type) {
                case NetItem::Type::Contact:
                    acc &= Condition(item.kind, item.operands);
                    break;
                case NetItem::Type::Inv:
                    acc = !acc;
                    break;
                case NetItem::Type::Parallel: {
                    bdd any = bddfalse;
                    for (const auto& branch : item.branches)
                        any |= Series(branch, bddtrue);
                    acc &= any;
                    break;
                }
            }
        }
        return acc;
    }

    void Tree(const ForkNode& node, const bdd& power) {
        const bdd here = Series(node.path, power);
        for (const int o : node.outputs)
            outputs[static_cast<size_t>(o)] = here;
        for (const auto& child : node.children)
            Tree(child, here);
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
        return IsContactKind(e.kind) ? Condition(e.kind, e.operands) : bddtrue;
    }

    void NameConditions(const NetSeries& path) {
        for (const auto& item : path) {
            if (item.type == NetItem::Type::Contact)
                Condition(item.kind, item.operands);
            for (const auto& branch : item.branches)
                NameConditions(branch);
        }
    }

    void NameConditions(const ForkNode& node) {
        NameConditions(node.path);
        for (const auto& child : node.children)
            NameConditions(child);
    }
};

RungMeaning::RungMeaning(const RungNetwork& net) : impl_(std::make_unique<Impl>()) {
    StartBdd();
    Impl& m = *impl_;
    // Conditions are numbered in the order the tree meets them, which keeps the diagrams
    // of series-parallel functions small.
    if (net.tree)
        m.NameConditions(*net.tree);
    // The rest in line order, which keeps the power-flow diagrams of a tall rung narrow.
    for (const auto& e : net.edges)
        m.Edge(e);
    for (const auto& out : net.outputs)
        m.outputLines.push_back(out.line);
    m.outputs.assign(net.outputs.size(), bddfalse);

    // A network that is no tree of series-parallel paths is a bridge, read one way by power
    // that flows only rightwards and another by power that flows both ways: no meaning.
    // Its diagrams could also grow without bound on a large mesh.
    m.known = net.tree && net.unusedContacts <= kMaxUnusedContacts;
    if (!m.known)
        return;
    if (net.everyCellUsed) {
        m.Tree(*net.tree, bddtrue);
        return;
    }
    // Cells off every path may still carry power backwards from one branch into another:
    // the picture has one reading only when both directions of flow agree.
    const std::vector<bdd> forward = m.Connectivity(net, false);
    const std::vector<bdd> both = m.Connectivity(net, true);
    for (const auto& out : net.outputs) {
        const auto node = static_cast<size_t>(out.node);
        if (forward[node] != both[node])
            m.known = false;
    }
    if (m.known)
        m.Tree(*net.tree, bddtrue);
}

RungMeaning::~RungMeaning() = default;

bool RungMeaning::Known() const {
    return impl_->known;
}

CheckVerdict RungMeaning::Check(const std::vector<std::string>& fragment) const {
    if (!impl_->known)
        return CheckVerdict::NoMeaning;
    Impl& m = *impl_;
    std::vector<bdd> blocks;
    std::vector<bdd> saved;
    size_t outputIndex = 0;
    bool same = true;
    std::vector<std::string> words;
    for (const auto& line : fragment) {
        SplitText(line, ' ', words);
        if (words.empty())
            continue;
        const Mnemonic mn = ParseMnemonic(words[0]);
        std::string operands;
        for (size_t i = 1; i < words.size(); ++i) {
            if (words[i].empty())
                continue;
            if (!operands.empty())
                operands += ' ';
            operands += words[i];
        }
        using Op = Mnemonic::Op;
        if (mn.op != Op::Load && mn.op != Op::Mrd && mn.op != Op::Mpp && blocks.empty()) {
            return CheckVerdict::Invalid;
        }
        switch (mn.op) {
            case Op::Load:
                blocks.push_back(m.Condition(mn.kind, operands));
                break;
            case Op::And:
                blocks.back() &= m.Condition(mn.kind, operands);
                break;
            case Op::Or:
                blocks.back() |= m.Condition(mn.kind, operands);
                break;
            case Op::Inv:
                blocks.back() = !blocks.back();
                break;
            case Op::Anb:
            case Op::Orb: {
                if (blocks.size() < 2)
                    return CheckVerdict::Invalid;
                const bdd b = blocks.back();
                blocks.pop_back();
                blocks.back() = mn.op == Op::Anb ? (blocks.back() & b) : (blocks.back() | b);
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
                    blocks.emplace_back();
                blocks.back() = saved.back();
                if (mn.op == Op::Mpp)
                    saved.pop_back();
                break;
            case Op::Output: {
                const std::string text = NormalizeLine(line);
                if (outputIndex >= m.outputs.size() || m.outputLines[outputIndex] != text ||
                    m.outputs[outputIndex] != blocks.back()) {
                    same = false;
                }
                ++outputIndex;
                break;
            }
        }
    }
    if (!saved.empty())
        return CheckVerdict::Invalid;
    if (outputIndex != m.outputs.size())
        same = false;
    return same ? CheckVerdict::Same : CheckVerdict::Differs;
}

}  // namespace vornlet
