// An IEC 61131-3 instruction list program run cycle by cycle, for the tests: it reads the
// program text and gives it the standard's meaning, knowing nothing of how it was written.
// Its types are BOOL, INT (16 bits, wrapping as the controller's words do), TIME (ms) and the
// standard functions MAX, MIN and blocks TON, CTU, R_TRIG, F_TRIG; %IX, %QX, %MX are BOOL and
// %MW INT.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace vornlet::testing {

// IL the interpreter cannot give a meaning: what() names the line.
class IlRunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IlInterpreter {
public:
    // The program runs in a cyclic task of cycleMs: cycle k reads the clock as k * cycleMs.
    IlInterpreter(const std::string& program, int cycleMs);

    void SetInput(const std::string& location, bool on);  // "%IX0.1"
    void Cycle();

    // A variable's value after the last cycle: a BOOL or INT as 0/1 or the number, a TIME
    // in ms; "%QX0.1", "%MW5", "T000.Q", "T000.PT". Never written: 0.
    int64_t Value(const std::string& name) const;

private:
    enum class Type { Bool, Int, Time };
    struct Typed {
        Type type = Type::Bool;
        int64_t v = 0;
    };
    struct Line {
        std::string text;
        std::string op;
        std::string operand;  // the rest of the line after the operator
    };
    struct Instance {
        std::string type;
        bool running = false;  // TON: timing since start
        int64_t start = 0;
        bool last = false;  // CTU: CU of the last call; R_TRIG, F_TRIG: M
    };

    void Declare(const std::string& line);
    [[noreturn]] void Fail(const Line& line, const std::string& reason) const;
    Typed Operand(const Line& line, const std::string& text) const;
    void Store(const Line& line, const std::string& name, Typed value);
    Type TypeOf(const Line& line, const std::string& name) const;
    Typed Apply(const Line& line, const std::string& op, Typed a, Typed b) const;
    void Call(const Line& line);
    void Execute(Instance& instance, const std::string& name);
    size_t Step(size_t pc);

    std::vector<Line> body_;
    std::map<std::string, size_t> labels_;
    std::map<std::string, Typed> variables_;
    std::map<std::string, Type> declared_;
    std::map<std::string, Instance> instances_;
    struct Open {
        std::string op;
        Typed saved;
    };
    std::vector<Open> open_;
    Typed cr_;
    int cycleMs_;
    int64_t cycle_ = 0;
};

}  // namespace vornlet::testing
