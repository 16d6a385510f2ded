// The input script and the simulation loop.
#include "core/plc/Simulation.h"

#include <algorithm>
#include <charconv>

#include "core/device/InstructionSet.h"
#include "core/sheet/LadderFile.h"

namespace vornlet {

namespace {

// The whole word must be a number: "12x" fails on the end test, "-1" on the sign test, and a
// number too large for int on the error code. value may have been written even when the result is
// false.
bool ParseCount(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

InputStep ParseStep(std::string_view line, int lineNumber) {
    // Builds the exception and leaves the throw to the caller, so each check below reads as one
    // statement.
    const auto fail = [lineNumber](const std::string& reason) {
        return ScriptError("line " + std::to_string(lineNumber) + ": " + reason, Failure::Damaged,
                           Place::Line(lineNumber));
    };
    const std::vector<std::string_view> words = StatementWords(line);
    if (words.size() != 3)
        throw fail("a step is \"SCAN DEVICE VALUE\"");
    InputStep step;
    if (!ParseCount(words[0], step.scan))
        throw fail("\"" + std::string(words[0]) + "\" is not a scan number");
    const OperandParse device = ParseOperand(words[1]);
    if (!device.operand)
        throw fail(device.reason);
    if (device.operand->type != DeviceType::X)
        throw fail("only the inputs X000 to X255 can be driven");
    step.input = device.operand->value;
    if (words[2] != "0" && words[2] != "1")
        throw fail("an input's value is 0 or 1");
    step.on = words[2] == "1";
    return step;
}

}  // namespace

std::vector<InputStep> ParseInputScript(const std::string& text) {
    std::vector<InputStep> steps;
    int lineNumber = 0;
    for (const auto& line : SplitLines(text)) {
        // Blank lines are counted before they are skipped, so an error names the line as it stands
        // in the text.
        ++lineNumber;
        if (!StatementWords(line).empty())
            steps.push_back(ParseStep(line, lineNumber));
    }
    return steps;
}

void Simulate(PlcProgram program, const SimulationSettings& settings, std::ostream& out,
              std::ostream& faults) {
    std::vector<InputStep> steps = settings.inputs;
    // The sort must be stable: two steps for the same input and scan keep their script order, and
    // the later one decides.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const InputStep& a, const InputStep& b) { return a.scan < b.scan; });
    PlcRuntime runtime(std::move(program), settings.scanMs);
    // Taken before any scan, when every device is 0, so the first scan reports whatever it turns
    // on.
    DeviceImage before = runtime.Image();
    auto next = steps.begin();
    for (int scan = 0; scan < settings.scans; ++scan) {
        // Steps are applied before the scan they name, so that scan already sees them. Steps
        // numbered settings.scans or above are never reached.
        for (; next != steps.end() && next->scan <= scan; ++next)
            runtime.SetInput(next->input, next->on);
        // A fault is written for every scan in which it occurs, whereas ScanLoop tells only its
        // start.
        for (const RunFault& fault : runtime.Scan())
            faults << scan << " fault " << fault.statement << ' ' << fault.reason << '\n';
        const DeviceImage after = runtime.Image();
        for (const DeviceChange& change : ChangedDevices(before, after))
            out << scan << ' ' << OperandText(change.device) << ' ' << change.value << '\n';
        before = after;
        // Nobody reads what would follow (a closed pipe, a full disk).
        if (!out)
            return;
    }
}

}  // namespace vornlet
