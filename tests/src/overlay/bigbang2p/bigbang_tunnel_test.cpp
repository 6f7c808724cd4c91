#include "src/overlay/bigbang2p/bigbang_tunnel.h"

#include <gtest/gtest.h>

#include <string>

namespace BigBang::P2P {
namespace {

TEST(BigBangTunnelTest, TheScrollCountersShiftTheTextureWithinItsWidth) {
    struct Case {
        int32_t counter;
        uint32_t width;
        float row;
        float column;
    };
    const Case cases[] = {
        {0, 128, 0.0f, 0.0f},
        {100, 128, 100.0f, 0.0f},
        {128, 128, 0.0f, 0.0f},
        {300, 128, 44.0f, 0.0f},
        // Across the rings a counter below zero shifts the other way (rounded towards zero on
        // the grid); along them it wraps as an unsigned word.
        {-100, 128, -99.99976f, 1.0f},
        // Along them the counter counts in steps of 1/4096 texel, read as whole texels.
        {1, 128, 1.0f, 0.0f},
        {3, 100, 3.0f, 88.0f},
        // A sheet of no width is taken as one texel wide.
        {5, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(BigBangTunnel::RowOffset(c.counter, c.width), c.row, 1e-4f) << c.counter << " / " << c.width;
        EXPECT_FLOAT_EQ(BigBangTunnel::ColumnOffset(c.counter, c.width), c.column) << c.counter << " / " << c.width;
    }
}

TEST(BigBangTunnelTest, RingsRunFromBeyondTheFieldInToTheShiftedCentreAndFadeOut) {
    TunnelInput input;
    input.fieldSize = {400.0f, 720.0f};
    input.cellSize = {60.0f, 60.0f};
    input.textureWidth = 128;
    BigBangTunnel::Vertices plain{};
    BigBangTunnel::Build(input, &plain);
    // The first point of each ring lies on its left (angle 0), the fifth at its top.
    EXPECT_FLOAT_EQ(BigBangTunnel::At(plain, 0, 0).x, 200.0f - 300.0f);
    EXPECT_FLOAT_EQ(BigBangTunnel::At(plain, 0, 0).y, 360.0f);
    EXPECT_NEAR(BigBangTunnel::At(plain, 0, 4).y, 360.0f - 540.0f, 0.01f);
    EXPECT_FLOAT_EQ(BigBangTunnel::At(plain, 3, 0).x, 200.0f - 50.0f);
    // The 17th point closes the ring on the first.
    EXPECT_NEAR(BigBangTunnel::At(plain, 2, 16).x, BigBangTunnel::At(plain, 2, 0).x, 0.01f);
    // The shared ring steps the texture a width a ring and a quarter width a point.
    EXPECT_FLOAT_EQ(BigBangTunnel::At(plain, 2, 7).across, 256.0f);
    EXPECT_FLOAT_EQ(BigBangTunnel::At(plain, 1, 8).along, 8.0f * 32.0f);
    // Ring and point indices past the tunnel wrap.
    EXPECT_EQ(&BigBangTunnel::At(plain, 5, 18), &BigBangTunnel::At(plain, 1, 1));

    // The pattern's pan moves the inner end by cells; the shake moves every point.
    input.centreShift = {1.0f, -2.0f};
    input.offset = {5.0f, -3.0f};
    BigBangTunnel::Vertices moved{};
    BigBangTunnel::Build(input, &moved);
    EXPECT_FLOAT_EQ(BigBangTunnel::At(moved, 0, 0).x, BigBangTunnel::At(plain, 0, 0).x + 5.0f);
    EXPECT_FLOAT_EQ(BigBangTunnel::At(moved, 3, 0).x, BigBangTunnel::At(plain, 3, 0).x + 60.0f + 5.0f);
    EXPECT_FLOAT_EQ(BigBangTunnel::At(moved, 3, 0).y, BigBangTunnel::At(plain, 3, 0).y - 120.0f - 3.0f);
}

TEST(BigBangTunnelTest, ColoursPickTheirTintsAndSheets) {
    EXPECT_EQ(BlobTunnelTint(0).b, 255);
    EXPECT_EQ(BlobTunnelTint(1).r, 255);
    EXPECT_EQ(KlotanTunnelTint(5).g, 119);
    // The blob list holds the blue sheet twice: colour c takes entry c + 1.
    EXPECT_EQ(std::string(BlobTunnelTextureName(BlobTunnelTextureIndex(0))), "gumo2p_bg_sp00_b");
    EXPECT_EQ(std::string(BlobTunnelTextureName(BlobTunnelTextureIndex(4))), "gumo2p_bg_sp00_p");
    EXPECT_EQ(std::string(KlotanTunnelTextureName(6)), "klotan2p_bg_sp00_c");
    // An index past a table wraps round it; the four-block colour is the shared kind table's.
    EXPECT_EQ(BlobTunnelTint(6).r, 255);
    EXPECT_EQ(std::string(KlotanTunnelTextureName(8)), "klotan2p_bg_sp00_r");
    EXPECT_EQ(BlobTunnelTextureIndex(5), 1u);
    EXPECT_EQ(KlotanTunnelColour(true, 3), 5u);
    EXPECT_EQ(KlotanTunnelColour(false, 3), 0u);
}

}  // namespace
}  // namespace BigBang::P2P
