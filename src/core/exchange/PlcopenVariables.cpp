// Declared variables with an AT location take the device of the location's table entry; TON
// and CTU instances take the T or C device they are named after, else the first one the body
// leaves free; a plain name of a device stands for that device.
#include "core/exchange/PlcopenVariables.h"

#include <algorithm>
#include <cctype>

#include "core/exchange/IecDevices.h"
#include "core/exchange/PlcopenExport.h"
#include "core/exchange/PlcopenImport.h"

namespace vornlet {

namespace {

// Translates between Vornlet devices and the variables of a PLCopen project, in both directions.
// For export, names are settled once when the declarations are built, and the operand and
// declaration methods then look them up, so a body and its interface agree. For import, the
// constructor first collects the timer and counter devices the body mentions, then resolves each
// declaration into a table keyed by upper-case name, which the lookups read. That order matters,
// because instances without a device of their own are given free ones. The last two functions
// convert notes to and from the program's device comments.
constexpr long long kTimerStepMs = 100;
constexpr int kInstancesPerLetter = 1000;

std::string Upper(std::string text) {
    for (char& ch : text)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

// The view points into the node's own name, so it must not outlive the document. A namespace
// prefix is cut: "ppx:variable" gives "variable".
std::string_view LocalName(pugi::xml_node node) {
    const std::string_view name = node.name();
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// All or nothing: if the conversion fails the result is empty, not a partial text.
std::string Latin1(const std::string& utf8) {
    std::string latin1;
    return Utf8ToLatin1(utf8, latin1) ? latin1 : std::string();
}

// The text of a documentation element, its paragraphs apart by a line break.
std::string DocumentationText(pugi::xml_node documentation) {
    std::string text;
    for (const pugi::xpath_node& found : documentation.select_nodes(".//text()")) {
        std::string part = found.node().value();
        // For text that is all white space find_first_not_of gives npos, so this erases
        // everything; the next line then computes npos + 1 = 0 and erases from the start of an
        // empty string, which is harmless.
        part.erase(0, part.find_first_not_of(" \t\r\n"));
        part.erase(part.find_last_not_of(" \t\r\n") + 1);
        if (part.empty())
            continue;
        text += (text.empty() ? "" : "\n") + part;
    }
    return Latin1(text);
}

// The type of a declaration: "BOOL", "INT", or a derived type's name ("TON").
std::string TypeName(pugi::xml_node variable) {
    for (pugi::xml_node type : variable.children()) {
        if (LocalName(type) != "type")
            continue;
        // The loop returns on its first child, so only the first element inside the type counts.
        // Upper case lets "ton" match "TON" later.
        for (pugi::xml_node kind : type.children()) {
            if (LocalName(kind) == "derived")
                return Upper(kind.attribute("name").value());
            return Upper(std::string(LocalName(kind)));
        }
    }
    return {};
}

bool IsTimerOrCounterName(const std::string& text) {
    return IsTimerDevice(text) || IsCounterDevice(text);
}

bool IsIecIdentifier(const std::string& name) {
    return !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0])) &&
           std::all_of(name.begin(), name.end(), [](char ch) {
               // The test for byte < 128 keeps out letters that isalnum may accept beyond ASCII in
               // some locales.
               const auto byte = static_cast<unsigned char>(ch);
               return byte < 128 && (std::isalnum(byte) || ch == '_');
           });
}

// A letter and three digits: a name that is a device's own.
bool LooksLikeDevice(const std::string& name) {
    // Expects upper-case text, so callers pass the name through Upper first: "x001" would fail
    // here, "X001" passes.
    return name.size() == 4 && std::isupper(static_cast<unsigned char>(name[0])) &&
           std::all_of(name.begin() + 1, name.end(),
                       [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); });
}

}  // namespace

PlcopenDeclarations::PlcopenDeclarations(const std::set<std::string>& devices,
                                         const DeviceNotes& notes)
    : notes_(notes) {
    // Holds upper-case names already spoken for. It starts with every device of the sheet, so that
    // no chosen name can equal a device that keeps its own name.
    std::set<std::string> taken;
    for (const std::string& device : devices)
        taken.insert(Upper(device));
    for (const std::string& device : devices) {
        const auto note = notes.find(device);
        const std::string wanted = note == notes.end() ? "" : note->second.name;
        // A name is the device's only where it is an identifier no other device is called.
        const bool usable = IsIecIdentifier(wanted) && !LooksLikeDevice(Upper(wanted)) &&
                            taken.insert(Upper(wanted)).second;
        // Devices come in sorted order and the first claims a name, ignoring case: with X001
        // called "Start" and X002 called "START", X001 becomes Start and X002 stays X002. The
        // insert comes last in the condition, so a name refused earlier is not marked as taken.
        names_[device] = usable ? wanted : device;
    }
}

std::string PlcopenDeclarations::Name(const std::string& device) const {
    const auto it = names_.find(device);
    return it == names_.end() ? device : it->second;
}

std::string PlcopenDeclarations::BitOperand(const std::string& device) const {
    if (IsTimerOrCounterName(device))
        return Name(device) + ".Q";
    return Name(device);
}

std::string PlcopenDeclarations::WordOperand(const std::string& operand, bool timePreset) const {
    if (operand.size() > 1 && operand[0] == 'K') {
        const std::string value = operand.substr(1);
        if (!timePreset)
            return value;
        // K50 as a timer preset is 50 * 100 = 5000 ms; without timePreset the same operand is
        // written as plain 50.
        return TimeLiteral(std::stoll(value) * kTimerStepMs);
    }
    return Name(operand);
}

void PlcopenDeclarations::Declare(pugi::xml_node pou) const {
    pugi::xml_node list = pou.append_child("interface").append_child("localVars");
    for (const auto& [device, name] : names_) {
        pugi::xml_node variable = list.append_child("variable");
        variable.append_attribute("name") = Latin1ToUtf8(name).c_str();
        const std::optional<std::string> location =
            device[0] == 'D' ? IecWordOperand(device) : IecBitOperand(device);
        // An instance never gets an address, even if a location exists for its device; the device
        // goes into the added data below instead, where the import looks first.
        const bool instance = IsTimerOrCounterName(device);
        if (location && !instance)
            variable.append_attribute("address") = location->c_str();
        pugi::xml_node type = variable.append_child("type");
        if (instance)
            type.append_child("derived").append_attribute("name") =
                device[0] == 'T' ? "TON" : "CTU";
        else
            type.append_child(device[0] == 'D' ? "INT" : "BOOL");
        if (!location || instance) {
            pugi::xml_node data = variable.append_child("addData").append_child("data");
            data.append_attribute("name") = kVornletDeviceData;
            data.append_attribute("handleUnknown") = "discard";
            pugi::xml_node own = data.append_child("device");
            own.append_attribute("xmlns") = kVornletDeviceData;
            own.text() = device.c_str();
        }
        const auto note = notes_.find(device);
        if (note != notes_.end() && !note->second.comment.empty()) {
            pugi::xml_node paragraph =
                variable.append_child("documentation").append_child("xhtml:p");
            // The prefix is bound on the paragraph itself, so the element name resolves without a
            // declaration higher up.
            paragraph.append_attribute("xmlns:xhtml") = "http://www.w3.org/1999/xhtml";
            paragraph.text() = Latin1ToUtf8(note->second.comment).c_str();
        }
    }
}

PlcopenVariables::PlcopenVariables(pugi::xml_node project, pugi::xml_node body) {
    for (const pugi::xpath_node& found :
         body.select_nodes(".//*[local-name()='variable' or local-name()='expression']/text() | "
                           ".//@instanceName")) {
        const std::string text =
            Upper(found.attribute() ? found.attribute().value() : found.node().value());
        // Cuts the member from an instance output: "T000.Q" reserves T000. Without a dot the whole
        // text is kept.
        const std::string device = text.substr(0, text.find('.'));
        if (IsTimerOrCounterName(device))
            taken_.insert(device);
    }
    // A variable under both an interface and its localVars is still visited once, as an XPath node
    // set holds no duplicates.
    for (const pugi::xpath_node& found :
         project.select_nodes(".//*[local-name()='interface' or local-name()='globalVars' or "
                              "local-name()='localVars']//*[local-name()='variable'][@name]"))
        Declare(found.node());
}

void PlcopenVariables::Declare(pugi::xml_node variable) {
    Declared declared;
    declared.name = Latin1(variable.attribute("name").value());
    const std::string address = variable.attribute("address").value();
    for (pugi::xml_node child : variable.children()) {
        if (LocalName(child) == "documentation")
            declared.comment = DocumentationText(child);
    }
    const std::string type = TypeName(variable);
    // Sources are tried from most to least explicit: the device data of Vornlet's own export, the
    // address, the instance type, then a name that is itself a device. If none applies the device
    // stays empty and Find treats the name as undeclared.
    const pugi::xpath_node own = variable.select_node(
        "*[local-name()='addData']/*[local-name()='data'][@name='urn:vornlet:device']/*");
    if (own) {
        declared.device = Latin1(own.node().text().get());
    } else if (!address.empty()) {
        // A location that maps to no device is kept as written rather than dropped.
        declared.device = DeviceAtLocation(Upper(address)).value_or(address);
    } else if (type == "TON" || type == "CTU") {
        declared.device = Instance(declared.name, type == "TON" ? 'T' : 'C');
    } else if (LooksLikeDevice(Upper(declared.name))) {
        declared.device = Upper(declared.name);
    }
    // The key is computed before the move assignment takes the name's contents. This also replaces
    // the entry Instance may just have made, adding the comment; a later declaration of the same
    // name replaces an earlier one.
    byName_[Upper(declared.name)] = std::move(declared);
}

const PlcopenVariables::Declared* PlcopenVariables::Find(const std::string& name) const {
    const auto it = byName_.find(Upper(name));
    return it == byName_.end() || it->second.device.empty() ? nullptr : &it->second;
}

std::string PlcopenVariables::Device(const std::string& text) const {
    if (const Declared* declared = Find(text))
        return declared->device;
    if (text.starts_with('%'))
        return DeviceAtLocation(Upper(text)).value_or(text);
    // Splits at the last dot and resolves the part before it by recursion, so "Delay.Q" gives T001
    // if Delay was given T001. Each call gets a shorter text, so it ends. Any other member, or a
    // base that is no timer or counter, leaves the text unchanged.
    const size_t dot = text.rfind('.');
    if (dot != std::string::npos) {
        const std::string member = Upper(text.substr(dot + 1));
        const std::string base = Device(text.substr(0, dot));
        if ((member == "Q" || member == "ET" || member == "CV") && IsTimerOrCounterName(base))
            return base;
    }
    return text;
}

std::string PlcopenVariables::Instance(const std::string& name, char letter) {
    if (const Declared* declared = Find(name))
        return declared->device;
    // Only an IEC identifier is an instance's name; any other text goes to the device check.
    if (IsTimerOrCounterName(Upper(name)) || !IsIecIdentifier(name))
        return name;
    // Takes the lowest free number, padded to three digits: 7 becomes T007. If the body mentions
    // T000, the first unnamed timer gets T001.
    for (int n = 0; n < kInstancesPerLetter; ++n) {
        std::string device = std::to_string(n);
        device = std::string(1, letter) + std::string(3 - std::min<size_t>(3, device.size()), '0') +
                 device;
        // The insert both tests and reserves the device, so two instances cannot be handed the
        // same one. The table entry makes later lookups of the name give the same device.
        if (taken_.insert(device).second) {
            byName_[Upper(name)] = {name, device, {}};
            return device;
        }
    }
    // All thousand numbers are taken, so the name itself goes back.
    return name;
}

std::string PlcopenVariables::Operand(const std::string& text, bool timePreset,
                                      long long localId) const {
    if (const auto ms = TimeLiteralMilliseconds(text)) {
        if (!timePreset)
            throw PlcopenRefusal(localId, "a TIME literal " + text + " where Vornlet reads a word");
        // 5000 ms leaves no remainder and becomes K50; 250 ms leaves 50 and is refused, not
        // rounded.
        if (*ms % kTimerStepMs != 0) {
            throw PlcopenRefusal(localId, "the timer preset " + text +
                                              ", which Vornlet's timers, "
                                              "counting in 100 ms steps, cannot time");
        }
        return "K" + std::to_string(*ms / kTimerStepMs);
    }
    std::string literal = Upper(text);
    if (literal.starts_with("INT#"))
        literal.erase(0, 4);
    // The sign is skipped for the digit test but kept in the result: INT#-5 gives K-5. The size
    // test rejects a lone "-", for which all_of would hold on an empty range.
    const bool negative = literal.starts_with('-');
    if (!literal.empty() &&
        std::all_of(literal.begin() + (negative ? 1 : 0), literal.end(),
                    [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); }) &&
        literal.size() > (negative ? 1u : 0u))
        return "K" + literal;
    return Device(text);
}

DeviceNotes PlcopenVariables::Notes() const {
    DeviceNotes notes;
    for (const auto& [key, declared] : byName_) {
        if (declared.device.empty())
            continue;
        // A variable named exactly as its device carries no name of its own, so without a comment
        // it yields no note. If two variables share a device, the later one in key order with
        // something to note wins.
        DeviceNote note{declared.name == declared.device ? "" : declared.name, declared.comment};
        if (!note.name.empty() || !note.comment.empty())
            notes[declared.device] = note;
    }
    return notes;
}

namespace {

// UTF-8 to Latin-1, one character at a time: what Latin-1 has not becomes "?".
std::string Latin1Approximation(std::string_view utf8) {
    std::string latin1;
    for (size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the character's length, so the three bytes of a euro sign become one
        // "?", not three. At the end of the text substr shortens a cut-off character.
        const size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        std::string one;
        if (Utf8ToLatin1(std::string(utf8.substr(i, length)), one) && one.size() == 1)
            latin1 += one;
        else
            latin1 += '?';
        i += length;
    }
    return latin1;
}

}  // namespace

DeviceNotes NotesOfDeviceComments(const DeviceComments& comments) {
    DeviceNotes notes;
    for (const auto& [device, entry] : comments.All())
        notes[OperandText(device)] = {entry.name, Latin1Approximation(entry.comment)};
    return notes;
}

DeviceComments DeviceCommentsOfNotes(const DeviceNotes& notes) {
    DeviceComments comments;
    for (const auto& [text, note] : notes) {
        const OperandParse parsed = ParseOperand(text);
        // Keys that do not parse as an operand are dropped.
        if (!parsed.operand)
            continue;
        DeviceComment entry{note.name, Latin1ToUtf8(note.comment)};
        // Tried first with the name, then again without it, so a bad name does not cost the
        // comment. Entries are set one by one, so each check sees the names accepted before it.
        if (!comments.Refusal(*parsed.operand, entry).empty())
            entry.name.clear();
        if (!entry.Empty() && comments.Refusal(*parsed.operand, entry).empty())
            comments.Set(*parsed.operand, entry);
    }
    return comments;
}

}  // namespace vornlet
