// The instruction list interpreter of the tests: the program text parsed once into lines and
// labels, then every cycle run from the first line with one current result and the stack of
// deferred operators that parentheses open.
#include "IlInterpreter.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace vornlet::testing {

namespace {

// Strips blanks from both ends and the semicolon from the end only, so "  LD X001 ;" becomes "LD
// X001" and later comparisons with whole words such as "END_VAR" hold with or without a semicolon.
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r;") - first + 1);
}

// Accepts one leading minus and then needs at least one digit, so "" and "-" are no numbers.
// Callers that allow no sign check for it themselves.
bool IsNumber(const std::string& text, size_t from = 0) {
    if (from < text.size() && text[from] == '-')
        ++from;
    return from < text.size() &&
           std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// A 16-bit word's arithmetic: INT overflows wrap, as the controller's words do.
int64_t Wrap16(int64_t v) {
    // Keeps the low 16 bits and reads them as signed: 32767 + 1 is 32768, which becomes -32768.
    return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF));
}

// "%IX0.1", "%QX1.7", "%MX0.3": a bit of the input, output or memory area.
bool IsBitLocation(const std::string& name) {
    // Six characters is the shortest form, as in "%IX0.1". The length is tested first because the
    // following tests index into the name.
    if (name.size() < 6 || name[0] != '%' || name[2] != 'X')
        return false;
    if (name[1] != 'I' && name[1] != 'Q' && name[1] != 'M')
        return false;
    const size_t dot = name.find('.');
    // The order matters: std::stoi runs only on text already known to be a number, and the bit
    // must lie in 0 to 7.
    return dot != std::string::npos && IsNumber(name.substr(3, dot - 3)) &&
           IsNumber(name.substr(dot + 1)) && std::stoi(name.substr(dot + 1)) < 8 &&
           name[3] != '-' && name[dot + 1] != '-';
}

bool IsWordLocation(const std::string& name) {
    return name.size() > 3 && name.rfind("%MW", 0) == 0 && IsNumber(name.substr(3)) &&
           name[3] != '-';
}

}  // namespace

// Walks the text through Before, Declarations, Body and After, so each line is judged by the
// section it stands in. Instructions are stored split but not checked: an unknown operator or
// variable shows up only when Step reaches the line.
IlInterpreter::IlInterpreter(const std::string& program, int cycleMs) : cycleMs_(cycleMs) {
    std::istringstream in(program);
    enum { Before, Declarations, Body, After } part = Before;
    for (std::string raw; std::getline(in, raw);) {
        std::string text = Trim(raw);
        if (text.empty())
            continue;
        if (part == Before) {
            if (text.rfind("PROGRAM ", 0) != 0)
                throw IlRunError("no PROGRAM: " + text);
            part = Body;
        } else if (text == "VAR") {
            part = Declarations;
        } else if (text == "END_VAR") {
            part = Body;
        } else if (part == Declarations) {
            Declare(text);
        } else if (text == "END_PROGRAM") {
            part = After;
        } else if (part == Body) {
            const size_t colon = text.find(':');
            // A first colon that begins ":=" belongs to a call's argument, as in "CAL T1(IN :=
            // A)", and marks no label.
            if (colon != std::string::npos && text.find(":=") != colon) {
                // A label holds the index of the next instruction to be stored, so it may stand on
                // a line of its own. At the very end it equals the body's size, and a jump to it
                // ends the cycle.
                labels_[text.substr(0, colon)] = body_.size();
                text = Trim(text.substr(colon + 1));
                if (text.empty())
                    continue;
            }
            const size_t blank = text.find(' ');
            // Splits at the first blank: "AND( A" gives the operator "AND(" and the operand "A".
            // Without a blank the whole line is the operator.
            body_.push_back({text, text.substr(0, blank),
                             blank == std::string::npos ? "" : Trim(text.substr(blank + 1))});
        } else {
            throw IlRunError("text after END_PROGRAM: " + text);
        }
    }
    if (part != After)
        throw IlRunError("no END_PROGRAM");
}

// Takes "NAME : TYPE" with an optional " := TRUE" or " := FALSE"; other initial values are
// refused. A variable without one gets no entry in variables_ and reads as 0 until it is stored
// to.
void IlInterpreter::Declare(const std::string& line) {
    const size_t colon = line.find(" : ");
    if (colon == std::string::npos)
        throw IlRunError("no declaration: " + line);
    const std::string name = line.substr(0, colon);
    std::string type = Trim(line.substr(colon + 3));
    std::string initial;
    if (const size_t assign = type.find(" := "); assign != std::string::npos) {
        initial = type.substr(assign + 4);
        type = type.substr(0, assign);
    }
    // Variables and block instances share one set of names.
    if (declared_.contains(name) || instances_.contains(name))
        throw IlRunError("declared twice: " + line);
    if (type == "TON" || type == "CTU" || type == "R_TRIG" || type == "F_TRIG") {
        if (!initial.empty())
            throw IlRunError("an instance with an initial value: " + line);
        instances_[name] = {type};
        return;
    }
    const std::map<std::string, Type> types = {
        {"BOOL", Type::Bool}, {"INT", Type::Int}, {"TIME", Type::Time}};
    if (!types.contains(type))
        throw IlRunError("unknown type: " + line);
    declared_[name] = types.at(type);
    if (initial == "TRUE" || initial == "FALSE")
        variables_[name] = {Type::Bool, initial == "TRUE" ? 1 : 0};
    else if (!initial.empty())
        throw IlRunError("initial value not read: " + line);
}

// Throws on every call, which is why functions can end in it without returning a value.
void IlInterpreter::Fail(const Line& line, const std::string& reason) const {
    throw IlRunError("\"" + line.text + "\": " + reason);
}

// Locations carry their type in their spelling and need no declaration. Other names are looked up
// among the declared variables, then as INSTANCE.FIELD, so "T1.Q" is a BOOL when T1 is a TON.
// Anything else fails.
IlInterpreter::Type IlInterpreter::TypeOf(const Line& line, const std::string& name) const {
    if (IsBitLocation(name))
        return Type::Bool;
    if (IsWordLocation(name))
        return Type::Int;
    if (const auto it = declared_.find(name); it != declared_.end())
        return it->second;
    const size_t dot = name.find('.');
    if (dot != std::string::npos) {
        if (const auto it = instances_.find(name.substr(0, dot)); it != instances_.end()) {
            static const std::map<std::string, std::map<std::string, Type>> fields = {
                {"TON",
                 {{"IN", Type::Bool}, {"PT", Type::Time}, {"Q", Type::Bool}, {"ET", Type::Time}}},
                {"CTU",
                 {{"CU", Type::Bool},
                  {"R", Type::Bool},
                  {"PV", Type::Int},
                  {"Q", Type::Bool},
                  {"CV", Type::Int}}},
                {"R_TRIG", {{"CLK", Type::Bool}, {"Q", Type::Bool}}},
                {"F_TRIG", {{"CLK", Type::Bool}, {"Q", Type::Bool}}},
            };
            const auto& table = fields.at(it->second.type);
            if (const auto field = table.find(name.substr(dot + 1)); field != table.end())
                return field->second;
        }
    }
    Fail(line, "unknown variable " + name);
}

// Tries literals before names, so TRUE, T#... and numbers never reach the variable lookup.
IlInterpreter::Typed IlInterpreter::Operand(const Line& line, const std::string& text) const {
    if (text == "TRUE" || text == "FALSE")
        return {Type::Bool, text == "TRUE" ? 1 : 0};
    if (text.rfind("T#", 0) == 0) {
        const std::string duration = text.substr(2);
        // Reads a single unit, ms or s: T#5s gives 5 * 1000 = 5000. A compound such as T#1m30s
        // fails because "1m30" is no number.
        for (const auto& [unit, ms] : {std::pair{"ms", 1}, std::pair{"s", 1000}}) {
            const std::string u = unit;
            if (duration.size() > u.size() && duration.substr(duration.size() - u.size()) == u &&
                IsNumber(duration.substr(0, duration.size() - u.size())))
                return {Type::Time,
                        std::stoll(duration.substr(0, duration.size() - u.size())) * ms};
        }
        Fail(line, "no duration literal: " + text);
    }
    if (IsNumber(text)) {
        const long long v = std::stoll(text);
        if (v < -32768 || v > 32767)
            Fail(line, "no INT literal: " + text);
        return {Type::Int, v};
    }
    const Type type = TypeOf(line, text);
    // The name is known by now, so a missing entry means only that nothing was stored yet, and it
    // reads as 0.
    const auto it = variables_.find(text);
    return {type, it == variables_.end() ? 0 : it->second.v};
}

// Converts nothing: a value whose type differs from the target's stops the run, so a mistyped
// program cannot pass unnoticed.
void IlInterpreter::Store(const Line& line, const std::string& name, Typed value) {
    if (TypeOf(line, name) != value.type)
        Fail(line, "the result's type does not fit " + name);
    variables_[name] = value;
}

// Computes "a op b" with a, the earlier result, on the left, which matters for SUB, DIV, the
// comparisons and the shifts. Each group of operators checks its types first and fails on a mix it
// does not define.
IlInterpreter::Typed IlInterpreter::Apply(const Line& line, const std::string& op, Typed a,
                                          Typed b) const {
    const bool ints = a.type == Type::Int && b.type == Type::Int;
    if (op == "AND" || op == "OR" || op == "XOR") {
        if (a.type != b.type || a.type == Type::Time)
            Fail(line, "operands of " + op + " differ in type");
        const int64_t v = op == "AND" ? (a.v & b.v) : op == "OR" ? (a.v | b.v) : (a.v ^ b.v);
        return {a.type, a.type == Type::Int ? Wrap16(v) : v};
    }
    if (op == "ADD" || op == "SUB") {
        if (a.type != b.type || a.type == Type::Bool)
            Fail(line, op + " of these types");
        // Only INT wraps; TIME keeps the full 64-bit sum.
        const int64_t v = op == "ADD" ? a.v + b.v : a.v - b.v;
        return {a.type, ints ? Wrap16(v) : v};
    }
    if (op == "MUL" || op == "DIV") {
        // TIME * ANY_INT and TIME / ANY_INT give TIME.
        if (b.type != Type::Int || a.type == Type::Bool)
            Fail(line, op + " of these types");
        if (op == "DIV" && b.v == 0)
            Fail(line, "division by zero");
        // Division truncates toward zero, so -7 / 2 is -3. Wrapping matters here too: -32768 / -1
        // is 32768, which becomes -32768.
        const int64_t v = op == "MUL" ? a.v * b.v : a.v / b.v;
        return {a.type, ints ? Wrap16(v) : v};
    }
    if (op == "MAX" || op == "MIN") {
        if (a.type != b.type || a.type == Type::Bool)
            Fail(line, op + " of these types");
        return {a.type, op == "MAX" ? std::max(a.v, b.v) : std::min(a.v, b.v)};
    }
    static const std::vector<std::string> compares = {"GT", "GE", "EQ", "NE", "LE", "LT"};
    if (std::find(compares.begin(), compares.end(), op) != compares.end()) {
        if (a.type != b.type)
            Fail(line, "a comparison of different types");
        const bool r = op == "GT"   ? a.v > b.v
                       : op == "GE" ? a.v >= b.v
                       : op == "EQ" ? a.v == b.v
                       : op == "NE" ? a.v != b.v
                       : op == "LE" ? a.v <= b.v
                                    : a.v < b.v;
        return {Type::Bool, r ? 1 : 0};
    }
    if (op == "ROR" || op == "ROL" || op == "SHR" || op == "SHL") {
        if (!ints)
            Fail(line, op + " of these types");
        if (b.v < 0)
            Fail(line, "a negative count leaves " + op + " undefined");
        // Shifting works on the unsigned bit pattern, so SHR fills with zeros: -1 shifted right by
        // 1 gives 32767, not -1.
        const auto u = static_cast<uint32_t>(static_cast<uint16_t>(a.v));
        uint32_t r = 0;
        if (op == "SHR")
            r = b.v >= 16 ? 0 : u >> b.v;
        else if (op == "SHL")
            r = b.v >= 16 ? 0 : u << b.v;
        else {
            // A left rotation by n is done as a right rotation by 16 - n. For ROL by 1, k is 15,
            // and 16#8001 gives 1 | 16#10002, which Wrap16 cuts to 3. The outer % 16 turns a count
            // of 0 into k = 0, and both shifts then return the word unchanged.
            const int k = static_cast<int>(op == "ROR" ? b.v % 16 : (16 - b.v % 16) % 16);
            r = (u >> k) | (u << ((16 - k) % 16));
        }
        return {Type::Int, Wrap16(r)};
    }
    Fail(line, "unknown operator " + op);
}

// Stores the arguments as fields of the instance, "T1.IN" and so on, and then runs the block. An
// input left out of the call keeps the value it had, because the fields live in variables_ between
// calls.
void IlInterpreter::Call(const Line& line) {
    const size_t open = line.operand.find('(');
    const std::string name = Trim(line.operand.substr(0, open));
    const auto instance = instances_.find(name);
    if (instance == instances_.end())
        Fail(line, "no instance " + name);
    if (open != std::string::npos) {
        const size_t close = line.operand.rfind(')');
        if (close == std::string::npos || close < open)
            Fail(line, "unclosed call");
        std::istringstream args(line.operand.substr(open + 1, close - open - 1));
        for (std::string arg; std::getline(args, arg, ',');) {
            const size_t assign = arg.find(":=");
            if (assign == std::string::npos)
                Fail(line, "an argument without :=");
            // Goes through Store, so an unknown field or an argument of the wrong type fails
            // before the block runs.
            Store(line, name + "." + Trim(arg.substr(0, assign)),
                  Operand(line, Trim(arg.substr(assign + 2))));
        }
    }
    Execute(instance->second, name);
}

// The standard blocks' bodies.
void IlInterpreter::Execute(Instance& instance, const std::string& name) {
    const auto get = [&](const std::string& field) {
        const auto it = variables_.find(name + "." + field);
        return it == variables_.end() ? 0 : it->second.v;
    };
    const auto set = [&](const std::string& field, Type type, int64_t v) {
        variables_[name + "." + field] = {type, v};
    };
    if (instance.type == "TON") {
        // Time is the count of finished cycles times the cycle length, so calls within one cycle
        // see the same time and runs are repeatable.
        const int64_t now = cycle_ * cycleMs_;
        const int64_t pt = get("PT");
        if (!get("IN")) {
            instance.running = false;
            set("Q", Type::Bool, 0);
            set("ET", Type::Time, 0);
            return;
        }
        // The start is taken on the first call with IN on, where the elapsed time is 0. With a 10
        // ms cycle, PT of 20 ms and a call in each cycle, Q comes on in the third cycle.
        if (!instance.running) {
            instance.running = true;
            instance.start = now;
        }
        const int64_t elapsed = now - instance.start;
        set("Q", Type::Bool, elapsed >= pt ? 1 : 0);
        set("ET", Type::Time, std::min(elapsed, std::max<int64_t>(pt, 0)));
    } else if (instance.type == "CTU") {
        // Counts rising edges of CU up to 32767 and stops there instead of wrapping. R wins over a
        // simultaneous edge.
        const bool cu = get("CU") != 0;
        int64_t cv = get("CV");
        if (get("R"))
            cv = 0;
        else if (cu && !instance.last && cv < 32767)
            ++cv;
        // Remembered during a reset too, so a CU that stays on while R goes off is not counted as
        // a new edge.
        instance.last = cu;
        set("CV", Type::Int, cv);
        set("Q", Type::Bool, cv >= get("PV") ? 1 : 0);
    } else if (instance.type == "R_TRIG") {
        const bool clk = get("CLK") != 0;
        set("Q", Type::Bool, clk && !instance.last ? 1 : 0);
        instance.last = clk;
    } else {  // F_TRIG: Q := NOT CLK AND NOT M; M := NOT CLK, M starting FALSE
        // Here last holds the negated clock. Since it starts FALSE, a first call with CLK off
        // already gives Q.
        const bool clk = get("CLK") != 0;
        set("Q", Type::Bool, !clk && !instance.last ? 1 : 0);
        instance.last = !clk;
    }
}

// Runs one instruction and returns the index of the next: the following line, or a label's index
// after a jump that is taken.
size_t IlInterpreter::Step(size_t pc) {
    const Line& line = body_[pc];
    std::string op = line.op;
    const bool opens = op.back() == '(';
    if (opens)
        op.pop_back();
    const auto boolean = [&](const Typed& v) {
        if (v.type != Type::Bool)
            Fail(line, "the result is no BOOL");
        return v.v != 0;
    };
    const auto negated = [&](Typed v) {
        boolean(v);
        return Typed{Type::Bool, v.v ? 0 : 1};
    };
    if (op == "LD" || op == "LDN") {
        cr_ = Operand(line, line.operand);
        if (op == "LDN")
            cr_ = negated(cr_);
    } else if (op == "ST" || op == "STN") {
        Store(line, line.operand, op == "STN" ? negated(cr_) : cr_);
    } else if (op == "S" || op == "R") {
        // Stores only when the result is TRUE; otherwise the variable keeps its value, which is
        // what makes it a latch.
        if (boolean(cr_))
            Store(line, line.operand, {Type::Bool, op == "S" ? 1 : 0});
        // Looks the name up even when nothing was stored, so a wrong name fails whatever the
        // result is.
        TypeOf(line, line.operand);
    } else if (op == "NOT") {
        cr_ = negated(cr_);
    } else if (op == ")") {
        if (open_.empty())
            Fail(line, "no parenthesis to close");
        // Applies the operator put aside by the matching "(" with the saved result on the left and
        // the inner one on the right. LD A, OR( B, AND C, ) thus gives A OR (B AND C). For the N
        // forms the whole inner result is negated first.
        Open deferred = open_.back();
        open_.pop_back();
        std::string o = deferred.op;
        Typed inner = cr_;
        if (o == "ANDN" || o == "ORN" || o == "XORN") {
            o.pop_back();
            inner = negated(inner);
        }
        cr_ = Apply(line, o, deferred.saved, inner);
    } else if (op == "JMP" || op == "JMPC" || op == "JMPCN") {
        const auto label = labels_.find(line.operand);
        if (label == labels_.end())
            Fail(line, "no label " + line.operand);
        // JMP ignores the current result; JMPC jumps on TRUE and JMPCN on FALSE, and both need a
        // BOOL.
        const bool jump = op == "JMP" || boolean(cr_) == (op == "JMPC");
        return jump ? label->second : pc + 1;
    } else if (op == "CAL") {
        Call(line);
    } else if (opens) {
        // Puts the operator and the result so far on the stack, so nested parentheses close in
        // reverse order. Without an operand the current result stays until an instruction inside
        // replaces it.
        open_.push_back({op, cr_});
        if (!line.operand.empty())
            cr_ = Operand(line, line.operand);
    } else {
        std::string o = op;
        // The N forms negate the operand, not the result: ANDN B is AND with NOT B.
        Typed operand = Operand(line, line.operand);
        if (o == "ANDN" || o == "ORN" || o == "XORN") {
            o.pop_back();
            operand = negated(operand);
        }
        cr_ = Apply(line, o, cr_, operand);
    }
    return pc + 1;
}

// Call it before Cycle. The value stays for later cycles until it is set again. The location check
// comes first, so location[1] exists when it is read.
void IlInterpreter::SetInput(const std::string& location, bool on) {
    if (!IsBitLocation(location) || location[1] != 'I')
        throw IlRunError("no input: " + location);
    variables_[location] = {Type::Bool, on ? 1 : 0};
}

// Runs the body once from the top. The current result and the stack start afresh, while variables
// and block instances carry over, which is how latches, timers and counters last from cycle to
// cycle.
void IlInterpreter::Cycle() {
    open_.clear();
    cr_ = {};
    size_t steps = 0;
    for (size_t pc = 0; pc < body_.size(); pc = Step(pc)) {
        // A backward jump may loop, so a cycle is cut off after a million instructions rather than
        // hanging the test.
        if (++steps > 1000000)
            throw IlRunError("the cycle does not end");
    }
    if (!open_.empty())
        throw IlRunError("a parenthesis left open at the end of the cycle");
    // Moves the timers' clock on only after the whole body has run.
    ++cycle_;
}

// Takes names as the program stores them, including fields such as "T1.Q", and gives a BOOL as 0
// or 1 and a TIME in milliseconds. A name nothing was stored to gives 0, declared or not.
int64_t IlInterpreter::Value(const std::string& name) const {
    const auto it = variables_.find(name);
    return it == variables_.end() ? 0 : it->second.v;
}

}  // namespace vornlet::testing
