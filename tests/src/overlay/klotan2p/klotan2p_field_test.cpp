#include "src/overlay/klotan2p/klotan2p_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/operate_interface.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klotan/next/next_normal.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/swap_rules.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/state/save_blocks.h"
#include "src/graphic/graphic.h"
#include "src/graphic/sprite.h"
#include "src/overlay/gumo2p/effect/effect_2p.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/field/field_point_layout.h"
#include "src/overlay/gumo2p/effect/fire_effect_task.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/overlay/gumo2p/match_menu.h"
#include "src/overlay/klotan2p/klotan2p_block_effect.h"
#include "src/overlay/klotan2p/klotan2p_common.h"
#include "src/overlay/klotan2p/klotan2p_displays.h"
#include "src/overlay/klotan8p/klotan8p_displays.h"
#include "src/overlay/klotan2p/klotan2p_effect.h"
#include "src/overlay/klotan2p/klotan2p_field_bg.h"
#include "src/overlay/klotan2p/klotan2p_hard_drop.h"
#include "src/overlay/klotan2p/klotan2p_line_erase.h"
#include "src/overlay/klotan2p/klotan2p_next_klotan.h"
#include "src/overlay/klotan2p/klotan2p_warning.h"
#include "src/overlay/klotan8p/klotan8p_field.h"
#include "src/game/mode/party_klotan_field.h"
#include "src/game/mode/party_items.h"
#include "src/overlay/klotan2p/klotan2p_spot.h"
#include "tests/src/graphic/recording_render_bridge.h"

namespace Klotan::P2P {
namespace {

using Gumo::P2P::HeadlessMatch;

constexpr uint32_t kSeed = 91;
constexpr uint32_t kFramesToPlay = 600;
constexpr uint16_t kKlotanSeat = 0x4000;
constexpr uint16_t kComputerIdShift = 3;
constexpr uint16_t kLevel = 5;
constexpr int32_t kPieceRows = 4;

// A match of computer players with its displays on (four-block seats where asked), stepped
// until play has begun.
class KlotanFieldTest : public ::testing::Test {
protected:
    KlotanFieldTest() {
        GameState::Reset();
        P8P::AddKlotanDisplays(makers_);
        Graphic::Create(640, 360);
    }
    ~KlotanFieldTest() override {
        match_.reset();
        Graphic::Destroy();
    }

    void Start(int32_t gameKind, std::initializer_list<bool> klotanSeats, uint32_t seed = kSeed,
               bool firstSeatPerson = false) {
        match_.reset();
        match_ = Build(gameKind, klotanSeats, makers_, seed, firstSeatPerson);
        ASSERT_NE(match_->GetScene(), nullptr);
        for (uint32_t i = 0; i < kFramesToPlay && match_->GetScene()->GetState() != Gumo::Main::kStatePlay; ++i) {
            match_->Step();
        }
        ASSERT_EQ(match_->GetScene()->GetState(), static_cast<uint32_t>(Gumo::Main::kStatePlay));
    }

    static std::unique_ptr<HeadlessMatch> Build(int32_t gameKind, std::initializer_list<bool> klotanSeats,
                                                const Gumo::P2P::MatchPartMakers& makers, uint32_t seed = kSeed,
                                                bool firstSeatPerson = false) {
        GameState& state = GameState::Get();
        uint32_t p = 0;
        for (bool klotan : klotanSeats) {
            GameState::PlayerSetup& setup = state.playerSetups[p];
            // A person's seat has no computer: nobody presses anything, so its pieces fall and lock.
            const bool person = firstSeatPerson && p == 0;
            setup.control = person ? 0 : static_cast<uint16_t>((p + 1) << kComputerIdShift);
            setup.characterId = static_cast<uint8_t>(p);
            if (klotan) setup.klotLevel = static_cast<uint16_t>(kKlotanSeat | kLevel);
            else setup.gumoLevel = static_cast<uint16_t>(kLevel << 2);
            ++p;
        }
        HeadlessMatch::Setup setup;
        setup.gameKind = gameKind;
        setup.playContext = 0;
        setup.playerCount = static_cast<uint8_t>(p);
        setup.seed = seed;
        setup.displays = true;
        setup.partMakers = makers;
        return std::make_unique<HeadlessMatch>(setup);
    }

    Field2P* Display(int32_t player) const { return dynamic_cast<Field2P*>(match_->GetScene()->GetField(player)); }
    Field::KlotanFieldClassic* Rules(int32_t player) const {
        Field2P* display = Display(player);
        return display != nullptr ? GetKlotanField(*display, kSelectorRules) : nullptr;
    }
    template <typename T>
    T* FindChild(TaskBase* parent) const {
        for (TaskBase* t = parent != nullptr ? parent->GetFirstChild() : nullptr; t != nullptr; t = t->GetNextSibling()) {
            if (auto* found = dynamic_cast<T*>(t)) return found;
        }
        return nullptr;
    }

    // The first child of an effect class that plays: the kept ones wait parked for a request.
    template <typename T>
    T* FindPlaying(TaskBase* parent) const {
        for (TaskBase* t = parent != nullptr ? parent->GetFirstChild() : nullptr; t != nullptr; t = t->GetNextSibling()) {
            if (auto* found = dynamic_cast<T*>(t); found != nullptr && !found->IsParked()) return found;
        }
        return nullptr;
    }

    Gumo::P2P::MatchPartMakers makers_;
    std::unique_ptr<HeadlessMatch> match_;
};

TEST_F(KlotanFieldTest, TwoFourBlockPlayersStandLeftAndRightWithTheirParts) {
    Start(Gumo::kKindGumoVersusKlotan, {true, true});
    Field2P* left = Display(0);
    Field2P* right = Display(1);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_FLOAT_EQ(left->GetPosition().x, 308.0f);
    EXPECT_FLOAT_EQ(left->GetPosition().y, 160.0f);
    EXPECT_FLOAT_EQ(right->GetPosition().x, 1252.0f);
    EXPECT_FLOAT_EQ(right->GetReferencePoint().x, 1188.0f);
    EXPECT_FLOAT_EQ(left->GetInnerRect().cellSize.x, 36.0f);
    for (Field2P* display : {left, right}) {
        EXPECT_NE(display->GetBlockLayer(), nullptr);
        ASSERT_NE(display->GetKlotanBackground(), nullptr);
        EXPECT_FALSE(display->GetKlotanBackground()->IsFrameVisible());
        EXPECT_NE(display->GetKlotanNext(), nullptr);
        EXPECT_NE(display->GetChainHint(), nullptr);
        EXPECT_EQ(display->GetSpotLights(), nullptr);
        ASSERT_NE(display->GetKlotanWarning(), nullptr);
        // No blob player: the four-block icons, plain backgrounds, the four-block garbage.
        EXPECT_TRUE(display->GetKlotanWarning()->UsesBlockIcons());
        EXPECT_FALSE(display->UsesMixBackground());
        EXPECT_TRUE(display->GetBlockLayer()->IsAllFourBlock());
    }
    EXPECT_FALSE(left->GetKlotanBackground()->IsFlippedX());
    EXPECT_TRUE(right->GetKlotanBackground()->IsFlippedX());
    // The cell at row 20 is the top edge, row 0 the bottom edge.
    const Gumo::Vec2 top = CellToScreen(*left, {0.0f, 20.0f});
    const Gumo::Vec2 bottom = CellToScreen(*left, {1.0f, 0.0f});
    EXPECT_FLOAT_EQ(top.y, 160.0f);
    EXPECT_FLOAT_EQ(bottom.y, 880.0f);
    EXPECT_FLOAT_EQ(bottom.x - top.x, 36.0f);
}

// A blob field is warned of garbage in the icons of whoever may send it: four-block warning
// blocks once a four-block player takes part, except in the big-bang kind; blob cells among
// blob players.
// A layout finds the last placed four-block piece where the block layer draws it: the middle
// of its drawn cells, about the layout's origin with y up. The piece in play counts
// only its shown blocks.
TEST_F(KlotanFieldTest, TheLayoutPointOfAPlacedPieceIsWhereItsBlocksAreDrawn) {
    Start(Gumo::kKindGumoVersusKlotan, {true, true});
    Field::KlotanFieldClassic* rules = Rules(0);
    Field2P* display = Display(0);
    ASSERT_NE(rules, nullptr);
    ASSERT_NE(display, nullptr);
    constexpr uint32_t kFramesToPlace = 3000;
    for (uint32_t i = 0; i < kFramesToPlace && rules->GetLastPlacedPiece() == nullptr; ++i) match_->Step();
    const KlotanPiece* piece = rules->GetLastPlacedPiece();
    ASSERT_NE(piece, nullptr);
    // The layout point leaves the drawing's scale out: at scale one the two agree.
    ASSERT_EQ(display->GetScale().x, 1.0f);
    ASSERT_EQ(display->GetInnerRect().cellScale.x, 1.0f);
    ASSERT_EQ(display->GetInnerRect().tilt, 0);

    const Gumo::Vec2 cell = display->GetInnerRect().cellSize;
    float drawnX = 0.0f;
    float drawnY = 0.0f;
    for (int32_t b = 0; b < piece->GetBlockCount(); ++b) {
        const Gumo::Vec2 lowerLeft = CellToScreen(
            *display, {static_cast<float>(piece->GetBlockColumn(b)), static_cast<float>(piece->GetBlockRow(b))});
        drawnX += (lowerLeft.x + cell.x * 0.5f) / static_cast<float>(piece->GetBlockCount());
        drawnY += (lowerLeft.y - cell.y * 0.5f) / static_cast<float>(piece->GetBlockCount());
    }
    // Without a sprite there is no layout screen: the point is placed about the origin.
    float point[4] = {};
    const bool found = Gumo::P2P::GetLandedPieceLayoutPoint(point, nullptr, 0, true);
    float blobPoint[4] = {};
    const bool blobFound = Gumo::P2P::GetLandedPieceLayoutPoint(blobPoint, nullptr, 0, false);
    ASSERT_TRUE(found);
    EXPECT_NEAR(point[0], drawnX, 0.01f);
    EXPECT_NEAR(point[1], -drawnY, 0.01f);
    EXPECT_FALSE(blobFound) << "a four-block field has no landed blobs";
}

TEST_F(KlotanFieldTest, ABlobFieldsWarningTakesTheIconsOfTheOtherRules) {
    const struct {
        int32_t kind;
        std::initializer_list<bool> klotanSeats;
        bool blocks;
    } cases[] = {{Gumo::kKindGumoVersusKlotan, {false, true}, true},
                 {Gumo::kKindGumoVersusKlotan, {false, false}, false},
                 {Gumo::kKindBigBang, {false, true}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        match_.reset();
        GameState::Reset();
        Start(c.kind, c.klotanSeats);
        auto* blob = dynamic_cast<Gumo::P2P::GumoField2P*>(match_->GetScene()->GetField(0));
        ASSERT_NE(blob, nullptr);
        ASSERT_EQ(dynamic_cast<Field2P*>(blob), nullptr) << "seat 0 plays the blob rules";
        ASSERT_NE(blob->GetWarning(0), nullptr);
        EXPECT_EQ(blob->GetWarning(0)->UsesBlockIcons(), c.blocks);
    }
}

// Garbage is drawn from the blob-match cell beside a blob player and from the four-block cell
// among four-block players.
TEST_F(KlotanFieldTest, GarbageTakesTheCellOfTheMatchItIsIn) {
    for (bool allFourBlock : {true, false}) {
        SCOPED_TRACE(allFourBlock);
        Start(Gumo::kKindGumoVersusKlotan, {!allFourBlock ? false : true, true});
        Field2P* display = Display(1);
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->UsesMixBackground(), !allFourBlock);
        EXPECT_EQ(display->GetKlotanWarning()->UsesBlockIcons(), allFourBlock);
        Field::KlotanFieldClassic* rules = Rules(1);
        ASSERT_NE(rules, nullptr);
        rules->GetPlayfield()->SetCell(0, 0, kCellGarbage);
        FieldBlock2P* layer = display->GetBlockLayer();
        ASSERT_TRUE(layer->CollectRecords());
        bool found = false;
        for (uint32_t i = 0; i < layer->GetMainCount(); ++i) {
            const BlockCellRecord& r = layer->GetMain(i);
            if (r.column == 0 && r.row == 0) {
                found = true;
                EXPECT_EQ(r.kind, allFourBlock ? BlockSpriteTables::kKindGarbage : BlockSpriteTables::kKindMixedGarbage);
            }
        }
        EXPECT_TRUE(found);
        match_.reset();
        GameState::Reset();
    }
}

// The layer draws every filled cell of the visible rows and the row above them, and the
// falling piece; a computer player gets no ghost.
TEST_F(KlotanFieldTest, TheBlockLayerDrawsThePlayfieldAndThePieceWithoutAGhostForAComputer) {
    Start(Gumo::kKindGumoVersusKlotan, {true, true});
    for (int i = 0; i < 1200; ++i) match_->Step();
    Field2P* display = Display(0);
    Field::KlotanFieldClassic* rules = Rules(0);
    ASSERT_NE(rules, nullptr);
    FieldBlock2P* layer = display->GetBlockLayer();
    EXPECT_FALSE(layer->ShowsGhost());
    ASSERT_TRUE(layer->CollectRecords());
    const KlotanPlayfield& playfield = *rules->GetPlayfield();
    uint32_t filled = 0;
    for (int32_t row = 0; row <= playfield.GetVisibleHeight() && row < playfield.GetHeight(); ++row) {
        for (int32_t column = 0; column < playfield.GetWidth(); ++column) {
            const int32_t v = playfield.GetCell(column, row);
            if (v != kCellEmpty && v != kCellRemoved) ++filled;
        }
    }
    const KlotanPiece* piece = rules->GetCurrentPiece();
    const Gumo::Player::GumoPlayerBase* player = display->GetPlayer();
    const bool falling = piece != nullptr && !piece->IsLocked() && player->GetOperate()->IsPieceActive();
    EXPECT_EQ(layer->GetMainCount(), filled + (falling ? static_cast<uint32_t>(piece->GetBlockCount()) : 0u));
    EXPECT_EQ(layer->GetOverlayCount(), 0u);
    EXPECT_GT(filled, 0u) << "the computers have placed pieces by now";
}

// With the guide option on, a person's falling piece has a ghost where it lands: each block as
// many rows further down as the whole piece can fall through empty cells, with its outline over
// it.
TEST_F(KlotanFieldTest, APersonsPieceHasItsGhostWhereItLands) {
    Start(Gumo::kKindGumoVersusKlotan, {true, true}, kSeed, true);
    SaveMainBlock* save = GetPrimarySaveMain();
    ASSERT_NE(save, nullptr);
    uint32_t options = 0;
    std::memcpy(&options, save->options, sizeof(options));
    options |= FieldBlock2P::kSaveGhostBit;
    std::memcpy(save->options, &options, sizeof(options));
    FieldBlock2P* layer = Display(0)->GetBlockLayer();
    ASSERT_TRUE(layer->ShowsGhost());
    // Rows the piece can fall, cell by cell: rows count up from the bottom.
    const auto freeFall = [](const KlotanPiece& piece, const KlotanPlayfield& field) {
        const auto fits = [&](int32_t drop) {
            for (int32_t b = 0; b < piece.GetBlockCount(); ++b) {
                const int32_t column = piece.GetBlockColumn(b);
                const int32_t row = piece.GetBlockRow(b) - drop;
                if (column < 0 || column >= field.GetWidth() || row < 0 || row >= field.GetHeight()) return false;
                if (field.GetCell(column, row) != kCellEmpty) return false;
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
        const KlotanPiece* piece = Rules(0)->GetCurrentPiece();
        if (piece == nullptr || piece->IsLocked() || !layer->IsOperating()) continue;
        const int32_t drop = freeFall(*piece, *Rules(0)->GetPlayfield());
        // A fall of a piece's height or more: no landing cell lies under the piece itself.
        if (drop < kPieceRows) continue;
        ++checked;
        ASSERT_TRUE(layer->CollectRecords());
        uint32_t ghosts = 0;
        for (uint32_t i = 0; i < layer->GetMainCount(); ++i) {
            const BlockCellRecord& record = layer->GetMain(i);
            if (record.mode != BlockCellRecord::kModeGhost) continue;
            ++ghosts;
            bool underABlock = false;
            for (int32_t b = 0; b < piece->GetBlockCount(); ++b) {
                underABlock = underABlock ||
                              (piece->GetBlockColumn(b) == record.column && piece->GetBlockRow(b) - drop == record.row);
            }
            EXPECT_TRUE(underABlock) << "a ghost at " << record.column << "," << record.row << ", not where a block lands";
        }
        EXPECT_EQ(ghosts, static_cast<uint32_t>(piece->GetBlockCount()));
        EXPECT_EQ(layer->GetOverlayCount(), ghosts) << "an outline over every ghost cell";
    }
    EXPECT_EQ(checked, 3u) << "too few pieces fell with room below them";
}

// Cells in the hidden rows above the field, where pieces enter, stay behind the frame's top: the
// layer collects them with the rest but draws only those inside the frame.
TEST_F(KlotanFieldTest, CellsInTheHiddenRowsAreNotDrawnOverTheFrame) {
    Start(Gumo::kKindGumoVersusKlotan, {true, true});
    Field::KlotanFieldClassic* rules = Rules(0);
    ASSERT_NE(rules, nullptr);
    // Some pieces placed first, so that there are cells inside the frame too.
    for (int i = 0; i < 1200; ++i) match_->Step();
    KlotanPiece* piece = nullptr;
    for (int i = 0; i < 3000 && piece == nullptr; ++i) {
        match_->Step();
        KlotanPiece* current = rules->GetCurrentPiece();
        if (current != nullptr && !current->IsLocked() && Display(0)->GetBlockLayer()->IsOperating()) piece = current;
    }
    ASSERT_NE(piece, nullptr);
    KlotanPlayfield& playfield = *rules->GetPlayfield();
    const int32_t hiddenRow = playfield.GetVisibleHeight();
    ASSERT_LT(hiddenRow, playfield.GetHeight());
    playfield.SetCell(0, hiddenRow, 2);
    // The piece wholly in the hidden rows, as it enters.
    int32_t lowest = piece->GetBlockRow(0);
    for (int32_t b = 1; b < piece->GetBlockCount(); ++b) lowest = std::min(lowest, piece->GetBlockRow(b));
    piece->SetPosition(piece->GetColumn(), piece->GetRow() + hiddenRow - lowest);
    FieldBlock2P* layer = Display(0)->GetBlockLayer();
    layer->Draw(nullptr);
    uint32_t inside = 0;
    uint32_t above = 0;
    for (uint32_t i = 0; i < layer->GetMainCount(); ++i) {
        const BlockCellRecord& record = layer->GetMain(i);
        (record.row < static_cast<int32_t>(Field2P::kVisibleRows) ? inside : above) += 1;
        EXPECT_EQ(FieldBlock2P::IsInsideFrame(record), record.row < static_cast<int32_t>(Field2P::kVisibleRows));
    }
    EXPECT_EQ(above, static_cast<uint32_t>(piece->GetBlockCount()) + 1) << "the piece and the cell above the field";
    EXPECT_GT(inside, 0u);
    EXPECT_EQ(layer->GetDrawnCellCount(), inside);
}

// The rules keep the kept notices for the whole match; each request finds the notice task
// under the player's field and plays it again. Without the notices' layout (no UI here) the
// tasks show nothing and wait, and a one-shot notice ends at once.
TEST_F(KlotanFieldTest, KeptNoticesStayWithTheirFieldAndWaitWithoutTheirLayout) {
    Start(Gumo::kKindGumoVersusKlotan, {true, true});
    Gumo::P2P::Effect2P* effect = match_->GetScene()->GetEffect();
    ASSERT_NE(effect, nullptr);
    Gumo::Effect::Base::ClearDisplay* spin = effect->RequestTSpin(1);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(effect->RequestTSpin(1), spin);
    EXPECT_NE(effect->RequestRen(1), spin);
    spin->Request(0, 2);
    auto* notice = static_cast<KeptNotice*>(spin);
    TaskBase* task = notice->GetTask();
    ASSERT_NE(task, nullptr);
    EXPECT_NE(dynamic_cast<TSpinEffTask*>(task), nullptr);
    EXPECT_NE(dynamic_cast<Klotan::Effect::BaseTspinEffTask*>(task), nullptr) << "played through its kind's interface";
    ASSERT_NE(notice->GetNotice(), nullptr);
    EXPECT_EQ(notice->GetNotice()->GetDisplay(), Display(1));
    EXPECT_EQ(notice->GetNotice()->GetPlayer(), nullptr);
    EXPECT_FALSE(notice->GetNotice()->IsPlaying());
    for (int i = 0; i < 5; ++i) match_->Step();
    spin->Request(1, 1);
    EXPECT_EQ(notice->GetTask(), task) << "played again, not made again";
    effect->RequestRen(1)->Request(0, 150);
    effect->RequestBackToBack(0)->Request(0, 0);
    effect->RequestPerfectClear(0);
    effect->RequestLevelUp(1);
    EXPECT_NE(FindChild<PerfectClearEffTask>(Display(0)), nullptr);
    match_->Step();
    match_->Step();
    EXPECT_EQ(FindChild<PerfectClearEffTask>(Display(0)), nullptr);
    EXPECT_EQ(FindChild<KloLevelUpEffTask>(Display(1)), nullptr);
    EXPECT_NE(FindChild<BackToBackEffTask>(Display(0)), nullptr);
    // Out-of-range players get no notice.
    EXPECT_EQ(effect->RequestBackToBack(9), nullptr);
}

// The spin notice keeps a scene for every spin it can name, made with its task: each spin
// plays the one of its kind and count, a mini spin naming two lines at most and a plain one
// of four lines naming none.
TEST_F(KlotanFieldTest, EachSpinPlaysTheKeptSceneOfItsKindAndCount) {
    Start(Gumo::kKindGumoVersusKlotan, {true, true});
    auto* notice = static_cast<KeptNotice*>(match_->GetScene()->GetEffect()->RequestTSpin(0));
    ASSERT_NE(notice, nullptr);
    notice->Prepare(Display(0));
    const auto* task = dynamic_cast<const TSpinEffTask*>(notice->GetTask());
    ASSERT_NE(task, nullptr);
    const uint32_t fields = task->GetNotice().GetFields();
    struct Case {
        bool mini;
        uint32_t lines;
        const char* name;
    };
    const Case cases[] = {{false, 0, "Tspin"},         {false, 1, "Tspinsingle"},    {false, 2, "Tspindouble"},
                          {false, 3, "Tspintriple"},   {false, 4, "Tspin"},          {true, 0, "Tspinmini"},
                          {true, 1, "Tspinminisingle"}, {true, 2, "Tspinminidouble"}, {true, 3, "Tspinminidouble"}};
    for (const Case& c : cases) {
        const uint32_t variant = TSpinEffTask::VariantOf(c.mini, c.lines);
        ASSERT_LT(variant, TSpinEffTask::kVariants);
        EXPECT_EQ(task->GetVariant(variant).GetSceneName(), NoticeNames::SceneName(c.name, fields))
            << c.mini << " " << c.lines;
        EXPECT_EQ(NoticeNames::SpinName(c.mini, c.lines), c.name);
    }
    notice->Request(KeptNotice::kSpinMini, 1);
    EXPECT_EQ(notice->GetTask(), task) << "played on the kept task";
}

TEST_F(KlotanFieldTest, ALineClearLightEndsAfterItsNinetyOneTicks) {
    Start(Gumo::kKindGumoVersusKlotan, {true, true});
    Gumo::P2P::Effect2P* effect = match_->GetScene()->GetEffect();
    effect->RequestLineErase(0, {0.0f, 3.0f}, 4, 0);
    const KloLineEraseEffTaskLight* light = FindPlaying<KloLineEraseEffTaskLight>(Display(0));
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(light->IsDrawn());
    const uint32_t frames = KloLineEraseEffTaskLight::FramesAtSpeed(1.0f);
    for (uint32_t i = 0; i + 1 < frames; ++i) match_->Step();
    EXPECT_EQ(FindPlaying<KloLineEraseEffTaskLight>(Display(0)), light);
    EXPECT_TRUE(light->IsDrawn());
    match_->Step();
    match_->Step();
    EXPECT_EQ(FindPlaying<KloLineEraseEffTaskLight>(Display(0)), nullptr);
    EXPECT_TRUE(light->IsParked());
    EXPECT_FALSE(light->IsDrawn()) << "a parked light draws nothing";
    effect->RequestLineErase(0, {0.0f, 3.0f}, 4, 0);
    EXPECT_EQ(FindPlaying<KloLineEraseEffTaskLight>(Display(0)), light) << "the next clear restarts a kept light";
}

// The light's spawner makes a wave of its minimum up to its minimum plus its range of
// particles, none of a kind it does not know, and never more than it has room for; a new
// landing starts its counts over.
TEST_F(KlotanFieldTest, TheLightSpawnerKeepsItsWavesWithinTheirCounts) {
    Start(Gumo::kKindGumoVersusKlotan, {true, true});
    KlotanDisplays* displays = KlotanDisplays::GetCurrent();
    ASSERT_NE(displays, nullptr);
    LightEff_Create spawner(Display(0));
    spawner.Begin(*displays);
    const float rect[4] = {4.0f, 8.0f, 4.0f, 8.0f};
    spawner.SetSpawnRect(rect);
    spawner.SetSizeRange(2, 3);
    spawner.SetCountRange(0, 3);
    spawner.CreateParticles(nullptr, {10.0f, 20.0f}, {1.0f, 1.0f}, 1);
    EXPECT_EQ(spawner.GetParticleCount(), 3u);
    spawner.CreateParticles(nullptr, {10.0f, 20.0f}, {1.0f, 1.0f}, 3);
    EXPECT_EQ(spawner.GetParticleCount(), 3u) << "an unknown kind";
    spawner.SetCountRange(2, 1);
    uint32_t before = spawner.GetParticleCount();
    while (before < LightEff_Create::kMaxParticles - 3) {
        spawner.CreateParticles(nullptr, {10.0f, 20.0f}, {1.0f, 1.0f}, 2);
        const uint32_t made = spawner.GetParticleCount() - before;
        EXPECT_GE(made, 1u);
        EXPECT_LE(made, 3u);
        before = spawner.GetParticleCount();
    }
    for (int i = 0; i < 4; ++i) spawner.CreateParticles(nullptr, {10.0f, 20.0f}, {1.0f, 1.0f}, 0);
    EXPECT_EQ(spawner.GetParticleCount(), LightEff_Create::kMaxParticles);
    spawner.Begin(*displays);
    EXPECT_EQ(spawner.GetParticleCount(), 0u);
    EXPECT_EQ(spawner.GetLineCount(), 0u);
}

// The manager keeps the light for the player's next hard drop: over after sixty-one frames, it
// parks hidden, and the next hard drop starts it again instead of making a task.
TEST_F(KlotanFieldTest, AFourWideHardDropShowsTwoLineBurstsAndParksAfterSixtyOneFrames) {
    Start(Gumo::kKindGumoVersusKlotan, {true, true});
    Gumo::P2P::Effect2P* effect = match_->GetScene()->GetEffect();
    effect->RequestHardDrop(0, 4, 3);
    effect->RequestHardDrop(1, 2, 3);
    const KloHarddropEffTask_Light* wide = FindChild<KloHarddropEffTask_Light>(Display(0));
    const KloHarddropEffTask_Light* narrow = FindChild<KloHarddropEffTask_Light>(Display(1));
    ASSERT_NE(wide, nullptr);
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(wide->GetLineCount(), 2u);
    EXPECT_EQ(narrow->GetLineCount(), 1u);
    // Four waves of one to three particles.
    EXPECT_GE(wide->GetParticleCount(), 4u);
    EXPECT_LE(wide->GetParticleCount(), 12u);
    EXPECT_GT(wide->GetLine(0)->GetSprite(0).at.x, wide->GetLine(1)->GetSprite(0).at.x + 4 * 36.0f - 1.0f);
    for (int i = 0; i < 30; ++i) match_->Step();
    for (uint32_t i = 0; i < wide->GetParticleCount(); ++i) {
        EXPECT_GE(wide->GetParticle(i)->GetAlpha(), 0);
        EXPECT_LE(wide->GetParticle(i)->GetAlpha(), 255);
    }
    for (int i = 0; i < 32; ++i) match_->Step();
    EXPECT_TRUE(wide->IsParked());
    EXPECT_TRUE(wide->GetLine(0)->IsHidden());
    EXPECT_TRUE(wide->GetLine(1)->IsHidden());
    effect->RequestHardDrop(0, 2, 3);
    EXPECT_EQ(FindChild<KloHarddropEffTask_Light>(Display(0)), wide) << "no task made";
    EXPECT_FALSE(wide->IsParked());
    ASSERT_EQ(wide->GetLineCount(), 1u);
    EXPECT_FALSE(wide->GetLine(0)->IsHidden());
    EXPECT_EQ(wide->GetLine(0)->GetSprite(0).alpha, 0) << "from its start";
    EXPECT_GE(wide->GetParticleCount(), 4u);
    for (uint32_t i = 0; i < wide->GetParticleCount(); ++i) {
        EXPECT_FALSE(wide->GetParticle(i)->IsHidden());
        EXPECT_FALSE(wide->GetParticle(i)->IsEnded());
    }
}

// The block effects' tasks, asked for through the scene's effect manager: each starts under
// its player's display (the breaking block under the rules task), and ends when its counter,
// fade or scenes end. Without the layout projects (none are loaded here) a layout effect has
// nothing to wait on and ends at its first step.
TEST_F(KlotanFieldTest, BlockEffectTasksLiveUntilTheirEnd) {
    Start(Gumo::kKindGumoVersusKlotan, {true, true});
    Gumo::P2P::Effect2P* effect = match_->GetScene()->GetEffect();
    ASSERT_NE(effect, nullptr);
    TaskBase* rulesTask = match_->GetScene()->GetManager()->GetPlayer(1, kSelectorTask);
    ASSERT_NE(rulesTask, nullptr);
    const auto alive = [&](const char* which) -> bool {
        const std::string name = which;
        if (name == "tokoton") return FindChild<KloTokotonClearEffTask>(Display(0)) != nullptr;
        if (name == "ruffling") return FindChild<KloRufflingEffTask>(Display(0)) != nullptr;
        if (name == "drop") return FindChild<KloBlockDropEffTask>(Display(0)) != nullptr;
        if (name == "fall") return FindChild<KlotanFallEffTask>(Display(0)) != nullptr;
        return FindChild<cBreakBlockObj>(rulesTask) != nullptr;
    };
    const struct {
        const char* which;
        int framesAlive;
    } cases[] = {{"tokoton", 0}, {"ruffling", 0}, {"drop", 0}, {"fall", KlotanFallEffTask::kFrames + 1},
                 {"break", cBreakBlockObj::kAlphaThirds - 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.which);
        const std::string name = c.which;
        if (name == "tokoton") effect->RequestTokotonClear(0);
        if (name == "ruffling") effect->RequestRuffling(0, 4);
        if (name == "drop") effect->RequestBlockDrop(0, {3.0f, 2.0f});
        if (name == "fall") effect->RequestKlotanFall(0, 2, {4.0f, 10.0f}, 0, 8);
        if (name == "break") effect->RequestBreakBlock(1, 3, 500.0f, 600);
        ASSERT_TRUE(alive(c.which)) << "made at once";
        for (int i = 0; i < c.framesAlive; ++i) match_->Step();
        EXPECT_TRUE(alive(c.which)) << "still running";
        match_->Step();
        match_->Step();  // the kill is collected at the next frame
        EXPECT_FALSE(alive(c.which)) << "ended";
    }
}

TEST_F(KlotanFieldTest, ABreakingBlockFliesUpSwellsAndFadesOverNinetyThreeSteps) {
    Start(Gumo::kKindGumoVersusKlotan, {true, true});
    TaskBase* rulesTask = match_->GetScene()->GetManager()->GetPlayer(0, kSelectorTask);
    auto* block = new cBreakBlockObj(rulesTask, Display(0), 2, {400.0f, 700.0f});
    int steps = 1;
    float lowest = block->GetPosition().y;
    while (!block->Step()) {
        ++steps;
        lowest = std::min(lowest, block->GetPosition().y);
        ASSERT_LE(block->GetScale(), 1.2f) << "two players: it swells to 1.2 at most";
        ASSERT_GE(block->GetAlpha(), 0.0f);
    }
    EXPECT_EQ(steps, 93);
    EXPECT_FLOAT_EQ(block->GetAlpha(), 0.0f);
    EXPECT_GT(block->GetPosition().y, lowest) << "it rose, then fell";
    TaskBase::Kill(block);
    // At twice the match speed a block runs two steps a frame and is gone after 47 frames.
    match_->GetScene()->GetManager()->SetSpeed(2.0f);
    Gumo::P2P::Effect2P* effect = match_->GetScene()->GetEffect();
    effect->RequestBreakBlock(0, 1, 300.0f, 500);
    for (int i = 0; i < 46; ++i) match_->Step();
    EXPECT_NE(FindChild<cBreakBlockObj>(rulesTask), nullptr);
    match_->Step();
    match_->Step();
    EXPECT_EQ(FindChild<cBreakBlockObj>(rulesTask), nullptr);
}

// The swap mode's requests show only in a swap match; outside it they make nothing.
TEST_F(KlotanFieldTest, SwapRequestsOutsideTheSwapModeDoNothing) {
    Start(Gumo::kKindGumoVersusKlotan, {true, true});
    Gumo::P2P::Effect2P* effect = match_->GetScene()->GetEffect();
    effect->RequestBlockDrop2(0, {3.0f, 2.0f});
    effect->RequestBlockVanishSwap(0, 1, 2, 11, 12);
    effect->RequestGumoBlockVanishSwap(0, 9);
    EXPECT_EQ(FindChild<KloBlockDropEffTask>(Display(0)), nullptr);
    EXPECT_EQ(FindChild<KloBlockVanishSwapEffTask>(Display(0)), nullptr);
    EXPECT_EQ(FindChild<GumoBlockVanishSwapEffTask>(Display(0)), nullptr);
    // Players outside the match have no display to show anything on.
    effect->RequestRuffling(7, 2);
    effect->RequestTokotonClear(7);
    effect->RequestBreakBlock(7, 1, 0.0f, 0);
    match_->Step();
}

// The swap match's perfect clear is placed by the swap layout whatever the match's kind, the
// plain one by the kind's. The request shows it only on a swap match's four-block side: while a
// swap slot shows its blob side, and outside the swap mode, it shows nothing.
TEST_F(KlotanFieldTest, ASwapPerfectClearIsPlacedByTheSwapLayoutOnTheFourBlockSideOnly) {
    Start(Gumo::kKindGumoVersusKlotan, {true, true});
    const PerfectClearSwapEffTask* swapNotice = PerfectClearSwapEffTask::StartNotice(Display(1));
    const PerfectClearEffTask* plainNotice = PerfectClearEffTask::StartNotice(Display(1));
    ASSERT_NE(swapNotice, nullptr);
    ASSERT_NE(plainNotice, nullptr);
    EXPECT_EQ(swapNotice->GetNotice().GetPlacingScene(), "Layout_swap_2p");
    EXPECT_EQ(swapNotice->GetNotice().GetPlacingLayer(), "swap_2p_2p");
    EXPECT_EQ(plainNotice->GetNotice().GetPlacingScene(), "Layout_classic_2p");
    EXPECT_EQ(PerfectClearSwapEffTask::StartNotice(nullptr), nullptr);

    Gumo::P2P::Effect2P* effect = match_->GetScene()->GetEffect();
    effect->RequestPerfectClearSwap(0);
    EXPECT_EQ(FindChild<PerfectClearSwapEffTask>(Display(0)), nullptr) << "outside the swap mode";

    Start(Gumo::kKindSwap, {false, false});
    Gumo::P2P::Field2PBase* shown = match_->GetScene()->GetField(0);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(Display(0), nullptr) << "the blob side in front";
    match_->GetScene()->GetEffect()->RequestPerfectClearSwap(0);
    EXPECT_EQ(FindChild<PerfectClearSwapEffTask>(shown), nullptr);
}

TEST(BlockEffectTablesTest, DropFlashesVanishCellsAndRuffleScenes) {
    const struct {
        int32_t blocks;
        uint32_t flashes;
    } drops[] = {{-1, 0}, {0, 0}, {4, 4}, {5, 5}, {7, 5}};
    for (const auto& d : drops) EXPECT_EQ(KloBlockDropEffTask::FlashesOf(d.blocks), d.flashes) << d.blocks;
    const struct {
        uint32_t count;
        const char* scene;
    } ruffles[] = {{0, "ui_klotan_eff_ruffling_03"}, {1, "ui_klotan_eff_ruffling_01"}, {3, "ui_klotan_eff_ruffling_01"},
                   {4, "ui_klotan_eff_ruffling_02"}, {6, "ui_klotan_eff_ruffling_02"}, {7, "ui_klotan_eff_ruffling_03"},
                   {0xFFFFFFFFu, "ui_klotan_eff_ruffling_03"}};
    for (const auto& r : ruffles) EXPECT_STREQ(KloRufflingEffTask::SceneOf(r.count), r.scene) << r.count;
    const Gumo::Vec2 cell = KloBlockVanishSwapEffTask::CellOfIndex(47);
    EXPECT_FLOAT_EQ(cell.x, 7.0f);
    EXPECT_FLOAT_EQ(cell.y, 4.0f);
    // Layout players stand from the screen's centre with y upward.
    const Gumo::Vec2 at = BlockLayoutEffTask::PlayerPosition({1000.0f, 500.0f});
    EXPECT_FLOAT_EQ(at.x, 40.0f);
    EXPECT_FLOAT_EQ(at.y, 40.0f);
}

// The rules can hand over a held type outside the nine models; the preview draws the type it
// reduces to instead of reading past them, and skips a negative one.
TEST_F(KlotanFieldTest, APieceTypeOutsideTheModelsIsBounded) {
    Start(Gumo::kKindGumoVersusKlotan, {true, true});
    NextKlotan2P* next = Display(0)->GetKlotanNext();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(NextKlotan2P::ModelOf(8 + 9), 8u);
    EXPECT_TRUE(next->DrawPiece(8 + 9, 10.0f, 10.0f, NextKlotan2P::kHoldLayout));
    EXPECT_FALSE(next->DrawPiece(-1, 10.0f, 10.0f, NextKlotan2P::kHoldLayout));
    EXPECT_FALSE(next->DrawPiece(3, 10.0f, 10.0f, 99));
}

// The hold is drawn by a renderer of its own among the draw objects' renderables, after the
// next pieces, the background and the warning and before the block layer; the draw object
// itself no longer draws it, and a hidden display draws neither.
TEST_F(KlotanFieldTest, TheHoldIsRenderedByItsOwnRendererBetweenTheWarningAndTheBlockLayer) {
    graphic_test::RecordingRenderBridge bridge;
    for (const bool fourPlayers : {false, true}) {
        if (fourPlayers) Start(Gumo::kKindGumoVersusKlotan, {true, true, true, true});
        else Start(Gumo::kKindGumoVersusKlotan, {true, true});
        NextKlotan2P* next = Display(0)->GetKlotanNext();
        ASSERT_NE(next, nullptr);
        const auto* hold = static_cast<const graphic_test::RecordingRenderBridge::Renderable*>(
            next->GetHoldRenderer().GetRenderable());
        ASSERT_NE(hold, nullptr);
        EXPECT_EQ(hold->owner, &next->GetHoldRenderer());
        EXPECT_EQ(hold->order, NextKlotanHoldRenderer::kOrder);
        EXPECT_GT(hold->order, next->GetPriority());
        EXPECT_LT(hold->order, Display(0)->GetBlockLayer()->GetPriority());
        next->DrawHoldView();
        next->SetVisible(false);
        const size_t before = bridge.draws.size();
        hold->render(hold->owner, nullptr);
        EXPECT_EQ(bridge.draws.size(), before) << fourPlayers;
        next->SetVisible(true);
    }
    // The renderable leaves with its display.
    const void* owner = &Display(0)->GetKlotanNext()->GetHoldRenderer();
    match_.reset();
    for (const auto& held : bridge.renderables) EXPECT_NE(held->owner, owner);
}

// In the party kind an item block falling through the field is lit where it is; the frame it
// comes to rest it leaves a fading spot of its own, never a second; other kinds light no items.
TEST_F(KlotanFieldTest, AFallingItemIsLitAndLeavesOneSpotWhereItRests) {
    Start(Gumo::kKindParty, {true, true});
    Field2P* display = Display(0);
    ASSERT_NE(display, nullptr);
    FieldSpot2P* spots = display->GetSpotLights();
    ASSERT_NE(spots, nullptr);
    auto* party = dynamic_cast<Gumo::GameMode::Party::PartyKlotanField*>(Rules(0));
    ASSERT_NE(party, nullptr);
    party->DropItem(0);
    const auto ownedSpots = [&] {
        uint32_t n = 0;
        for (uint32_t i = 0; i < SpotList::kSpots; ++i) n += spots->GetSpots().Get(i).owner != nullptr ? 1 : 0;
        return n;
    };
    uint32_t litFrames = 0;
    for (int i = 0; i < 600 && ownedSpots() == 0; ++i) {
        match_->Step();
        spots->DrawItemSpots(*party);
        litFrames += spots->GetFallingItemSpotCount();
    }
    EXPECT_GT(litFrames, 0u);
    ASSERT_GE(ownedSpots(), 1u);
    // Drawn again in the same frame, every item that came to rest is lit once already.
    const uint32_t owned = ownedSpots();
    spots->DrawItemSpots(*party);
    EXPECT_EQ(ownedSpots(), owned);
    GameState::Get().matchSettings.gameKind = Gumo::kKindSkillBattleBoss;
    party->DropItem(0);
    match_->Step();
    spots->DrawItemSpots(*party);
    EXPECT_EQ(spots->GetFallingItemSpotCount(), 0u);
    GameState::Get().matchSettings.gameKind = Gumo::kKindParty;
}

// An item block's spot is centred on its two columns and two rows.
TEST(FieldSpotItems, AnItemSpotIsCentredOnItsBlock) {
    const Gumo::Vec2 cell{36.0f, 34.0f};
    const struct {
        int32_t column;
        int32_t row;
        float x;
        float y;
    } cases[] = {{1, 18, 36.0f, 0.0f}, {5, 38, 180.0f, 680.0f}, {9, 20, 324.0f, 68.0f}};
    for (const auto& c : cases) {
        const Gumo::Vec2 at = FieldSpot2P::ItemSpotCentre(c.column, c.row, cell);
        EXPECT_FLOAT_EQ(at.x, c.x) << c.column;
        EXPECT_FLOAT_EQ(at.y, c.y) << c.row;
    }
}

// The hold box is marked off by the game kind and, in the swap kind, by its rules.
TEST_F(KlotanFieldTest, HoldIsOffByTheKindAndItsRules) {
    Gumo::SwapRuleSettings* swap = Gumo::GameMode::Swap::GetRuleSettings();
    ASSERT_NE(swap, nullptr);
    const uint8_t kept = swap->klotanHold;
    const struct {
        int32_t kind;
        uint8_t swapHold;
        bool off;
    } cases[] = {{Gumo::kKindSwap, 0, true},
                 {Gumo::kKindSwap, 1, false},
                 {Gumo::kKindBigBang, 1, true},
                 {Gumo::kKindNormal, 0, false}};
    for (const auto& c : cases) {
        GameState::Get().matchSettings.gameKind = c.kind;
        swap->klotanHold = c.swapHold;
        EXPECT_EQ(NextKlotan2P::DecideHoldDisabled(), c.off) << c.kind << " " << int{c.swapHold};
    }
    swap->klotanHold = kept;
}

TEST_F(KlotanFieldTest, PreviewsSitByTheirTypesWidth) {
    const Gumo::Vec2 cell{20.0f, 20.0f};
    EXPECT_FLOAT_EQ(NextKlotan2P::CentringOffset(0, cell).x, -10.0f);
    EXPECT_FLOAT_EQ(NextKlotan2P::CentringOffset(5, cell).x, -20.0f);
    EXPECT_FLOAT_EQ(NextKlotan2P::CentringOffset(6, cell).y, -10.0f);
    EXPECT_FLOAT_EQ(NextKlotan2P::CentringOffset(7, cell).x, -10.0f);
    EXPECT_FLOAT_EQ(NextKlotan2P::CentringOffset(8, cell).x, 0.0f);
}

TEST_F(KlotanFieldTest, FourFourBlockPlayersShareAScreenWithSmallerFields) {
    Start(Gumo::kKindGumoVersusKlotan, {true, true, true, true});
    const float xs[4] = {160.0f, 578.0f, 998.0f, 1416.0f};
    for (int32_t p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        auto* display = dynamic_cast<P8P::Field8P*>(Display(p));
        ASSERT_NE(display, nullptr);
        EXPECT_FLOAT_EQ(display->GetPosition().x, xs[display->GetDisplaySlot() % 4]);
        EXPECT_FLOAT_EQ(display->GetPosition().y, 244.0f);
        EXPECT_FLOAT_EQ(display->GetInnerRect().cellSize.x, 34.0f);
        EXPECT_FLOAT_EQ(display->GetBlockLayer()->GetCellSize().x, 34.0f);
        ASSERT_NE(display->GetKlotanBackground(), nullptr);
        EXPECT_EQ(display->GetKlotanBackground()->IsFlippedX(), display->GetPlayerIndex() > 1);
    }
    // Slot 0 of the block tables was set up by the first four-player layer: 34 pixels.
    EXPECT_FLOAT_EQ(KlotanDisplays::GetCurrent()->GetTables().GetMinoRenderSize(0).x, 34.0f);
    EXPECT_FLOAT_EQ(KlotanDisplays::GetCurrent()->GetTables().GetMinoRenderSize(1).x, 18.0f * 0.98f);
}

// A four-block field in the four-player big-bang kind stands its next pieces and hold in the
// kind's own next panel, lower and further right than the versus kind's, with three pieces on
// the screen and the last two off it.
TEST_F(KlotanFieldTest, FourPlayerBigBangPlacesTheNextPiecesInItsOwnPanel) {
    const struct {
        int32_t kind;
        Gumo::Vec2 firstPieces[3];
        Gumo::Vec2 holdBox;
        Gumo::Vec2 holdAnchor;
        float lastPercentage;
    } cases[] = {
        {Gumo::kKindGumoVersusKlotan, {{280, -66}, {196, -104}, {125, -122}}, {2, -109}, {41, -65}, 90},
        {Gumo::kKindBigBang, {{288, -46}, {204, -84}, {133, -102}}, {12, -89}, {40, -65}, 85},
    };
    for (const auto& c : cases) {
        Start(c.kind, {true, true, true, true});
        for (int32_t p = 0; p < 4; ++p) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << " player " << p);
            auto* display = dynamic_cast<P8P::Field8P*>(Display(p));
            ASSERT_NE(display, nullptr);
            const NextKlotan2P* next = display->GetKlotanNext();
            ASSERT_NE(next, nullptr);
            const Gumo::Vec2 at = display->GetPosition();
            for (uint32_t i = 0; i < 3; ++i) {
                EXPECT_FLOAT_EQ(next->GetAnchors()[i].x, at.x + c.firstPieces[i].x) << i;
                EXPECT_FLOAT_EQ(next->GetAnchors()[i].y, at.y + c.firstPieces[i].y) << i;
            }
            for (uint32_t i = 3; i < NextKlotan2P::kPreviews; ++i) EXPECT_LT(next->GetAnchors()[i].y, 0.0f) << i;
            EXPECT_FLOAT_EQ(next->GetHoldBoxOffset().x, at.x + c.holdBox.x);
            EXPECT_FLOAT_EQ(next->GetHoldBoxOffset().y, at.y + c.holdBox.y);
            EXPECT_FLOAT_EQ(next->GetHoldAnchor().x, at.x + c.holdAnchor.x);
            EXPECT_FLOAT_EQ(next->GetHoldAnchor().y, at.y + c.holdAnchor.y);
            EXPECT_FLOAT_EQ(next->GetPercentages().back(), c.lastPercentage);
        }
        match_.reset();
    }
}

// Four-player fields get the four-player block layer; with a blob player in the match the
// four-block fields take the mixed background, which moves them 15 pixels right, while a match
// of four-block players only keeps the plain one where it was.
TEST_F(KlotanFieldTest, FourPlayerFieldsTakeTheMixedBackgroundBesideABlobPlayer) {
    struct Case {
        std::initializer_list<bool> seats;
        bool mixed;
    };
    // The mixed case first: a seat keeps the four-block flag of an earlier case.
    const Case cases[] = {{{false, true, true, true}, true}, {{true, true, true, true}, false}};
    for (const Case& c : cases) {
        Start(Gumo::kKindGumoVersusKlotan, c.seats);
        for (int32_t p = 1; p < 4; ++p) {
            SCOPED_TRACE(testing::Message() << "mixed " << c.mixed << " player " << p);
            auto* display = dynamic_cast<P8P::Field8P*>(Display(p));
            ASSERT_NE(display, nullptr);
            EXPECT_NE(dynamic_cast<P8P::FieldBlock8P*>(display->GetBlockLayer()), nullptr);
            const bool mixBackground = dynamic_cast<P8P::FieldBg8P_Mix*>(display->GetKlotanBackground()) != nullptr;
            EXPECT_EQ(mixBackground, c.mixed);
            EXPECT_FLOAT_EQ(display->GetInnerRect().shift.x, c.mixed ? P8P::FieldBg8P_Mix::kFieldShiftX : 0.0f);
        }
        match_.reset();
    }
}

// The four-player gauge: 20 cells up from y 640 every 33 pixels, lit by the count (a level
// brighter at 20 and at 40 lines above the cell) only while a blob player takes part, else
// the empty cell.
TEST(FourPlayerMixGauge, CellsFollowTheCountOnlyWithABlobPlayer) {
    using Cell = P8P::FieldBg8P_Mix::GaugeCell;
    struct Case {
        uint32_t count;
        uint32_t cell;
        bool blob;
        float v;
        float height;
    };
    const Case cases[] = {
        {25, 0, true, 56.0f, 27.0f},   // 25 lines above: second level
        {25, 6, true, 28.0f, 27.0f},   // 19 above: first level
        {25, 5, true, 56.0f, 27.0f},   // 20 above: the second level starts a count earlier than two players'
        {25, 25, true, 0.0f, 32.0f},   // past the count: empty
        {70, 0, true, 84.0f, 27.0f},   // capped at 59: third level
        {25, 0, false, 0.0f, 32.0f},   // no blob player: empty whatever the count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.cell << " " << c.blob);
        const Cell cell = P8P::FieldBg8P_Mix::GaugeCell8P(c.count, c.cell, c.blob);
        EXPECT_FLOAT_EQ(cell.x, -25.0f);
        EXPECT_FLOAT_EQ(cell.y, 640.0f - 33.0f * static_cast<float>(c.cell));
        EXPECT_FLOAT_EQ(cell.v, c.v);
        EXPECT_FLOAT_EQ(cell.h, c.height);
        EXPECT_FLOAT_EQ(cell.u, c.height == 32.0f ? 50.0f : 37.0f);
    }
}

// A menu that never opens: the test only asks whether a match made one.
class ClosedMenu final : public Gumo::P2P::MatchMenu {
public:
    static std::unique_ptr<Gumo::P2P::MatchMenu> Make(rk::game::GameManager*) { return std::make_unique<ClosedMenu>(); }
    void Open(uint32_t, uint32_t, bool) override {}
    void OpenClosed(uint32_t, uint32_t) override {}
    void Reset() override {}
    void Close() override {}
    [[nodiscard]] bool IsOpen() const override { return false; }
    [[nodiscard]] uint32_t GetResult() const override { return 0; }
    void ChooseEntry(uint32_t) override {}
    void Step() override {}
};

// Matches of one process built and stepped side by side, one given the four-block displays
// and a menu and the others given nothing (one built before it, one after): each makes only
// the parts it was given.
TEST_F(KlotanFieldTest, EachMatchMakesOnlyThePartsItWasGiven) {
    Gumo::P2P::MatchPartMakers given = makers_;
    given.matchMenu = &ClosedMenu::Make;
    std::unique_ptr<HeadlessMatch> bareBefore = Build(Gumo::kKindGumoVersusKlotan, {true, true}, {});
    std::unique_ptr<HeadlessMatch> drawn = Build(Gumo::kKindGumoVersusKlotan, {true, true}, given);
    std::unique_ptr<HeadlessMatch> bareAfter = Build(Gumo::kKindGumoVersusKlotan, {true, true}, {});
    HeadlessMatch* const matches[] = {bareBefore.get(), drawn.get(), bareAfter.get()};
    for (uint32_t i = 0; i < kFramesToPlay; ++i) {
        for (HeadlessMatch* match : matches) {
            if (match->GetScene()->GetState() != Gumo::Main::kStatePlay) match->Step();
        }
    }
    for (HeadlessMatch* match : matches) {
        const bool isDrawn = match == drawn.get();
        SCOPED_TRACE(isDrawn ? "given makers" : "given none");
        ASSERT_EQ(match->GetScene()->GetState(), static_cast<uint32_t>(Gumo::Main::kStatePlay));
        EXPECT_EQ(match->GetMenu() != nullptr, isDrawn);
        for (int32_t p = 0; p < 2; ++p) {
            Gumo::P2P::Field2PBase* display = match->GetScene()->GetField(p);
            // Without the four-block displays a four-block player has no display at all.
            EXPECT_EQ(dynamic_cast<Field2P*>(display) != nullptr, isDrawn) << p;
            EXPECT_EQ(display != nullptr, isDrawn) << p;
        }
    }
}


// A four-block attack flies from the cell the rules name on the sender's field (rows counted
// from the bottom) to the receiver's gauge with a block of the skin for a body that turns a
// full turn every 24 frames and grows to the attack's size in 15; it goes as the head lands.
// Without a cell the attack leaves from the sender's anchor.
TEST_F(KlotanFieldTest, AFourBlockAttackFliesWithASpinningGrowingBlock) {
    Start(Gumo::kKindGumoVersusKlotan, {true, false});
    Gumo::P2P::Effect2P* effect = match_->GetScene()->GetEffect();
    TaskBase* sender = match_->GetScene()->GetManager()->GetPlayer(0, 2);
    ASSERT_NE(sender, nullptr);
    constexpr uint32_t kFlight = 30;
    constexpr Gumo::Vec2 kCell{0.0f, 3.0f};
    effect->RequestAttackKlot(0, 1, kCell, kFlight, 1, 2);
    auto* fire = FindPlaying<Gumo::P2P::FireEffectKlotTask>(sender);
    ASSERT_NE(fire, nullptr);
    const Gumo::Vec2 start = CellToScreen(*Display(0), kCell);
    EXPECT_FLOAT_EQ(fire->GetPoint(0).x, start.x);
    EXPECT_FLOAT_EQ(fire->GetPoint(0).y, start.y);
    EXPECT_EQ(fire->GetPointCount(), 7u) << "power 2 gives level 6";
    EXPECT_EQ(effect->GetRecord(0).fires[0], 1);
    Sprite* body = fire->GetBody();
    ASSERT_NE(body, nullptr);
    const BlockCellRect& cell = KlotanDisplays::GetCurrent()->GetTables().GetMinoCell(1);
    EXPECT_FLOAT_EQ(body->GetOrigin()[0], static_cast<float>(cell.width / 2));
    const float size = fire->GetSize();
    for (uint32_t frame = 1; frame <= kFlight; ++frame) {
        ASSERT_FALSE(fire->StepPath(1.0f));
        EXPECT_EQ(body->GetRotation(), static_cast<uint16_t>(frame * Gumo::P2P::TailEffectKlotTask::kSpin)) << frame;
        const float grown = static_cast<float>(std::min<uint32_t>(frame, 15)) / 15.0f * size;
        EXPECT_FLOAT_EQ(body->GetScale()[0], grown) << frame;
        EXPECT_FLOAT_EQ(body->GetScale()[1], grown) << frame;
    }
    const Gumo::Vec2 anchor = match_->GetScene()->GetField(1)->GetAnchor();
    EXPECT_FLOAT_EQ(fire->GetPoint(0).x, anchor.x);
    EXPECT_FLOAT_EQ(fire->GetPoint(0).y, anchor.y);
    ASSERT_FALSE(fire->StepPath(1.0f));
    EXPECT_TRUE(body->IsHidden());
    delete fire;
    EXPECT_EQ(effect->GetRecord(0).fires[0], 0);

    effect->RequestAttackKlot2(0, 1, kFlight, 2, 0);
    fire = FindPlaying<Gumo::P2P::FireEffectKlotTask>(sender);
    ASSERT_NE(fire, nullptr);
    EXPECT_FLOAT_EQ(fire->GetPoint(0).x, Display(0)->GetAnchor().x);
    EXPECT_FLOAT_EQ(fire->GetPoint(0).y, Display(0)->GetAnchor().y);
}

// The four-block big-bang attack points back from its target and its block turns a full turn
// every 48 frames, growing and fading as the blob one does.
TEST_F(KlotanFieldTest, AFourBlockBigBangAttackTurnsItsBlockSlowly) {
    Start(Gumo::kKindGumoVersusKlotan, {true, false});
    TaskBase* sender = match_->GetScene()->GetManager()->GetPlayer(0, 2);
    ASSERT_NE(sender, nullptr);
    const Gumo::Vec2 start{400, 600};
    const Gumo::Vec2 target{1400, 600};
    auto* fire = new Gumo::P2P::FireEffectBigBangKlotTask(sender, 2, start, &target, 20, 2.0f, 1.0f);
    ASSERT_NE(fire->GetBody(), nullptr);
    EXPECT_EQ(fire->GetHead()->GetColor555(), Gumo::P2P::ChainColour(2)) << "sender 2 takes colour 2";
    for (int i = 0; i < 12; ++i) ASSERT_FALSE(fire->StepPath(1.0f));
    EXPECT_EQ(fire->GetBody()->GetRotation(), static_cast<uint16_t>(12 * Gumo::P2P::FireEffectBigBangKlotTask::kSpin));
    EXPECT_FLOAT_EQ(fire->GetBody()->GetScale()[0], 2.0f - 12.0f / 20.0f);
    EXPECT_EQ(fire->GetBody()->GetAlpha(), static_cast<uint8_t>((1.0f - 0.6f) * 255.0f));
    EXPECT_NEAR(fire->GetPoint(0).x, start.x + (target.x - start.x) * 0.6f, 1e-3f);
    TaskBase::Kill(fire);
}

// A four-block field turns about its shown twenty rows, not the hidden ones above them: at
// rest about the middle of its base, and, once lost, about the middle of the field, so that it
// tips over as it sinks instead of swinging off the screen about a point far below it.
TEST_F(KlotanFieldTest, AFourBlockFieldTurnsAboutTheMiddleOfItsShownRows) {
    Start(Gumo::kKindGumoVersusKlotan, {true, true});
    Gumo::Player::GumoPlayerBase* loser = match_->GetScene()->GetManager()->GetPlayerRaw(1);
    ASSERT_NE(loser, nullptr);
    loser->LoseField();
    constexpr uint32_t kFramesToFall = 600;
    for (uint32_t i = 0; i < kFramesToFall && Rules(1) != nullptr && Rules(1)->GetState() != Gumo::Field::kStateCollapse; ++i) {
        match_->Step();
    }
    ASSERT_NE(Rules(1), nullptr);
    ASSERT_EQ(Rules(1)->GetState(), Gumo::Field::kStateCollapse);
    // The columns wait a moment before the field starts to tip.
    for (uint32_t i = 0; i < kFramesToFall && Rules(1)->GetAnimationWords()[2] == 0; ++i) match_->Step();
    ASSERT_NE(Rules(1)->GetAnimationWords()[2], 0) << "the lost field tips";
    match_->Step();
    struct Case {
        const char* name;
        int32_t player;
        uint32_t state;
        Gumo::Vec2 pivot;
    };
    const Case cases[] = {
        {"in play: the middle of the base", 0, Gumo::Field::kStateInPlay, {180.0f, 720.0f}},
        {"lost: the middle of the field", 1, Gumo::Field::kStateCollapse, {180.0f, 360.0f}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(Display(c.player), nullptr) << c.name;
        EXPECT_EQ(Rules(c.player)->GetState(), c.state) << c.name;
        EXPECT_FLOAT_EQ(Display(c.player)->GetPivot().x, c.pivot.x) << c.name;
        EXPECT_FLOAT_EQ(Display(c.player)->GetPivot().y, c.pivot.y) << c.name;
    }
}

}  // namespace
}  // namespace Klotan::P2P

namespace {

// A try problem deals its own list of pieces: the previews show no more of them than the list
// has left to draw (two left, two previews), and none once it is used up; elsewhere, and in a
// lesson that is not a try, every shown preview is filled.
TEST(FourBlockPreviewCount, ATryShowsNoMorePreviewsThanItsListHasLeft) {
    constexpr int32_t kList[] = {0, 1, 2, 3};
    constexpr uint8_t kTry = 3;
    struct Case {
        int32_t context;
        uint8_t lessonType;
        int32_t drawn;
        uint32_t previews;
    } const cases[] = {
        {Gumo::kContextLesson, kTry, 0, 4}, {Gumo::kContextLesson, kTry, 2, 2}, {Gumo::kContextLesson, kTry, 4, 0},
        {Gumo::kContextLesson, 0, 2, 5},    {Gumo::kContextVersus, kTry, 2, 5},
    };
    for (const Case& c : cases) {
        GameState::Reset();
        GameState::Get().matchSettings.playContext = c.context;
        GameState::SessionValue lesson{};
        reinterpret_cast<uint8_t*>(&lesson)[1] = c.lessonType;
        SetSessionLessonState(lesson);
        Klotan::Next::Normal queue(nullptr);
        queue.SetPattern(static_cast<int32_t>(std::size(kList)), kList);
        for (int32_t i = 0; i < c.drawn; ++i) (void)queue.DrawPiece();
        EXPECT_EQ(Klotan::P2P::NextKlotan2P::PreviewCountOf(Klotan::P2P::NextKlotan2P::kPreviews, queue), c.previews)
            << c.context << " " << int{c.lessonType} << " " << c.drawn;
    }
    GameState::Reset();
}

}  // namespace
