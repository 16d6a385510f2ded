// Fuzzes the input scripts of vornletc simulate: the input up to the first zero byte is the
// script, the byte after it the number of scans. A script must either be refused at one of
// its lines that holds words, or give one step per such line, which written out again read
// back the same; simulated on a program that copies every input to its output, the outputs
// must then change exactly where the steps, applied in scan order, change the inputs.
#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "core/device/DeviceModel.h"
#include "core/device/InstructionSet.h"
#include "core/plc/Simulation.h"
#include "core/sheet/LadderFile.h"

namespace vornlet::fuzz {
namespace {

// Enough scans to reach every step a short script sets in the first scans, few enough that a
// sanitized run stays fast.
constexpr int kMaxScans = 40;

// LD Xn, OUT Yn for every input, then END.
const PlcProgram& CopyingProgram() {
    static const PlcProgram program = [] {
        std::vector<std::string> lines;
        for (int n = 0; n < kDeviceCount; ++n) {
            lines.push_back("LD " + OperandText({DeviceType::X, n}));
            lines.push_back("OUT " + OperandText({DeviceType::Y, n}));
        }
        lines.push_back("END");
        return LoadProgram(lines);
    }();
    return program;
}

bool HasWords(const std::string& line) {
    return !StatementWords(line).empty();
}

void CheckRefusal(const std::vector<std::string>& lines, const ScriptError& e) {
    const std::string what = e.what();
    const size_t colon = what.find(": ");
    Require(what.rfind("line ", 0) == 0 && colon != std::string::npos && colon + 2 < what.size(),
            "a refusal is not \"line N: reason\"");
    size_t line = 0;
    for (size_t i = 5; i < colon; ++i) {
        Require(what[i] >= '0' && what[i] <= '9' && line < lines.size(),
                "a refusal names no line of the script");
        line = line * 10 + static_cast<size_t>(what[i] - '0');
    }
    Require(line >= 1 && line <= lines.size() && HasWords(lines[line - 1]),
            "a refusal names a line that holds no step");
}

std::string StepsText(const std::vector<InputStep>& steps) {
    std::string text;
    for (const InputStep& step : steps) {
        text += std::to_string(step.scan) + ' ' + OperandText({DeviceType::X, step.input}) +
                (step.on ? " 1\n" : " 0\n");
    }
    return text;
}

// The outputs the copying program shows after each scan: the inputs as the steps up to that
// scan left them, later lines of the script winning within a scan.
std::string ExpectedChanges(const std::vector<InputStep>& steps, int scans) {
    std::array<bool, kDeviceCount> inputs{};
    std::array<bool, kDeviceCount> shown{};
    std::string text;
    for (int scan = 0; scan < scans; ++scan) {
        std::array<int, kDeviceCount> lastStep;
        lastStep.fill(-1);
        for (size_t k = 0; k < steps.size(); ++k) {
            if (steps[k].scan == scan)
                lastStep[static_cast<size_t>(steps[k].input)] = static_cast<int>(k);
        }
        for (size_t n = 0; n < inputs.size(); ++n) {
            if (lastStep[n] >= 0)
                inputs[n] = steps[static_cast<size_t>(lastStep[n])].on;
            if (inputs[n] != shown[n]) {
                shown[n] = inputs[n];
                text += std::to_string(scan) + ' ' +
                        OperandText({DeviceType::Y, static_cast<int>(n)}) +
                        (inputs[n] ? " 1\n" : " 0\n");
            }
        }
    }
    return text;
}

void CheckSteps(const std::vector<std::string>& lines, const std::vector<InputStep>& steps) {
    size_t stepLines = 0;
    for (const std::string& line : lines)
        stepLines += HasWords(line) ? 1 : 0;
    Require(steps.size() == stepLines, "the steps are not one per line that holds words");
    for (const InputStep& step : steps) {
        Require(step.scan >= 0, "a step before the first scan");
        Require(step.input >= 0 && step.input < kDeviceCount, "a step on no input");
    }
    std::vector<InputStep> back;
    try {
        back = ParseInputScript(StepsText(steps));
    } catch (const ScriptError& e) {
        std::fprintf(stderr, "re-read: %s\n", e.what());
        Finding("the steps written out again are refused");
    }
    Require(back.size() == steps.size(), "the steps written out again read as other steps");
    for (size_t k = 0; k < steps.size(); ++k) {
        Require(back[k].scan == steps[k].scan && back[k].input == steps[k].input &&
                    back[k].on == steps[k].on,
                "the steps written out again read as other steps");
    }
}

void CheckSimulation(const std::vector<InputStep>& steps, int scans) {
    SimulationSettings settings;
    settings.scans = scans;
    settings.inputs = steps;
    std::ostringstream out;
    std::ostringstream faults;
    Simulate(CopyingProgram(), settings, out, faults);
    Require(faults.str().empty(), "the copying program faulted");
    if (out.str() != ExpectedChanges(steps, scans)) {
        std::fprintf(stderr, "simulated:\n%s", out.str().c_str());
        Finding("the outputs do not follow the steps");
    }
}

}  // namespace
}  // namespace vornlet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vornlet;
    using namespace vornlet::fuzz;
    ByteReader in(data, size);
    const std::string script = in.UpToZero();
    const int scans = in.Empty() ? kMaxScans : 1 + in.Byte() % kMaxScans;
    const std::vector<std::string> lines = SplitLines(script);
    std::vector<InputStep> steps;
    try {
        steps = ParseInputScript(script);
    } catch (const ScriptError& e) {
        CheckRefusal(lines, e);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "parse: %s\n", e.what());
        Finding("a script failed with an error other than a script error");
    }
    CheckSteps(lines, steps);
    CheckSimulation(steps, scans);
    return 0;
}
