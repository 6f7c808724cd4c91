#include "src/graphic/graphic.h"

#include <gtest/gtest.h>

#include "src/graphic/res_tex.h"
#include "tests/src/graphic/graphic_test_fixture.h"

namespace {

using graphic_test::DdsHeader;
using graphic_test::GraphicTest;

TEST_F(GraphicTest, QuadVerticesBecomeTwoTrianglesAndTheFifthStartsANewQuad) {
    graphic_->BeginBatch(kContext);
    graphic_->BeginQuads();
    const float corners[5][2] = {{0, 0}, {10, 0}, {0, 10}, {10, 10}, {50, 50}};
    for (const auto& c : corners) graphic_->AddQuadVertex(c[0], c[1], 0, 0, 0);
    const auto& v = graphic_->GetPlainVertices();
    ASSERT_EQ(v.size(), 7u);
    const float expected[7][2] = {{0, 0}, {10, 0}, {0, 10}, {10, 0}, {0, 10}, {10, 10}, {50, 50}};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(v[i].x, expected[i][0]) << i;
        EXPECT_EQ(v[i].y, expected[i][1]) << i;
    }
    graphic_->End();
    graphic_->EndBatch();
    graphic_->Flush();
    ASSERT_EQ(bridge_.draws.size(), 1u);
    // The quad list is drawn as it was given: A, B, C and B, C, D; the fifth vertex alone
    // makes no triangle.
    EXPECT_EQ(bridge_.draws[0].indices, (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));
}

TEST_F(GraphicTest, CoordinateFirstOrVertexFirstMakeTheSameTexturedVertex) {
    ResTex texture(nullptr, 0);
    const auto dds = DdsHeader(64, 32);
    ASSERT_TRUE(texture.CreateFromData(dds.data(), static_cast<uint32_t>(dds.size())));
    graphic_->BeginBatch(kContext);
    graphic_->BindTexture(&texture);
    graphic_->Begin(0);
    graphic_->TexCoordTexels(32, 16);
    graphic_->Vertex3(1, 2, 3);
    graphic_->Vertex3(4, 5, 6);
    graphic_->TexCoordTexels(16, 8);
    const auto& v = graphic_->GetTexturedVertices();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].x, 1.0f);
    EXPECT_EQ(v[0].u, 0.5f);
    EXPECT_EQ(v[0].v, 0.5f);
    EXPECT_EQ(v[1].z, 6.0f);
    EXPECT_EQ(v[1].u, 0.25f);
    EXPECT_EQ(v[1].v, 0.25f);
    EXPECT_EQ(graphic_->GetIndices().size(), 2u);
    graphic_->End();
    graphic_->EndBatch();
}

TEST_F(GraphicTest, NothingIsCollectedOrDrawnOutsideADrawCallback) {
    graphic_->DrawTexRect(0, 0, 0, 0, 0, 16, 16);
    graphic_->Begin(0);
    graphic_->Vertex3(0, 0, 0);
    graphic_->End();
    graphic_->Flush();
    EXPECT_TRUE(graphic_->GetPlainVertices().empty());
    EXPECT_TRUE(bridge_.draws.empty());
}

TEST_F(GraphicTest, RectanglesOfOneStateShareADrawAndAStateChangeSplitsThem) {
    graphic_->BeginBatch(kContext);
    graphic_->DrawRect(0, 0, 0, 10, 10);
    graphic_->DrawRect(100, 0, 0, 10, 10);
    graphic_->EndBatch();
    graphic_->BeginBatch(kContext);  // a second draw object keeps the batch open
    graphic_->DrawRect(200, 0, 0, 10, 10);
    graphic_->SetBlendMode(2);
    graphic_->DrawRect(300, 0, 0, 10, 10);
    graphic_->EndBatch();
    graphic_->Flush();
    ASSERT_EQ(bridge_.draws.size(), 2u);
    EXPECT_EQ(bridge_.draws[0].plain.size(), 12u);
    // Each strip of four becomes triangles (0, 1, 2) and (2, 1, 3).
    const std::vector<uint16_t> firstQuad(bridge_.draws[0].indices.begin(), bridge_.draws[0].indices.begin() + 6);
    EXPECT_EQ(firstQuad, (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
    EXPECT_EQ(bridge_.draws[0].indices[6], 4u);
    // y grows downwards on screen and upwards in the vertices.
    EXPECT_EQ(bridge_.draws[0].plain[2].y, -10.0f);
    EXPECT_EQ(bridge_.draws[1].states.blend.colourDestination, 1u);  // mode 2 adds
}

TEST_F(GraphicTest, TheModelMatrixMovesVerticesBeforeTheyAreBatched) {
    graphic_->BeginBatch(kContext);
    graphic_->PushMatrix();
    graphic_->Translate(100, 50, 0);
    graphic_->Scale(2, 2, 1);  // acts first: scale, then move
    graphic_->DrawRect(10, 0, 0, 5, 5);
    graphic_->PopMatrix(1);
    graphic_->DrawRect(10, 0, 0, 5, 5);
    graphic_->EndBatch();
    graphic_->Flush();
    ASSERT_EQ(bridge_.draws.size(), 1u);
    EXPECT_EQ(bridge_.draws[0].plain[1].x, 130.0f);
    EXPECT_EQ(bridge_.draws[0].plain[1].y, 50.0f);
    EXPECT_EQ(bridge_.draws[0].plain[5].x, 15.0f);
    EXPECT_EQ(graphic_->GetPushCount(), 1u);
}

TEST_F(GraphicTest, ABlendModeSetWhileChannelsAreMaskedIsIgnored) {
    graphic_->SetBlendMode(2);
    graphic_->SetColorMask(true, true, true, false);
    EXPECT_EQ(graphic_->GetStates().blend.colourWrite, 0u);
    graphic_->SetBlendMode(4);
    EXPECT_EQ(graphic_->GetBlendMode(), 2u);
    graphic_->SetColorMask(true, true, false, true);
    EXPECT_EQ(graphic_->GetStates().blend.colourWrite, 1u);
    EXPECT_EQ(graphic_->GetStates().blend.colourDestination, 1u);
}

struct BlendCase {
    uint32_t mode;
    uint8_t enable, source, destination, operation, alphaWrite;
};
class GraphicBlendTest : public GraphicTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(GraphicBlendTest, ModesMapToTheRenderersBlendCodes) {
    const BlendCase& c = GetParam();
    graphic_->SetBlendMode(c.mode);
    const Tarvenol::BlendState& blend = graphic_->GetStates().blend;
    EXPECT_EQ(blend.enable, c.enable);
    EXPECT_EQ(blend.colourSource, c.source);
    EXPECT_EQ(blend.colourDestination, c.destination);
    EXPECT_EQ(blend.colourOperation, c.operation);
    EXPECT_EQ(blend.alphaWrite, c.alphaWrite);
}
INSTANTIATE_TEST_SUITE_P(Table, GraphicBlendTest,
                         ::testing::Values(BlendCase{1, 1, 2, 4, 0, 1}, BlendCase{2, 1, 2, 1, 0, 1},
                                           BlendCase{3, 1, 2, 1, 2, 1}, BlendCase{5, 1, 2, 4, 0, 0},
                                           BlendCase{7, 1, 7, 0, 0, 1}, BlendCase{9, 0, 1, 0, 0, 0},
                                           BlendCase{42, 1, 1, 0, 0, 1}));

TEST_F(GraphicTest, TheMouseIsInsideOnlyStrictlyWithinTheView) {
    graphic_->MapMousePosition(-30.0f, 200.0f, 1280, 720);
    EXPECT_EQ(graphic_->GetMousePosition()[0], 0.0f);
    EXPECT_FALSE(graphic_->IsMouseInside());
    graphic_->MapMousePosition(640.0f, 180.0f, 1280, 720);
    int32_t x = 0;
    int32_t y = 0;
    graphic_->GetMousePositionPixels(&x, &y);
    EXPECT_EQ(x, 960);
    EXPECT_EQ(y, 270);
    EXPECT_TRUE(graphic_->IsMouseInside());
}

// On a 1280 x 1024 view the 16:9 picture sits 152 pixels down: a click on the picture's
// place of the virtual screen's point (960, 270) reads that point, and the bars are outside.
TEST_F(GraphicTest, TheMouseIsReadThroughThePicturesFit) {
    graphic_->MapMousePosition(640.0f, 152.0f + 180.0f, 1280, 1024);
    int32_t x = 0;
    int32_t y = 0;
    graphic_->GetMousePositionPixels(&x, &y);
    EXPECT_EQ(x, 960);
    EXPECT_EQ(y, 270);
    EXPECT_TRUE(graphic_->IsMouseInside());
    graphic_->MapMousePosition(640.0f, 100.0f, 1280, 1024);
    EXPECT_EQ(graphic_->GetMousePosition()[1], 0.0f);
    EXPECT_FALSE(graphic_->IsMouseInside()) << "a click on the bar above the picture";
}

}  // namespace
