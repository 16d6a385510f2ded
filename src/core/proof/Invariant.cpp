// The invariant grammar, by recursive descent, lowest binding first:
//   implies := or ["->" implies]      or := and {"|" and}      and := not {"&" not}
//   not := "!" not | "(" implies ")" | DEVICE [COMPARE INTEGER]
// A bit device (X Y M S T C) stands alone; D needs a comparison, T and C take one to mean
// their value instead of their contact.
#include "core/proof/Invariant.h"

#include <cctype>
#include <charconv>

#include "core/proof/ScanModel.h"

namespace vornlet::proof {

// Turns the text of an invariant into a tree of nodes and evaluates that tree in two ways: on a
// concrete device image, giving true or false, and on a scan model, giving a decision diagram. The
// parser moves one position through the text and builds nodes as its grammar methods return; a
// syntax fault leaves as an exception carrying the column. Nodes are const once parsed, so copies
// of an invariant share one tree. Both evaluations walk the same node kinds and have to agree on
// what each means.
struct Invariant::Node {
    enum class Kind { Bit, Compare, Not, And, Or, Implies };
    Kind kind = Kind::Bit;
    int index = 0;     // the bit index, or the word index of a comparison
    uint8_t mask = 0;  // a comparison's outcomes: greater 1, equal 2, less 4
    int16_t value = 0;
    std::shared_ptr<const Node> left;
    std::shared_ptr<const Node> right;
};

// The column goes both into the message and into the error's place, from which Column() reads it
// back.
InvariantError::InvariantError(int column, const std::string& reason)
    : VornletError("column " + std::to_string(column) + ": " + reason, Failure::Usage,
                   Place::TextColumn(column)) {}

namespace {

using NodePtr = std::shared_ptr<const Invariant::Node>;
using Kind = Invariant::Node::Kind;

NodePtr Join(Kind kind, NodePtr left, NodePtr right) {
    auto node = std::make_shared<Invariant::Node>();
    node->kind = kind;
    node->left = std::move(left);
    node->right = std::move(right);
    return node;
}

class Parser {
public:
    explicit Parser(const std::string& text) : text_(text) {}

    NodePtr Whole() {
        NodePtr root = Implies();
        // Trailing blanks are passed first, so that only real leftovers are a fault: "Y000 Y001"
        // stops at column 6.
        Skip();
        if (at_ < text_.size())
            throw Fault("\"" + text_.substr(at_, 1) + "\" is not expected here");
        return root;
    }

private:
    InvariantError Fault(const std::string& reason) const {
        // The fault points at at_, counted from 0, so a caller that has already read past the
        // culprit sets at_ back before throwing.
        return InvariantError(static_cast<int>(at_) + 1, reason);
    }

    void Skip() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])))
            ++at_;
    }

    // Moves on only when the token matches, so alternatives can be tried in turn; blanks are
    // skipped either way. Near the end compare() sees just the characters that are left, so a
    // token cut short does not match.
    bool Take(std::string_view token) {
        Skip();
        if (text_.compare(at_, token.size(), token) != 0)
            return false;
        at_ += token.size();
        return true;
    }

    NodePtr Implies() {
        NodePtr left = Or();
        // Recursing on the right side groups to the right: "M0 -> M1 -> M2" is M0 -> (M1 -> M2).
        if (Take("->"))
            return Join(Kind::Implies, left, Implies());
        return left;
    }

    NodePtr Or() {
        NodePtr left = And();
        // The loop groups to the left, and each side is a whole And(), which is what makes & bind
        // tighter than |.
        while (Take("|"))
            left = Join(Kind::Or, left, And());
        return left;
    }

    NodePtr And() {
        NodePtr left = Not();
        while (Take("&"))
            left = Join(Kind::And, left, Not());
        return left;
    }

    NodePtr Not() {
        // The operand is again a Not(), so "!!M0" parses, and a comparison is negated whole: "!D0
        // > 5" means !(D0 > 5). The right child stays null.
        if (Take("!"))
            return Join(Kind::Not, Not(), nullptr);
        if (Take("(")) {
            NodePtr inner = Implies();
            if (!Take(")"))
                throw Fault("a \")\" is missing");
            return inner;
        }
        return Device();
    }

    std::string Word() {
        Skip();
        const size_t start = at_;
        while (at_ < text_.size() && std::isalnum(static_cast<unsigned char>(text_[at_])))
            ++at_;
        return text_.substr(start, at_ - start);
    }

    NodePtr Device() {
        Skip();
        const size_t start = at_;
        std::string name = Word();
        if (name.empty())
            throw Fault(at_ < text_.size() ? "a device is expected here"
                                           : "the invariant ends where a device is expected");
        // Device names are accepted in either case; ParseOperand gets them in capitals.
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const OperandParse parsed = ParseOperand(name);
        if (!parsed.operand) {
            at_ = start;
            throw Fault(parsed.reason);
        }
        const Operand device = *parsed.operand;
        auto node = std::make_shared<Invariant::Node>();
        // The comparison decides what T and C mean: "T0" alone is the contact's bit, "T0 > 5" the
        // timer's word.
        const std::optional<uint8_t> mask = Comparison();
        if (!mask) {
            if (device.type == DeviceType::D || device.type == DeviceType::K ||
                device.type == DeviceType::N) {
                // Word() and Comparison() have moved on by now; going back makes the column that
                // of the device name.
                at_ = start;
                throw Fault(name + " is no bit: compare its value, as in \"" + name + " > 5\"");
            }
            node->kind = Kind::Bit;
            node->index = BitIndex(device);
            return node;
        }
        if (device.type != DeviceType::D && device.type != DeviceType::T &&
            device.type != DeviceType::C) {
            at_ = start;
            throw Fault(name + " has no value to compare");
        }
        node->kind = Kind::Compare;
        node->index = WordIndex(device);
        node->mask = *mask;
        node->value = Integer();
        return node;
    }

    // The controller's compare signs, the longer first so that "<=" is not read as "<", and
    // the C spellings of two of them.
    std::optional<uint8_t> Comparison() {
        // These go before the controller's signs: were "=" taken first from "D0 == 5", the second
        // "=" would be left where the integer should start.
        static constexpr std::pair<std::string_view, uint8_t> spellings[] = {
            {"!=", kOutcomeGreater | kOutcomeLess}, {"==", kOutcomeEqual}};
        for (const auto& [sign, outcomes] : spellings) {
            if (Take(sign))
                return outcomes;
        }
        for (const size_t length : {2, 1}) {
            for (const CompareSign& sign : kCompareSigns) {
                if (sign.sign.size() == length && Take(sign.sign))
                    return sign.outcomes;
            }
        }
        return std::nullopt;
    }

    int16_t Integer() {
        Skip();
        const size_t start = at_;
        // The constant prefix is optional and comes before the minus sign: "K-10" and "-10" are
        // read, "-K10" is not.
        if (at_ < text_.size() && (text_[at_] == 'K' || text_[at_] == 'k'))
            ++at_;
        const size_t digits = at_;
        if (at_ < text_.size() && text_[at_] == '-')
            ++at_;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])))
            ++at_;
        int value = 0;
        const auto [end, error] = std::from_chars(text_.data() + digits, text_.data() + at_, value);
        // A lone "-", no digits, and a number too big for int all end here; the range check must
        // come before the narrowing to int16_t, which would otherwise change the value.
        if (at_ == digits || error != std::errc() || end != text_.data() + at_ ||
            value < kConstantMin || value > kConstantMax) {
            at_ = start;
            throw Fault("an integer from -32768 to 32767 is expected here");
        }
        return static_cast<int16_t>(value);
    }

    const std::string& text_;
    size_t at_ = 0;
};

bool Holds(const Invariant::Node& n, const DeviceImage& image) {
    switch (n.kind) {
        case Kind::Bit:
            return image.bits[static_cast<size_t>(n.index)] != 0;
        case Kind::Compare: {
            const int16_t v = image.words[static_cast<size_t>(n.index)];
            // Exactly one outcome bit is set, and the mask says which ones satisfy the sign. For
            // "D0 != 7" the mask is 1 | 4 = 5: a value of 7 gives 2, and 2 & 5 = 0 is false; a
            // value of 9 gives 1, which is true.
            const int outcome =
                (v > n.value ? 1 : 0) | (v == n.value ? 2 : 0) | (v < n.value ? 4 : 0);
            return (outcome & n.mask) != 0;
        }
        case Kind::Not:
            return !Holds(*n.left, image);
        case Kind::And:
            return Holds(*n.left, image) && Holds(*n.right, image);
        case Kind::Or:
            return Holds(*n.left, image) || Holds(*n.right, image);
        case Kind::Implies:
            return !Holds(*n.left, image) || Holds(*n.right, image);
    }
    return false;
}

// The symbolic twin of Holds(): a node kind added or changed in one needs the same in the other,
// or a proof and a check of a real image would judge different properties.
bdd DiagramOf(const Invariant::Node& n, const ScanModel& model) {
    switch (n.kind) {
        case Kind::Bit:
            return model.BitNow(n.index);
        case Kind::Compare:
            return CompareWords(n.mask, model.WordNow(n.index), ConstantWord(n.value));
        case Kind::Not:
            return !DiagramOf(*n.left, model);
        case Kind::And:
            return DiagramOf(*n.left, model) & DiagramOf(*n.right, model);
        case Kind::Or:
            return DiagramOf(*n.left, model) | DiagramOf(*n.right, model);
        case Kind::Implies:
            return (!DiagramOf(*n.left, model)) | DiagramOf(*n.right, model);
    }
    return bddfalse;
}

// Gathers the leaves' indexes; the sets drop duplicates and are added to, not cleared. A timer or
// counter lands in bits, words or both, according to how the text uses it.
void Collect(const Invariant::Node& n, std::set<int>& bits, std::set<int>& words) {
    if (n.kind == Kind::Bit)
        bits.insert(n.index);
    if (n.kind == Kind::Compare)
        words.insert(n.index);
    if (n.left)
        Collect(*n.left, bits, words);
    if (n.right)
        Collect(*n.right, bits, words);
}

}  // namespace

Invariant Invariant::Parse(const std::string& text) {
    Invariant invariant;
    invariant.text_ = text;
    invariant.root_ = Parser(invariant.text_).Whole();
    return invariant;
}

// Needs an invariant made by Parse(): a default-constructed one has no root.
bool Invariant::HoldsIn(const DeviceImage& image) const {
    return Holds(*root_, image);
}

bdd Invariant::Diagram(const ScanModel& model) const {
    return DiagramOf(*root_, model);
}

// A ScanModel has to be built with these sets as its kept devices. BitNow() reads a bit without a
// state variable as constant false, so an input left out would look as if it were never on.
void Invariant::Devices(std::set<int>& bits, std::set<int>& words) const {
    Collect(*root_, bits, words);
}

}  // namespace vornlet::proof
