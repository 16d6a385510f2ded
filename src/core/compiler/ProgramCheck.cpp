// The program check's rules over the cross reference.
#include "core/compiler/ProgramCheck.h"

#include <algorithm>

namespace vornlet {

namespace {

// Sorting comes first because std::unique drops only neighbouring repeats: references in rungs 5,
// 2 and 5 become 2, 5, 5 and then 2, 5.
std::vector<int> RungsOf(const std::vector<const DeviceReference*>& references) {
    std::vector<int> rungs;
    for (const DeviceReference* reference : references)
        rungs.push_back(reference->rung);
    std::sort(rungs.begin(), rungs.end());
    rungs.erase(std::unique(rungs.begin(), rungs.end()), rungs.end());
    return rungs;
}

// "rung 4", "rungs 1 and 3", "rungs 1, 2 and 5".
std::string RungsText(const std::vector<int>& rungs) {
    std::string text = rungs.size() == 1 ? "rung " : "rungs ";
    for (size_t k = 0; k < rungs.size(); ++k) {
        // The separator goes before each number but the first, and the last one takes "and": for
        // 1, 2 and 5, k = 1 adds a comma and k = 2 adds " and ".
        if (k > 0)
            text += k + 1 == rungs.size() ? " and " : ", ";
        text += std::to_string(rungs[k]);
    }
    return text;
}

// Keeps the order of the references and returns pointers into the caller's vector, so that vector
// must outlive the result and stay unchanged while it is in use.
std::vector<const DeviceReference*> Where(const std::vector<DeviceReference>& references,
                                          auto&& keep) {
    std::vector<const DeviceReference*> kept;
    for (const DeviceReference& reference : references) {
        if (keep(reference))
            kept.push_back(&reference);
    }
    return kept;
}

class WarningList {
public:
    // The list at must not be empty, since its front gives the cursor position; each rule in
    // CheckDevice makes sure of that before it calls. The front is the first reference in list
    // order, while the rungs are sorted separately.
    void Add(WarningKind kind, const Operand& device, const std::vector<const DeviceReference*>& at,
             const std::string& what) {
        ProgramWarning warning;
        warning.kind = kind;
        warning.device = device;
        warning.rungs = RungsOf(at);
        warning.line = at.front()->line;
        warning.column = at.front()->column;
        warning.text =
            "Warning: " + OperandText(device) + " " + what + " (" + RungsText(warning.rungs) + ")";
        warnings_.push_back(std::move(warning));
    }
    // Moves the warnings out, so it is called once, after the last Add.
    std::vector<ProgramWarning> Take() { return std::move(warnings_); }

private:
    std::vector<ProgramWarning> warnings_;
};

// Timers and counters are left out here: they have their own rule in CheckDevice, so no device
// gets both never-read warnings.
bool IsBitOutput(DeviceType type) {
    return type == DeviceType::Y || type == DeviceType::M || type == DeviceType::S;
}

bool IsTimed(DeviceType type) {
    return type == DeviceType::T || type == DeviceType::C;
}

// The rules run in a fixed order, which is the order of one device's warnings in the result. They
// are independent, so one device can get several.
void CheckDevice(const DeviceUses& uses, WarningList& warnings) {
    const DeviceType type = uses.device.type;
    const auto coils =
        Where(uses.writes, [](const DeviceReference& r) { return r.role == OperandRole::Coil; });
    // Distinct rungs are counted, not coils: two OUTs in rung 3 give one rung and no warning,
    // while OUTs in rungs 3 and 7 give two.
    if (RungsOf(coils).size() > 1)
        warnings.Add(WarningKind::DoubleCoil, uses.device, coils,
                     "is written by OUT in more than one rung");
    if (IsBitOutput(type) && !uses.writes.empty() && uses.reads.empty()) {
        const auto writes = Where(uses.writes, [](const DeviceReference&) { return true; });
        warnings.Add(WarningKind::NeverRead, uses.device, writes, "is written but never read");
    }
    const auto contacts =
        Where(uses.reads, [](const DeviceReference& r) { return r.role == OperandRole::Contact; });
    // Only a read as a contact counts here, so a timer read solely in some other role is still
    // warned about. One without an OUT is passed over.
    if (IsTimed(type) && !coils.empty() && contacts.empty()) {
        warnings.Add(WarningKind::TimerNeverRead, uses.device, coils,
                     type == DeviceType::T ? "times but its contact is never read"
                                           : "counts but its contact is never read");
    }
    const auto latches =
        Where(uses.writes, [](const DeviceReference& r) { return r.role == OperandRole::Latch; });
    const bool reset =
        std::any_of(uses.writes.begin(), uses.writes.end(),
                    [](const DeviceReference& r) { return r.role == OperandRole::Reset; });
    // A reset in any rung is enough, wherever it stands relative to the SET.
    if (!latches.empty() && !reset)
        warnings.Add(WarningKind::SetWithoutReset, uses.device, latches, "is SET but never RST");
}

}  // namespace

std::vector<ProgramWarning> CheckProgram(std::span<const DeviceUses> devices,
                                         std::span<const Operand> declaredInputs) {
    WarningList warnings;
    std::vector<Operand> unread;
    for (const Operand& input : declaredInputs) {
        // An input with no entry in the cross reference matches nothing and so counts as unread,
        // like one whose entry has no reads.
        const bool read = std::any_of(devices.begin(), devices.end(), [&](const DeviceUses& uses) {
            return uses.device == input && !uses.reads.empty();
        });
        if (input.type == DeviceType::X && !read)
            unread.push_back(input);
    }
    std::vector<ProgramWarning> inputs;
    for (const Operand& input : unread) {
        ProgramWarning warning;
        warning.kind = WarningKind::InputNeverRead;
        warning.device = input;
        // With no reading cell to point to, rungs stays empty and line stays 0, which is no real
        // line as lines count from 1.
        warning.text = "Warning: " + OperandText(input) + " is an input the program never reads";
        inputs.push_back(std::move(warning));
    }
    // Comparing the numbers alone suffices because only X devices got into this list.
    std::sort(inputs.begin(), inputs.end(), [](const ProgramWarning& a, const ProgramWarning& b) {
        return a.device.value < b.device.value;
    });
    for (const DeviceUses& uses : devices)
        CheckDevice(uses, warnings);
    std::vector<ProgramWarning> all = std::move(inputs);
    for (ProgramWarning& warning : warnings.Take())
        all.push_back(std::move(warning));
    return all;
}

std::string ProgramCheckSummary(size_t warnings) {
    if (warnings == 0)
        return "Program check: no warnings";
    return "Program check: " + std::to_string(warnings) +
           (warnings == 1 ? " warning" : " warnings");
}

}  // namespace vornlet
