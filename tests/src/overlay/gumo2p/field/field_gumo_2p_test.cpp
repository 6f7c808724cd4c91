#include "src/overlay/gumo2p/field/field_gumo_2p.h"

#include <gtest/gtest.h>

#include <memory>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/operate/gumo_operate_base.h"
#include "src/game/mode/party_mode.h"
#include "src/game/mode/party_scene_display.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/overlay/gumo2p/field/field_bg_2p.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"

namespace {

using namespace Gumo::P2P;

constexpr uint32_t kBlobLayerFramesToPlay = 400;
constexpr uint32_t kBlobLayerLinkedLook = 1u << 17;

// A drawn match in play whose first field's blob layer the tests draw by hand.
class BlobLayerTest : public ::testing::Test {
protected:
    BlobLayerTest() {
        GameState::Reset();
        Graphic::Create(640, 360);
    }
    ~BlobLayerTest() override {
        match_.reset();
        Graphic::Destroy();
    }

    void Start(int32_t gameKind) {
        match_.reset();
        HeadlessMatch::Setup setup;
        setup.gameKind = gameKind;
        setup.playerCount = 2;
        setup.seed = 33;
        setup.displays = true;
        match_ = std::make_unique<HeadlessMatch>(setup);
        for (uint32_t i = 0; i < kBlobLayerFramesToPlay && match_->GetScene()->GetState() != Gumo::Main::kStatePlay; ++i) {
            match_->Step();
        }
        ASSERT_EQ(match_->GetScene()->GetState(), static_cast<uint32_t>(Gumo::Main::kStatePlay));
        display_ = dynamic_cast<GumoField2P*>(match_->GetScene()->GetField(0));
        ASSERT_NE(display_, nullptr);
        layer_ = display_->GetBlobLayer();
        ASSERT_NE(layer_, nullptr);
    }
    [[nodiscard]] Gumo::Field::GumoFieldBase* Rules() const { return display_->GetPlayer()->GetField(); }
    [[nodiscard]] Gumo::Operate::GumoOperateBase* Operate() const {
        return dynamic_cast<Gumo::Operate::GumoOperateBase*>(display_->GetPlayer()->GetOperate());
    }
    // Steps until the falling piece has come down into the field.
    bool StepUntilPieceInField() {
        for (uint32_t i = 0; i < kBlobLayerFramesToPlay; ++i) {
            const Gumo::Operate::GumoOperateBase* operate = Operate();
            if (operate != nullptr && operate->IsPieceActive() && operate->GetPosition().y > 2.0f) return true;
            match_->Step();
        }
        return false;
    }
    void SetLinkedLook(bool on) {
        Gumo::Player::GumoPlayerBase* player = display_->GetPlayer();
        Gumo::RuleBlock block = *player->GetRuleBlock();
        block.flags = on ? block.flags | kBlobLayerLinkedLook : block.flags & ~kBlobLayerLinkedLook;
        player->SetRuleBlock(block);
    }
    // The first settled object of the field that the layer builds a cell for.
    [[nodiscard]] const Gumo::Obj::GumoObjBase* FirstSettledBlob() const {
        const Gumo::Field::GumoFieldBase* rules = Rules();
        for (int32_t c = 1; c + 1 < static_cast<int32_t>(rules->GetColumnCount()); ++c) {
            Gumo::Obj::GumoObjBase* const* objects = rules->GetColumnObjects(c);
            for (uint8_t i = 0; objects != nullptr && i < rules->GetColumnObjectCount(c); ++i) {
                const Gumo::Obj::GumoObjBase* o = objects[i];
                if (o != nullptr && o->IsVisible() && o->GetAlpha() > 0 && o->GetPosition().y > 4.0f) return o;
            }
        }
        return nullptr;
    }

    std::unique_ptr<HeadlessMatch> match_;
    GumoField2P* display_ = nullptr;
    FieldGumo2P* layer_ = nullptr;
};

// Every losing column of the field gets its mark, and only those; a display without its
// background draws none.
TEST_F(BlobLayerTest, EveryLosingColumnIsMarked) {
    Start(Gumo::kKindNormal);
    const Gumo::Field::GumoFieldBase* rules = Rules();
    uint32_t losing = 0;
    for (int32_t c = 1; c + 1 < static_cast<int32_t>(rules->GetColumnCount()); ++c) losing += rules->IsDeathColumn(c) ? 1 : 0;
    ASSERT_GT(losing, 0u);
    layer_->Draw(nullptr);
    EXPECT_EQ(layer_->GetDeathMarkCount(), losing);
    display_->ResetParts();
    layer_->Draw(nullptr);
    EXPECT_EQ(layer_->GetDeathMarkCount(), 0u);
}

// The rules field says whether its losing columns are marked: only the animated mark draws.
TEST_F(BlobLayerTest, TheMarksShowOnlyWhileTheFieldAsksForThem) {
    Start(Gumo::kKindNormal);
    Gumo::Field::GumoFieldBase* rules = Rules();
    uint32_t losing = 0;
    for (int32_t c = 1; c + 1 < static_cast<int32_t>(rules->GetColumnCount()); ++c) losing += rules->IsDeathColumn(c) ? 1 : 0;
    ASSERT_GT(losing, 0u);
    struct Case {
        uint8_t mode;
        uint32_t marks;
    };
    for (const Case& c : {Case{Gumo::Field::GumoFieldBase::kMarkHidden, 0}, Case{Gumo::Field::GumoFieldBase::kMarkNone, 0},
                          Case{Gumo::Field::GumoFieldBase::kMarkAnimated, losing}}) {
        SCOPED_TRACE(c.mode);
        rules->SetMarkMode(c.mode);
        layer_->Draw(nullptr);
        EXPECT_EQ(layer_->GetDeathMarkCount(), c.marks);
    }
}

// The cells are tested against the field mask the background writes for the layer, which
// it writes only while the two stand at different depths of the draw list.
TEST_F(BlobLayerTest, TheBackgroundWritesTheFieldMaskWhileTheLayerStandsAtAnotherDepth) {
    Start(Gumo::kKindNormal);
    FieldBg2P* background = display_->GetBackground();
    ASSERT_NE(background, nullptr);
    ASSERT_NE(DrawList::GetPriorityDepth(layer_->GetPriority()), DrawList::GetPriorityDepth(background->GetPriority()));
    layer_->Draw(nullptr);
    EXPECT_TRUE(layer_->DrewFieldMask());
    const uint8_t own = layer_->GetPriority();
    layer_->SetPriority(background->GetPriority());
    layer_->Draw(nullptr);
    EXPECT_FALSE(layer_->DrewFieldMask());
    layer_->SetPriority(own);
}

// The party display as the blob layer asks it for its item sheet.
class ItemSheetDisplay final : public Gumo::GameMode::Party::PartySceneDisplay {
public:
    explicit ItemSheetDisplay(ResTex* sheet) : sheet_(sheet) {}
    bool ShowItemName(uint32_t /*player*/, uint32_t /*item*/) override { return true; }
    void HideItemName(uint32_t /*player*/) override {}
    void ShowNextGood(uint32_t /*player*/) override {}
    void ShowNextBad(uint32_t /*player*/) override {}
    ResTex* GetItemTexture() const override { return sheet_; }

private:
    ResTex* sheet_;
};

// An item standing in the grid of a party match is cut from the party display's item sheet,
// at its kind's place there; the classic look and a display without a sheet draw none.
TEST_F(BlobLayerTest, PartyItemsInTheGridAreCutFromTheItemSheet) {
    Start(Gumo::kKindParty);
    Gumo::GameMode::PartyMode* party = Gumo::GameMode::PartyMode::GetCurrent();
    ASSERT_NE(party, nullptr);
    ResTex sheet(nullptr, 0);
    ItemSheetDisplay display(&sheet);
    party->SetSceneDisplay(&display);
    Gumo::Field::GumoFieldBase* rules = Rules();
    const int32_t bottom = static_cast<int32_t>(rules->GetRowCount()) - 2;
    constexpr uint32_t kIceCopyOfSecondItem = Gumo::kKindItemFirst + 11;
    const Gumo::Obj::GumoObjBase* item = rules->ReplaceCellObject(2, bottom, kIceCopyOfSecondItem, 0);
    ASSERT_NE(item, nullptr);
    match_->Step();
    SetLinkedLook(true);
    layer_->Draw(nullptr);
    EXPECT_EQ(layer_->GetPartyItemCount(), 1u);
    const CellMesh* record = layer_->GetCellRecord(2, bottom);
    ASSERT_NE(record, nullptr);
    const CellRect& cell = FieldGumo2P::PartyItemCell(kIceCopyOfSecondItem);
    EXPECT_FLOAT_EQ(cell.u, 140.0f) << "an ice item shows as the plain item ten kinds before it";
    EXPECT_FLOAT_EQ(record->vertices[0].u, cell.u);
    EXPECT_FLOAT_EQ(record->vertices[0].v, cell.v);
    EXPECT_FLOAT_EQ(record->vertices[7].u, cell.u + cell.width);
    EXPECT_FLOAT_EQ(record->vertices[7].v, cell.v + cell.height);
    SetLinkedLook(false);
    layer_->Draw(nullptr);
    EXPECT_EQ(layer_->GetPartyItemCount(), 0u);
    SetLinkedLook(true);
    ItemSheetDisplay sheetless(nullptr);
    party->SetSceneDisplay(&sheetless);
    layer_->Draw(nullptr);
    EXPECT_EQ(layer_->GetPartyItemCount(), 0u);
    party->SetSceneDisplay(nullptr);
}

// The losing mark runs through its poses at the match's time step and starts again after
// the end entry.
TEST(BlobLayerLosingMark, TheMarkRunsThroughItsPosesAndStartsAgain) {
    float timer = 0.0f;
    uint32_t step = 0;
    for (int i = 0; i < 39; ++i) FieldGumo2P::StepLosingMark(1.0f, &timer, &step);
    EXPECT_EQ(step, 0u) << "the first pose stays 40 frames";
    FieldGumo2P::StepLosingMark(1.0f, &timer, &step);
    EXPECT_EQ(step, 1u);
    uint32_t last = 0;
    for (int i = 0; i < 200 && step != 0; ++i) {
        last = step;
        FieldGumo2P::StepLosingMark(1.0f, &timer, &step);
    }
    EXPECT_EQ(step, 0u);
    EXPECT_EQ(last, FieldGumo2P::kLosingMarkSteps - 2) << "the end entry is never shown";
    for (const FieldGumo2P::LosingMarkStep& entry : FieldGumo2P::LosingMarks()) {
        EXPECT_LT(entry.sprite, FieldGumo2P::kLosingMarkPoses);
    }
}

// The falling piece casts its shadow only while the layer's shadows are on: they start off,
// the field displays turn them off in some kinds and only their owner turns them on.
TEST_F(BlobLayerTest, TheFallingPieceCastsAShadowOnlyWhileShadowsAreOn) {
    for (const int32_t kind : {Gumo::kKindNormal, Gumo::kKindGumoVersusKlotan}) {
        SCOPED_TRACE(kind);
        Start(kind);
        EXPECT_FALSE(layer_->IsShadowVisible());
        ASSERT_TRUE(StepUntilPieceInField());
        layer_->Draw(nullptr);
        EXPECT_EQ(layer_->GetBlobPieceShadowCount(), 0u);
        layer_->SetShadowVisible(true);
        layer_->Draw(nullptr);
        EXPECT_EQ(layer_->GetBlobPieceShadowCount(), Operate()->GetPartCount());
        EXPECT_EQ(layer_->GetBlobColumnShadowCount(), 0u) << "the rules keep no shadow value for grid objects";
        layer_->SetShadowVisible(false);
        layer_->Draw(nullptr);
        EXPECT_EQ(layer_->GetBlobPieceShadowCount(), 0u);
    }
}

// Rules with the linked look draw each blob as three strips; rules without it draw the
// classic style, one quad over the whole sprite.
TEST_F(BlobLayerTest, RulesWithoutTheLinkedLookDrawOneQuadPerBlob) {
    Start(Gumo::kKindNormal);
    for (int i = 0; i < 600 && FirstSettledBlob() == nullptr; ++i) match_->Step();
    const Gumo::Obj::GumoObjBase* blob = FirstSettledBlob();
    ASSERT_NE(blob, nullptr);
    const float cellWidth = display_->GetInnerRect().cellSize.x;
    for (const bool linked : {true, false}) {
        SCOPED_TRACE(linked);
        SetLinkedLook(linked);
        layer_->Draw(nullptr);
        EXPECT_EQ(layer_->DrewClassicCells(), !linked);
        const CellMesh* record = layer_->GetCellRecord(blob->GetColumn(), blob->GetRow());
        ASSERT_NE(record, nullptr);
        const float drawnWidth = record->vertices[1].x - record->vertices[0].x;
        EXPECT_NEAR(drawnWidth, cellWidth * blob->GetScale().x / (linked ? 3.0f : 1.0f), 1e-3f);
        // The bottom-left corner: the first bottom vertex of the strips, the third of the quad.
        const CellMesh::Vertex& bottomLeft = record->vertices[linked ? 4 : 2];
        EXPECT_FLOAT_EQ(bottomLeft.x, record->vertices[0].x);
        EXPECT_LT(bottomLeft.y, record->vertices[0].y) << "the bottom below the top";
    }
}

// When the field's objects fly off, the layer draws every one of them.
TEST_F(BlobLayerTest, EveryObjectFlyingOffTheFieldIsDrawn) {
    Start(Gumo::kKindNormal);
    for (int i = 0; i < 600 && FirstSettledBlob() == nullptr; ++i) match_->Step();
    ASSERT_NE(FirstSettledBlob(), nullptr);
    layer_->Draw(nullptr);
    EXPECT_EQ(layer_->GetFreeObjectCount(), 0u);
    Rules()->StartEntry();
    match_->Step();
    const uint16_t flying = Rules()->GetFlyingOffCount();
    ASSERT_GT(flying, 0u);
    layer_->Draw(nullptr);
    EXPECT_EQ(layer_->GetFreeObjectCount(), flying);
}

}  // namespace
