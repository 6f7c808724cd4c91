// Field points into a layout's space: the scaled field drawing's translation, about the
// centre of the layout screen, y turned upward, and the drawing matrix left as it was.
#include "src/overlay/gumo2p/field/field_point_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

#include "engine/framework/game/game_object.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/operate_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "tests/src/app/screen_game.h"
#include "tests/support/counting_allocator.h"

namespace field_point_layout_test {

using namespace Gumo::P2P;

constexpr uint32_t kFramesToPlay = 400;
// A computer's first pair takes a few hundred frames to come down.
constexpr uint32_t kFramesToLand = 3000;

class FieldPointLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::Reset();
        Graphic::Create(1920, 1080);
        // A sprite without a project, shown by a UI manager that draws on a 1280 x 720 screen.
        game_.Create(&heap_, true);
        game_.Ui()->SetScreenSize({1280, 720});
        auto* object = new (&heap_) rk::game::GameObject(&heap_);
        game_.Game()->AddGameObject(object);
        auto* sprite = static_cast<rk::ui::GOCSprite*>(object->CreateComponent(rk::ui::GOCSprite::GetStaticClass()));
        ASSERT_NE(sprite, nullptr);
        object->AddComponent(sprite);
        sprite_ = sprite;
        ASSERT_EQ(sprite_->GetService(rk::ui::UIManager::GetStaticClass()), game_.Ui());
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
        game_.Destroy();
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

    test_support::CountingAllocator heap_;
    app_picture::ScreenGame game_;
    const rk::ui::GOCSprite* sprite_ = nullptr;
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
        ASSERT_TRUE(FieldPointToLayout(point, sprite_, player));
        EXPECT_FLOAT_EQ(point[0], 30.0f + ox - 640.0f);
        // The drawing's y axis points up; the field's point is measured downward.
        EXPECT_FLOAT_EQ(point[1], 360.0f - (45.0f - oy));
        EXPECT_EQ(point[2], 0.0f);
        EXPECT_EQ(point[3], 0.0f);
        // Without a sprite there is no layout screen: the point is placed about the origin.
        float bare[4] = {30.0f, 45.0f, 7.0f, 1.0f};
        ASSERT_TRUE(FieldPointToLayout(bare, nullptr, player));
        EXPECT_FLOAT_EQ(bare[0], 30.0f + ox);
        EXPECT_FLOAT_EQ(bare[1], -(45.0f - oy));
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

// The layout point of a field cell's centre (cells counted from the top-left shown cell).
void CellCentreToLayout(const Field2PBase& field, float column, float rowFromTop, float out[4]) {
    const Gumo::Vec2& cell = field.GetInnerRect().cellSize;
    out[0] = (column + 0.5f) * cell.x;
    out[1] = (rowFromTop + 0.5f) * cell.y;
    out[2] = 0.0f;
    out[3] = 0.0f;
    ASSERT_TRUE(TransformFieldPoint(out, nullptr, field));
}

// The last landed blob pair: the point is the middle of its two cells, the wall column and the
// hidden rows left out; before anything landed there is no point.
TEST_F(FieldPointLayoutTest, TheLandedPiecesPointIsTheMiddleOfItsCells) {
    const Field2PBase* display = match_->GetScene()->GetField(0);
    ASSERT_NE(display, nullptr);
    const Gumo::Field::GumoFieldBase* field = display->GetPlayer()->GetField();
    ASSERT_NE(field, nullptr);
    float point[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    if (!field->HasLandedObjects()) {
        EXPECT_FALSE(GetLandedPieceLayoutPoint(point, nullptr, 0, false));
        EXPECT_EQ(point[0], 1.0f);
    }
    for (uint32_t i = 0; i < kFramesToLand && !field->HasLandedObjects(); ++i) match_->Step();
    ASSERT_TRUE(field->HasLandedObjects());

    float sum[2] = {};
    uint32_t count = 0;
    for (uint32_t slot = 0; slot < 4; ++slot) {
        const Gumo::Obj::GumoObjBase* blob = field->GetLandedObject(slot);
        if (blob == nullptr) continue;
        float cell[4] = {};
        CellCentreToLayout(*display, static_cast<float>(blob->GetColumn() - 1),
                           static_cast<float>(blob->GetRow() - field->GetFirstVisibleRow()), cell);
        sum[0] += cell[0];
        sum[1] += cell[1];
        ++count;
    }
    ASSERT_EQ(count, 2u) << "a pair";
    ASSERT_TRUE(GetLandedPieceLayoutPoint(point, nullptr, 0, false));
    EXPECT_NEAR(point[0], sum[0] / 2.0f, 1e-3f);
    EXPECT_NEAR(point[1], sum[1] / 2.0f, 1e-3f);
    EXPECT_EQ(point[2], 0.0f);
    // A blob field has no four-block piece.
    float none[4] = {5.0f, 5.0f, 5.0f, 5.0f};
    EXPECT_FALSE(GetLandedPieceLayoutPoint(none, nullptr, 0, true));
    EXPECT_EQ(none[0], 5.0f);
}

// The piece in play: the middle of its parts where they are drawn now.
TEST_F(FieldPointLayoutTest, TheActivePiecesPointFollowsItsParts) {
    const Field2PBase* display = match_->GetScene()->GetField(1);
    ASSERT_NE(display, nullptr);
    Gumo::Operate::IOperate* operate = display->GetPlayer()->GetOperate();
    ASSERT_NE(operate, nullptr);
    for (uint32_t i = 0; i < kFramesToPlay && !operate->IsPieceActive(); ++i) match_->Step();
    ASSERT_TRUE(operate->IsPieceActive());
    float expected[2] = {};
    for (uint32_t part = 0; part < operate->GetPartCount(); ++part) {
        const Gumo::Vec2 at = operate->GetPart(part)->GetPosition();
        float cell[4] = {};
        CellCentreToLayout(*display, at.x, at.y, cell);
        expected[0] += cell[0] / static_cast<float>(operate->GetPartCount());
        expected[1] += cell[1] / static_cast<float>(operate->GetPartCount());
    }
    float point[4] = {};
    ASSERT_TRUE(GetActivePieceLayoutPoint(point, nullptr, 1, false));
    EXPECT_NEAR(point[0], expected[0], 1e-3f);
    EXPECT_NEAR(point[1], expected[1], 1e-3f);
}

}  // namespace field_point_layout_test
