#include "src/game/match/replay/operation_stream.h"

#include <gtest/gtest.h>

#include <vector>

namespace Gumo::Replay {
namespace {

std::vector<uint8_t> Encode(const std::vector<uint8_t>& frames, bool raw = false,
                            size_t capacity = 4096) {
    std::vector<uint8_t> buffer(capacity);
    FlatStreamStore store(buffer);
    OperationStreamWriter<FlatStreamStore> writer(raw);
    for (uint8_t op : frames) {
        if (!writer.Append(op, store)) break;
    }
    buffer.resize(store.Size());
    return buffer;
}

std::vector<uint8_t> Decode(const std::vector<uint8_t>& stream, size_t frames, bool raw = false) {
    OperationStreamReader reader;
    reader.Reset(stream, raw);
    std::vector<uint8_t> out;
    for (size_t i = 0; i < frames; ++i) out.push_back(reader.Next());
    return out;
}

struct StreamCase {
    const char* name;
    std::vector<uint8_t> frames;
    bool raw;
    std::vector<uint8_t> stored;
};

class OperationStreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(OperationStreamTest, EncodesAndPlaysBack) {
    const StreamCase& c = GetParam();
    const std::vector<uint8_t> stored = Encode(c.frames, c.raw);
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(Decode(stored, c.frames.size(), c.raw), c.frames);
}

std::vector<uint8_t> Repeat(uint8_t op, size_t n) { return std::vector<uint8_t>(n, op); }

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Table, OperationStreamTest,
    ::testing::Values(
        StreamCase{"ThreeHundredIdleFrames", Repeat(0, 300), false, {0x80, 255, 0x80, 43}},
        StreamCase{"OneFrame", {5}, false, {5}},
        StreamCase{"TwoEqualFrames", {5, 5}, false, {0x85, 1}},
        StreamCase{"FullRunThenOneMore", Repeat(3, 257), false, {0x83, 255, 3}},
        StreamCase{"EveryFrameDiffers", {1, 2, 4, 8, 16, 32}, false, {1, 2, 4, 8, 16, 32}},
        StreamCase{"RunThenChange", Concat(Repeat(1, 3), {2, 2, 1}), false, {0x81, 2, 0x82, 1, 1}},
        StreamCase{"RawKeepsSkillCode", {0x90, 0x90, 0}, true, {0x90, 0x90, 0}}),
    [](const auto& info) { return info.param.name; });

TEST(OperationStreamTest, EmptyStreamReadsIdleAndFinishes) {
    OperationStreamReader reader;
    reader.Reset({}, false);
    EXPECT_FALSE(reader.IsFinished());
    EXPECT_EQ(reader.Next(), 0);
    EXPECT_TRUE(reader.IsFinished());
    EXPECT_EQ(reader.Next(), 0);
}

TEST(OperationStreamTest, StreamEndingEarlyReadsIdleAfterwards) {
    const std::vector<uint8_t> stream = Encode({7, 7, 7});
    EXPECT_EQ(Decode(stream, 5), (std::vector<uint8_t>{7, 7, 7, 0, 0}));
}

// A marker bit in a recorded operation would make the reader take the next frame for a count.
TEST(OperationStreamTest, MarkerBitNeverReachesAPlainStream) {
    const std::vector<uint8_t> frames = {0x90, 3, 4};
    const std::vector<uint8_t> stored = Encode(frames);
    EXPECT_EQ(Decode(stored, 3), (std::vector<uint8_t>{0x10, 3, 4}));
}

TEST(OperationStreamTest, FullStoreRefusesTheFrame) {
    std::vector<uint8_t> buffer(2);
    FlatStreamStore store(buffer);
    OperationStreamWriter<FlatStreamStore> writer;
    EXPECT_TRUE(writer.Append(1, store));
    EXPECT_TRUE(writer.Append(2, store));
    EXPECT_FALSE(writer.Append(3, store));
    EXPECT_FALSE(writer.Append(3, store));
    EXPECT_FALSE(writer.Append(2, store)) << "a repeat needs room for its count byte";
}

TEST(OperationStreamTest, MarkerCutOffFromItsCountPlaysOneFrame) {
    const std::vector<uint8_t> stream = {0x84};
    EXPECT_EQ(Decode(stream, 3), (std::vector<uint8_t>{4, 0, 0}));
}

}  // namespace
}  // namespace Gumo::Replay
