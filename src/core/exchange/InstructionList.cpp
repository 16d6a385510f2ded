// The listing's block stack becomes IL's parentheses: a load that opens a block is written as
// the AND( or OR( of the ANB or ORB that will close it, found by running the stack ahead. The
// output stack becomes BOOL variables MPS1, MPS2, ...
//
// Edges keep their memory as the controller does: one BOOL per edge instruction, FALSE before
// the first scan, updated where the instruction runs. Only outputs change devices and no
// output stands inside an open block, so an edge contact reads its device as it stands after
// the rung's last output before it: its sample is written there, at the outermost level, and
// the contact reads the sampled BOOL. PLS and PLF compare the result with their own memory.
//
// A timer is a TON whose PT is one scan shorter than the set value: the controller counts the
// scan in which the coil comes on, a TON starts at 0 there. At the stated scan time both come
// on in the same scan.
#include "core/exchange/InstructionList.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "core/device/InstructionTable.h"
#include "core/exchange/IecDevices.h"
#include "core/text/SplitText.h"

namespace vornlet {

namespace {

// number is the index in the listing, counted from 0. It differs from the index in statements_
// once a blank line has been dropped, and refusals report it so that it points into the caller's
// listing.
struct Statement {
    std::vector<std::string> words;
    size_t number = 0;
};

// The record of a statement's mnemonic; an unknown one is taken as an output, which has no
// IL form.
const InstructionRecord* RecordOfWords(const Statement& s) {
    return FindInstruction(s.words[0]);
}

OpClass ClassOfWords(const Statement& s) {
    const InstructionRecord* r = RecordOfWords(s);
    return r == nullptr ? OpClass::Output : r->opClass;
}

bool Is(const Statement& s, Op op) {
    const InstructionRecord* r = RecordOfWords(s);
    return r != nullptr && r->op == op;
}

class IlWriter {
public:
    IlWriter(const std::vector<std::string>& listing, int scanMs) : scanMs_(scanMs) {
        for (size_t i = 0; i < listing.size(); ++i) {
            Statement s{{}, i};
            SplitText(listing[i], ' ', s.words);
            if (!s.words.empty() && !Is(s, Op::End))
                statements_.push_back(std::move(s));
        }
        FindCombiners();
    }

    IlWriter(const StatementList& listing, int scanMs) : scanMs_(scanMs) {
        for (size_t i = 0; i < listing.size(); ++i) {
            const CompiledStatement& compiled = listing[i];
            if (compiled.op == Op::End)
                continue;
            Statement s{{std::string(StatementMnemonic(compiled))}, i};
            for (size_t k = 0; k < compiled.count; ++k)
                s.words.push_back(StatementOperand(compiled, k));
            statements_.push_back(std::move(s));
        }
        FindCombiners();
    }

    std::string Program(const std::string& name) {
        for (size_t i = 0; i < statements_.size(); ++i)
            Translate(i);
        FlushSegment();
        std::string text = "PROGRAM " + name + "\n";
        if (!declarations_.empty()) {
            text += "VAR\n";
            for (const auto& [variable, type] : declarations_)
                text += "    " + variable + " : " + type + ";\n";
            text += "END_VAR\n";
        }
        for (const std::string& line : body_)
            text += "    " + line + "\n";
        return text + "END_PROGRAM\n";
    }

private:
    // Being noreturn lets callers use a looked-up value straight after the check that refuses a
    // missing one.
    [[noreturn]] void Refuse(size_t i, const std::string& reason) const {
        const Statement& s = statements_[i];
        throw InstructionListError("statement " + std::to_string(s.number) + " (" +
                                   JoinWords(s.words) + "): " + reason);
    }

    // For every load that opens a block, the operator of the ANB or ORB that closes it.
    void FindCombiners() {
        std::vector<size_t> open;  // the loads of the blocks above the rung's first
        bool outputSeen = true;    // a load now starts a rung once the output stack is empty
        int saved = 0;
        for (size_t i = 0; i < statements_.size(); ++i) {
            const Statement& s = statements_[i];
            const OpClass cls = ClassOfWords(s);
            if (cls == OpClass::Load) {
                if (outputSeen && saved == 0) {
                    if (!open.empty())
                        Refuse(open.back(), "a block that no ANB or ORB closes");
                    rungStart_.insert(i);
                } else {
                    open.push_back(i);
                }
                outputSeen = false;
            } else if (cls == OpClass::Block) {
                if (open.empty())
                    Refuse(i, "no block to combine");
                combiner_[open.back()] = std::string(RecordOfWords(s)->il);
                open.pop_back();
            } else if (cls == OpClass::Stack) {
                // What the output stack gives back is used by the same rung.
                saved += Is(s, Op::Mps) ? 1 : Is(s, Op::Mpp) ? -1 : 0;
                outputSeen = false;
            } else if (cls != OpClass::Combine) {
                outputSeen = true;
                if (!open.empty())
                    Refuse(i, "an output inside an open block");
            }
            if (cls == OpClass::Stack && !open.empty())
                Refuse(i, "the output stack inside an open block");
        }
    }

    // Timers and counters are declared even when only a contact reads them, since the IL names an
    // instance in either case. Locations such as %MX0.3 are written directly and need no
    // declaration. Declaring twice has no effect, as emplace keeps the first entry.
    std::string Bit(size_t i, const std::string& device) {
        const auto iec = IecBitOperand(device);
        if (!iec)
            Refuse(i, "the device " + device + " has no IEC variable");
        if (IsTimerDevice(device))
            declarations_.emplace(device, "TON");
        if (IsCounterDevice(device))
            declarations_.emplace(device, "CTU");
        return *iec;
    }

    std::string Word(size_t i, const std::string& operand) {
        const auto iec = IecWordOperand(operand);
        if (!iec)
            Refuse(i, "the operand " + operand + " has no IEC word");
        return *iec;
    }

    // The operand of a contact: its bit, or the BOOL its edge was sampled into.
    std::string ContactOperand(size_t i, ElementKind kind, const std::string& device) {
        const std::string bit = Bit(i, device);
        if (kind != ElementKind::RisingEdge && kind != ElementKind::FallingEdge)
            return bit;
        const bool rising = kind == ElementKind::RisingEdge;
        const std::string edge = "EDGE" + std::to_string(edges_++);
        const std::string last = Memory(edge);
        declarations_.emplace(edge, "BOOL");
        samples_.insert(samples_.end(),
                        {(rising ? "LD " : "LDN ") + bit, (rising ? "ANDN " : "AND ") + last,
                         "ST " + edge, "LD " + bit, "ST " + last});
        return edge;
    }

    // The memory of an edge or pulse: its last value, off before the first scan.
    std::string Memory(const std::string& name) {
        const std::string last = name + "_LAST";
        declarations_.emplace(last, "BOOL := FALSE");
        return last;
    }

    std::string Held() {
        declarations_.emplace("HELD", "BOOL");
        return "HELD";
    }

    // A contact or compare in one of its three forms: LD, AND or OR (or a block opened
    // with AND( or OR( when the load starts a block).
    void Condition(size_t i, const InstructionRecord& r, const std::string& form) {
        const Statement& s = statements_[i];
        if (s.words.size() != static_cast<size_t>(r.operands) + 1)
            Refuse(i, "operands missing");
        if (IsCompare(r.drawnBy)) {
            const std::string_view op = r.il;
            const std::string a = Word(i, s.words[1]);
            const std::string b = Word(i, s.words[2]);
            if (form == "LD") {
                rung_.push_back("LD " + a);
                rung_.push_back(std::string(op) + " " + b);
            } else {
                rung_.push_back(form + "( " + a);
                rung_.push_back(std::string(op) + " " + b);
                if (!opens_)
                    rung_.push_back(")");
            }
            return;
        }
        const std::string operand = ContactOperand(i, r.drawnBy, s.words[1]);
        const bool negated = r.drawnBy == ElementKind::NormallyClosed;
        if (form == "LD" || !opens_) {
            rung_.push_back(form + (negated ? "N " : " ") + operand);
        } else if (negated) {
            rung_.push_back(form + "( TRUE");
            rung_.push_back("ANDN " + operand);
        } else {
            rung_.push_back(form + "( " + operand);
        }
    }

    // Writes the statements since the last output, their edge samples first. After an output
    // of the same rung the samples keep the current result in HELD, unless the segment loads
    // a new one.
    void FlushSegment() {
        const bool loads = !rung_.empty() &&
                           (rung_.front().starts_with("LD ") || rung_.front().starts_with("LDN "));
        const bool keep = resultLive_ && !samples_.empty() && !loads;
        if (keep)
            body_.push_back("ST " + Held());
        for (auto& line : samples_)
            body_.push_back(std::move(line));
        if (keep)
            body_.push_back("LD " + Held());
        for (auto& line : rung_)
            body_.push_back(std::move(line));
        samples_.clear();
        rung_.clear();
    }

    void Translate(size_t i) {
        const Statement& s = statements_[i];
        if (rungStart_.contains(i)) {
            FlushSegment();
            resultLive_ = false;
        }
        opens_ = false;
        const InstructionRecord* r = RecordOfWords(s);
        const StatementForm form = r == nullptr ? StatementForm::None : r->form;
        const OpClass cls = ClassOfWords(s);
        if (form == StatementForm::Load) {
            const auto combiner = combiner_.find(i);
            opens_ = combiner != combiner_.end();
            Condition(i, *r, opens_ ? combiner->second : "LD");
        } else if (form == StatementForm::And) {
            Condition(i, *r, "AND");
        } else if (form == StatementForm::Or) {
            Condition(i, *r, "OR");
        } else if (cls == OpClass::Block) {
            rung_.push_back(")");
        } else if (Is(s, Op::Inv)) {
            rung_.emplace_back(r->il);
        } else if (Is(s, Op::Mps)) {
            const std::string temp = kStackTemp + std::to_string(++stack_);
            declarations_.emplace(temp, "BOOL");
            rung_.push_back("ST " + temp);
        } else if (cls == OpClass::Stack) {
            rung_.push_back("LD " + kStackTemp + std::to_string(stack_));
            if (Is(s, Op::Mpp))
                --stack_;
        } else {
            Output(i);
            FlushSegment();
            resultLive_ = true;
        }
    }

    void Output(size_t i) {
        const Statement& s = statements_[i];
        const auto operand = [&](size_t k) {
            return k < s.words.size() ? s.words[k] : std::string();
        };
        if (Is(s, Op::Out) && s.words.size() <= 3) {
            const std::string device = operand(1);
            if (IsTimerDevice(device) || IsCounterDevice(device)) {
                const bool timer = IsTimerDevice(device);
                Bit(i, device);
                // The controller keeps each coil's edge apart; one IEC instance has one.
                if (!coils_.insert(device).second)
                    Refuse(i, "a second coil of " + device + " has no IL form here");
                const std::string input = device + (timer ? ".IN" : ".CU");
                rung_.push_back("ST " + input);
                if (s.words.size() == 3)
                    SetValue(i, device, timer, operand(2));
                else
                    rung_.push_back("CAL " + device);
                rung_.push_back("LD " + input);
                return;
            }
            if (s.words.size() == 3)
                Refuse(i, "a set value on a device that is neither a timer nor a counter");
            rung_.push_back("ST " + Bit(i, device));
            return;
        }
        if ((Is(s, Op::Set) || Is(s, Op::Rst)) && s.words.size() == 2) {
            if (IsTimerDevice(operand(1)) || IsCounterDevice(operand(1)))
                Refuse(i, "setting or resetting a timer or counter has no IL form here");
            rung_.push_back(std::string(RecordOfWords(s)->il) + " " + Bit(i, operand(1)));
            return;
        }
        if ((Is(s, Op::Pls) || Is(s, Op::Plf)) && s.words.size() == 2) {
            const std::string bit = Bit(i, operand(1));
            const std::string last = Memory("PULSE" + std::to_string(pulses_++));
            const std::string held = Held();
            if (Is(s, Op::Pls))
                rung_.insert(rung_.end(), {"ST " + held, "ANDN " + last});
            else
                rung_.insert(rung_.end(), {"ST " + held, "NOT", "AND " + last});
            rung_.insert(rung_.end(), {"ST " + bit, "LD " + held, "ST " + last});
            return;
        }
        Conditional(i);
    }

    // The call of a timer or counter with its set value: a constant as a literal, a register
    // read in every scan. A timer's contact is on once its time, the scan that switched the
    // coil on included, reaches the set value in 100 ms units, and from the first scan for a
    // set value of 0 or less: its PT is the set value less one scan, at least 0. A register's
    // is T#100ms times the register (TIME * INT giving TIME) less the scan, held at 0 by MAX.
    void SetValue(size_t i, const std::string& device, bool timer, const std::string& operand) {
        const std::string value = Word(i, operand);
        const bool constant = operand[0] == 'K';
        if (!timer) {
            rung_.push_back("CAL " + device + "(PV := " + value + ")");
        } else if (constant) {
            rung_.push_back("CAL " + device + "(PT := " + PresetTime(std::stoll(value)) + ")");
        } else if (scanMs_ > kLongestSetMs) {
            // Every register's set value is reached in the first scan.
            rung_.push_back("CAL " + device + "(PT := T#0ms)");
        } else {
            rung_.insert(rung_.end(), {"LD T#" + std::to_string(kTimerUnitMs) + "ms",
                                       "MUL " + value, "SUB T#" + std::to_string(scanMs_) + "ms",
                                       "MAX T#0ms", "ST " + device + ".PT", "CAL " + device});
        }
    }

    // The PT of a constant set value in 100 ms units: "T#4900ms" for K50 at 100 ms a scan.
    std::string PresetTime(long long units) const {
        const long long ms = std::max(0LL, units * kTimerUnitMs - scanMs_);
        return "T#" + std::to_string(ms) + "ms";
    }

    // An instruction that runs only while the result is on: skipped by a jump, with the
    // result kept in EN for the outputs after it.
    void Conditional(size_t i) {
        const Statement& s = statements_[i];
        const InstructionRecord* r = RecordOfWords(s);
        const Op op = r == nullptr ? Op::End : r->op;
        const std::string il = r == nullptr ? std::string() : std::string(r->il);
        std::vector<std::string> code;
        if ((op == Op::Inc || op == Op::Dec) && s.words.size() == 2) {
            const std::string d = Word(i, s.words[1]);
            code = {"LD " + d, il + " 1", "ST " + d};
        } else if (op == Op::Mov && s.words.size() == 3) {
            code = {"LD " + Word(i, s.words[1]), "ST " + Word(i, s.words[2])};
        } else if (IsShift(op) && s.words.size() == 3) {
            const std::string d = Word(i, s.words[1]);
            code = {"LD " + d, il + " " + Word(i, s.words[2]), "ST " + d};
        } else if (IsWordOperation(op) && s.words.size() == 4) {
            code = {"LD " + Word(i, s.words[1]), il + " " + Word(i, s.words[2]),
                    "ST " + Word(i, s.words[3])};
        } else {
            Refuse(i, "no IEC instruction list form");
        }
        declarations_.emplace("EN", "BOOL");
        const std::string label = "L" + std::to_string(labels_++);
        rung_.push_back("ST EN");
        rung_.push_back("JMPCN " + label);
        rung_.insert(rung_.end(), code.begin(), code.end());
        rung_.push_back(label + ": LD EN");
    }

    // The function boxes that are LD a, OP b, ST c, and those that shift a register in place.
    static bool IsWordOperation(Op op) {
        return op == Op::Add || op == Op::Sub || op == Op::Mul || op == Op::Div || op == Op::Wand ||
               op == Op::Wor || op == Op::Wxor;
    }
    static bool IsShift(Op op) {
        return op == Op::Ror || op == Op::Rol || op == Op::Shr || op == Op::Shl;
    }

    // The BOOLs that stand for the output stack are named after the MPS that fills them.
    inline static const std::string kStackTemp = std::string(MnemonicOf(Op::Mps));
    static constexpr int kTimerUnitMs = 100;
    static constexpr long long kLongestSetMs = 32767LL * kTimerUnitMs;  // K32767

    int scanMs_;
    std::vector<Statement> statements_;
    std::set<size_t> rungStart_;
    std::map<size_t, std::string> combiner_;
    std::map<std::string, std::string> declarations_;
    std::set<std::string> coils_;       // the timers and counters with a coil
    std::vector<std::string> samples_;  // the edge samples of the statements since the last output
    std::vector<std::string> rung_;     // those statements
    std::vector<std::string> body_;
    bool resultLive_ = false;  // an output of the rung came before them
    bool opens_ = false;
    int stack_ = 0;
    int edges_ = 0;
    int pulses_ = 0;
    int labels_ = 0;
};

}  // namespace

std::string InstructionListText(const std::vector<std::string>& listing,
                                const std::string& programName, int scanMs) {
    if (scanMs < 1)
        throw InstructionListError("the scan time must be at least 1 ms");
    return IlWriter(listing, scanMs).Program(programName);
}

std::string InstructionListText(const StatementList& listing, const std::string& programName,
                                int scanMs) {
    if (scanMs < 1)
        throw InstructionListError("the scan time must be at least 1 ms");
    return IlWriter(listing, scanMs).Program(programName);
}

}  // namespace vornlet
