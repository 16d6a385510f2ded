// The device image as Modbus carries it: the reads of one poll, and each address decoded into
// the device it stands for; the program registers read last.
#include <gtest/gtest.h>

#include "core/live/LiveImages.h"
#include "core/plc/ModbusMap.h"

namespace vornlet {
namespace {

using Table = ModbusTable;

TEST(ModbusMapTest, OnePollReadsEveryAddressOnceWithinTheRequestLimits) {
    const std::vector<ModbusBlock> expected = {
        {Table::Coils, 0, 1536},
        {Table::HoldingRegisters, 0, 125},
        {Table::HoldingRegisters, 125, 125},
        {Table::HoldingRegisters, 250, 125},
        {Table::HoldingRegisters, 375, 125},
        {Table::HoldingRegisters, 500, 125},
        {Table::HoldingRegisters, 625, 125},
        {Table::HoldingRegisters, 750, 18},
        {Table::InputRegisters, 0, 4},  // the program the controller runs
    };
    EXPECT_EQ(ImageReadBlocks(), expected);
}

// One address of a block set to a value, every other address of the block zero: the device
// the image then shows, and what it shows.
struct DecodeCase {
    ModbusBlock block;
    int offset;  // within the block
    uint16_t value;
    const char* device;
    int shown;  // the bit or the word
};

const DecodeCase kDecodeCases[] = {
    {{Table::Coils, 0, 1536}, 0, 1, "X000", 1},
    {{Table::Coils, 0, 1536}, 255, 1, "X255", 1},
    {{Table::Coils, 0, 1536}, 256, 1, "Y000", 1},
    {{Table::Coils, 0, 1536}, 513, 1, "M001", 1},
    {{Table::Coils, 0, 1536}, 770, 1, "S002", 1},
    {{Table::Coils, 0, 1536}, 1024, 0xff00, "T000", 1},  // any value but zero is on
    {{Table::Coils, 0, 1536}, 1535, 1, "C255", 1},
    {{Table::Coils, 0, 1536}, 256, 0, "Y000", 0},
    {{Table::HoldingRegisters, 0, 125}, 7, 40, "D007", 40},
    {{Table::HoldingRegisters, 125, 125}, 3, 7, "D128", 7},
    {{Table::HoldingRegisters, 250, 125}, 5, 0xffff, "D255", -1},
    {{Table::HoldingRegisters, 250, 125}, 6, 0x8000, "T000", -32768},
    {{Table::HoldingRegisters, 500, 125}, 19, 0x7fff, "C007", 32767},
    {{Table::HoldingRegisters, 750, 18}, 17, 3, "C255", 3},
};

TEST(ModbusMapTest, EachAddressShowsItsDevice) {
    for (const DecodeCase& c : kDecodeCases) {
        SCOPED_TRACE(c.device);
        std::vector<uint16_t> values(static_cast<size_t>(c.block.count), 0);
        values[static_cast<size_t>(c.offset)] = c.value;
        DeviceImage image;
        // Every bit and word set beforehand, so that the block's zeros show too.
        image.bits.fill(1);
        image.words.fill(99);
        ASSERT_TRUE(StoreBlock(image, c.block, values));
        const Operand device = *ParseOperand(c.device).operand;
        const auto at = [&c](int offset) { return static_cast<size_t>(c.block.first + offset); };
        const int other = c.offset == 0 ? 1 : 0;
        if (c.block.table == Table::Coils) {
            EXPECT_EQ(image.Bit(device.type, device.value), c.shown != 0);
            EXPECT_EQ(image.bits[at(other)], 0);
        } else {
            EXPECT_EQ(OperandValue(image, c.device), c.shown);
            EXPECT_EQ(image.words[at(other)], 0);
            // Outside the block the image is as it was.
            EXPECT_EQ(image.words[at(c.block.count) % image.words.size()], 99);
        }
    }
}

TEST(ModbusMapTest, ValuesThatDoNotFitTheBlockLeaveTheImageAlone) {
    struct Refused {
        ModbusBlock block;
        size_t values;
    };
    const Refused refused[] = {
        {{Table::HoldingRegisters, 0, 125}, 124},  // a short answer
        {{Table::HoldingRegisters, 0, 125}, 126},
        {{Table::Coils, 1530, 7}, 7},  // beyond the last coil
        {{Table::HoldingRegisters, 760, 9}, 9},
        {{Table::Coils, -1, 2}, 2},
        {{Table::InputRegisters, 0, 4}, 4},  // the program: not in the device image
    };
    for (const Refused& r : refused) {
        DeviceImage image;
        EXPECT_FALSE(StoreBlock(image, r.block, std::vector<uint16_t>(r.values, 1)))
            << r.block.first << "+" << r.block.count;
        EXPECT_EQ(image.bits, DeviceImage{}.bits);
        EXPECT_EQ(image.words, DeviceImage{}.words);
    }
}

TEST(ModbusMapTest, APollAsksBlockByBlockAndGivesTheWholeImage) {
    ImagePoll poll;
    int asked = 0;
    while (const ModbusBlock* block = poll.Next()) {
        ++asked;
        std::vector<uint16_t> values(static_cast<size_t>(block->count));
        for (int k = 0; k < block->count; ++k)
            values[static_cast<size_t>(k)] = static_cast<uint16_t>(block->first + k);
        ASSERT_TRUE(poll.Take(values));
    }
    EXPECT_EQ(asked, 9);
    EXPECT_TRUE(poll.Complete());
    EXPECT_FALSE(poll.Take({1}));
    EXPECT_FALSE(poll.Image().Bit(DeviceType::X, 0));
    EXPECT_TRUE(poll.Image().Bit(DeviceType::X, 1));
    EXPECT_EQ(poll.Image().Word(DeviceType::D, 200), 200);
    EXPECT_EQ(poll.Image().Word(DeviceType::C, 255), 767);
    EXPECT_EQ(poll.Program(), (ProgramStamp{1, 0x00020003u}));  // registers 0-3 held 0, 1, 2, 3
}

TEST(ModbusMapTest, ProgramRegistersOfTheWrongSizeStopThePoll) {
    ImagePoll poll;
    while (poll.Next()->table != Table::InputRegisters)
        ASSERT_TRUE(poll.Take(std::vector<uint16_t>(static_cast<size_t>(poll.Next()->count), 0)));
    EXPECT_FALSE(poll.Take({0, 3, 0}));
    EXPECT_FALSE(poll.Complete());
}

TEST(ModbusMapTest, AShortAnswerStopsThePoll) {
    ImagePoll poll;
    EXPECT_FALSE(poll.Take(std::vector<uint16_t>(1535, 0)));
    EXPECT_FALSE(poll.Complete());
    EXPECT_EQ(poll.Next()->table, Table::Coils);
}

TEST(ModbusMapTest, InputsAndRegistersAreWrittenWhereTheyAreRead) {
    EXPECT_EQ(InputCoil(0), 0);
    EXPECT_EQ(InputCoil(255), 255);
    EXPECT_EQ(DataRegister(0), 0);
    EXPECT_EQ(DataRegister(17), 17);
}

}  // namespace
}  // namespace vornlet
