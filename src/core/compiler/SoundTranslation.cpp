// Emission walks the tree of shared paths: each fork saves the power on the output stack,
// each parallel item is a fresh block joined by ORB, or by ANB to the path before it.
#include "compiler/SoundTranslation.h"

#include <algorithm>
#include <string_view>

#include "compiler/StatementTable.h"

namespace vornlet {

namespace {

enum class Form { Load, And, Or };

std::string_view Mnemonic(Form form, int kind) {
    const StatementForms& forms = *FormsOfKind(KindOf(kind));
    return form == Form::Load ? forms.load : form == Form::And ? forms.andForm : forms.orForm;
}

struct Refusal {
    RungFault fault;
};

class Writer {
public:
    explicit Writer(const RungNetwork& net) : net_(net) {}

    std::vector<std::string> Write() {
        const ForkNode& root = *net_.tree;
        if (!root.outputs.empty())
            Refuse(NoContact(root.outputs.front()));
        for (const ForkNode* child : Ordered(root)) {
            if (!Series(child->path, true))
                Refuse(NoContact(FirstOutput(*child)));
            Node(*child, 0);
        }
        for (size_t i = 0; i < written_.size(); ++i) {
            if (written_[i] != static_cast<int>(i)) {
                Refuse({"its outputs cannot be listed in line order", -1, -1});
            }
        }
        return std::move(lines_);
    }

private:
    [[noreturn]] static void Refuse(RungFault fault) { throw Refusal{std::move(fault)}; }

    RungFault NoContact(int output) const {
        const NetOutput& out = net_.outputs[static_cast<size_t>(output)];
        return {"the output in " + CellPlace(net_, out.row, out.col) +
                    " has no contact between it and the rail",
                out.row, out.col};
    }

    static int FirstOutput(const ForkNode& node) {
        int first = node.outputs.empty() ? INT32_MAX : node.outputs.front();
        for (const auto& child : node.children)
            first = std::min(first, FirstOutput(child));
        return first;
    }

    static std::vector<const ForkNode*> Ordered(const ForkNode& node) {
        std::vector<const ForkNode*> children;
        for (const auto& child : node.children)
            children.push_back(&child);
        std::stable_sort(children.begin(), children.end(),
                         [](auto* a, auto* b) { return FirstOutput(*a) < FirstOutput(*b); });
        return children;
    }

    // The outputs and subtrees of a fork, in the order of their first outputs.
    void Node(const ForkNode& node, int depth) {
        struct Item {
            int first;
            int output;
            const ForkNode* child;
        };
        std::vector<Item> items;
        for (const int o : node.outputs)
            items.push_back({o, o, nullptr});
        for (const ForkNode* child : Ordered(node)) {
            items.push_back({FirstOutput(*child), -1, child});
        }
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) { return a.first < b.first; });
        const bool shared = items.size() > 1;
        if (shared && depth + 1 > kOutputStackDepth) {
            Refuse({"its outputs need more than the " + std::to_string(kOutputStackDepth) +
                        " levels of the output stack",
                    -1, -1});
        }
        for (size_t i = 0; i < items.size(); ++i) {
            if (shared)
                lines_.emplace_back(i == 0 ? "MPS" : i + 1 == items.size() ? "MPP" : "MRD");
            const int level = shared && i + 1 < items.size() ? depth + 1 : depth;
            if (items[i].child) {
                Series(items[i].child->path, false);
                Node(*items[i].child, level);
            } else {
                lines_.push_back(net_.outputs[static_cast<size_t>(items[i].output)].line);
                written_.push_back(items[i].output);
            }
        }
    }

    // Appends a series path; fresh starts a block with a load. False when a fresh path
    // loads nothing.
    bool Series(const NetSeries& path, bool fresh) {
        bool loaded = !fresh;
        for (const auto& item : path) {
            switch (item.type) {
                case NetItem::Type::Contact:
                    Contact(loaded ? Form::And : Form::Load, item);
                    break;
                case NetItem::Type::Inv:
                    if (!loaded) {
                        Refuse({"the INV in " + CellPlace(net_, item.row, item.col) +
                                    " has nothing to its left in its branch",
                                item.row, item.col});
                    }
                    lines_.emplace_back("INV");
                    break;
                case NetItem::Type::Parallel:
                    Parallel(item);
                    if (loaded)
                        lines_.emplace_back("ANB");
                    break;
            }
            loaded = true;
        }
        return loaded;
    }

    void Parallel(const NetItem& item) {
        for (size_t i = 0; i < item.branches.size(); ++i) {
            const NetSeries& branch = item.branches[i];
            if (branch.empty()) {
                Refuse({"a branch of only lines shorts the parallel contacts at " +
                            CellPlace(net_, item.row, item.col),
                        item.row, item.col});
            }
            if (i > 0 && branch.size() == 1 && branch[0].type == NetItem::Type::Contact) {
                Contact(Form::Or, branch[0]);
                continue;
            }
            Series(branch, true);
            if (i > 0)
                lines_.emplace_back("ORB");
        }
    }

    void Contact(Form form, const NetItem& item) {
        std::string line(Mnemonic(form, item.kind));
        if (!item.operands.empty())
            line += " " + item.operands;
        lines_.push_back(std::move(line));
    }

    const RungNetwork& net_;
    std::vector<std::string> lines_;
    std::vector<int> written_;
};

}  // namespace

RungStatements WriteRungStatements(const RungNetwork& network) {
    if (network.fault)
        return {{}, network.fault};
    try {
        return {Writer(network).Write(), std::nullopt};
    } catch (const Refusal& refusal) {
        return {{}, refusal.fault};
    }
}

}  // namespace vornlet
