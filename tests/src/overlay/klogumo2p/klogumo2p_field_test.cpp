#include "src/overlay/klogumo2p/klogumo2p_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_sprite_table.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klogumo/game_mode/active_rule_settings.h"
#include "src/game/klogumo/klotan_mino.h"
#include "src/game/klogumo/obj/klorimino.h"
#include "src/game/klotan/attack_tables.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klogumo_match/operate/klogumo_operate_base.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/field/field_bg_2p.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/overlay/klogumo2p/klogumo2p_displays.h"
#include "src/overlay/klogumo8p/klogumo8p_displays.h"
#include "src/overlay/klogumo2p/klogumo2p_field_bg.h"
#include "src/overlay/klogumo2p/klogumo2p_field_layer.h"
#include "src/overlay/klogumo2p/klogumo2p_next.h"
#include "src/overlay/klogumo2p/klogumo2p_warning.h"
#include "src/overlay/klogumo8p/klogumo8p_field.h"
#include "src/overlay/klotan2p/klotan2p_field.h"
#include "src/game/state/save_blocks.h"
#include "tests/src/overlay/gumo2p/sprite_quad_recorder.h"

namespace KloGumo::P2P {
namespace {

using Gumo::P2P::HeadlessMatch;
using Gumo::Vec2;

constexpr uint32_t kFramesToPlay = 600;
constexpr uint16_t kComputerIdShift = 3;
constexpr uint16_t kLevel = 9;

// A mixed match of computer players with its displays on, stepped until play has begun.
class MixedFieldTest : public ::testing::Test {
protected:
    MixedFieldTest() {
        GameState::Reset();
        P8P::AddKloGumoDisplays(makers_);
        Graphic::Create(640, 360);
    }
    ~MixedFieldTest() override {
        match_.reset();
        Graphic::Destroy();
    }

    void Start(int32_t gameKind, uint8_t players) {
        match_.reset();
        GameState& state = GameState::Get();
        for (uint32_t p = 0; p < players; ++p) {
            GameState::PlayerSetup& setup = state.playerSetups[p];
            setup.control = static_cast<uint16_t>((p + 1) << kComputerIdShift);
            setup.gumoLevel = static_cast<uint16_t>(kLevel << 2);
            setup.characterId = static_cast<uint8_t>(p);
        }
        HeadlessMatch::Setup setup;
        setup.gameKind = gameKind;
        setup.playContext = 0;
        setup.playerCount = players;
        setup.seed = 57;
        setup.displays = true;
        setup.partMakers = makers_;
        match_ = std::make_unique<HeadlessMatch>(setup);
        ASSERT_NE(match_->GetScene(), nullptr);
        for (uint32_t i = 0; i < kFramesToPlay && match_->GetScene()->GetState() != Gumo::Main::kStatePlay; ++i) {
            match_->Step();
        }
        ASSERT_EQ(match_->GetScene()->GetState(), static_cast<uint32_t>(Gumo::Main::kStatePlay));
    }

    KloGumoField2P* Display(int32_t player) const {
        return dynamic_cast<KloGumoField2P*>(match_->GetScene()->GetField(player));
    }

    // Steps until the player's blob piece (or four-block piece) falls inside the visible rows;
    // false when none came.
    bool StepToFallingBlobPiece(Gumo::Player::GumoPlayerBase& player, bool blockPiece = false) {
        for (int i = 0; i < 3000; ++i) {
            match_->Step();
            auto* operate = dynamic_cast<Operate::KloGumoOperateBase*>(player.GetOperate());
            if (operate == nullptr || !operate->IsPieceActive() || operate->GetCurrentRecord().IsBlockPiece() != blockPiece) {
                continue;
            }
            bool inside = operate->GetPartCount() > 0;
            for (uint32_t p = 0; p < operate->GetPartCount(); ++p) {
                const Gumo::Obj::GumoObjBase* part = operate->GetPart(p);
                inside = inside && part != nullptr && part->GetDrawPosition().y >= 1.0f;
            }
            if (inside) return true;
        }
        return false;
    }

    Gumo::P2P::MatchPartMakers makers_;
    std::unique_ptr<HeadlessMatch> match_;
};

TEST_F(MixedFieldTest, TwoActivePlayersStandLeftAndRightWithTheirParts) {
    Start(Gumo::kKindMixed8, 2);
    KloGumoField2P* left = Display(0);
    KloGumoField2P* right = Display(1);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_FLOAT_EQ(left->GetPosition().x, 288.0f);
    EXPECT_FLOAT_EQ(left->GetPosition().y, 172.0f);
    EXPECT_FLOAT_EQ(right->GetPosition().x, 1248.0f);
    EXPECT_FLOAT_EQ(right->GetPosition().y, 172.0f);
    EXPECT_FLOAT_EQ(left->GetInnerRect().fieldSize.x, 384.0f);
    EXPECT_FLOAT_EQ(left->GetInnerRect().fieldSize.y, 704.0f);
    // The anchor is the top centre of the mixed field, two pixels up.
    EXPECT_FLOAT_EQ(left->GetAnchor().x, 480.0f);
    EXPECT_FLOAT_EQ(left->GetAnchor().y, 170.0f);
    for (KloGumoField2P* display : {left, right}) {
        EXPECT_NE(display->GetFieldLayer(), nullptr);
        EXPECT_NE(display->GetMixedNext(), nullptr);
        EXPECT_NE(display->GetMixedWarning(), nullptr);
        ASSERT_NE(display->GetMixedBackground(), nullptr);
        EXPECT_EQ(display->GetPart(), display->GetMixedBackground());
        EXPECT_FALSE(display->GetMixedBackground()->IsFrameVisible());
    }
    EXPECT_FALSE(left->GetMixedBackground()->IsFlippedX());
    EXPECT_TRUE(right->GetMixedBackground()->IsFlippedX());
}

// Cell (1, 1) of the left field without shift: one cell in, one pixel left of the blob mapping.
TEST_F(MixedFieldTest, CellsMapToTheScreenOnePixelLeftOfTheBlobMapping) {
    Start(Gumo::kKindMixed8, 2);
    KloGumoField2P* left = Display(0);
    ASSERT_NE(left, nullptr);
    const Vec2 at = left->CellToScreen({1.0f, 1.0f});
    EXPECT_FLOAT_EQ(at.x, 350.0f);
    EXPECT_FLOAT_EQ(at.y, 231.0f);
    const Vec2 blob = left->Gumo::P2P::Field2PBase::CellToScreen({1.0f, 1.0f});
    EXPECT_FLOAT_EQ(blob.x - at.x, 1.0f);
    EXPECT_FLOAT_EQ(blob.y, at.y);
}

TEST_F(MixedFieldTest, EachMixedKindPlacesItsCellsOnItsOwnPitch) {
    struct Case {
        int32_t kind;
        uint32_t style;
        Vec2 cell;
    };
    const Case cases[] = {{Gumo::kKindMixed7, KloGumoField2P::kStyleSmall, {37.0f, 35.0f}},
                          {Gumo::kKindMixed8, KloGumoField2P::kStyleNormal, {63.0f, 59.0f}},
                          {Gumo::kKindMixedActive, KloGumoField2P::kStyleMiddle, {48.0f, 44.0f}}};
    for (const Case& c : cases) {
        Start(c.kind, 2);
        KloGumoField2P* display = Display(0);
        ASSERT_NE(display, nullptr) << c.kind;
        EXPECT_EQ(display->GetDrawStyle(), c.style) << c.kind;
        EXPECT_FLOAT_EQ(display->GetInnerRect().cellSize.x, c.cell.x) << c.kind;
        EXPECT_FLOAT_EQ(display->GetInnerRect().cellSize.y, c.cell.y) << c.kind;
        EXPECT_FLOAT_EQ(display->GetSpriteCellSize().x, c.cell.x) << c.kind;
        // The field frame stays the same whatever the pitch.
        EXPECT_FLOAT_EQ(display->GetInnerRect().fieldSize.x, 384.0f) << c.kind;
        match_.reset();
    }
}

TEST_F(MixedFieldTest, AnUnknownStyleChangesNothing) {
    Start(Gumo::kKindMixed8, 2);
    KloGumoField2P* display = Display(0);
    ASSERT_NE(display, nullptr);
    display->SetMixedDrawStyle(7);
    EXPECT_EQ(display->GetDrawStyle(), KloGumoField2P::kStyleNormal);
    EXPECT_FLOAT_EQ(display->GetInnerRect().cellSize.x, 63.0f);
    display->SetMixedDrawStyle(KloGumoField2P::kStyleLarge);
    EXPECT_FLOAT_EQ(display->GetInnerRect().cellSize.x, 128.0f);
    EXPECT_FLOAT_EQ(display->GetInnerRect().cellSize.y, 120.0f);
}

TEST_F(MixedFieldTest, ResettingThePartsDeletesTheBackgroundOnce) {
    Start(Gumo::kKindMixed8, 2);
    KloGumoField2P* display = Display(0);
    ASSERT_NE(display, nullptr);
    ASSERT_NE(display->GetMixedBackground(), nullptr);
    display->ResetParts();
    EXPECT_EQ(display->GetMixedBackground(), nullptr);
    EXPECT_EQ(display->GetPart(), nullptr);
    display->ResetParts();
    EXPECT_EQ(display->GetMixedBackground(), nullptr);
    // Without its background the layer draws nothing, and the match goes on.
    ASSERT_NE(display->GetFieldLayer(), nullptr);
    display->GetFieldLayer()->Draw(nullptr);
    EXPECT_EQ(display->GetFieldLayer()->GetBlockCellCount(), 0u);
    for (int i = 0; i < 60; ++i) match_->Step();
}

// A kind outside the mixed ones leaves the display without parts and with no cell size, so
// every cell maps to the field's corner.
TEST_F(MixedFieldTest, AnotherKindLeavesTheDisplayBare) {
    Start(Gumo::kKindMixed8, 2);
    Gumo::Player::GumoPlayerBase* rules = Display(0)->GetPlayer();
    ASSERT_NE(rules, nullptr);
    GameState::Get().matchSettings.gameKind = Gumo::kKindNormal;
    auto* bare = new KloGumoField2P(rules, 0, 0);
    bare->Setup();
    EXPECT_EQ(bare->GetFieldLayer(), nullptr);
    EXPECT_EQ(bare->GetMixedBackground(), nullptr);
    EXPECT_EQ(bare->GetMixedNext(), nullptr);
    const Vec2 corner = bare->CellToScreen({5.0f, 7.0f});
    EXPECT_FLOAT_EQ(corner.x, 287.0f);
    EXPECT_FLOAT_EQ(corner.y, 172.0f);
    GameState::Get().matchSettings.gameKind = Gumo::kKindMixed8;
    TaskBase::Kill(bare);
}

TEST_F(MixedFieldTest, FourPlayersTakeTheFourFieldPlaces) {
    Start(Gumo::kKindMixedActive, 4);
    const float xs[4] = {150.0f, 568.0f, 988.0f, 1406.0f};
    for (int32_t p = 0; p < 4; ++p) {
        auto* display = dynamic_cast<P8P::Field8P*>(match_->GetScene()->GetField(p));
        ASSERT_NE(display, nullptr) << p;
        const uint8_t slot = display->GetDisplaySlot();
        EXPECT_FLOAT_EQ(display->GetPosition().x, xs[slot % 4]) << p;
        EXPECT_FLOAT_EQ(display->GetPosition().y, 244.0f) << p;
        EXPECT_FLOAT_EQ(display->GetInnerRect().fieldSize.x, 360.0f) << p;
        EXPECT_FLOAT_EQ(display->GetInnerRect().fieldSize.y, 657.0f) << p;
        // Eight columns of 45 and sixteen rows of 41 fill the frame.
        EXPECT_FLOAT_EQ(display->GetInnerRect().cellSize.x, 45.0f) << p;
        EXPECT_FLOAT_EQ(display->GetInnerRect().cellSize.y, 41.0f) << p;
        ASSERT_NE(display->GetMixedBackground(), nullptr) << p;
        EXPECT_EQ(display->GetMixedBackground()->IsFlippedX(), slot >= 2) << p;
    }
}

// The layer draws every landed block of the field from the block sheet, and the piece kind
// that falls decides which cells are toned down.
TEST_F(MixedFieldTest, TheLayerDrawsEveryLandedBlock) {
    Start(Gumo::kKindMixed8, 2);
    KloGumoField2P* display = Display(0);
    ASSERT_NE(display, nullptr);
    Gumo::Player::GumoPlayerBase* player = display->GetPlayer();
    ASSERT_NE(player, nullptr);
    const auto landedBlocks = [&] {
        uint32_t count = 0;
        const Gumo::Field::GumoFieldBase* field = player->GetField();
        for (int32_t c = 1; c + 1 < static_cast<int32_t>(field->GetColumnCount()); ++c) {
            Gumo::Obj::GumoObjBase* const* objects = field->GetColumnObjects(c);
            for (uint8_t i = 0; objects != nullptr && i < field->GetColumnObjectCount(c); ++i) {
                if (objects[i]->GetKind() == Obj::Klorimino::kKind && objects[i]->GetAlpha() != 0) ++count;
            }
        }
        return count;
    };
    for (int i = 0; i < 3000 && landedBlocks() < 4; ++i) match_->Step();
    ASSERT_GE(landedBlocks(), 4u);
    FieldGumo2P* layer = display->GetFieldLayer();
    ASSERT_NE(layer, nullptr);
    layer->Draw(nullptr);
    EXPECT_EQ(layer->GetBlockCellCount(), landedBlocks());
    const auto* operate = dynamic_cast<const Operate::KloGumoOperateBase*>(player->GetOperate());
    ASSERT_NE(operate, nullptr);
    EXPECT_EQ(layer->IsBlockPieceFalling(), operate->IsPieceActive() && operate->GetCurrentRecord().IsBlockPiece());
    // A computer player's cells never light up.
    EXPECT_EQ(layer->GetLitCellCount(), 0u);
}

TEST(MixedFieldLayer, BlobsAreTonedDownOnlyUnderAFourBlockPiece) {
    EXPECT_FLOAT_EQ(FieldGumo2P::BlobTone(true, false), 0.7f);
    EXPECT_FLOAT_EQ(FieldGumo2P::BlobTone(true, true), 1.0f);
    EXPECT_FLOAT_EQ(FieldGumo2P::BlobTone(false, false), 1.0f);
    EXPECT_FLOAT_EQ(FieldGumo2P::BlobTone(false, true), 1.0f);
}

TEST(MixedFieldLayer, FlashingCellsPulseUpAndDownOverSixteenFrames) {
    const struct {
        uint32_t frame;
        float level;
    } cases[] = {{0, 0.0f}, {1, 0.03125f}, {7, 0.21875f}, {8, 0.25f}, {9, 0.21875f}, {15, 0.03125f}, {16, 0.0f}, {24, 0.25f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(FieldGumo2P::FlashPulse(c.frame), c.level) << c.frame;
}

TEST_F(MixedFieldTest, PreviewsSlideAlongTheirPathAsTheQueueAdvances) {
    Start(Gumo::kKindMixed8, 2);
    KloGumoField2P* display = Display(0);
    ASSERT_NE(display, nullptr);
    NextGumo2P* next = display->GetMixedNext();
    ASSERT_NE(next, nullptr);
    const MixNextLayout& layout = NextGumo2P::TwoPlayerLayout();
    const float atRest[6] = {70, 65, 65, 65, 65, 65};
    const float shifted[6] = {70, 70, 65, 65, 65, 65};
    for (uint32_t i = 0; i < NextGumo2P::kPreviews; ++i) {
        const NextGumo2P::Placement rest = next->PlacePreview(i, 0.0f);
        EXPECT_FLOAT_EQ(rest.at.x, layout.points[i + 1].x) << i;
        EXPECT_FLOAT_EQ(rest.at.y, layout.points[i + 1].y) << i;
        EXPECT_FLOAT_EQ(rest.scale, atRest[i]) << i;
        const NextGumo2P::Placement moved = next->PlacePreview(i, 1.0f);
        EXPECT_FLOAT_EQ(moved.at.x, layout.points[i].x) << i;
        EXPECT_FLOAT_EQ(moved.at.y, layout.points[i].y) << i;
        EXPECT_FLOAT_EQ(moved.scale, shifted[i]) << i;
    }
    // Blob pieces stand centred on their point: a pair half a cell left, three blobs a whole
    // cell, four blobs of the square shape also a quarter cell down.
    const Vec2 at{100.0f, 200.0f};
    const struct {
        uint32_t cells;
        uint32_t shape;
        Vec2 corner;
    } blobCases[] = {{2, 0, {78.0f, 200.0f}}, {3, 1, {56.0f, 200.0f}}, {4, 0, {56.0f, 211.0f}}, {4, 2, {56.0f, 200.0f}}};
    for (const auto& c : blobCases) {
        const Vec2 corner = next->CentreBlobPiece(at, c.cells, c.shape, 1.0f);
        EXPECT_FLOAT_EQ(corner.x, c.corner.x) << c.cells << " " << c.shape;
        EXPECT_FLOAT_EQ(corner.y, c.corner.y) << c.cells << " " << c.shape;
    }
    // Only the previews inside the mask show: the first point above it and the last below it
    // are out, every point between is in.
    EXPECT_FALSE(next->IsInsideMask({layout.points[0], 70.0f}));
    EXPECT_FALSE(next->IsInsideMask({layout.points[6], 65.0f}));
    for (uint32_t i = 1; i < 6; ++i) EXPECT_TRUE(next->IsInsideMask({layout.points[i], 65.0f})) << i;
    EXPECT_NE(next->GetModel(6), nullptr);
    EXPECT_EQ(next->GetModel(7), nullptr);
    EXPECT_EQ(next->GetModel(13), nullptr);
}

TEST(MixedNext, FourBlockPiecesAreCentredByKind) {
    const Vec2 block{30.0f, 30.0f};
    const struct {
        uint32_t kind;
        Vec2 offset;
    } cases[] = {{0, {-15.0f, 0.0f}}, {4, {-15.0f, 0.0f}}, {5, {-30.0f, 0.0f}},   {6, {-30.0f, -15.0f}},
                 {10, {-30.0f, -15.0f}}, {11, {-15.0f, -15.0f}}, {7, {0.0f, 0.0f}}};
    for (const auto& c : cases) {
        const Vec2 offset = NextGumo2P::CentreBlockPiece(c.kind, block);
        EXPECT_FLOAT_EQ(offset.x, c.offset.x) << c.kind;
        EXPECT_FLOAT_EQ(offset.y, c.offset.y) << c.kind;
    }
}

// The hold box is covered outside lessons while the mixed rules hide the next pieces; the
// four-field layout has no cover.
TEST(MixedNext, TheHoldIsCoveredOnlyWhileTheRulesHideTheNextPieces) {
    GameState::Reset();
    const struct {
        int32_t playContext;
        uint8_t nextShown;
        bool covered;
    } cases[] = {{Gumo::kContextVersus, 0, true},
                 {Gumo::kContextLocalVersus, 0, true},
                 {Gumo::kContextVersus, 1, false},
                 {Gumo::kContextLesson, 0, false},
                 {Gumo::kContextLesson, 1, false}};
    ActiveRuleSettings* rules = GetActiveRuleSettings();
    const ActiveRuleSettings kept = *rules;
    for (const auto& c : cases) {
        GetGameState()->playContext = c.playContext;
        rules->nextDisplayFlag = c.nextShown;
        EXPECT_EQ(NextGumo2P::DecideHoldCovered(), c.covered) << c.playContext << " " << int{c.nextShown};
    }
    *rules = kept;
    GameState::Reset();
    EXPECT_GT(NextGumo2P::TwoPlayerLayout().holdCoverSize.x, NextGumo2P::TwoPlayerLayout().holdMaskSize.x);
    EXPECT_EQ(NextGumo2P::FourPlayerLayout().holdCoverSize.x, 0.0f);
}


// The plate is the centre of the 400 x 725 field picture, as large as the field, each range
// reversed when mirrored.
TEST(MixedBackground, ThePlateIsTheCentreOfTheFieldPicture) {
    const struct {
        Vec2 size;
        bool flipX, flipY;
        FieldBg2P::TexelRange texels;
    } cases[] = {{{384.0f, 704.0f}, false, false, {8.0f, 10.5f, 392.0f, 714.5f}},
                 {{384.0f, 704.0f}, true, false, {392.0f, 10.5f, 8.0f, 714.5f}},
                 {{384.0f, 704.0f}, false, true, {8.0f, 714.5f, 392.0f, 10.5f}},
                 {{360.0f, 657.0f}, false, false, {20.0f, 34.0f, 380.0f, 691.0f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << " " << c.flipX << " " << c.flipY);
        const FieldBg2P::TexelRange t = FieldBg2P::PlateTexels(c.size, c.flipX, c.flipY);
        EXPECT_FLOAT_EQ(t.u0, c.texels.u0);
        EXPECT_FLOAT_EQ(t.v0, c.texels.v0);
        EXPECT_FLOAT_EQ(t.u1, c.texels.u1);
        EXPECT_FLOAT_EQ(t.v1, c.texels.v1);
    }
}

// Every third band edge of the bent plate stands at a row's shift, the two between at a third
// and two thirds of the way to the next row's, and the last four at the last row's.
TEST(MixedBackground, TheBentPlateFollowsTheRowShifts) {
    float shifts[FieldBg2P::kShiftRows];
    for (uint32_t k = 0; k < FieldBg2P::kShiftRows; ++k) shifts[k] = 0.5f * static_cast<float>(k);
    const FieldBg2P::WaveOffsets o = FieldBg2P::ComputeWaveOffsets(shifts, 10.0f);
    EXPECT_FLOAT_EQ(o[0], 0.0f);
    EXPECT_FLOAT_EQ(o[1], 5.0f * 0.33f);
    EXPECT_FLOAT_EQ(o[2], 5.0f * 0.66f);
    EXPECT_FLOAT_EQ(o[3], 5.0f);
    EXPECT_FLOAT_EQ(o[31], 50.0f + 5.0f * 0.33f);
    for (uint32_t i = 33; i < FieldBg2P::kWaveEdges; ++i) EXPECT_FLOAT_EQ(o[i], 55.0f) << i;
    const float flat[FieldBg2P::kShiftRows] = {};
    for (float offset : FieldBg2P::ComputeWaveOffsets(flat, 48.0f)) EXPECT_FLOAT_EQ(offset, 0.0f);
}

TEST(MixedBackground, TheFramePiecesComeFromTheSlotsHalfOfTheSheet) {
    const auto& even = FieldBg2P::FrameBoxes(0);
    const auto& odd = FieldBg2P::FrameBoxes(3);
    const float evenTexels[3][4] = {{0, 0, 560, 208}, {0, 218, 456, 8}, {0, 224, 456, 288}};
    const float oddTexels[3][4] = {{464, 304, 560, 208}, {568, 1, 456, 8}, {568, 8, 456, 288}};
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(even[i].u, evenTexels[i][0]);
        EXPECT_FLOAT_EQ(even[i].v, evenTexels[i][1]);
        EXPECT_FLOAT_EQ(even[i].h, evenTexels[i][3]);
        EXPECT_FLOAT_EQ(odd[i].u, oddTexels[i][0]);
        EXPECT_FLOAT_EQ(odd[i].v, oddTexels[i][1]);
        EXPECT_FLOAT_EQ(odd[i].w, oddTexels[i][2]);
        // The boxes stand where they stand whichever half they come from.
        EXPECT_FLOAT_EQ(even[i].x0, odd[i].x0);
        EXPECT_FLOAT_EQ(even[i].y1, odd[i].y1);
    }
    EXPECT_FLOAT_EQ(even[1].y0, 157.0f);
    EXPECT_FLOAT_EQ(even[2].y1, 790.0f);
}

// A bent plate is drawn from the rules field's row shifts, which drawing leaves as they are.
TEST_F(MixedFieldTest, TheBentPlateReadsTheShiftsOfItsField) {
    Start(Gumo::kKindMixed8, 2);
    KloGumoField2P* display = Display(0);
    ASSERT_NE(display, nullptr);
    FieldBg2P* background = display->GetMixedBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_FALSE(background->IsWavy());
    background->SetWavy(true);
    background->Draw(nullptr);
    const Gumo::Field::GumoFieldBase* rules = display->GetPlayer()->GetField();
    const float cell = display->GetInnerRect().cellSize.x;
    for (uint32_t k = 0; k < FieldBg2P::kShiftRows; ++k) {
        EXPECT_FLOAT_EQ(background->GetWaveOffsets()[3 * k], rules->GetRowValue(static_cast<int32_t>(3 + k)) * cell) << k;
    }
}

// The mixed row neither slides nor lifts: at any appear ratio it starts at the same point,
// centred over the field; gauge 0 fully shown is grey level 16 at depth 8.
TEST_F(MixedFieldTest, TheWarningRowStaysWhereItIs) {
    Start(Gumo::kKindMixed8, 2);
    WarningOjama2P* row = Display(0)->GetMixedWarning();
    ASSERT_NE(row, nullptr);
    const auto rest = row->ComputeRow(1.0f, 0.0f);
    const auto shown = row->ComputeRow(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(rest.start.x, shown.start.x);
    EXPECT_FLOAT_EQ(rest.start.y, shown.start.y);
    EXPECT_FLOAT_EQ(rest.start.x, (384.0f + 64.0f) / 2.0f - 384.0f / 2.0f);
    EXPECT_EQ(rest.greyLevel, 31u);
    EXPECT_FLOAT_EQ(rest.depth, 0.0f);
    EXPECT_EQ(shown.greyLevel, 16u);
    EXPECT_FLOAT_EQ(shown.depth, 8.0f);
    // A gauge at half scale puts its icons half as far apart and keeps the row centred.
    const auto half = row->ComputeRow(0.5f, 0.0f);
    EXPECT_FLOAT_EQ(half.step, 32.0f);
    EXPECT_FLOAT_EQ(half.start.x, (384.0f + 64.0f) / 2.0f - 384.0f / 4.0f);
    EXPECT_FALSE(row->GetIconPosition(nullptr, 0));
    Vec2 at{};
    EXPECT_FALSE(row->GetIconPosition(&at, 0));
}

TEST_F(MixedFieldTest, TheWarningIconsAreOneSizeAndStopAtTheFirstEmptySlot) {
    Start(Gumo::kKindMixed8, 2);
    WarningOjama2P* row = Display(0)->GetMixedWarning();
    ASSERT_NE(row, nullptr);
    EXPECT_FLOAT_EQ(row->GetIconSize().x, 64.0f);
    EXPECT_FLOAT_EQ(row->GetIconSize().y, 60.0f);
    row->SetDisplayScale(0.5f);
    EXPECT_FLOAT_EQ(row->GetIconSize().x, 32.0f);
    EXPECT_FLOAT_EQ(row->GetIconSize().y, 30.0f);
    EXPECT_FLOAT_EQ(row->GetDisplayScale(), 0.5f);
    row->SetPosition(3.0f, -8.0f);
    const uint32_t slots[WarningOjama2P::kIcons] = {1, 4, 0, 2, 2, 2};
    Vec2 at[WarningOjama2P::kIcons];
    ASSERT_EQ(row->PlaceRow(slots, 32.0f, at), 2u);
    EXPECT_FLOAT_EQ(at[0].x, 3.0f);
    EXPECT_FLOAT_EQ(at[1].x, 35.0f);
    EXPECT_FLOAT_EQ(at[1].y, -8.0f);
    // The largest amount is the sheet's last icon, the smallest its first.
    EXPECT_EQ(WarningOjama2P::SheetIconOf(1), 6u);
    EXPECT_EQ(WarningOjama2P::SheetIconOf(7), 0u);
    // A match of blob-rule seats only: the block style is not asked for, unless fixed.
    EXPECT_FALSE(row->UsesBlockIcons());
}

// The losing mark holds its first pose for 40 frames, wobbles through the others and starts
// again after the end entry; the match's time step paces it.
TEST(MixedFieldLayer, TheLosingMarkRunsThroughItsPosesAndStartsAgain) {
    float timer = 0.0f;
    uint32_t step = 0;
    for (int i = 0; i < 39; ++i) FieldGumo2P::StepLosingMark(1.0f, &timer, &step);
    EXPECT_EQ(step, 0u);
    FieldGumo2P::StepLosingMark(1.0f, &timer, &step);
    EXPECT_EQ(step, 1u);
    EXPECT_FLOAT_EQ(timer, 0.0f);
    uint32_t frames = 40;
    uint32_t last = step;
    bool sawLast = false;
    while (step != 0 && frames < 1000) {
        FieldGumo2P::StepLosingMark(1.0f, &timer, &step);
        ++frames;
        if (step != 0) last = step;
        sawLast = sawLast || step == FieldGumo2P::kLosingMarkSteps - 2;
    }
    EXPECT_EQ(frames, 40u + 4u + 8u + 4u + 9u * 2u);
    EXPECT_TRUE(sawLast);
    EXPECT_EQ(last, FieldGumo2P::kLosingMarkSteps - 2);
    EXPECT_TRUE(FieldGumo2P::LosingMarks()[1].mirrored);
    // At half speed the first pose lasts twice as many frames.
    timer = 0.0f;
    step = 0;
    for (int i = 0; i < 79; ++i) FieldGumo2P::StepLosingMark(0.5f, &timer, &step);
    EXPECT_EQ(step, 0u);
    FieldGumo2P::StepLosingMark(0.5f, &timer, &step);
    EXPECT_EQ(step, 1u);
}

// Every losing column of the field gets its mark, and only those.
TEST_F(MixedFieldTest, TheLayerMarksEveryLosingColumn) {
    Start(Gumo::kKindMixed8, 2);
    KloGumoField2P* display = Display(0);
    ASSERT_NE(display, nullptr);
    const Gumo::Field::GumoFieldBase* rules = display->GetPlayer()->GetField();
    uint32_t losing = 0;
    for (int32_t c = 1; c + 1 < static_cast<int32_t>(rules->GetColumnCount()); ++c) losing += rules->IsDeathColumn(c) ? 1 : 0;
    ASSERT_GT(losing, 0u);
    FieldGumo2P* layer = display->GetFieldLayer();
    layer->Draw(nullptr);
    EXPECT_EQ(layer->GetDeathMarkCount(), losing);
    // Without its background the display shows nothing, marks included.
    display->ResetParts();
    layer->Draw(nullptr);
    EXPECT_EQ(layer->GetDeathMarkCount(), 0u);
}

// The guide of a falling four-block piece is for a person's player: a computer's shows none.
TEST_F(MixedFieldTest, AComputersFourBlockPieceShowsNoGuide) {
    Start(Gumo::kKindMixed8, 2);
    KloGumoField2P* display = Display(0);
    ASSERT_NE(display, nullptr);
    FieldGumo2P* layer = display->GetFieldLayer();
    bool blockPiece = false;
    for (int i = 0; i < 3000 && !blockPiece; ++i) {
        match_->Step();
        layer->Draw(nullptr);
        blockPiece = layer->IsBlockPieceFalling();
        EXPECT_EQ(layer->GetGuideCellCount(), 0u);
    }
    ASSERT_TRUE(blockPiece);
    EXPECT_FALSE(Klotan::P2P::ShowsPieceGuide(*display));
}

// The guide of a falling four-block piece stands where the piece lands: each block as many rows
// further down as the whole piece can fall through empty cells, found from the playfield as it
// stands (the piece's own drop cells are kept only for another machine's piece).
TEST_F(MixedFieldTest, AFourBlockPiecesGuideStandsWhereThePieceLands) {
    Start(Gumo::kKindMixed8, 2);
    Gumo::Player::GumoPlayerBase* player = Display(0)->GetPlayer();
    ASSERT_NE(player, nullptr);
    // Rows the piece can fall, cell by cell: rows grow downwards in the mixed grid.
    const auto freeFall = [](const KlotanPiece& model) {
        const Klotan::PlayfieldInterface& field = *model.GetPlayfield();
        const auto fits = [&](int32_t drop) {
            for (int32_t b = 0; b < model.GetBlockCount(); ++b) {
                const int32_t column = model.GetBlockColumn(b);
                const int32_t row = model.GetBlockRow(b) + drop;
                if (column < 0 || column >= field.GetWidth() || row < 0 || row >= field.GetHeight()) return false;
                if (field.GetCell(column, row) != Klotan::kCellEmpty) return false;
            }
            return true;
        };
        int32_t drop = 0;
        while (fits(drop + 1)) ++drop;
        return drop;
    };
    uint32_t checked = 0;
    for (int i = 0; i < 3000 && checked < 3; ++i) {
        match_->Step();
        const auto* operate = dynamic_cast<const Operate::KloGumoOperateBase*>(player->GetOperate());
        const KlotanPiece* model = operate != nullptr && operate->IsPieceActive() ? operate->GetPieceModel() : nullptr;
        if (model == nullptr || model->GetPlayfield() == nullptr || model->GetBlockCount() == 0) continue;
        const int32_t drop = freeFall(*model);
        if (drop < 2) continue;
        ++checked;
        for (int32_t b = 0; b < model->GetBlockCount(); ++b) {
            const FieldGumo2P::GuideCell cell = FieldGumo2P::FindGuideCell(*model, b);
            EXPECT_EQ(cell.column, model->GetBlockColumn(b)) << "block " << b;
            EXPECT_EQ(cell.row, model->GetBlockRow(b) + drop) << "block " << b;
        }
    }
    EXPECT_EQ(checked, 3u) << "too few four-block pieces fell with room below them";
}

TEST(MixedFieldLayer, GuideTintsFollowThePieceKind) {
    // The one- and two-block pieces share a tint of their own; the long shapes count as the
    // seventh kind.
    EXPECT_EQ(FieldGumo2P::GuideColourIndex(0, 10, 0), 25u);
    EXPECT_EQ(FieldGumo2P::GuideColourIndex(0, 11, 3), 25u);
    EXPECT_EQ(FieldGumo2P::GuideColourIndex(0, 3, 1), Klotan::GetModeEffectValue(0, 3));
    EXPECT_EQ(FieldGumo2P::GuideColourIndex(0, 8, 0), Klotan::GetModeEffectValue(0, 7));
    // The skin that colours every block apart tints each guide block by its index.
    for (uint32_t b = 0; b < 4; ++b) {
        const uint32_t value = Klotan::GetModeEffectValue(FieldGumo2P::kBlockSkinPerBlockGuide, b);
        EXPECT_EQ(FieldGumo2P::GuideColourIndex(FieldGumo2P::kBlockSkinPerBlockGuide, 10, b), value == 21 ? 23u : value) << b;
    }
}

TEST(MixedNext, PerBlockColoursOnlyOnTheirSkinWithoutTheFilter) {
    EXPECT_TRUE(NextGumo2P::DecidePerBlockColours(14, false));
    EXPECT_FALSE(NextGumo2P::DecidePerBlockColours(14, true));
    EXPECT_FALSE(NextGumo2P::DecidePerBlockColours(0, false));
}

// The hold is drawn by a renderer of its own; moving the display's renderable to another
// order leaves its draw priority alone.
TEST_F(MixedFieldTest, TheHoldHasARendererOfItsOwn) {
    Start(Gumo::kKindMixed8, 2);
    NextGumo2P* next = Display(0)->GetMixedNext();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetPriority(), 27);
    EXPECT_EQ(next->GetRenderPriority(), 27);
    next->SetRenderPriority(46);
    EXPECT_EQ(next->GetRenderPriority(), 46);
    EXPECT_EQ(next->GetPriority(), 27);
    // Without a render bridge nothing is registered, and drawing the hold by hand is safe.
    EXPECT_EQ(next->GetHoldRenderer().GetRenderable(), nullptr);
    next->DrawHold();
    EXPECT_FALSE(next->UsesPerBlockColours());
    const KlotanPiece* model = next->GetModel(3);
    ASSERT_NE(model, nullptr);
    for (int32_t b = 0; b < model->GetBlockCount(); ++b) EXPECT_EQ(next->PreviewBlockKind(*model, 3, b), 3) << b;
}

// The piece-guide option of the primary save, set for one test and put back after it.
class GuideOption {
public:
    explicit GuideOption(bool on) {
        std::memcpy(&saved_, GetPrimarySaveMain()->options, sizeof(saved_));
        const uint32_t word = on ? saved_ | Klotan::P2P::FieldBlock2P::kSaveGhostBit
                                 : saved_ & ~Klotan::P2P::FieldBlock2P::kSaveGhostBit;
        std::memcpy(GetPrimarySaveMain()->options, &word, sizeof(word));
    }
    ~GuideOption() { std::memcpy(GetPrimarySaveMain()->options, &saved_, sizeof(saved_)); }
    GuideOption(const GuideOption&) = delete;
    GuideOption& operator=(const GuideOption&) = delete;

private:
    uint32_t saved_ = 0;
};

// The four-field screen's layer is the four-player form: it opens the four-player frame (so
// it still draws its cells) and stands its landing guides one pixel left of the two-player
// layer's, which stands them on the cells its pieces land in.
TEST_F(MixedFieldTest, TheFourFieldLayerIsTheFourPlayerFormWithItsGuidesOnePixelLeft) {
    Start(Gumo::kKindMixedActive, 4);
    for (int32_t p = 0; p < 4; ++p) {
        auto* display = dynamic_cast<P8P::Field8P*>(match_->GetScene()->GetField(p));
        ASSERT_NE(display, nullptr) << p;
        auto* layer = dynamic_cast<P8P::FieldGumo8P*>(display->GetFieldLayer());
        ASSERT_NE(layer, nullptr) << p;
        EXPECT_TRUE(layer->IsFourPlayer());
        const uint32_t before = layer->GetDrawCount();
        layer->Draw(nullptr);
        EXPECT_EQ(layer->GetDrawCount(), before + 1) << p;
        const Gumo::Field::GumoFieldBase* rules = display->GetPlayer()->GetField();
        const Vec2& cell = display->GetInnerRect().cellSize;
        for (const int32_t column : {1, 4, 8}) {
            const int32_t row = 10;
            const float x = (display->GetColumnInset() + rules->GetRowValue(row) + static_cast<float>(column - 1)) * cell.x;
            EXPECT_FLOAT_EQ(layer->PlaceLandingGuide(column, row).x, x - 1.0f) << p << " " << column;
            EXPECT_FLOAT_EQ(layer->PlaceLandingGuide(column, row).y, rules->PositionFromRow(row) * cell.y);
        }
    }
    Start(Gumo::kKindMixed8, 2);
    FieldGumo2P* twoPlayer = Display(0)->GetFieldLayer();
    EXPECT_FALSE(twoPlayer->IsFourPlayer());
    EXPECT_EQ(dynamic_cast<P8P::FieldGumo8P*>(twoPlayer), nullptr);
}

// A part comes to rest on whatever the column holds below it, its own piece's parts aside,
// and a part with another part of the piece below it one row higher per such part.
TEST_F(MixedFieldTest, APartLandsOnTheFirstFilledCellBelowIt) {
    Start(Gumo::kKindMixed8, 2);
    KloGumoField2P* display = Display(0);
    ASSERT_NE(display, nullptr);
    const Gumo::Field::GumoFieldBase* rules = display->GetPlayer()->GetField();
    for (int i = 0; i < 600; ++i) match_->Step();
    bool checkedFilled = false;
    for (int32_t c = 1; c + 1 < static_cast<int32_t>(rules->GetColumnCount()); ++c) {
        // The first cell from the top holding something that is not the falling piece (row
        // numbers grow downwards; the floor row holds its own kind).
        int32_t top = 1;
        for (; top < static_cast<int32_t>(rules->GetRowCount()); ++top) {
            const Gumo::Field::Cell* cell = rules->GetCell(c, top);
            const bool open = cell->object != nullptr ? cell->object->IsPiece() : cell->kind == Gumo::kKindEmpty;
            if (!open) break;
        }
        const int32_t expected = top - 1;
        EXPECT_EQ(FieldGumo2P::FindLandingRow(*rules, c, 0, 0), expected) << c;
        EXPECT_EQ(FieldGumo2P::FindLandingRow(*rules, c, 0, 2), expected - 2) << c;
        checkedFilled = checkedFilled || top + 1 < static_cast<int32_t>(rules->GetRowCount());
    }
    EXPECT_TRUE(checkedFilled);
    EXPECT_EQ(FieldGumo2P::FindLandingRow(*rules, 1, -5, 0), -1);
}

// A falling blob piece shows a landing guide per part only while the player's options ask for
// guides, and its shadow only on a layer with shadows on.
TEST_F(MixedFieldTest, ABlobPieceShowsItsGuidesAndShadowOnlyWhenAskedFor) {
    const struct {
        bool guides;
        bool shadows;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        Start(Gumo::kKindMixed8, 2);
        GuideOption option(c.guides);
        KloGumoField2P* display = Display(0);
        ASSERT_NE(display, nullptr);
        FieldGumo2P* layer = display->GetFieldLayer();
        layer->SetShadowVisible(c.shadows);
        ASSERT_TRUE(StepToFallingBlobPiece(*display->GetPlayer()));
        const uint32_t parts = display->GetPlayer()->GetOperate()->GetPartCount();
        layer->Draw(nullptr);
        EXPECT_EQ(layer->GetLandingGuideCount(), c.guides ? parts : 0u) << c.guides << c.shadows;
        EXPECT_EQ(layer->GetPieceShadowCount(), c.shadows ? parts : 0u) << c.guides << c.shadows;
    }
}

// A mixed layer whose grid objects cast shadows of one value: the rules keep none yet.
class ShadowCastingLayer final : public FieldGumo2P {
public:
    ShadowCastingLayer(KloGumoField2P* field, float fall) : FieldGumo2P(field), fall_(fall) {}

protected:
    [[nodiscard]] float ShadowValue(const Gumo::Obj::GumoObjBase& /*object*/) const override { return fall_; }

private:
    float fall_;
};

// With shadows on, every grid object with a shadow value casts its shadow cell half that value
// down and right of its own cell, on its column's drop, at the size its sprite draws; without a
// value, or with shadows off, none does.
TEST_F(MixedFieldTest, GridObjectsCastTheirShadowsHalfTheirShadowValueAway) {
    Start(Gumo::kKindMixed8, 2);
    for (int i = 0; i < 900; ++i) match_->Step();
    KloGumoField2P* display = Display(0);
    ASSERT_NE(display, nullptr);
    const Gumo::Field::GumoFieldBase& rules = *display->GetPlayer()->GetField();
    const Vec2 cell = display->GetInnerRect().cellSize;
    const Vec2 drawn = display->GetSpriteCellSize();
    const float inset = display->GetColumnInset();
    constexpr float kFall = 1.0f;
    std::vector<Gumo::P2P::SpriteQuad> expected;
    for (int32_t c = 1; c + 1 < static_cast<int32_t>(rules.GetColumnCount()); ++c) {
        Gumo::Obj::GumoObjBase* const* objects = rules.GetColumnObjects(c);
        for (uint8_t k = 0; objects != nullptr && k < rules.GetColumnObjectCount(c); ++k) {
            const Gumo::Obj::GumoObjBase& o = *objects[k];
            if (Gumo::GetObjSpriteCellSet4(static_cast<int32_t>(o.GetKind())) >= Gumo::P2P::kCellTableSize) continue;
            const float left = (inset + kFall / 2.0f + o.GetPosition().x - o.GetPivot().x) * cell.x;
            const float top = (kFall / 2.0f + rules.GetColumnDrop(c) + o.GetPosition().y - o.GetPivot().y) * cell.y;
            Gumo::P2P::SpriteQuad q{};
            q[0] = {left, top, 0.0f, 0.0f};
            q[3] = {left + drawn.x * o.GetScale().x, top + drawn.y * o.GetScale().y, 0.0f, 0.0f};
            expected.push_back(q);
        }
    }
    ASSERT_GE(expected.size(), 4u) << "the field should hold objects by now";

    auto* casting = new ShadowCastingLayer(display, kFall);
    casting->Draw(nullptr);
    EXPECT_EQ(casting->GetColumnShadowCount(), 0u) << "shadows are off";
    casting->SetShadowVisible(true);
    casting->Draw(nullptr);
    EXPECT_EQ(casting->GetColumnShadowCount(), expected.size());
    sprite_test::QuadRecorder sink;
    casting->EmitColumnShadows(sink);
    ASSERT_EQ(sink.quads.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(sink.quads[i][0].x, expected[i][0].x, 1e-3f) << i;
        EXPECT_NEAR(sink.quads[i][0].y, expected[i][0].y, 1e-3f) << i;
        EXPECT_NEAR(sink.quads[i][3].x, expected[i][3].x, 1e-3f) << i;
        EXPECT_NEAR(sink.quads[i][3].y, expected[i][3].y, 1e-3f) << i;
    }

    // The display's own layer: the rules give no object a shadow value.
    FieldGumo2P* layer = display->GetFieldLayer();
    layer->SetShadowVisible(true);
    layer->Draw(nullptr);
    EXPECT_EQ(layer->GetColumnShadowCount(), 0u);
}

// The parts of the falling piece never show as field objects: the layer itself draws every part
// of a blob piece and of a four-block piece once it is inside the field, the four-block piece's
// cells on the grid cells its parts take.
TEST_F(MixedFieldTest, TheLayerDrawsEveryPartOfTheFallingPiece) {
    constexpr int kFramesFollowed = 40;
    for (const bool blockPiece : {false, true}) {
        Start(Gumo::kKindMixedActive, 2);
        KloGumoField2P* display = Display(0);
        ASSERT_NE(display, nullptr);
        FieldGumo2P* layer = display->GetFieldLayer();
        ASSERT_TRUE(StepToFallingBlobPiece(*display->GetPlayer(), blockPiece)) << blockPiece;
        auto* operate = dynamic_cast<Operate::KloGumoOperateBase*>(display->GetPlayer()->GetOperate());
        ASSERT_NE(operate, nullptr);
        const Gumo::Field::GumoFieldBase& rules = *display->GetPlayer()->GetField();
        const Vec2 cell = display->GetInnerRect().cellSize;
        const float inset = display->GetColumnInset();
        const auto expectEveryPartDrawn = [&](const char* when) {
            layer->Draw(nullptr);
            sprite_test::QuadRecorder sink;
            layer->DrawPiece(sink);
            const uint32_t parts = operate->GetPartCount();
            if (blockPiece) {
                EXPECT_EQ(sink.quads.size(), parts) << when;
            }
            for (uint32_t p = 0; p < parts; ++p) {
                const Gumo::Obj::GumoObjBase& part = *operate->GetPart(p);
                if (!blockPiece) {
                    const Vec2 at = part.GetDrawPosition();
                    const Vec2 centre{(inset + at.x + 0.5f) * cell.x, (at.y + 0.5f) * cell.y};
                    EXPECT_TRUE(sprite_test::AnyQuadCovers(sink.quads, centre)) << when << " part " << p;
                    continue;
                }
                const float left =
                    (inset + rules.GetRowValue(part.GetRow()) + static_cast<float>(part.GetColumn() - 1)) * cell.x;
                const float top = rules.PositionFromRow(part.GetRow()) * cell.y;
                bool onItsCell = false;
                for (const Gumo::P2P::SpriteQuad& q : sink.quads) {
                    onItsCell = onItsCell || (std::fabs(q[0].x - left) < 1e-3f && std::fabs(q[0].y - top) < 1e-3f &&
                                              std::fabs(q[3].x - left - cell.x) < 1e-3f &&
                                              std::fabs(q[3].y - top - cell.y) < 1e-3f);
                }
                EXPECT_TRUE(onItsCell) << when << " part " << p << " at column " << int{part.GetColumn()} << " row "
                                       << int{part.GetRow()};
            }
        };
        // The piece followed down while it falls.
        for (int frame = 0; frame < kFramesFollowed; ++frame) {
            if (frame > 0) match_->Step();
            if (!operate->IsPieceActive() || operate->GetCurrentRecord().IsBlockPiece() != blockPiece) break;
            ASSERT_GT(operate->GetPartCount(), 0u);
            expectEveryPartDrawn("following");
        }
        if (!blockPiece || !operate->IsPieceActive()) continue;
        // Half-way through a slide the parts are drawn between columns; the piece still stands
        // on the cells it takes.
        for (uint32_t p = 0; p < operate->GetPartCount(); ++p) {
            Gumo::Obj::GumoObjBase* part = operate->GetPart(p);
            part->SetDrawPosition(part->GetDrawPosition().x + 0.5f, part->GetDrawPosition().y + 0.25f);
        }
        expectEveryPartDrawn("sliding");
    }
}

// When a field's objects fly off, the layer draws every one of them: blobs from the blob sheet
// and four-block cells from the block sheet.
TEST_F(MixedFieldTest, EveryObjectFlyingOffTheFieldIsDrawn) {
    Start(Gumo::kKindMixed8, 2);
    KloGumoField2P* display = Display(0);
    ASSERT_NE(display, nullptr);
    Gumo::Field::GumoFieldBase* rules = display->GetPlayer()->GetField();
    for (int i = 0; i < 3000; ++i) {
        match_->Step();
        uint32_t blocks = 0;
        for (int32_t c = 1; c + 1 < static_cast<int32_t>(rules->GetColumnCount()); ++c) {
            Gumo::Obj::GumoObjBase* const* objects = rules->GetColumnObjects(c);
            for (uint8_t k = 0; objects != nullptr && k < rules->GetColumnObjectCount(c); ++k) {
                blocks += objects[k]->GetKind() == Obj::Klorimino::kKind ? 1 : 0;
            }
        }
        if (blocks >= 4) break;
    }
    FieldGumo2P* layer = display->GetFieldLayer();
    layer->Draw(nullptr);
    EXPECT_EQ(layer->GetExtraObjectCount() + layer->GetExtraBlockCount(), 0u);
    rules->StartEntry();
    match_->Step();
    const uint16_t flying = rules->GetFlyingOffCount();
    ASSERT_GT(flying, 0u);
    uint32_t flyingBlocks = 0;
    for (uint16_t i = 0; i < flying; ++i) {
        flyingBlocks += rules->GetFlyingOffObjects()[i]->GetKind() == Obj::Klorimino::kKind ? 1 : 0;
    }
    layer->Draw(nullptr);
    EXPECT_GT(flyingBlocks, 0u);
    EXPECT_EQ(layer->GetExtraBlockCount(), flyingBlocks);
    EXPECT_EQ(layer->GetExtraObjectCount(), flying - flyingBlocks);
}

}  // namespace
}  // namespace KloGumo::P2P
