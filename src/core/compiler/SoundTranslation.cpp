// Emission walks the tree of shared paths: each fork saves the power on the output stack,
// each parallel item is a fresh block joined by ORB, or by ANB to the path before it.
#include "core/compiler/SoundTranslation.h"

#include <algorithm>
#include <string_view>

#include "core/base/Errors.h"
#include "core/compiler/StatementTable.h"
#include "core/device/DeviceModel.h"

namespace vornlet {

namespace {

enum class Form { Load, And, Or };

std::string_view Mnemonic(Form form, ElementKind kind) {
    const StatementForms& forms = *FormsOfKind(kind);
    return form == Form::Load ? forms.load : form == Form::And ? forms.andForm : forms.orForm;
}

// Unwinds the writer's recursion to WriteRungStatements, which returns the fault as a value.
class Refusal : public VornletError {
public:
    explicit Refusal(RungFault fault)
        : VornletError(fault.reason, Failure::Refused), fault_(std::move(fault)) {}
    const RungFault& Fault() const { return fault_; }

private:
    RungFault fault_;
};

class Writer {
public:
    // About one line per conducting cell and a few per output: the list grows once at most.
    explicit Writer(const RungNetwork& net) : net_(net) {
        lines_.reserve(net.edges.size() + 2 * net.outputs.size());
    }

    std::vector<std::string> Write() {
        const ForkNode& root = *net_.tree;
        if (!root.outputs.empty())
            Refuse(NoContact(root.outputs.front()));
        const size_t base = OrderItems(root, false);
        for (size_t i = base; i < items_.size(); ++i) {
            const ForkNode& child = *items_[i].child;
            if (!Series(child.path, true))
                Refuse(NoContact(items_[i].first));
            Node(child, 0);
        }
        for (size_t i = 0; i < written_.size(); ++i) {
            if (written_[i] != static_cast<int>(i)) {
                Refuse({"its outputs cannot be listed in line order", -1, -1});
            }
        }
        return std::move(lines_);
    }

private:
    // An output of a fork, or one of its subtrees, with the first output it leads to.
    struct Item {
        int first;
        int output;
        const ForkNode* child;
    };

    [[noreturn]] static void Refuse(RungFault fault) { throw Refusal(std::move(fault)); }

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

    // Appends the outputs (with withOutputs) and subtrees of a fork to items_, in the order
    // of their first outputs, outputs before subtrees and each in its own order where two
    // lead to the same first. Returns where they start; the caller drops them when done.
    size_t OrderItems(const ForkNode& node, bool withOutputs) {
        const size_t base = items_.size();
        if (withOutputs) {
            for (const int o : node.outputs)
                items_.push_back({o, o, nullptr});
        }
        for (const auto& child : node.children)
            items_.push_back({FirstOutput(child), -1, &child});
        const auto byFirst = [](const Item& a, const Item& b) { return a.first < b.first; };
        const auto begin = items_.begin() + static_cast<long>(base);
        // Mostly in order already; a stable sort would take a buffer of its own even then.
        if (!std::is_sorted(begin, items_.end(), byFirst))
            std::stable_sort(begin, items_.end(), byFirst);
        return base;
    }

    // The outputs and subtrees of a fork, in the order of their first outputs.
    void Node(const ForkNode& node, int depth) {
        const size_t base = OrderItems(node, true);
        const size_t count = items_.size() - base;
        const bool shared = count > 1;
        if (shared && depth + 1 > kOutputStackDepth) {
            Refuse({"its outputs need more than the " + std::to_string(kOutputStackDepth) +
                        " levels of the output stack",
                    -1, -1});
        }
        for (size_t i = 0; i < count; ++i) {
            if (shared)
                lines_.emplace_back(MnemonicOf(i == 0           ? Op::Mps
                                               : i + 1 == count ? Op::Mpp
                                                                : Op::Mrd));
            const int level = shared && i + 1 < count ? depth + 1 : depth;
            const Item item = items_[base + i];  // a copy: the subtree's items follow these
            if (item.child) {
                Series(item.child->path, false);
                Node(*item.child, level);
            } else {
                lines_.push_back(net_.outputs[static_cast<size_t>(item.output)].line);
                written_.push_back(item.output);
            }
        }
        items_.resize(base);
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
                    lines_.emplace_back(MnemonicOf(Op::Inv));
                    break;
                case NetItem::Type::Parallel:
                    Parallel(item);
                    if (loaded)
                        lines_.emplace_back(MnemonicOf(Op::Anb));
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
                lines_.emplace_back(MnemonicOf(Op::Orb));
        }
    }

    void Contact(Form form, const NetItem& item) {
        std::string& line = lines_.emplace_back(Mnemonic(form, item.kind));
        if (!item.operands.empty()) {
            line.reserve(line.size() + 1 + item.operands.size());
            line += ' ';
            line += item.operands;
        }
    }

    const RungNetwork& net_;
    std::vector<std::string> lines_;
    std::vector<int> written_;
    std::vector<Item> items_;  // the items of the forks being written, outermost first
};

}  // namespace

RungStatements WriteRungStatements(const RungNetwork& network) {
    if (network.fault)
        return {{}, network.fault};
    try {
        return {Writer(network).Write(), std::nullopt};
    } catch (const Refusal& refusal) {
        return {{}, refusal.Fault()};
    }
}

}  // namespace vornlet
