#include "engine/render/resource/relocatable_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace rk::vadrel {
namespace {

void PutBig(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

uint32_t Native(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t value;
    std::memcpy(&value, &bytes[at], sizeof(value));
    return value;
}

// A block with the flagged header: data of 32 bytes from 16, the table behind it.
std::vector<uint8_t> FlaggedBlock(const std::vector<uint32_t>& entries) {
    std::vector<uint8_t> bytes(16 + 32 + 4 * entries.size(), 0);
    PutBig(bytes, 0, 0x80000000u | 0x1234);
    PutBig(bytes, 8, 48);
    PutBig(bytes, 12, static_cast<uint32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) PutBig(bytes, 48 + 4 * i, entries[i]);
    return bytes;
}

// A block with the plain header: data from 20 (24 bytes), the counted table behind it.
std::vector<uint8_t> PlainBlock(const std::vector<uint32_t>& entries) {
    std::vector<uint8_t> bytes(20 + 24 + 4 + 4 * entries.size(), 0);
    PutBig(bytes, 12, 20);
    PutBig(bytes, 16, 44);
    PutBig(bytes, 44, static_cast<uint32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) PutBig(bytes, 48 + 4 * i, entries[i]);
    return bytes;
}

TEST(RelocatableDataTest, EmptyTablesLeaveTheBlockAndTellTheHeaderApart) {
    for (bool flagged : {true, false}) {
        std::vector<uint8_t> block = flagged ? FlaggedBlock({}) : PlainBlock({});
        const std::vector<uint8_t> before = block;
        const RelocationResult result = RelocatableData::ResolveOffsets(block.data(), block.size());
        EXPECT_TRUE(result.done);
        EXPECT_EQ(result.flaggedHeader, flagged);
        EXPECT_EQ(block, before);
    }
}

TEST(RelocatableDataTest, ResolvedFieldsAreRelativeToThemselvesAndUnresolveRestoresTheBlock) {
    for (bool flagged : {true, false}) {
        // The third entry is not 4-aligned: it addresses the field at 8.
        std::vector<uint8_t> block = flagged ? FlaggedBlock({0, 12, 10}) : PlainBlock({0, 12, 10});
        const size_t data = flagged ? 16 : 20;
        PutBig(block, data + 0, 16);
        PutBig(block, data + 12, 4);
        PutBig(block, data + 8, 0xABCD0000u);
        const std::vector<uint8_t> before = block;
        ASSERT_TRUE(RelocatableData::ResolveOffsets(block.data(), block.size()).done);
        EXPECT_EQ(Native(block, data + 0), 16u);
        EXPECT_EQ(Native(block, data + 12), static_cast<uint32_t>(4 - 12)) << "a backward reference";
        EXPECT_EQ(Native(block, data + 8), 0xABCD0000u - 8u);
        const RelocationResult back = UnresolveOffsetTable(block.data(), block.size());
        EXPECT_TRUE(back.done);
        EXPECT_EQ(back.flaggedHeader, flagged);
        EXPECT_EQ(block, before);
    }
}

TEST(RelocatableDataTest, DataOffsetsResolveAsThePlainHeaderWhateverTheFirstWord) {
    std::vector<uint8_t> block = PlainBlock({4});
    PutBig(block, 0, 0x80000003u);
    PutBig(block, 24, 20);
    const RelocationResult result = RelocatableData::ResolveDataOffsets(block.data(), block.size());
    EXPECT_TRUE(result.done);
    EXPECT_FALSE(result.flaggedHeader);
    EXPECT_EQ(Native(block, 24), 16u);
}

// Every refusal leaves the block as it was: no field is half rewritten.
TEST(RelocatableDataTest, TablesAndFieldsOutsideTheBlockAreRefusedUntouched) {
    struct Case {
        const char* what;
        std::vector<uint8_t> block;
    };
    std::vector<Case> cases;
    cases.push_back({"short flagged header", std::vector<uint8_t>{0x80, 0, 0, 0, 0, 0, 0, 0}});
    cases.push_back({"short plain header", std::vector<uint8_t>(12, 0)});
    {
        std::vector<uint8_t> b = FlaggedBlock({0, 4});
        PutBig(b, 12, 0x40000000u);
        cases.push_back({"count past the block", b});
    }
    {
        std::vector<uint8_t> b = FlaggedBlock({0, 4});
        PutBig(b, 8, 0xFFFFFFF0u);
        cases.push_back({"table past the block", b});
    }
    cases.push_back({"field past the data", FlaggedBlock({0, 40})});
    cases.push_back({"field at the end of the data", PlainBlock({0, 36})});
    {
        std::vector<uint8_t> b = PlainBlock({0});
        PutBig(b, 12, 0x7FFFFFFFu);
        cases.push_back({"data past the block", b});
    }
    {
        std::vector<uint8_t> b = PlainBlock({0});
        PutBig(b, 16, static_cast<uint32_t>(b.size() - 2));
        cases.push_back({"table count cut off", b});
    }
    for (Case& c : cases) {
        const std::vector<uint8_t> before = c.block;
        const RelocationResult result = RelocatableData::ResolveOffsets(c.block.data(), c.block.size());
        EXPECT_FALSE(result.done) << c.what;
        EXPECT_NE(result.reason, nullptr) << c.what;
        EXPECT_EQ(c.block, before) << c.what;
        EXPECT_FALSE(RelocatableData::UnresolveOffsets(c.block.data(), c.block.size()).done) << c.what;
    }
    EXPECT_FALSE(RelocatableData::ResolveOffsets(nullptr, 0).done);
}

}  // namespace
}  // namespace rk::vadrel
