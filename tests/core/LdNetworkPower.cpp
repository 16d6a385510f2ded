// The body is read into a graph of its elements by localId; the power at an output is found
// by walking the connections back to the left rail, each element's output computed once.
#include "LdNetworkPower.h"

#include <pugixml.hpp>

#include <cctype>
#include <functional>
#include <set>
#include <stdexcept>
#include <vector>

namespace vornlet::testing {

// Turns an LD document into nodes and computes for one set of inputs which coils have power. The
// constructor parses the XML and fills nodes_ through ReadNode; CoilPower then asks an Evaluation
// for the power into every coil. Inside it, PowerInto, Output and Compute call each other
// backwards along the connections until they reach a rail or an input without connections. The
// Evaluation refers to the nodes and inputs without copying them, and its memo holds for those
// inputs alone, so CoilPower makes a new one per call.
struct LdConnection {
    long long source = 0;
    std::string output;  // the source block's output parameter
};

// Stands outside the unnamed namespace because the header declares this type for the map in
// LdNetworkPower.
struct LdNode {
    std::string kind;  // leftPowerRail, contact, coil, block
    std::string type;  // a block's typeName
    std::string variable;
    bool negated = false;
    std::string edge;
    // Connections into each input, by parameter ("" for a contact or a coil); expressions of
    // a block's other inputs.
    std::map<std::string, std::vector<LdConnection>> in;
    std::map<std::string, std::string> expressions;
};

namespace {

pugi::xml_node Body(const pugi::xml_document& doc) {
    // local-name() finds the element whatever namespace the document declares for it.
    const pugi::xpath_node ld = doc.select_node("//*[local-name()='LD']");
    if (!ld)
        throw std::runtime_error("no LD body");
    return ld.node();
}

std::vector<LdConnection> Connections(pugi::xml_node pointIn) {
    std::vector<LdConnection> list;
    // A missing formalParameter reads as "", the output name under which rails and contacts are
    // asked.
    for (pugi::xml_node c : pointIn.children("connection"))
        list.push_back(
            {c.attribute("refLocalId").as_llong(), c.attribute("formalParameter").value()});
    return list;
}

LdNode ReadNode(pugi::xml_node element) {
    LdNode node;
    node.kind = element.name();
    node.type = element.attribute("typeName").value();
    node.variable = element.child_value("variable");
    node.negated = element.attribute("negated").as_bool();
    node.edge = element.attribute("edge").as_string("none");
    if (node.kind == "contact" || node.kind == "coil")
        node.in[""] = Connections(element.child("connectionPointIn"));
    // For an element without inputVariables pugixml returns an empty node, and the loop does not
    // run.
    for (pugi::xml_node v : element.child("inputVariables").children("variable")) {
        const std::string parameter = v.attribute("formalParameter").value();
        const pugi::xml_node pointIn = v.child("connectionPointIn");
        // An input lands in exactly one map: an expression is an operand to read, anything else a
        // list of connections, which may be empty and then carries no power.
        if (pugi::xml_node expression = pointIn.child("expression"))
            node.expressions[parameter] = expression.text().get();
        else
            node.in[parameter] = Connections(pointIn);
    }
    return node;
}

class Evaluation {
public:
    Evaluation(const std::map<long long, LdNode>& nodes, const InputValues& inputs)
        : nodes_(nodes), inputs_(inputs) {}

    bool PowerInto(const LdNode& node, const std::string& parameter) {
        const auto it = node.in.find(parameter);
        if (it == node.in.end())
            return false;
        bool any = false;
        // Output stands before any, so every branch is walked even after one has power. The other
        // way round, a loop or a dangling reference behind a later branch would go unreported.
        for (const LdConnection& c : it->second)
            any = Output(c.source, c.output) || any;
        return any;
    }

private:
    bool Output(long long id, const std::string& output) {
        // The output name belongs to the key because OUT and ENO of one block can differ.
        const auto key = std::make_pair(id, output);
        // Finished results are looked up before the loop check, so an element shared by two
        // branches is not taken for a loop.
        if (const auto done = memo_.find(key); done != memo_.end())
            return done->second;
        // The key is already present when this output is needed for its own value; without the
        // throw the recursion would not end.
        if (!visiting_.insert(key).second)
            throw std::runtime_error("a loop through localId " + std::to_string(id));
        const auto it = nodes_.find(id);
        if (it == nodes_.end())
            throw std::runtime_error("no element " + std::to_string(id));
        const bool value = Compute(it->second, output);
        visiting_.erase(key);
        return memo_[key] = value;
    }

    bool Compute(const LdNode& node, const std::string& output) {
        if (node.kind == "leftPowerRail")
            return true;
        // The variable is looked up only when power reaches the contact, so a missing value
        // matters only then.
        if (node.kind == "contact")
            return PowerInto(node, "") && Contact(node);
        if (node.kind != "block")
            throw std::runtime_error("power taken from a " + node.kind);
        // With nothing connected to IN, OUT is on. EN is not consulted for it.
        if (node.type == "NOT" && output == "OUT")
            return !PowerInto(node, "IN");
        const bool en = PowerInto(node, "EN");
        if (output == "ENO")
            return en;
        if (output != "OUT")
            throw std::runtime_error("power taken from " + output + " of " + node.type);
        // Both operands are read before EN counts, so an operand that cannot be read fails even in
        // a rung without power.
        const int a = Value(node.expressions.at("IN1"));
        const int b = Value(node.expressions.at("IN2"));
        static const std::map<std::string, std::function<bool(int, int)>> compares = {
            {"EQ", std::equal_to<int>()},      {"NE", std::not_equal_to<int>()},
            {"GT", std::greater<int>()},       {"LT", std::less<int>()},
            {"GE", std::greater_equal<int>()}, {"LE", std::less_equal<int>()}};
        // With D001 at 7, LE against 7 passes the power on and LT does not. An unlisted type makes
        // at() throw, but only when EN is on.
        return en && compares.at(node.type)(a, b);
    }

    bool Contact(const LdNode& node) const {
        const auto it = inputs_.bits.find(node.variable);
        if (it == inputs_.bits.end())
            throw std::runtime_error("no value for " + node.variable);
        // Decided before negated is looked at, so a negated falling contact does not pass either;
        // a rising one is read like a plain contact.
        if (node.edge == "falling")
            return false;
        return node.negated ? !it->second : it->second;
    }

    // An INT literal, or a data register.
    int Value(const std::string& operand) const {
        // The cast is needed because isdigit is undefined for a negative char.
        if (!operand.empty() &&
            (std::isdigit(static_cast<unsigned char>(operand[0])) || operand[0] == '-'))
            return std::stoi(operand);
        if (operand.empty() || operand[0] != 'D')
            throw std::runtime_error("no value for " + operand);
        const auto it = inputs_.registers.find(operand);
        return it == inputs_.registers.end() ? 0 : it->second;
    }

    const std::map<long long, LdNode>& nodes_;
    const InputValues& inputs_;
    std::map<std::pair<long long, std::string>, bool> memo_;
    std::set<std::pair<long long, std::string>> visiting_;
};

}  // namespace

LdNetworkPower::LdNetworkPower(const std::string& document) {
    pugi::xml_document doc;
    if (!doc.load_string(document.c_str()))
        throw std::runtime_error("not XML");
    // Children of every kind are stored, and an unknown kind fails only when power is taken from
    // it. A repeated localId keeps the last element.
    for (pugi::xml_node element : Body(doc).children())
        nodes_[element.attribute("localId").as_llong()] = ReadNode(element);
}

// Defined here because destroying the map needs the complete LdNode, which the header only
// declares.
LdNetworkPower::~LdNetworkPower() = default;

std::map<std::string, bool> LdNetworkPower::CoilPower(const InputValues& inputs) const {
    Evaluation evaluation(nodes_, inputs);
    std::map<std::string, bool> coils;
    // The map runs in order of localId, so of several coils with one variable the highest localId
    // decides.
    for (const auto& [id, node] : nodes_) {
        if (node.kind == "coil")
            coils[node.variable] = evaluation.PowerInto(node, "");
    }
    return coils;
}

}  // namespace vornlet::testing
