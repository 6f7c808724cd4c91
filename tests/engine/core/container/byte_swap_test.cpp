#include "engine/core/container/byte_swap.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qel::ut {
namespace {

TEST(ByteSwapTest, ReversesTheBytesOfEveryWord) {
    const uint8_t bytes32[] = {0x11, 0x22, 0x33, 0x44, 0xA1, 0xB2, 0xC3, 0xD4};
    uint32_t source32[2];
    std::memcpy(source32, bytes32, sizeof(bytes32));
    uint32_t out32[2] = {};
    ByteSwap32Array(out32, source32, 2);
    const uint8_t expected32[] = {0x44, 0x33, 0x22, 0x11, 0xD4, 0xC3, 0xB2, 0xA1};
    EXPECT_EQ(std::memcmp(out32, expected32, sizeof(expected32)), 0);

    uint16_t words16[] = {0x1122, 0x3344};
    ByteSwap16Array(words16, words16, 2);  // in place
    EXPECT_EQ(words16[0], 0x2211);
    EXPECT_EQ(words16[1], 0x4433);

    uint64_t word64 = 0x0102030405060708ull;
    ByteSwap64Array(&word64, &word64, 1);
    EXPECT_EQ(word64, 0x0807060504030201ull);
}

TEST(ByteSwapTest, NonPositiveCountWritesNothing) {
    const uint32_t source[1] = {0x11223344};
    uint32_t destination[1] = {0xCAFEF00D};
    ByteSwap32Array(destination, source, 0);
    ByteSwap32Array(destination, source, -5);
    EXPECT_EQ(destination[0], 0xCAFEF00Du);
}

}  // namespace
}  // namespace qel::ut
