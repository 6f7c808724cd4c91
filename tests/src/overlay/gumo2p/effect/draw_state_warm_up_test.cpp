#include "src/overlay/gumo2p/effect/draw_state_warm_up.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <utility>
#include <vector>

#include "src/graphic/res_tex.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/system/task_base.h"
#include "tests/src/graphic/graphic_test_fixture.h"

namespace Gumo::P2P {
namespace {

using graphic_test::DdsHeader;

// The warm-up draws each of its textures in both effect blend modes once, in the first frame
// drawn after it was given them, with quads of no area, and leaves the graphic's state as it
// found them, with no texture bound.
class DrawStateWarmUpDrawing : public graphic_test::GraphicTest {
protected:
    void SetUp() override {
        GraphicTest::SetUp();
        owner_ = new TaskBase(0, nullptr);
        for (auto [texture, size] : {std::pair{&first_, 512u}, std::pair{&second_, 100u}}) {
            *texture = new ResTex(owner_, 0);
            const std::vector<uint8_t> dds = DdsHeader(size, size);
            ASSERT_TRUE((*texture)->CreateFromData(dds.data(), static_cast<uint32_t>(dds.size())));
        }
    }
    // The owner deletes its works (the textures and the warm-up) with it.
    void TearDown() override {
        delete owner_;
        GraphicTest::TearDown();
    }
    // One frame: the works register, then the HUD group draws.
    void Frame(DrawStateWarmUp& warmUp) {
        warmUp.Exec();
        RenderFrame();
    }
    // Every texture and blend state drawn since the last call, and whether any draw had area.
    std::set<std::pair<void*, uint8_t>> TakeDrawn(bool* anyArea) {
        std::set<std::pair<void*, uint8_t>> drawn;
        *anyArea = false;
        for (const auto& draw : bridge_.draws) {
            drawn.insert({draw.texture, draw.states.blend.colourDestination});
            for (const auto& vertex : draw.texturedVertices) {
                *anyArea |= vertex.x != draw.texturedVertices[0].x || vertex.y != draw.texturedVertices[0].y;
            }
        }
        bridge_.draws.clear();
        return drawn;
    }

    TaskBase* owner_ = nullptr;
    ResTex* first_ = nullptr;
    ResTex* second_ = nullptr;
};

TEST_F(DrawStateWarmUpDrawing, EachTextureDrawsOnceInEachBlendModeWithoutArea) {
    auto* warmUp = new DrawStateWarmUp(owner_, 0, true);
    Frame(*warmUp);
    bool anyArea = false;
    EXPECT_TRUE(TakeDrawn(&anyArea).empty()) << "nothing to draw before it has textures";

    const std::array<ResTex*, 3> textures{first_, nullptr, second_};
    warmUp->SetTextures(textures);
    EXPECT_FALSE(warmUp->IsWarmed());
    Frame(*warmUp);
    const std::set<std::pair<void*, uint8_t>> drawn = TakeDrawn(&anyArea);
    EXPECT_FALSE(anyArea);
    std::set<void*> texturesDrawn;
    std::set<uint8_t> blendsDrawn;
    for (const auto& [texture, blend] : drawn) {
        texturesDrawn.insert(texture);
        blendsDrawn.insert(blend);
    }
    EXPECT_EQ(texturesDrawn, (std::set<void*>{first_->GetNativeTexture(), second_->GetNativeTexture()}));
    EXPECT_EQ(drawn.size(), 4u) << "two textures in two blend modes";
    EXPECT_EQ(blendsDrawn.size(), 2u);
    EXPECT_TRUE(warmUp->IsWarmed());

    Frame(*warmUp);
    EXPECT_TRUE(TakeDrawn(&anyArea).empty()) << "a warmed object draws no more";
    warmUp->SetTextures(textures);
    Frame(*warmUp);
    EXPECT_EQ(TakeDrawn(&anyArea).size(), 4u) << "new textures are drawn with again";
}

TEST_F(DrawStateWarmUpDrawing, TheGraphicKeepsItsModesAndHoldsNoTextureOfIt) {
    auto* warmUp = new DrawStateWarmUp(owner_, 0, true);
    const std::array<ResTex*, 1> textures{first_};
    warmUp->SetTextures(textures);
    graphic_->BeginBatch(kContext);
    graphic_->BindTexture(second_);
    graphic_->SetBlendMode(kBlendAdditive);
    graphic_->SetConstantColorMode(1);
    warmUp->Draw(kContext);
    EXPECT_EQ(graphic_->GetBoundTexture(), nullptr);
    EXPECT_EQ(graphic_->GetBlendMode(), kBlendAdditive);
    EXPECT_EQ(graphic_->GetConstantColorMode(), 1u);
    graphic_->EndBatch();
}

TEST_F(DrawStateWarmUpDrawing, AnUndrawnMatchNeverJoinsTheDrawLists) {
    auto* warmUp = new DrawStateWarmUp(owner_, 0, false);
    const std::array<ResTex*, 1> textures{first_};
    warmUp->SetTextures(textures);
    Frame(*warmUp);
    bool anyArea = false;
    EXPECT_TRUE(TakeDrawn(&anyArea).empty());
    EXPECT_FALSE(warmUp->IsWarmed());
}

}  // namespace
}  // namespace Gumo::P2P
