#include "src/graphic/sprite.h"

#include <gtest/gtest.h>

#include "src/graphic/res_tex.h"
#include "tests/src/graphic/graphic_test_fixture.h"

namespace {

using graphic_test::GraphicTest;

class SpriteTest : public GraphicTest {
protected:
    // The four corners the sprite drew last, as screen points (y down).
    std::vector<std::pair<float, float>> LastCorners() {
        RenderFrame();
        std::vector<std::pair<float, float>> points;
        if (bridge_.draws.empty()) return points;
        for (const auto& v : bridge_.draws.back().plain) points.emplace_back(v.x, -v.y);
        for (const auto& v : bridge_.draws.back().texturedVertices) points.emplace_back(v.x, -v.y);
        return points;
    }
};

TEST_F(SpriteTest, AnInvisibleSpriteDrawsNothingAndTouchesNoState) {
    Sprite sprite(nullptr, nullptr);
    sprite.SetRect(0, 0, 10, 10);
    sprite.SetBlendMode(2);
    sprite.SetAlpha(0);
    RenderFrame();
    EXPECT_TRUE(bridge_.draws.empty());
    EXPECT_EQ(graphic_->GetBlendMode(), 1u);
}

TEST_F(SpriteTest, FlipXAboutTheCentreMirrorsInPlaceAndAboutTheCornerToTheLeft) {
    Sprite sprite(nullptr, nullptr);
    const float position[2] = {100, 50};
    sprite.SetPosition(position);
    sprite.SetRect(0, 0, 20, 10);
    sprite.SetFlipX(true);
    const float centre[2] = {10, 0};
    sprite.SetOrigin(centre);
    auto corners = LastCorners();
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_EQ(corners[0].first, 110.0f);
    EXPECT_EQ(corners[1].first, 90.0f);

    const float corner[2] = {0, 0};
    sprite.SetOrigin(corner);
    corners = LastCorners();
    EXPECT_EQ(corners[0].first, 100.0f);
    EXPECT_EQ(corners[1].first, 80.0f);
}

TEST_F(SpriteTest, AQuarterTurnRotatesClockwiseOnScreenAboutThePivot) {
    Sprite sprite(nullptr, nullptr);
    const float position[2] = {100, 100};
    sprite.SetPosition(position);
    sprite.SetRect(0, 0, 20, 10);
    sprite.SetRotation(16384);
    const auto corners = LastCorners();
    ASSERT_EQ(corners.size(), 4u);
    // The top-right corner (120, 100) turns to below the pivot.
    EXPECT_NEAR(corners[1].first, 100.0f, 1e-3f);
    EXPECT_NEAR(corners[1].second, 120.0f, 1e-3f);
    EXPECT_NEAR(corners[2].first, 90.0f, 1e-3f);
}

struct Colour555Case {
    uint16_t value;
    uint8_t r, g, b;
};
class SpriteColourTest : public GraphicTest, public ::testing::WithParamInterface<Colour555Case> {};

TEST_P(SpriteColourTest, FiveBitChannelsExpandByTruncation) {
    const Colour555Case& c = GetParam();
    Sprite sprite(nullptr, nullptr);
    sprite.SetColor555(c.value);
    EXPECT_EQ(sprite.GetColorBytes()[0], c.r);
    EXPECT_EQ(sprite.GetColorBytes()[1], c.g);
    EXPECT_EQ(sprite.GetColorBytes()[2], c.b);
}
INSTANTIATE_TEST_SUITE_P(Table, SpriteColourTest,
                         ::testing::Values(Colour555Case{0x7FFF, 255, 255, 255}, Colour555Case{0x0010, 131, 0, 0},
                                           Colour555Case{0x0001, 8, 0, 0}, Colour555Case{0x03E0, 0, 255, 0},
                                           Colour555Case{0x4210, 131, 131, 131}));

TEST_F(SpriteTest, SetColorKeepsTheTopFiveBitsAsTheColour555) {
    Sprite sprite(nullptr, nullptr);
    sprite.SetColor(0xFF, 0x80, 0x07, 200);
    EXPECT_EQ(sprite.GetColor555(), (0u << 10) | (16u << 5) | 31u);
    EXPECT_EQ(sprite.GetAlpha(), 200);
}

TEST_F(SpriteTest, SpritesOfOneTextureBatchIntoOneDrawAndUntexturedOnesUsePlainVertices) {
    std::vector<uint8_t> dds(128, 0);
    std::memcpy(dds.data(), "DDS ", 4);
    const uint32_t side = 64;
    std::memcpy(dds.data() + 12, &side, 4);
    std::memcpy(dds.data() + 16, &side, 4);
    ResTex texture(nullptr, 0);
    ASSERT_TRUE(texture.CreateFromData(dds.data(), static_cast<uint32_t>(dds.size())));
    std::vector<std::unique_ptr<Sprite>> sprites;
    for (int i = 0; i < 50; ++i) {
        sprites.push_back(std::make_unique<Sprite>(nullptr, &texture));
        const float position[2] = {static_cast<float>(i * 10), 0};
        sprites.back()->SetPosition(position);
        sprites.back()->SetRect(0, 0, 32, 32);
    }
    Sprite plain(nullptr, nullptr);
    plain.SetRect(0, 0, 8, 8);
    plain.SetPriority(2);
    RenderFrame();
    ASSERT_EQ(bridge_.draws.size(), 2u);
    EXPECT_TRUE(bridge_.draws[0].textured);
    EXPECT_EQ(bridge_.draws[0].texturedVertices.size(), 200u);
    EXPECT_EQ(bridge_.draws[0].indices.size(), 300u);
    EXPECT_EQ(bridge_.draws[0].texturedVertices[3].u, 0.5f);
    EXPECT_FALSE(bridge_.draws[1].textured);
    EXPECT_EQ(bridge_.draws[1].plain.size(), 4u);
}

}  // namespace
