// Field points into a layout's space: the scaled field drawing's translation, about the
// centre of the layout screen, y turned upward, and the drawing matrix left as it was.
#include "src/overlay/gumo2p/field_point_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

#include "engine/ui/orvanite/camera.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/gumo2p_field.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/headless_match.h"

namespace field_point_layout_test {

using namespace Gumo::P2P;

constexpr uint32_t kFramesToPlay = 400;

class FieldPointLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::Reset();
        Graphic::Create(1920, 1080);
        Orvanite::SetScreenSize({1280, 720});
        HeadlessMatch::Setup setup;
        setup.gameKind = Gumo::kKindNormal;
        setup.playerCount = 2;
        setup.seed = 77;
        setup.displays = true;
        match_ = std::make_unique<HeadlessMatch>(setup);
        ASSERT_NE(match_->GetScene(), nullptr);
        for (uint32_t i = 0; i < kFramesToPlay && match_->GetScene()->GetState() != Gumo::Main::kStatePlay; ++i) {
            match_->Step();
        }
        ASSERT_EQ(match_->GetScene()->GetState(), static_cast<uint32_t>(Gumo::Main::kStatePlay));
    }
    void TearDown() override {
        match_.reset();
        Orvanite::SetScreenSize({});
        Graphic::Destroy();
    }
    // The translation the field's scaled drawing starts from.
    static void FieldTranslation(const Field2PBase& field, float* x, float* y) {
        Graphic* graphic = Graphic::GetInstance();
        ASSERT_TRUE(BeginFieldDrawScaled(field, {}));
        *x = graphic->GetMatrix()[12];
        *y = graphic->GetMatrix()[13];
        graphic->PopMatrix(1);
    }

    std::unique_ptr<HeadlessMatch> match_;
};

TEST_F(FieldPointLayoutTest, APointOfEachFieldLandsAboutTheScreensCentreWithYUp) {
    for (int32_t player = 0; player < 2; ++player) {
        SCOPED_TRACE(player);
        const Field2PBase* field = match_->GetScene()->GetField(player);
        ASSERT_NE(field, nullptr);
        float ox = 0.0f;
        float oy = 0.0f;
        FieldTranslation(*field, &ox, &oy);
        std::array<float, 16> before{};
        std::copy_n(Graphic::GetInstance()->GetMatrix(), before.size(), before.begin());
        float point[4] = {30.0f, 45.0f, 7.0f, 1.0f};
        ASSERT_TRUE(FieldPointToLayout(point, nullptr, player));
        EXPECT_FLOAT_EQ(point[0], 30.0f + ox - 640.0f);
        EXPECT_FLOAT_EQ(point[1], 360.0f - (45.0f + oy));
        EXPECT_EQ(point[2], 0.0f);
        EXPECT_EQ(point[3], 0.0f);
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(Graphic::GetInstance()->GetMatrix()[i], before[i]) << "the drawing matrix is popped: " << i;
        }
    }
}

TEST_F(FieldPointLayoutTest, APlayerWithoutAFieldLeavesThePointAlone) {
    float point[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    EXPECT_FALSE(FieldPointToLayout(point, nullptr, 3));
    EXPECT_EQ(point[0], 1.0f);
    EXPECT_EQ(point[3], 4.0f);
}

}  // namespace field_point_layout_test
