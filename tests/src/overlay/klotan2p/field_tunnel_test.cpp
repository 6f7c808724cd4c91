#include "src/overlay/klotan2p/field_tunnel.h"

#include <gtest/gtest.h>

#include <string>

namespace Klotan::P2P {
namespace {

FieldTunnel::Shape FieldOf400x720(float shiftX, float shiftY) {
    FieldTunnel::Shape shape;
    shape.fieldWidth = 400.0f;
    shape.fieldHeight = 720.0f;
    shape.innerShiftX = shiftX;
    shape.innerShiftY = shiftY;
    shape.textureWidth = 128;
    return shape;
}

// The outer ring reaches half a field past the edges, the inner one is a quarter-size ring round
// the shifted centre; the 17th point closes each ring; the rings fade out towards the centre.
TEST(FieldTunnel, RingsRunFromBeyondTheFieldInToTheShiftedCentreAndFadeOut) {
    FieldTunnel::Vertices v{};
    FieldTunnel::Build(FieldOf400x720(60.0f, -120.0f), &v);
    const auto at = [&](uint32_t ring, uint32_t point) { return v[ring * FieldTunnel::kRingPoints + point]; };
    struct Case {
        uint32_t ring, point;
        float x, y;
    };
    // Point 0 lies on the ring's left (angle 0), point 4 at its top.
    const Case cases[] = {
        {0, 0, 200.0f - 300.0f, 360.0f},
        {0, 4, 200.0f, 360.0f - 540.0f},
        {3, 0, 200.0f + 60.0f - 50.0f, 360.0f - 120.0f},
        {3, 4, 200.0f + 60.0f, 360.0f - 120.0f - 90.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(at(c.ring, c.point).x, c.x, 0.01f) << c.ring << "/" << c.point;
        EXPECT_NEAR(at(c.ring, c.point).y, c.y, 0.01f) << c.ring << "/" << c.point;
    }
    for (uint32_t ring = 0; ring < FieldTunnel::kRings; ++ring) {
        EXPECT_NEAR(at(ring, FieldTunnel::kRingPoints - 1).x, at(ring, 0).x, 0.01f) << ring;
        EXPECT_NEAR(at(ring, FieldTunnel::kRingPoints - 1).y, at(ring, 0).y, 0.01f) << ring;
    }
    const float alphas[FieldTunnel::kRings] = {1.0f, 1.0f - 1.0f / 9.0f, 1.0f - 4.0f / 9.0f, 0.0f};
    for (uint32_t ring = 0; ring < FieldTunnel::kRings; ++ring) {
        EXPECT_FLOAT_EQ(FieldTunnel::RingAlpha(ring), alphas[ring]) << ring;
        for (uint32_t point = 0; point < FieldTunnel::kRingPoints; ++point) {
            ASSERT_FLOAT_EQ(at(ring, point).alpha, alphas[ring]) << ring << "/" << point;
        }
    }
}

// Across, the texture steps a width a ring; along, a quarter width a point; each from the
// mode's scroll.
TEST(FieldTunnel, TextureStepsFromTheScroll) {
    FieldTunnel::Shape shape = FieldOf400x720(0.0f, 0.0f);
    shape.acrossScroll = 7.5f;
    shape.alongScroll = 3.0f;
    FieldTunnel::Vertices v{};
    FieldTunnel::Build(shape, &v);
    for (uint32_t ring = 0; ring < FieldTunnel::kRings; ++ring) {
        for (uint32_t point = 0; point < FieldTunnel::kRingPoints; ++point) {
            const FieldTunnelVertex& p = v[ring * FieldTunnel::kRingPoints + point];
            ASSERT_FLOAT_EQ(p.across, 128.0f * static_cast<float>(ring) + 7.5f) << ring << "/" << point;
            ASSERT_FLOAT_EQ(p.along, 32.0f * static_cast<float>(point) + 3.0f) << ring << "/" << point;
        }
    }
    // A sheet of no width is taken as one texel wide.
    shape.textureWidth = 0;
    FieldTunnel::Build(shape, &v);
    EXPECT_FLOAT_EQ(v[2 * FieldTunnel::kRingPoints].across, 2.0f + 7.5f);
}

// The four-block colour follows the piece kind only while the mode shows it.
TEST(FieldTunnel, FourBlockColourFollowsThePieceKind) {
    struct Case {
        bool shown;
        int32_t kind;
        uint32_t colour;
    };
    const Case cases[] = {
        {true, 0, 2},  {true, 1, 1},  {true, 2, 0},  {true, 3, 5}, {true, 4, 4}, {true, 5, 3},
        {true, 6, 6},  {true, 7, 0},  {true, -1, 0}, {false, 0, 0}, {false, 6, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KlotanFieldTunnelColour(c.shown, c.kind), c.colour) << c.shown << " " << c.kind;
    }
}

// The blob list holds the blue sheet twice, so its colour c sits at entry c + 1.
TEST(FieldTunnel, TablesLineUpTintsAndSheets) {
    EXPECT_EQ(std::string(kBlobFieldTunnelTextureNames[0]), kBlobFieldTunnelTextureNames[1]);
    EXPECT_EQ(std::string(kBlobFieldTunnelTextureNames[5]), "gumo2p_bg_sp00_p");
    EXPECT_EQ(std::string(kKlotanFieldTunnelTextureNames[6]), "klotan2p_bg_sp00_c");
    EXPECT_EQ(kBlobFieldTunnelTints[0].b, 255);
    EXPECT_EQ(kBlobFieldTunnelTints[1].r, 255);
    EXPECT_EQ(kKlotanFieldTunnelTints[5].g, 119);
}

}  // namespace
}  // namespace Klotan::P2P
