#include "src/system/checksum.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "src/system/oo_crc32_ieee.h"

namespace {

TEST(ChecksumTest, WorkedValues) {
    EXPECT_EQ(Checksum32("abc", 3), 0xD9D5C2DBu);
    EXPECT_EQ(Checksum16("abc", 3), 0xC2DBu);
    EXPECT_EQ(Checksum32("123456789", 9), 0x7EAD5C77u);
    EXPECT_EQ(Checksum16("123456789", 9), 0x5C77u);
    EXPECT_EQ(DataBin::Checksum16("123456789", 9), 0x5C77u);
}

// Byte by byte, as the stored checksums were first made.
uint32_t UpdateByteByByte(uint32_t running, const uint8_t* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        uint32_t entry = ((running ^ bytes[i]) & 0xFFu) << 24;
        for (int bit = 0; bit < 8; ++bit) entry = (entry & 0x80000000u) != 0 ? (entry << 1) ^ 0x04C11DB7u : entry << 1;
        running = entry ^ (running >> 8);
    }
    return running;
}

// Every length around the eight-byte stride, from every start within a word and from running
// values carried over from an earlier range.
TEST(ChecksumTest, AnyLengthStartAndRunningValueMatchTheByteUpdate) {
    std::vector<uint8_t> bytes(96);
    uint32_t seed = 0x12345678u;
    for (uint8_t& byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(seed >> 24);
    }
    for (const uint32_t running : {0xFFFFFFFFu, 0u, 0x80000001u, 0x7EAD5C77u}) {
        for (size_t start = 0; start < 8; ++start) {
            for (size_t length = 0; length + start <= bytes.size() && length <= 40; ++length) {
                SCOPED_TRACE(testing::Message() << "running " << running << " start " << start << " length " << length);
                EXPECT_EQ(ChecksumUpdate(running, bytes.data() + start, length),
                          UpdateByteByByte(running, bytes.data() + start, length));
            }
        }
    }
    EXPECT_EQ(Checksum32(bytes.data(), bytes.size()), ~UpdateByteByByte(0xFFFFFFFFu, bytes.data(), bytes.size()));
}

TEST(ChecksumTest, EmptyOrNullRangesGiveZero) {
    EXPECT_EQ(Checksum32("abc", 0), 0u);
    EXPECT_EQ(Checksum16("abc", 0), 0u);
    EXPECT_EQ(Checksum32(nullptr, 5), 0u);
    EXPECT_EQ(Checksum16(nullptr, 5), 0u);
}

TEST(ChecksumTest, TrailingChecksumCoversAllButTheLastTwoBytes) {
    uint8_t block[32];
    for (uint8_t i = 0; i < 32; ++i) block[i] = static_cast<uint8_t>(i * 7);
    const uint16_t written = WriteTrailingCrc16(block, sizeof(block));
    EXPECT_EQ(written, Checksum16(block, 30));
    EXPECT_EQ(block[30], written & 0xFF);
    EXPECT_EQ(block[31], written >> 8);
    block[31] ^= 0xFF;  // the trailer itself is not covered
    EXPECT_EQ(WriteTrailingCrc16(block, sizeof(block)), written);
}

TEST(ChecksumTest, ConcurrentCallsKeepTheirOwnRunningValue) {
    // Save workers checksum blocks while the main thread checksums others.
    std::vector<uint8_t> a(4096, 0x5A), b(4096, 0xA5);
    const uint32_t expectedA = Checksum32(a.data(), a.size());
    const uint32_t expectedB = Checksum32(b.data(), b.size());
    bool okA = true, okB = true;
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i) okA &= Checksum32(a.data(), a.size()) == expectedA;
    });
    for (int i = 0; i < 200; ++i) okB &= Checksum32(b.data(), b.size()) == expectedB;
    worker.join();
    EXPECT_TRUE(okA);
    EXPECT_TRUE(okB);
}

TEST(StreamingChecksumTest, MatchesTheOneShotOverSplitRanges) {
    Math::clsOOCrc32IEEE crc;
    EXPECT_TRUE(crc.Update("1234", 4));
    EXPECT_TRUE(crc.Update(nullptr, 0));
    EXPECT_FALSE(crc.Update(nullptr, 3));  // and the running value stays
    EXPECT_TRUE(crc.Update("56789", 5));
    uint8_t out[4] = {};
    EXPECT_FALSE(crc.GetResult(out, 3));
    ASSERT_TRUE(crc.GetResult(out, sizeof(out)));
    uint32_t value;
    std::memcpy(&value, out, 4);
    EXPECT_EQ(value, 0x7EAD5C77u);
    EXPECT_EQ(crc.GetResultSize(), 4u);
    crc.Reset();
    crc.Update("abc", 3);
    crc.GetResult(out, 4);
    std::memcpy(&value, out, 4);
    EXPECT_EQ(value, 0xD9D5C2DBu);
}

}  // namespace
