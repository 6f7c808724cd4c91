#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "src/network/base64.h"

namespace app::net {
namespace {

TEST(Base64Test, RoundTripsEveryTailLength) {
    const uint8_t bytes[] = {0xFB, 0xFF, 0x00, 0x10, 0x7E};
    const char* expected[] = {"", "+w==", "+/8=", "+/8A", "+/8AEA==", "+/8AEH4="};
    for (uint32_t n = 0; n <= sizeof bytes; ++n) {
        EXPECT_EQ(EncodeBase64(bytes, n), expected[n]);
        uint8_t out[8] = {};
        ASSERT_TRUE(DecodeBase64Exact(expected[n], out, n)) << n;
        EXPECT_EQ(std::memcmp(out, bytes, n), 0);
    }
}

TEST(Base64Test, RefusesTextThatIsMalformedOrNotExactlyTheRecordsSize) {
    const char* bad[] = {"+/8", "+/8A====", "+/*A", "+=8A", "+w==AAAA", "+/8AEA=="};
    for (const char* text : bad) {
        uint8_t out[3] = {1, 2, 3};
        EXPECT_FALSE(DecodeBase64Exact(text, out, 3)) << text;
        EXPECT_EQ(out[0], 1) << text << ": nothing written";
    }
}

}  // namespace
}  // namespace app::net
