// The variables of a PLCopen project as Vornlet devices: the names the POU interfaces and the
// global variable lists declare, with their AT locations, TON and CTU instances and
// documentation, and the IEC forms of operands (locations, T000.Q, INT and TIME literals).
#pragma once

#include <pugixml.hpp>

#include <map>
#include <set>
#include <string>

#include "core/device/DeviceComments.h"

namespace vornlet {

// What a device is called and what it is for, as the program's device comments keep it.
struct DeviceNote {
    std::string name;     // an IEC identifier, or empty
    std::string comment;  // free text, Latin-1
    bool operator==(const DeviceNote&) const = default;
};

// Device comments by device ("X001").
using DeviceNotes = std::map<std::string, DeviceNote>;

// The notes of a program's device comments, for the export: names as they are, comments from
// the comment file's UTF-8 into the exchange's Latin-1 (a character beyond it becomes "?").
DeviceNotes NotesOfDeviceComments(const DeviceComments& comments);
// The device comments of imported notes: comments into UTF-8; a name the table refuses (taken,
// or no identifier the editor accepts) is left out and its comment kept.
DeviceComments DeviceCommentsOfNotes(const DeviceNotes& notes);

// The data an exported declaration carries where no AT location names its device (timer and
// counter instances, state relays): other tools keep or drop it; the import reads it.
inline constexpr const char* kVornletDeviceData = "urn:vornlet:device";

// The export's side: every device a sheet uses as a declared IEC variable, named from the
// device comments where they give an IEC identifier, else after the device itself.
class PlcopenDeclarations {
public:
    PlcopenDeclarations(const std::set<std::string>& devices, const DeviceNotes& notes);

    // A contact's or coil's variable: the name, or the instance's Q for a timer or counter.
    std::string BitOperand(const std::string& device) const;
    // A block's instance or a coil's reset target: the declared name.
    std::string Name(const std::string& device) const;
    // A block operand: INT literal for K, TIME literal for a timer's preset, else the name.
    std::string WordOperand(const std::string& operand, bool timePreset) const;
    // The POU's localVars, one variable per device, with location, type and documentation.
    void Declare(pugi::xml_node pou) const;

private:
    std::map<std::string, std::string> names_;  // device -> declared name
    DeviceNotes notes_;
};

class PlcopenVariables {
public:
    // The declarations of the project; body is the LD body, whose device names a timer or
    // counter instance without a device of its own must not take.
    PlcopenVariables(pugi::xml_node project, pugi::xml_node body);

    // The device of a contact's or coil's variable: a declared name, a location, T000.Q; the
    // text itself where it is none of them (the device check then judges it).
    std::string Device(const std::string& text) const;
    // The T or C device of a TON or CTU instance.
    std::string Instance(const std::string& name, char letter);
    // A block operand as Vornlet writes it: "K5" for 5 or INT#5, "D012" for %MW12 or a name
    // declared at it; for a timer's preset a TIME literal in 100 ms steps ("T#5s" is K50).
    // Fails with PlcopenRefusal(localId) for a time Vornlet's timers cannot count.
    std::string Operand(const std::string& text, bool timePreset, long long localId) const;

    // The names and documentation of the declared variables, by device.
    DeviceNotes Notes() const;

private:
    struct Declared {
        std::string name;
        std::string device;  // empty where it has none yet
        std::string comment;
    };

    const Declared* Find(const std::string& name) const;
    void Declare(pugi::xml_node variable);

    std::map<std::string, Declared> byName_;  // upper-case name: IEC names ignore case
    std::set<std::string> taken_;             // T and C devices the document names
};

}  // namespace vornlet
