// The instruction table held to the compile check's own statement parser: every record, with
// operands of every device family, through the table-driven decoder and through the check's
// parser, which must read each mnemonic as the same part of a rung with the same contact kind.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/command/CommandInterpreter.h"
#include "core/compiler/RungCheck.h"
#include "core/compiler/StatementTable.h"
#include "core/device/InstructionSet.h"

namespace vornlet {
namespace {

using Part = CheckedMnemonic::Part;

// What the check must read a record's mnemonic as, from the record alone.
CheckedMnemonic Expected(const InstructionRecord& r) {
    const ElementKind kind = r.drawnBy;
    switch (r.form) {
        case StatementForm::Load:
            return {Part::Load, kind};
        case StatementForm::And:
            return {Part::And, kind};
        case StatementForm::Or:
            return {Part::Or, kind};
        case StatementForm::None:
            break;
    }
    switch (r.op) {
        case Op::Anb:
            return {Part::Anb, ElementKind::Empty};
        case Op::Orb:
            return {Part::Orb, ElementKind::Empty};
        case Op::Mps:
            return {Part::Mps, ElementKind::Empty};
        case Op::Mrd:
            return {Part::Mrd, ElementKind::Empty};
        case Op::Mpp:
            return {Part::Mpp, ElementKind::Empty};
        case Op::Inv:
            return {Part::Inv, ElementKind::Empty};
        default:
            return {Part::Output, ElementKind::Empty};
    }
}

// One operand of each device family; M250 so that CMP's three bits still fit.
const std::vector<std::string> kSamples = {"X001", "Y002", "M250", "S004", "T005",
                                           "C006", "D007", "K8",   "N1"};

// A line of the record with sample at position at and, elsewhere, the first sample its role
// takes; OUT's set value only where the coil is a timer or counter.
std::vector<std::string> LineWith(const InstructionRecord& r, size_t at,
                                  const std::string& sample) {
    std::vector<std::string> words = {std::string(r.mnemonic)};
    for (size_t k = 0; k < r.operands; ++k) {
        if (k == at) {
            words.push_back(sample);
            continue;
        }
        for (const std::string& other : kSamples) {
            if (OperandRefusal("a test", r.roles[k], other).empty()) {
                words.push_back(r.op == Op::Out && k == 0 ? "T005" : other);
                break;
            }
        }
    }
    const bool timed = words.size() > 1 && (words[1][0] == 'T' || words[1][0] == 'C');
    if (r.op == Op::Out && !timed)
        words.resize(2);
    return words;
}

StatementDecode Decode(const std::vector<std::string>& line) {
    const std::vector<std::string_view> words(line.begin(), line.end());
    return DecodeStatement(words);
}

std::string Text(const std::vector<std::string>& line) {
    std::string text;
    for (const std::string& w : line)
        text += (text.empty() ? "" : " ") + w;
    return text;
}

TEST(InstructionTableTest, DecoderAndCheckParserReadEveryRecordAlike) {
    for (const InstructionRecord& r : kInstructions) {
        SCOPED_TRACE(std::string(r.mnemonic));
        const CheckedMnemonic want = Expected(r);
        const CheckedMnemonic read = ReadCheckedMnemonic(r.mnemonic);
        EXPECT_EQ(read.part, want.part);
        EXPECT_EQ(read.kind, want.kind);
        ASSERT_EQ(FindInstruction(r.mnemonic), &r);
        if (r.operands == 0) {
            const StatementDecode bare = Decode({std::string(r.mnemonic)});
            ASSERT_TRUE(bare.statement) << bare.reason;
            EXPECT_EQ(bare.statement->op, r.op);
            EXPECT_FALSE(Decode({std::string(r.mnemonic), "X001"}).statement);
            continue;
        }
        EXPECT_FALSE(Decode({std::string(r.mnemonic)}).statement);
        for (size_t at = 0; at < r.operands; ++at) {
            for (const std::string& sample : kSamples) {
                const std::vector<std::string> line = LineWith(r, at, sample);
                SCOPED_TRACE(Text(line));
                const StatementDecode decoded = Decode(line);
                const bool roleTakes = OperandRefusal("a test", r.roles[at], sample).empty();
                EXPECT_EQ(decoded.statement.has_value(), roleTakes) << decoded.reason;
                if (!decoded.statement) {
                    EXPECT_FALSE(decoded.reason.empty());
                    continue;
                }
                EXPECT_EQ(decoded.statement->op, r.op);
                EXPECT_EQ(decoded.statement->comparison, r.comparison);
                // The check reads the words of a statement it is given by the mnemonic alone.
                const CheckedMnemonic again = ReadCheckedMnemonic(line[0]);
                EXPECT_EQ(again.part, want.part);
                EXPECT_EQ(again.kind, want.kind);
            }
        }
    }
}

// Every mnemonic the check's parser reads as part of a condition or the stacks is one of the
// table's, and the table's word for the same part and kind.
TEST(InstructionTableTest, CheckParserKnowsNoMnemonicTheTableLacks) {
    std::vector<std::string> candidates = {"ANB",  "ANI", "ANDI", "ORB",  "ORI",  "MPS", "MRD",
                                           "MPP",  "INV", "END",  "OUT",  "ld",   "LDX", "AN",
                                           "ORBX", "MP",  "IN",   "LD=>", "AND<<"};
    for (const std::string prefix : {"LD", "AND", "OR"}) {
        for (const std::string suffix :
             {"", "I", "P", "F", "=", ">", "<", "<>", "<=", ">=", "N", "=="})
            candidates.push_back(prefix + suffix);
    }
    for (const std::string& m : candidates) {
        SCOPED_TRACE(m);
        const CheckedMnemonic read = ReadCheckedMnemonic(m);
        const InstructionRecord* record = FindInstruction(m);
        if (record == nullptr) {
            EXPECT_EQ(read.part, Part::Output);
            std::vector<std::string_view> words = {m, "X001"};
            EXPECT_EQ(DecodeStatement(words).reason, "unknown instruction \"" + m + "\"");
            continue;
        }
        EXPECT_EQ(read.part, Expected(*record).part);
        EXPECT_EQ(read.kind, Expected(*record).kind);
    }
}

TEST(InstructionTableTest, OutTakesASetValueExactlyForTimersAndCounters) {
    EXPECT_TRUE(Decode({"OUT", "T005", "K10"}).statement);
    EXPECT_TRUE(Decode({"OUT", "C006", "D007"}).statement);
    EXPECT_TRUE(Decode({"OUT", "Y002"}).statement);
    EXPECT_EQ(Decode({"OUT", "T005"}).reason, "OUT T005 needs a set value (K or D)");
    EXPECT_EQ(Decode({"OUT", "Y002", "K1"}).reason, "OUT Y002 takes no set value");
    EXPECT_EQ(Decode({"OUT"}).reason, "OUT takes 1 operand");
    EXPECT_EQ(Decode({"OUT", "T005", "K1", "K2"}).reason, "OUT takes 2 operands");
}

// The statement forms and the command window's lists are views of the records.
TEST(InstructionTableTest, ViewsOfTheTableKeepTheirWords) {
    std::string forms;
    for (const StatementForms& f : kStatementForms)
        forms += std::string(f.load) + "/" + std::string(f.andForm) + "/" + std::string(f.orForm) +
                 std::to_string(f.operands) + " ";
    EXPECT_EQ(forms,
              "LD/AND/OR1 LDI/ANI/ORI1 LDP/ANDP/ORP1 LDF/ANDF/ORF1 LD=/AND=/OR=2 LD>/AND>/OR>2 "
              "LD</AND</OR<2 LD<>/AND<>/OR<>2 LD<=/AND<=/OR<=2 LD>=/AND>=/OR>=2 ");
    EXPECT_EQ(OutputInstructionHint(), "[SET.RST.PLS.PLF.MC.MCR]");
    std::string boxes;
    for (const std::string_view m : MnemonicsDrawnBy(ElementKind::FunctionBox, 2))
        boxes += std::string(m) + " ";
    for (const std::string_view m : MnemonicsDrawnBy(ElementKind::FunctionBox, 3))
        boxes += std::string(m) + " ";
    EXPECT_EQ(boxes, "MOV ROR ROL SHR SHL ADD SUB MUL DIV WAND WOR WXOR CMP ");
    std::string outputs;
    for (const std::string_view m : MnemonicsDrawnBy(ElementKind::OutputInstruction))
        outputs += std::string(m) + " ";
    EXPECT_EQ(outputs, "SET RST PLS PLF INC DEC MC MCR ");
}

}  // namespace
}  // namespace vornlet
