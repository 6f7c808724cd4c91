#include "engine/render/base/chunk_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tools/shader_chunk/chunk_writer.h"

namespace {

using rk::vadrel::ChunkReader;
using tools::chunk::ChunkWriter;

std::vector<uint8_t> OneChunk(const std::string& name, const std::vector<uint8_t>& payload) {
    ChunkWriter writer;
    writer.BeginChunk("RKVADREL", name);
    writer.EndChunk();
    std::vector<uint8_t> bytes = writer.Bytes();
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    const uint32_t size = static_cast<uint32_t>(bytes.size() - 8);
    bytes[8] = static_cast<uint8_t>(size >> 24);
    bytes[9] = static_cast<uint8_t>(size >> 16);
    bytes[10] = static_cast<uint8_t>(size >> 8);
    bytes[11] = static_cast<uint8_t>(size);
    return bytes;
}

struct NameCase {
    const char* name;
    uint64_t payloadOffset;
};
class ChunkNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ChunkNameTest, NamesArePaddedToFourBytesWithTheirNul) {
    const std::vector<uint8_t> bytes = OneChunk(GetParam().name, {1, 2, 3, 4});
    ChunkReader reader;
    reader.Init(bytes.data(), bytes.size());
    uint64_t end = 0;
    const char* name = nullptr;
    ASSERT_TRUE(reader.EnterChunk("RKVADREL", &end, &name));
    EXPECT_STREQ(name, GetParam().name);
    EXPECT_EQ(reader.GetPosition(), GetParam().payloadOffset);
    EXPECT_EQ(end, bytes.size());
}

INSTANTIATE_TEST_SUITE_P(Table, ChunkNameTest, ::testing::Values(
    NameCase{"", 16}, NameCase{"abc", 16}, NameCase{"abcd", 20}, NameCase{"shaders/sprite.hlsl", 32}));

TEST(ChunkReaderTest, SizeOneBytePastTheBlockFailsAtTheTag) {
    std::vector<uint8_t> bytes = OneChunk("x", {1, 2, 3, 4});
    bytes[11] += 1;
    ChunkReader reader;
    reader.Init(bytes.data(), bytes.size());
    EXPECT_FALSE(reader.EnterChunk("RKVADREL", nullptr, nullptr));
    EXPECT_EQ(reader.GetPosition(), 0u);
}

TEST(ChunkReaderTest, WrongTagLeavesThePositionForTheNextProbe) {
    const std::vector<uint8_t> bytes = OneChunk("", {});
    ChunkReader reader;
    reader.Init(bytes.data(), bytes.size());
    EXPECT_FALSE(reader.EnterChunk("RVSHV001", nullptr, nullptr));
    EXPECT_EQ(reader.GetPosition(), 0u);
    EXPECT_TRUE(reader.EnterChunk("RKVADREL", nullptr, nullptr));
}

TEST(ChunkReaderTest, BlocksShorterThanAHeaderFailEveryTag) {
    const std::vector<uint8_t> bytes = OneChunk("", {});
    for (uint64_t size = 0; size < 12; ++size) {
        ChunkReader reader;
        reader.Init(bytes.data(), size);
        EXPECT_FALSE(reader.EnterChunk("RKVADREL", nullptr, nullptr)) << size;
    }
}

TEST(ChunkReaderTest, NameWithoutNulInTheBlockFails) {
    const uint8_t bytes[16] = {'R', 'K', 'V', 'A', 'D', 'R', 'E', 'L', 0, 0, 0, 8, 'a', 'b', 'c', 'd'};
    ChunkReader reader;
    reader.Init(bytes, sizeof(bytes));
    EXPECT_FALSE(reader.EnterChunk("RKVADREL", nullptr, nullptr));
    EXPECT_EQ(reader.GetPosition(), 0u);
}

TEST(ChunkReaderTest, PrimitivesReadBigEndianAndCheckTheirWidth) {
    const uint8_t bytes[] = {0x00, 0x00, 0x00, 0x04,   // inner size 4: nothing follows
                             0x3F, 0x80, 0x00, 0x00,   // 1.0f
                             0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02,  // u64
                             0x00, 0x00, 0x00, 0x08,   // block end 8 bytes on
                             0x00, 0x00, 0x00, 0x05, 'h', 'e', 'l', 'l', 'o'};  // blob short of padding
    ChunkReader reader;
    reader.Init(bytes, sizeof(bytes));
    uint32_t inner = 99;
    ASSERT_TRUE(reader.ReadInnerSize(&inner));
    EXPECT_EQ(inner, 0u);
    float value = 0;
    ASSERT_TRUE(reader.ReadFloat(&value));
    EXPECT_EQ(value, 1.0f);
    uint64_t wide = 0;
    ASSERT_TRUE(reader.ReadU64(&wide));
    EXPECT_EQ(wide, (uint64_t{1} << 32) | 2);
    uint64_t end = 0;
    ASSERT_TRUE(reader.ReadBlockEnd(&end));
    EXPECT_EQ(end, 16u + 8u);
    const uint64_t before = reader.GetPosition();
    uint32_t length = 0;
    const uint8_t* blob = nullptr;
    EXPECT_FALSE(reader.ReadBlob(&length, &blob));  // its padding runs past the block
    EXPECT_EQ(reader.GetPosition(), before);
    reader.Init(bytes, sizeof(bytes));
    reader.SetPosition(sizeof(bytes) - 2);
    EXPECT_FALSE(reader.ReadU32(&inner));
}

TEST(ChunkReaderTest, InnerSizeThatCannotCountItselfIsRefused) {
    const uint8_t bytes[4] = {0, 0, 0, 3};
    ChunkReader reader;
    reader.Init(bytes, sizeof(bytes));
    uint32_t size = 0;
    EXPECT_FALSE(reader.ReadInnerSize(&size));
    EXPECT_EQ(reader.GetPosition(), 0u);
}

}  // namespace
