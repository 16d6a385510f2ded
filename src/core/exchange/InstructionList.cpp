// The listing's block stack becomes IL's parentheses: a load that opens a block is written as
// the AND( or OR( of the ANB or ORB that will close it, found by running the stack ahead. The
// output stack becomes BOOL variables MPS1, MPS2, ...; edge contacts read R_TRIG and F_TRIG
// instances called at the start of their rung, where the current result is free.
#include "exchange/InstructionList.h"

#include <map>
#include <optional>
#include <set>

#include "compiler/StatementTable.h"
#include "exchange/IecDevices.h"
#include "sheet/SplitText.h"

namespace vornlet {

namespace {

// number is the index in the listing, counted from 0. It differs from the index in statements_
// once a blank line has been dropped, and refusals report it so that it points into the caller's
// listing.
struct Statement {
    std::vector<std::string> words;
    size_t number = 0;
};

struct CompareOperator {
    ElementKind kind;
    const char* iec;
};

constexpr CompareOperator kCompareOperators[] = {
    {ElementKind::CompareEqual, "EQ"},     {ElementKind::CompareGreater, "GT"},
    {ElementKind::CompareLess, "LT"},      {ElementKind::CompareNotEqual, "NE"},
    {ElementKind::CompareLessEqual, "LE"}, {ElementKind::CompareGreaterEqual, "GE"},
};

// A null result also tells Condition that the kind is a contact and not a compare.
const char* CompareIec(ElementKind kind) {
    for (const auto& c : kCompareOperators) {
        if (c.kind == kind)
            return c.iec;
    }
    return nullptr;
}

// Word operations of the function boxes: LD a, OP b, ST c.
const std::map<std::string, std::string>& WordOperations() {
    static const std::map<std::string, std::string> table = {
        {"ADD", "ADD"},  {"SUB", "SUB"}, {"MUL", "MUL"}, {"DIV", "DIV"},
        {"WAND", "AND"}, {"WOR", "OR"},  {"WXOR", "XOR"}};
    return table;
}
// These keep their mnemonic in the IL, so a set is enough where WordOperations needs a mapping.
const std::set<std::string>& Shifts() {
    static const std::set<std::string> table = {"ROR", "ROL", "SHR", "SHL"};
    return table;
}

class IlWriter {
public:
    // Splits the whole listing before FindCombiners runs, because a load can only be written once
    // the ANB or ORB that closes its block is known. Blank lines and END are dropped.
    explicit IlWriter(const std::vector<std::string>& listing) {
        for (size_t i = 0; i < listing.size(); ++i) {
            Statement s{{}, i};
            SplitText(listing[i], ' ', s.words);
            if (!s.words.empty() && s.words[0] != "END")
                statements_.push_back(std::move(s));
        }
        FindCombiners();
    }

    // Meant to run once per object, since the body, the declarations and the counters all build up
    // in members. The VAR block is put together after translation because translating is what
    // finds the variables.
    std::string Program(const std::string& name) {
        for (size_t i = 0; i < statements_.size(); ++i)
            Translate(i);
        // A rung is written out when the next one starts, so the last one needs this call.
        FlushRung();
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
            const std::string& m = statements_[i].words[0];
            if (FormsOfLoad(m)) {
                // While a result is saved, a load after an output belongs to a further branch of
                // the same rung, so it opens a block and starts nothing new.
                if (outputSeen && saved == 0) {
                    if (!open.empty())
                        Refuse(open.back(), "a block that no ANB or ORB closes");
                    rungStart_.insert(i);
                } else {
                    open.push_back(i);
                }
                outputSeen = false;
            } else if (m == "ANB" || m == "ORB") {
                if (open.empty())
                    Refuse(i, "no block to combine");
                combiner_[open.back()] = m == "ANB" ? "AND" : "OR";
                open.pop_back();
            } else if (m == "MPS" || m == "MRD" || m == "MPP") {
                // What the output stack gives back is used by the same rung.
                saved += m == "MPS" ? 1 : m == "MPP" ? -1 : 0;
                // After the last MPP saved is back at 0, so clearing this flag is what makes the
                // load in MPP, LD, OR, ANB a block of this rung.
                outputSeen = false;
            } else if (!FormsOfAnd(m) && !IsOrForm(m) && m != "INV") {
                // Whatever is no load, AND form, OR form, INV, block or stack statement counts as
                // an output.
                outputSeen = true;
                if (!open.empty())
                    Refuse(i, "an output inside an open block");
            }
            // An output stack statement between a block's load and its ANB or ORB is refused here,
            // so the saved result always belongs to the rung's main line.
            if ((m == "MPS" || m == "MRD" || m == "MPP") && !open.empty())
                Refuse(i, "the output stack inside an open block");
        }
    }

    static bool IsOrForm(const std::string& m) {
        for (const auto& forms : kStatementForms) {
            if (forms.orForm == m)
                return true;
        }
        return false;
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

    // The operand of a contact: its bit, or the edge instance called at the rung's start.
    std::string ContactOperand(size_t i, ElementKind kind, const std::string& device) {
        const std::string bit = Bit(i, device);
        if (kind != ElementKind::RisingEdge && kind != ElementKind::FallingEdge)
            return bit;
        const bool rising = kind == ElementKind::RisingEdge;
        // Every edge contact gets an instance of its own, because an instance remembers its last
        // CLK. Rising and falling edges share one counter, so a rising edge followed by a falling
        // one gives RT0 and FT1.
        const std::string instance = (rising ? "RT" : "FT") + std::to_string(edges_++);
        declarations_.emplace(instance, rising ? "R_TRIG" : "F_TRIG");
        prelude_.push_back("CAL " + instance + "(CLK := " + bit + ")");
        return instance + ".Q";
    }

    // A contact or compare in one of its three forms: "LD", "AND" or "OR" (or a block opened
    // with AND( or OR( when the load starts a block).
    void Condition(size_t i, const StatementForms& forms, const std::string& form) {
        const Statement& s = statements_[i];
        // The words are indexed without further checks below, so the count must be exact, mnemonic
        // included.
        if (s.words.size() != static_cast<size_t>(forms.operands) + 1)
            Refuse(i, "operands missing");
        if (const char* op = CompareIec(forms.kind)) {
            const std::string a = Word(i, s.words[1]);
            const std::string b = Word(i, s.words[2]);
            if (form == "LD") {
                rung_.push_back("LD " + a);
                rung_.push_back(std::string(op) + " " + b);
            } else {
                // Outside LD, the comparison needs parentheses so that the current result is kept
                // while the operands are compared: "AND( %MW0", "GT 5", ")". If the statement
                // opens a block, the parenthesis stays open until its ANB or ORB.
                rung_.push_back(form + "( " + a);
                rung_.push_back(std::string(op) + " " + b);
                if (!opens_)
                    rung_.push_back(")");
            }
            return;
        }
        const std::string operand = ContactOperand(i, forms.kind, s.words[1]);
        const bool negated = forms.kind == ElementKind::NormallyClosed;
        if (form == "LD" || !opens_) {
            rung_.push_back(form + (negated ? "N " : " ") + operand);
        } else if (negated) {
            // The block must begin with the inverted contact, and TRUE AND NOT x is NOT x. Writing
            // ANDN( instead would negate the whole block and not just its first contact.
            rung_.push_back(form + "( TRUE");
            rung_.push_back("ANDN " + operand);
        } else {
            rung_.push_back(form + "( " + operand);
        }
    }

    // The edge calls gathered in prelude_ go ahead of the rung's own lines, because a CAL among
    // them would come between a result and its use.
    void FlushRung() {
        for (auto& line : prelude_)
            body_.push_back(std::move(line));
        for (auto& line : rung_)
            body_.push_back(std::move(line));
        prelude_.clear();
        rung_.clear();
    }

    void Translate(size_t i) {
        const Statement& s = statements_[i];
        const std::string& m = s.words[0];
        // The previous rung is flushed before anything of the new one is added, so that the new
        // edge calls do not land in front of the old rung.
        if (rungStart_.contains(i))
            FlushRung();
        // Condition reads this flag. Only a load with a recorded combiner sets it, so AND and OR
        // forms always write a closed term.
        opens_ = false;
        if (const StatementForms* forms = FormsOfLoad(m)) {
            const auto combiner = combiner_.find(i);
            opens_ = combiner != combiner_.end();
            Condition(i, *forms, opens_ ? combiner->second : "LD");
        } else if (const StatementForms* andForms = FormsOfAnd(m)) {
            Condition(i, *andForms, "AND");
        } else if (IsOrForm(m)) {
            for (const auto& forms : kStatementForms) {
                if (forms.orForm == m)
                    Condition(i, forms, "OR");
            }
        } else if (m == "ANB" || m == "ORB") {
            // The operator was already written with the opening parenthesis, so ANB and ORB differ
            // only in what FindCombiners recorded.
            rung_.push_back(")");
        } else if (m == "INV") {
            rung_.push_back("NOT");
        } else if (m == "MPS") {
            // stack_ is the depth as well as the number of the top variable. Nested saves use MPS1
            // and MPS2, and a later rung uses the same names again. ST leaves the current result
            // in place, as MPS must.
            const std::string temp = "MPS" + std::to_string(++stack_);
            declarations_.emplace(temp, "BOOL");
            rung_.push_back("ST " + temp);
        } else if (m == "MRD" || m == "MPP") {
            // MRD and MPP both read the top variable; MPP lowers the depth only after its line has
            // been made.
            rung_.push_back("LD MPS" + std::to_string(stack_));
            if (m == "MPP")
                --stack_;
        } else {
            Output(i);
        }
    }

    void Output(size_t i) {
        const Statement& s = statements_[i];
        const std::string& m = s.words[0];
        // A missing operand reads as empty text, so an OUT without a device is refused by Bit and
        // does not index past the words.
        const auto operand = [&](size_t k) {
            return k < s.words.size() ? s.words[k] : std::string();
        };
        if (m == "OUT" && s.words.size() <= 3) {
            const std::string device = operand(1);
            if (IsTimerDevice(device) || IsCounterDevice(device)) {
                const bool timer = IsTimerDevice(device);
                // Called for the declaration it adds; the returned ".Q" name is not needed here.
                Bit(i, device);
                const std::string input = device + (timer ? ".IN" : ".CU");
                rung_.push_back("ST " + input);
                if (s.words.size() == 3) {
                    const std::string value = Word(i, operand(2));
                    rung_.push_back(
                        "CAL " + device +
                        (timer ? "(PT := T#" + value + "00ms)" : "(PV := " + value + ")"));
                } else {
                    // Without a set value the call passes no argument, and the instance keeps the
                    // preset it had.
                    rung_.push_back("CAL " + device);
                }
                // Outputs may follow in the same rung, so the rung's result is loaded back from
                // the input it was stored in. OUT C001 K5 gives "ST C001.CU", "CAL C001(PV := 5)",
                // "LD C001.CU".
                rung_.push_back("LD " + input);
                return;
            }
            if (s.words.size() == 3)
                Refuse(i, "a set value on a device that is neither a timer nor a counter");
            rung_.push_back("ST " + Bit(i, device));
            return;
        }
        if ((m == "SET" || m == "RST") && s.words.size() == 2) {
            // Bit would translate such a device to its ".Q", so the refusal has to come first.
            if (IsTimerDevice(operand(1)) || IsCounterDevice(operand(1)))
                Refuse(i, "setting or resetting a timer or counter has no IL form here");
            rung_.push_back((m == "SET" ? "S " : "R ") + Bit(i, operand(1)));
            return;
        }
        if ((m == "PLS" || m == "PLF") && s.words.size() == 2) {
            const std::string instance = (m == "PLS" ? "PLS" : "PLF") + std::to_string(pulses_++);
            declarations_.emplace(instance, m == "PLS" ? "R_TRIG" : "F_TRIG");
            const std::string bit = Bit(i, operand(1));
            // The result goes to CLK, the call updates Q, and Q is copied to the device, which is
            // therefore on for one pass after an edge. The final load brings back the rung's
            // result from CLK for any outputs that follow.
            rung_.insert(rung_.end(),
                         {"ST " + instance + ".CLK", "CAL " + instance, "LD " + instance + ".Q",
                          "ST " + bit, "LD " + instance + ".CLK"});
            return;
        }
        // Everything else goes on, including an OUT, SET or PLS with an unexpected number of
        // words, and Conditional refuses what it does not know.
        Conditional(i);
    }

    // An instruction that runs only while the result is on: skipped by a jump, with the
    // result kept in EN for the outputs after it.
    void Conditional(size_t i) {
        const Statement& s = statements_[i];
        const std::string& m = s.words[0];
        std::vector<std::string> code;
        if ((m == "INC" || m == "DEC") && s.words.size() == 2) {
            const std::string d = Word(i, s.words[1]);
            code = {"LD " + d, std::string(m == "INC" ? "ADD" : "SUB") + " 1", "ST " + d};
        } else if (m == "MOV" && s.words.size() == 3) {
            code = {"LD " + Word(i, s.words[1]), "ST " + Word(i, s.words[2])};
        } else if (Shifts().contains(m) && s.words.size() == 3) {
            // The first operand is both source and target, the second is the count: SHL D000 K2
            // gives "LD %MW0", "SHL 2", "ST %MW0".
            const std::string d = Word(i, s.words[1]);
            code = {"LD " + d, m + " " + Word(i, s.words[2]), "ST " + d};
        } else if (WordOperations().contains(m) && s.words.size() == 4) {
            code = {"LD " + Word(i, s.words[1]), WordOperations().at(m) + " " + Word(i, s.words[2]),
                    "ST " + Word(i, s.words[3])};
        } else {
            // Instructions without a translation, MC for one, end here and stop the whole export.
            Refuse(i, "no IEC instruction list form");
        }
        declarations_.emplace("EN", "BOOL");
        const std::string label = "L" + std::to_string(labels_++);
        // JMPCN skips the code when the result is off. Both ways arrive at the label, whose LD EN
        // restores the result that the word operation has overwritten. EN is reloaded before
        // another instruction can store into it, so one variable serves the whole program.
        rung_.push_back("ST EN");
        rung_.push_back("JMPCN " + label);
        rung_.insert(rung_.end(), code.begin(), code.end());
        rung_.push_back(label + ": LD EN");
    }

    std::vector<Statement> statements_;
    // Both this set and combiner_ are keyed by the index in statements_, not by the position in
    // the listing.
    std::set<size_t> rungStart_;
    std::map<size_t, std::string> combiner_;
    // Variable name to type. Being a map, it lists the VAR block in name order with each variable
    // once.
    std::map<std::string, std::string> declarations_;
    std::vector<std::string> prelude_;
    std::vector<std::string> rung_;
    std::vector<std::string> body_;
    bool opens_ = false;
    int stack_ = 0;
    int edges_ = 0;
    int pulses_ = 0;
    int labels_ = 0;
};

}  // namespace

// Each call uses a new writer, so labels and instances are numbered from 0 again. A statement that
// cannot be translated throws InstructionListError and no partial text is returned. programName is
// written as given.
std::string InstructionListText(const std::vector<std::string>& listing,
                                const std::string& programName) {
    return IlWriter(listing).Program(programName);
}

}  // namespace vornlet
