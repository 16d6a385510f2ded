// Loading a statement list: decoding each line with the instruction table, then following
// the block stack, the output stack and the MC zones through the list once, so that a
// listing that would use a result that is not there never reaches a scan.
#include "core/plc/PlcProgram.h"

#include <algorithm>
#include <map>

#include "core/device/InstructionSet.h"

namespace vornlet {

ProgramError::ProgramError(int line, const std::string& reason)
    : VornletError("line " + std::to_string(line) + ": " + reason, Failure::Refused,
                   Place::Line(line)),
      reason_(reason) {}

int BitIndex(const Operand& device) {
    // With 256 devices to a bank, M3 is bit 2 * 256 + 3 = 515 and the contact of T5 is bit 4 * 256
    // + 5 = 1029. The number is not range-checked here.
    const int bank = static_cast<int>(device.type);  // X Y M S T C come first, in this order
    return bank * kDeviceCount + device.value;
}

int WordIndex(const Operand& device) {
    // T5 has its value in word 261 and C5 in word 517, while D5 is simply word 5. Anything that is
    // not T or C is indexed as a D register, so constants must be sorted out before the call, as
    // Loader::Word does.
    switch (device.type) {
        case DeviceType::T:
            return kDeviceCount + device.value;
        case DeviceType::C:
            return 2 * kDeviceCount + device.value;
        default:
            return device.value;
    }
}

namespace {

// OUT and RST load as the code of the device they act on.
Code CodeOf(const Statement& s) {
    const RuntimeCodes& codes = RecordOf(s.op).codes;
    switch (s.operands[0].type) {
        case DeviceType::T:
            return codes.timer;
        case DeviceType::C:
            return codes.counter;
        case DeviceType::D:
            return codes.word;
        default:
            return codes.bit;
    }
}

// The lines of a text cut where SplitLines cuts them (CR, LF or CR LF; a zero byte ends the
// text), read in place.
class TextLines {
public:
    explicit TextLines(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}

    class Iterator {
    public:
        Iterator(std::string_view rest, bool done) : rest_(rest), done_(done) { Cut(); }
        std::string_view operator*() const { return line_; }
        Iterator& operator++() {
            Cut();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return done_ != other.done_; }

    private:
        void Cut() {
            if (rest_.empty()) {
                done_ = true;
                return;
            }
            const size_t end = std::min(rest_.find_first_of("\r\n"), rest_.size());
            line_ = rest_.substr(0, end);
            size_t next = end;
            if (next < rest_.size())
                next += rest_.compare(next, 2, "\r\n") == 0 ? 2 : 1;
            rest_.remove_prefix(next);
        }

        std::string_view rest_;
        std::string_view line_;
        bool done_;
    };

    Iterator begin() const { return {text_, false}; }
    Iterator end() const { return {{}, true}; }

private:
    std::string_view text_;
};

class Loader {
public:
    template <typename Lines>
    PlcProgram Load(const Lines& lines) {
        int line = 0;
        bool ended = false;
        for (const auto& text : lines) {
            ++line;
            const std::vector<std::string_view> words = StatementWords(text);
            if (words.empty())
                continue;
            if (ended)
                throw ProgramError(line, "a statement follows END");
            if (static_cast<int>(program_.code.size()) >= kMaxStatements)
                throw ProgramError(line, "the program is longer than " +
                                             std::to_string(kMaxStatements) + " statements");
            const StatementDecode decoded = DecodeStatement(words);
            if (!decoded.statement)
                throw ProgramError(line, decoded.reason);
            program_.code.push_back(Place(*decoded.statement, line));
            ended = decoded.statement->op == Op::End;
        }
        if (!ended)
            throw ProgramError(std::max(line, 1), "the program has no END");
        return std::move(program_);
    }

private:
    PlcProgram program_;
    int depth_ = 0;  // results on the block stack
    int saved_ = 0;  // results on the output stack
    // The line of every load on the block stack, and where the current rung's results start:
    // a load after an output, with the output stack empty, starts a rung of its own.
    std::vector<int> loadLines_;
    int rungBase_ = 0;
    bool outputSeen_ = true;
    ZoneNesting zones_;
    // Maps a constant's value to its word index, so that repeated constants share one word.
    std::map<int16_t, uint16_t> constantIndex_;

    // Gives the word index of an operand, adding a constant to the program when its value is new.
    // The first constant gets word 768 and the next different one 769; a second use of the first
    // gets 768 again.
    uint16_t Word(const Operand& operand, int line) {
        if (operand.type != DeviceType::K)
            return static_cast<uint16_t>(WordIndex(operand));
        const auto value = static_cast<int16_t>(operand.value);
        if (const auto it = constantIndex_.find(value); it != constantIndex_.end())
            return it->second;
        const size_t index = kWordCount + program_.constants.size();
        // The index has to fit a 16-bit instruction field, which leaves room for 65536 - 768 =
        // 64768 different constants.
        if (index > UINT16_MAX)
            throw ProgramError(line, "the program holds too many different constants");
        program_.constants.push_back(value);
        return constantIndex_[value] = static_cast<uint16_t>(index);
    }

    void Need(int results, int line, const std::string& what) const {
        if (depth_ < results)
            throw ProgramError(line, what);
    }

    // An output or END that finds more than the rung's one result: a load opened a block
    // that no ANB or ORB joined, so its result would drive the output alone.
    void NeedClosedBlocks(int line) const {
        if (depth_ - rungBase_ > 1)
            throw ProgramError(line, "the block loaded at line " +
                                         std::to_string(loadLines_.back()) +
                                         " is not closed by ANB or ORB");
    }

    // Where the statement finds its result; the stacks as they stand after it.
    void Track(Instruction& in, const Statement& s, int line) {
        const std::string nothing = "nothing is loaded for this statement";
        const OpClass kind = ClassOf(s.op);
        switch (kind) {
            case OpClass::Load:
                if (outputSeen_ && saved_ == 0)
                    rungBase_ = depth_;
                in.slot = static_cast<uint16_t>(depth_++);
                loadLines_.push_back(line);
                program_.blockSlots = std::max(program_.blockSlots, depth_);
                break;
            case OpClass::Combine:
                Need(1, line, nothing);
                in.slot = static_cast<uint16_t>(depth_ - 1);
                break;
            case OpClass::Output:
                Need(1, line, nothing);
                NeedClosedBlocks(line);
                in.slot = static_cast<uint16_t>(depth_ - 1);
                break;
            case OpClass::Block:
                Need(2, line, "ANB and ORB need two loaded results");
                in.slot = static_cast<uint16_t>(depth_ - 2);
                --depth_;
                loadLines_.pop_back();
                break;
            case OpClass::Stack:
                TrackOutputStack(in, s.op, line);
                break;
            case OpClass::End:
                NeedClosedBlocks(line);
                if (saved_ > 0)
                    throw ProgramError(line, "the output stack is not empty at END");
                if (const auto* open = zones_.Innermost()) {
                    throw ProgramError(line, "MC N" + std::to_string(open->number) + " at line " +
                                                 std::to_string(open->place) +
                                                 " is not closed by an MCR");
                }
                break;
        }
        outputSeen_ = kind == OpClass::Output;
    }

    void TrackOutputStack(Instruction& in, Op op, int line) {
        if (op == Op::Mps) {
            Need(1, line, "nothing is loaded for MPS to push");
            static_assert(kOutputStackDepth == 11, "the message names the MPS one too many");
            if (saved_ >= kOutputStackDepth)
                throw ProgramError(line, "a 12th MPS overflows the output stack");
            in.aux = static_cast<uint8_t>(saved_++);
        } else {
            if (saved_ == 0)
                throw ProgramError(line,
                                   std::string(MnemonicOf(op)) + " finds the output stack empty");
            in.aux = static_cast<uint8_t>(saved_ - 1);
            saved_ -= op == Op::Mpp ? 1 : 0;
        }
        in.slot = static_cast<uint16_t>(depth_ - 1);
    }

    void TrackZones(Instruction& in, const Statement& s, int line) {
        // Taken before the zone opens, so an MC carries the level outside its own zone. For an
        // outermost zone the MC has level 0 and the statements inside have 1.
        in.level = static_cast<uint8_t>(zones_.Depth());
        std::string refusal;
        if (s.op == Op::Mc)
            refusal = zones_.Open(s.operands[0].value, line);
        else if (s.op == Op::Mcr)
            refusal = zones_.Close(s.operands[0].value);
        if (!refusal.empty())
            throw ProgramError(line, refusal);
        // An MCR is given the level left after closing, so it too stands outside the zone it ends.
        if (s.op == Op::Mcr)
            in.level = static_cast<uint8_t>(zones_.Depth());
    }

    Instruction Place(const Statement& s, int line) {
        Instruction in;
        in.code = CodeOf(s);
        in.aux = OutcomesOf(s.comparison);
        Track(in, s, line);
        TrackZones(in, s, line);
        const CodeLayout& layout = LayoutOf(in.code);
        in.a = Slot(layout.a, s, line);
        in.b = Slot(layout.b, s, line);
        in.c = Slot(layout.c, s, line);
        return in;
    }

    // The value the runtime keeps in a slot of the instruction's layout.
    uint16_t Slot(const CodeSlot& slot, const Statement& s, int line) {
        if (slot.field == CodeField::Memory)
            return static_cast<uint16_t>(program_.memorySlots++);
        if (slot.operand < 0)
            return 0;
        const Operand& operand = s.operands[static_cast<size_t>(slot.operand)];
        switch (slot.field) {
            case CodeField::Bit:
            case CodeField::CompareBits:
                return static_cast<uint16_t>(BitIndex(operand));
            case CodeField::Word:
                return Word(operand, line);
            case CodeField::Timer:
            case CodeField::Counter:
                return static_cast<uint16_t>(operand.value);
            default:
                return 0;
        }
    }
};

}  // namespace

PlcProgram LoadProgram(const std::vector<std::string>& lines) {
    return Loader().Load(lines);
}

PlcProgram LoadProgramText(std::string_view text) {
    return Loader().Load(TextLines(text));
}

}  // namespace vornlet
