// The rewrite works on the XML alone: positions scaled and shaken, connection routes dropped,
// the body's elements shuffled, and every operand text replaced by its IEC form through a
// table of its own, so that the import's table is checked against an independent one.
#include "PlcopenStyles.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace vornlet::testing {

namespace {

// Reads the digits after the letter as decimal, leading zeros included, so D012 gives 12.
// std::stoi throws when no digit follows the letter, so callers check the text with IsDevice
// first.
int Number(const std::string& device) {
    return std::stoi(device.substr(1));
}

// Accepts exactly one of the given letters followed by three digits. D012 passes, while D12 and
// K100 with letters "D" do not, and such texts pass through the rewrite as they are. The size test
// comes first, so text[0] is not read from an empty string.
bool IsDevice(const std::string& text, const char* letters) {
    return text.size() == 4 && std::string(letters).find(text[0]) != std::string::npos &&
           std::all_of(text.begin() + 1, text.end(),
                       [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); });
}

// The IEC location of a bit or word device; empty for timers and counters.
std::string Location(const std::string& device) {
    const int n = Number(device);
    // Bits are numbered through in bytes of eight: X012 is 12 / 8 = 1 and 12 % 8 = 4, giving
    // %IX1.4. Words use the number directly, so D012 becomes %MW12.
    const std::string bit = std::to_string(n / 8) + "." + std::to_string(n % 8);
    switch (device[0]) {
        case 'X':
            return "%IX" + bit;
        case 'Y':
            return "%QX" + bit;
        case 'M':
            return "%MX" + bit;
        case 'D':
            return "%MW" + std::to_string(n);
        default:
            return {};
    }
}

// Holds the state of one rewrite. The two maps fill while the elements are rewritten and are read
// by Declare at the end. Style and generator are held by reference and must outlive the object.
class Rewriter {
public:
    Rewriter(const PlcopenStyle& style, std::mt19937& random) : style_(style), random_(random) {}

    // The order matters: operand texts are converted before WireOperands moves them into elements
    // of their own, the shuffle then mixes those new elements in too, and Declare needs the maps
    // that the first loop fills.
    void Rewrite(pugi::xml_document& doc) {
        pugi::xml_node pou = doc.select_node("//pou").node();
        pugi::xml_node ld = pou.child("body").child("LD");
        for (pugi::xml_node element : ld.children())
            RewriteElement(element);
        if (style_.wiredOperands)
            WireOperands(ld);
        if (style_.shuffle)
            Shuffle(ld);
        if (style_.names)
            Declare(doc, pou);
    }

private:
    // The generator is drawn from even when jitter is 0, so the style's jitter does not change how
    // many numbers an element consumes. With jitter 0.3 the offset lies within 12.3 either way,
    // before the caller multiplies it by the pitch.
    double Shake() {
        return style_.jitter * 41 * std::uniform_real_distribution<double>(-1, 1)(random_);
    }

    void RewriteElement(pugi::xml_node element) {
        pugi::xml_node position = element.child("position");
        position.attribute("x") = std::round(position.attribute("x").as_double() * style_.pitchX +
                                             Shake() * style_.pitchX);
        position.attribute("y") = std::round(position.attribute("y").as_double() * style_.pitchY +
                                             Shake() * style_.pitchY);
        for (pugi::xpath_node found : element.select_nodes(".//connection")) {
            if (!style_.dropRoutes)
                continue;
            // child returns the first match, so this repeats until no route point is left. The
            // connection itself stays with its refLocalId, which keeps the wiring intact.
            while (pugi::xml_node p = found.node().child("position"))
                found.node().remove_child(p);
        }
        const std::string kind = element.name();
        if (kind == "outVariable") {
            pugi::xml_node expression = element.child("expression");
            expression.text() = Word(expression.text().get(), false).c_str();
        }
        if (kind == "contact" || kind == "coil") {
            pugi::xml_node variable = element.child("variable");
            variable.text() = Bit(variable.text().get()).c_str();
        }
        if (kind != "block")
            return;
        const std::string type = element.attribute("typeName").value();
        // Only these two types are recorded as instances, under the name that Bit later extends
        // with .Q.
        if (type == "TON" || type == "CTU")
            Instance(element.attribute("instanceName").value(), type);
        for (pugi::xml_node variable : element.child("inputVariables").children("variable")) {
            // An input fed by a connection has no expression; pugixml then yields a null node and
            // the input is left alone.
            pugi::xml_node expression = variable.child("connectionPointIn").child("expression");
            if (!expression)
                continue;
            const bool preset = std::string(variable.attribute("formalParameter").value()) == "PT";
            expression.text() = Word(expression.text().get(), preset).c_str();
        }
    }

    // A name declared for device, or its location.
    std::string Named(const std::string& device) {
        // Names take precedence over addresses. Each use of a device overwrites the same map
        // entry, so it is declared once however often it occurs.
        if (!style_.names)
            return style_.addresses ? Location(device) : device;
        const std::string name = "V_" + device;
        declared_[device] = name;
        return name;
    }

    void Instance(const std::string& device, const std::string& type) { instances_[device] = type; }

    std::string Bit(const std::string& text) {
        // Timers and counters get the output suffix in every style, even with names and addresses
        // both off: T003 becomes T003.Q.
        if (IsDevice(text, "TC"))
            return text + ".Q";
        if (IsDevice(text, "XYM") && (style_.addresses || style_.names))
            return Named(text);
        return text;
    }

    std::string Word(const std::string& text, bool timePreset) {
        if (text.size() > 1 && text[0] == 'K' && (style_.addresses || style_.names)) {
            const int value = std::stoi(text.substr(1));
            if (!timePreset)
                return std::to_string(value);
            // A preset counts tenths of a second. K50 divides evenly and becomes T#5s, while K25
            // becomes T#2500ms, so no fraction is lost. Outside a preset K50 is just 50.
            return value % 10 == 0 ? "T#" + std::to_string(value / 10) + "s"
                                   : "T#" + std::to_string(value * 100) + "ms";
        }
        if (IsDevice(text, "D") && (style_.addresses || style_.names))
            return Named(text);
        return text;
    }

    // Each operand expression of a block becomes an inVariable wired to its input.
    void WireOperands(pugi::xml_node ld) {
        // New ids count up from here, so the document's own localIds must stay below this value to
        // remain unique.
        long long next = 1000000;
        std::vector<pugi::xml_node> blocks;
        for (pugi::xml_node block : ld.children("block"))
            blocks.push_back(block);
        for (pugi::xml_node block : blocks) {
            for (pugi::xml_node variable : block.child("inputVariables").children("variable")) {
                pugi::xml_node in = variable.child("connectionPointIn");
                pugi::xml_node expression = in.child("expression");
                if (!expression)
                    continue;
                pugi::xml_node source = ld.insert_child_before("inVariable", block);
                source.append_attribute("localId") = next;
                pugi::xml_node position = source.append_child("position");
                // Copies the block's already scaled and shaken position, so every source of a
                // block sits at the block's own point.
                position.append_attribute("x") = block.child("position").attribute("x").value();
                position.append_attribute("y") = block.child("position").attribute("y").value();
                source.append_child("connectionPointOut");
                source.append_child("expression").text() = expression.text().get();
                // The text has been copied to the source by now; removing the node earlier would
                // lose it.
                in.remove_child(expression);
                // The increment comes after use, so the connection refers to the localId just
                // given to the source.
                in.append_child("connection").append_attribute("refLocalId") = next++;
            }
        }
    }

    void Shuffle(pugi::xml_node ld) {
        // The handles are collected first because moving nodes while walking the sibling list
        // would upset the walk.
        std::vector<pugi::xml_node> elements;
        for (pugi::xml_node e : ld.children())
            elements.push_back(e);
        std::shuffle(elements.begin(), elements.end(), random_);
        // Moving every element to the end in turn leaves the list in exactly the shuffled order.
        for (pugi::xml_node e : elements)
            ld.append_move(e);
    }

    // The declarations ahead of the body: locals in the POU, or globals of a configuration.
    void Declare(pugi::xml_document& doc, pugi::xml_node pou) {
        pugi::xml_node list;
        if (style_.global) {
            pugi::xml_node configurations = doc.select_node("//instances/configurations").node();
            pugi::xml_node configuration = configurations.append_child("configuration");
            configuration.append_attribute("name") = "Config";
            list = configuration.append_child("globalVars");
            // The POU still gets an interface ahead of its body, left empty because the variables
            // go to the configuration.
            pou.insert_child_before("interface", pou.child("body"));
        } else {
            list =
                pou.insert_child_before("interface", pou.child("body")).append_child("localVars");
        }
        // The map is sorted by device, so declarations come out in the same order whatever the
        // order of use. Only X, Y, M and D devices get here, so Location always has an answer.
        for (const auto& [device, name] : declared_) {
            pugi::xml_node variable = list.append_child("variable");
            variable.append_attribute("name") = name.c_str();
            variable.append_attribute("address") = Location(device).c_str();
            variable.append_child("type").append_child(device[0] == 'D' ? "INT" : "BOOL");
            pugi::xml_node paragraph =
                variable.append_child("documentation").append_child("xhtml:p");
            paragraph.append_attribute("xmlns:xhtml") = "http://www.w3.org/1999/xhtml";
            paragraph.text() = ("device " + device).c_str();
        }
        // Instances keep their device name, since the .Q operands refer to it, and are typed by a
        // derived type such as TON.
        for (const auto& [device, type] : instances_) {
            pugi::xml_node variable = list.append_child("variable");
            variable.append_attribute("name") = device.c_str();
            variable.append_child("type").append_child("derived").append_attribute("name") =
                type.c_str();
        }
    }

    const PlcopenStyle& style_;
    std::mt19937& random_;
    std::map<std::string, std::string> declared_;
    std::map<std::string, std::string> instances_;
};

}  // namespace

// The order of the draws fixes which style a seed gives. Short-circuiting skips some coins, so the
// number of draws varies.
PlcopenStyle RandomStyle(std::mt19937& random) {
    const auto coin = [&random] { return std::uniform_int_distribution<int>(0, 1)(random) == 1; };
    PlcopenStyle style;
    style.dropRoutes = coin();
    style.shuffle = coin();
    if (coin()) {
        style.pitchX = std::uniform_real_distribution<double>(0.4, 3.0)(random);
        style.pitchY = std::uniform_real_distribution<double>(0.4, 3.0)(random);
    }
    style.jitter = coin() ? 0.3 : 0;
    style.addresses = coin();
    // Addresses and names exclude each other, and global applies only along with names.
    style.names = !style.addresses && coin();
    style.global = style.names && coin();
    style.wiredOperands = coin();
    // A style that changes none of these would leave the document nearly as it was, so dropping
    // routes is forced. Wired operands alone do not count as a change here.
    if (!style.dropRoutes && !style.shuffle && style.pitchX == 1 && style.jitter == 0 &&
        !style.addresses && !style.names)
        style.dropRoutes = true;
    return style;
}

// The generator is advanced by the call, so repeating it with the same style can give another
// layout.
std::string RewriteInStyle(const std::string& document, const PlcopenStyle& style,
                           std::mt19937& random) {
    pugi::xml_document doc;
    doc.load_string(document.c_str());
    Rewriter(style, random).Rewrite(doc);
    std::ostringstream out;
    doc.save(out, "  ");
    return out.str();
}

}  // namespace vornlet::testing
