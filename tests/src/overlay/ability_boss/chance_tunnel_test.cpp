#include "src/overlay/ability_boss/chance_tunnel.h"

#include <gtest/gtest.h>

#include <string>

namespace Ability::P2P {
namespace {

ChanceTunnelInput FieldOf400x725(float a, float b, uint32_t width) {
    ChanceTunnelInput input;
    input.cellWidth = 66.0f;
    input.cellHeight = 60.0f;
    input.counterA = a;
    input.counterB = b;
    input.textureWidth = width;
    return input;
}

// Every ring keeps the shared fade after the focus and the field's corner are applied.
TEST(ChanceTunnel, RingsFadeTowardsTheFocus) {
    ChanceTunnelInput input = FieldOf400x725(0.0f, 0.0f, 64);
    input.focusColumn = 2.0f;
    input.originX = 10.0f;
    ChanceTunnel::Vertices vertices;
    ChanceTunnel::Build(input, &vertices);
    for (uint32_t ring = 0; ring < ChanceTunnel::kRings; ++ring) {
        for (uint32_t point = 0; point < ChanceTunnel::kRingPoints; ++point) {
            ASSERT_FLOAT_EQ(ChanceTunnel::At(vertices, ring, point).alpha, ChanceTunnel::RingAlpha(ring));
        }
    }
    EXPECT_FLOAT_EQ(ChanceTunnel::RingAlpha(3), 0.0f);
}

// When a grows by the texture width the texture stands exactly where it stood; with an
// integral b and a power-of-two width the scroll along the rings is 0.
TEST(ChanceTunnel, ScrollsRepeatWithTheTextureWidth) {
    for (const float a : {0.0f, 0.3f, 17.25f, 200.5f}) {
        EXPECT_EQ(ChanceTunnel::AcrossScroll(a, 64), ChanceTunnel::AcrossScroll(a + 64.0f, 64)) << a;
        EXPECT_GE(ChanceTunnel::AcrossScroll(a, 64), 0.0f);
        EXPECT_LT(ChanceTunnel::AcrossScroll(a, 64), 64.0f);
    }
    EXPECT_FLOAT_EQ(ChanceTunnel::AcrossScroll(70.5f, 64), 6.5f);
    for (const float b : {0.0f, 1.0f, 3.0f, 12345.0f}) EXPECT_EQ(ChanceTunnel::AlongScroll(b, 64), 0.0f) << b;
    // A fraction of b lands on the 4096 grid: 0.25 x 4096 = 1024, modulo 64.
    EXPECT_EQ(ChanceTunnel::AlongScroll(0.25f, 100), 24.0f);
    // A texture of no width counts as one texel wide instead of dividing by zero.
    EXPECT_EQ(ChanceTunnel::AcrossScroll(5.5f, 0), 0.5f);
}

// The outer ring reaches half a field past every edge and is pulled back onto the field; the
// inner ring is a quarter-size ellipse round the focus cell; the 17th point closes the ring.
TEST(ChanceTunnel, TheTunnelStaysInsideTheFieldAndClosesOnTheFocus) {
    ChanceTunnelInput input = FieldOf400x725(0.0f, 0.0f, 64);
    input.focusColumn = 1.0f;
    input.focusRow = -2.0f;
    input.originX = 10.0f;
    input.originY = 20.0f;
    ChanceTunnel::Vertices vertices;
    ChanceTunnel::Build(input, &vertices);
    for (const ChanceTunnelVertex& v : vertices) {
        ASSERT_GE(v.x, 10.0f);
        ASSERT_LE(v.x, 410.0f);
        ASSERT_GE(v.y, 20.0f);
        ASSERT_LE(v.y, 745.0f);
    }
    // Point 0 (angle 0): the outer point lies 100 units left of the field, pulled onto its edge.
    EXPECT_FLOAT_EQ(ChanceTunnel::At(vertices, 0, 0).x, 10.0f);
    // The inner point of angle 0: focus x + the half width less a quarter of it.
    const ChanceTunnelVertex& inner = ChanceTunnel::At(vertices, 3, 0);
    EXPECT_NEAR(inner.x, 10.0f + 66.0f + 200.0f - 50.0f, 1e-3f);
    EXPECT_NEAR(inner.y, 20.0f - 120.0f + 362.5f, 1e-3f);
    const ChanceTunnelVertex& closing = ChanceTunnel::At(vertices, 3, ChanceTunnel::kRingPoints - 1);
    EXPECT_NEAR(closing.x, inner.x, 1e-3f);
    EXPECT_NEAR(closing.y, inner.y, 1e-3f);
    // Along a ring the texture steps a quarter width a point; across, a width a ring.
    EXPECT_FLOAT_EQ(ChanceTunnel::At(vertices, 0, 2).along, 32.0f);
    EXPECT_FLOAT_EQ(ChanceTunnel::At(vertices, 2, 0).across, 128.0f);
}

// The four-block colour is the shared kind table's, only while the chance runs.
TEST(ChanceColours, FourBlockColourFollowsThePieceKind) {
    EXPECT_EQ(KlotanChanceColour(true, 0), 2u);
    EXPECT_EQ(KlotanChanceColour(true, 7), 0u);
    EXPECT_EQ(KlotanChanceColour(false, 0), 0u);
}

// A blob chance colour k draws with texture k + 1: colour 0 takes the second, blue, entry.
TEST(ChanceColours, BlobColourZeroTakesTheSecondBlueTexture) {
    EXPECT_EQ(BlobChanceTextureIndex(0), 1u);
    EXPECT_EQ(std::string(BlobChanceTextureName(BlobChanceTextureIndex(0))), "gumo2p_bg_sp00_b");
    EXPECT_EQ(std::string(BlobChanceTextureName(BlobChanceTextureIndex(4))), "gumo2p_bg_sp00_p");
    EXPECT_EQ(BlobChanceTextureName(kBlobChanceTextures), nullptr);
    EXPECT_EQ(std::string(KlotanChanceTextureName(6)), "klotan2p_bg_sp00_c");
    EXPECT_EQ(KlotanChanceTextureName(7), nullptr);
    EXPECT_EQ(BlobChanceTint(1).r, 255);
    EXPECT_EQ(BlobChanceTint(1).g, 160);
    EXPECT_EQ(KlotanChanceTint(5).g, 119);
    EXPECT_EQ(BlobChanceTint(99).b, 255) << "an unknown colour draws as colour 0";
}

}  // namespace
}  // namespace Ability::P2P
