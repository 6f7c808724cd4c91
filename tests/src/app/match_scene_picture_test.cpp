// The match scene drawn: seeded computer matches played through the real scene with its
// displays on, their field displays drawn by the legacy 2D layer on the GL device with the
// game image's textures, read back and compared with golden images:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='MatchScenePicture*'
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/state/game_state_links.h"
#include "src/game/state/story_stage_layout.h"
#include "src/overlay/gumo2p/bg/bg_2p.h"
#include "src/overlay/gumo2p/bg/stage_bg.h"
#include "src/game/think/think_registration.h"
#include "src/graphic/draw_list.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/hud/action_log.h"
#include "src/overlay/gumo2p/hud/action_log_sprite_view.h"
#include "src/overlay/gumo2p/effect/add_chain_font_task.h"
#include "src/overlay/gumo2p/effect/all_clear_add_chain_eff_task.h"
#include "src/overlay/gumo2p/effect/chain_font_task.h"
#include "src/overlay/gumo2p/effect/effect_2p.h"
#include "src/overlay/gumo2p/effect/game_start_effect_task.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/game/param/ui_ability_duel_param.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/game/match/replay/replay_player.h"
#include "src/game/match/replay/replay_record.h"
#include "src/overlay/replay/obj_replay_playback_speed.h"
#include "src/overlay/replay/replay_overlays.h"
#include "src/overlay/gumo2p/effect/info_boost_effect_task.h"
#include "src/overlay/gumo2p/effect/score_eff_task.h"
#include "src/overlay/gumo2p/effect/send_item_eff_task.h"
#include "src/overlay/gumo2p/effect/use_item_eff_task.h"
#include "src/overlay/gumo2p/field/warning_ojama_2p.h"
#include "src/overlay/gumo2p/hud/win_star_2p.h"
#include "src/overlay/klogumo2p/klogumo2p.h"
#include "src/overlay/klogumo2p/klogumo2p_chain_notice.h"
#include "src/overlay/klogumo2p/klogumo2p_displays.h"
#include "src/overlay/klogumo8p/klogumo8p_displays.h"
#include "src/overlay/klogumo2p/klogumo2p_game_start_effect_task.h"
#include "src/ui/title/obj_demo_press_start.h"
#include "src/ui/adventure/ui_time_count.h"
#include "src/overlay/klogumo2p/klogumo2p_effect.h"
#include "src/overlay/klogumo2p/klogumo2p_field.h"
#include "src/overlay/klogumo2p/klogumo2p_field_bg.h"
#include "src/overlay/klogumo2p/klogumo2p_field_layer.h"
#include "src/overlay/klogumo2p/klogumo2p_next.h"
#include "src/game/klogumo_match/operate/klogumo_operate_base.h"
#include "src/game/mode/big_bang_field.h"
#include "src/game/mode/swap_mode.h"
#include "src/game/mode/swap_player.h"
#include "src/overlay/bigbang8p/bigbang_displays.h"
#include "src/overlay/ability2p/ability2p_mode.h"
#include "src/overlay/bigbang2p/bigbang_mode_2p.h"
#include "src/overlay/bigbang2p/field_bg_bigbang_2p.h"
#include "src/overlay/bigbang8p/bigbang_mode_8p.h"
#include "src/overlay/bigbang8p/field_bg_bigbang_8p.h"
#include "src/overlay/gumo2p/effect/charge_warning_effect_task.h"
#include "src/overlay/klotan2p/klotan2p_block_effect.h"
#include "src/overlay/klotan2p/klotan2p_common.h"
#include "src/overlay/klotan2p/klotan2p_displays.h"
#include "src/overlay/klotan8p/klotan8p_displays.h"
#include "src/overlay/klotan2p/klotan2p_effect.h"
#include "src/overlay/klotan2p/klotan2p_field.h"
#include "src/overlay/klotan8p/klotan8p_field.h"
#include "src/overlay/klotan2p/klotan2p_spot.h"
#include "src/overlay/klotan2p/klotan2p_warning.h"
#include "src/ui/abilityduel/ability_duel_match_hud.h"
#include "src/ui/abilityduel/ui_ability_duel_cutin.h"
#include "src/ui/abilityduel/ui_ability_eff.h"
#include "src/ui/abilityduel/ui_ability_duel_mission_chance.h"
#include "src/ui/abilityduel/ui_ability_duel_boss_hp.h"
#include "src/ui/abilityduel/ui_ability_duel_skill_name_balloon.h"
#include "src/ui/abilityduel/ui_ability_duel_chance_timer.h"
#include "src/game/param/ability_param.h"
#include "src/game/mode/ability/ability_boss_battle.h"
#include "src/game/mode/ability/ability_boss_lookup.h"
#include "src/game/param/ability_boss_param.h"
#include "src/game/param/item_card_param.h"
#include "src/game/rules/match_context.h"
#include "src/overlay/ability_boss/ability_chance_field_bg.h"
#include "src/ui/abilityduel/ui_ability_duel.h"
#include "src/game/mode/party_gumo_field.h"
#include "src/game/mode/party_field_items.h"
#include "src/game/mode/party_items.h"
#include "src/overlay/party2p/party_field_bg_klotan.h"
#include "src/overlay/party2p/party_field_parts.h"
#include "src/overlay/gumo2p/effect/party_notice_eff_task.h"
#include "src/overlay/party2p/party_mode_2p.h"
#include "src/overlay/party8p/party_field_8p.h"
#include "src/overlay/party8p/party_mode_8p.h"
#include "src/overlay/gumo8p/gumo8p.h"
#include "src/overlay/swap8p/field_8p_swap.h"
#include "src/overlay/swap8p/pinch_fade_8p.h"
#include "src/overlay/swap8p/swap_field_parts_8p.h"
#include "src/overlay/swap8p/swap_mode_8p.h"
#include "src/overlay/swap2p/swap_field_parts.h"
#include "src/overlay/swap2p/swap_mode_2p.h"
#include "src/ui/cutin/cut_in_2p.h"
#include "src/ui/fieldlayout/field_layout_display.h"
#include "src/ui/gumo2pwindialogue/win_dialogue.h"
#include "src/ui/gumo2pwindialogue/win_tournament_result.h"
#include "src/system/win/input_win.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/outgameobject/legacy_layout.h"
#include "src/ui/pausemenu/pause_menu.h"
#include "src/app/ui_modules.h"
#include "engine/core/message/message_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/orvanite/camera.h"
#include "engine/ui/orvanite/cast.h"
#include "tests/src/app/legacy_screen_picture.h"
#include "tests/src/app/screen_game.h"

namespace match_scene_picture {

using namespace rk;
using Gumo::P2P::HeadlessMatch;

constexpr uint32_t kSeed = 20261215;
constexpr uint16_t kComputerIdShift = 3;
constexpr uint16_t kLevelShift = 2;
constexpr uint16_t kLevel = 11;  // the strongest computer: it chains, so garbage flies
constexpr uint32_t kFrameLimit = 600;
// Frames of play after which the start banner has gone from over the fields.
constexpr int kPastStartBanner = 150;
constexpr uint16_t kKlotanSeat = 0x4000;
constexpr uint16_t kKlotanLevel = 9;

// Every object of a field by column: its row, kind and state.
std::vector<uint32_t> FieldContents(const Gumo::Field::GumoFieldBase& field) {
    std::vector<uint32_t> contents;
    for (int32_t c = 0; c < static_cast<int32_t>(field.GetColumnCount()); ++c) {
        Gumo::Obj::GumoObjBase* const* objects = field.GetColumnObjects(c);
        for (uint8_t i = 0; objects != nullptr && i < field.GetColumnObjectCount(c); ++i) {
            const Gumo::Obj::GumoObjBase* o = objects[i];
            contents.push_back(static_cast<uint32_t>(c) << 24 | static_cast<uint32_t>(o->GetRow() & 0xFF) << 16 |
                               o->GetKind() << 8 | o->GetState());
        }
    }
    return contents;
}

// Every cell of a four-block field's playfield, row by row (empty for a blob field).
std::vector<int32_t> PlayfieldContents(const Gumo::Field::GumoFieldBase& field) {
    std::vector<int32_t> cells;
    const auto* klotan = dynamic_cast<const Klotan::Field::KlotanFieldClassic*>(&field);
    const Klotan::KlotanPlayfield* playfield = klotan != nullptr ? klotan->GetPlayfield() : nullptr;
    for (int32_t row = 0; playfield != nullptr && row < playfield->GetHeight(); ++row) {
        for (int32_t column = 0; column < playfield->GetWidth(); ++column) cells.push_back(playfield->GetCell(column, row));
    }
    return cells;
}

// The match scene drawn on the legacy layer's picture fixture, with the computer brains.
class MatchScenePicture : public app_picture::LegacyScreenPicture {
protected:
    void SetUp() override {
        LegacyScreenPicture::SetUp();
        if (HasFatalFailure()) return;
        GameState::Reset();
        // The matches read the player's options from the save, which a state reset keeps: they
        // play on an empty one, whatever a program run earlier in the process loaded.
        for (auto& slot : GameState::MutableProcess().slots) slot = {};
        Gumo::Think::RegisterBrains();
        Klotan::P8P::AddKlotanDisplays(makers_);
        KloGumo::P8P::AddKloGumoDisplays(makers_);
        BigBang::P2P::AddBigBangDisplays(makers_);
        Ability::P2P::AddAbilityDisplays(makers_);
    }

    void TearDown() override {
        matches_.clear();
        // The brains were registered for these matches only: later matches of the process
        // play with the makers it had.
        Gumo::ModeContext::Process().thinkMakers = processBrains_;
        LegacyScreenPicture::TearDown();
    }

    // A seeded match of computer players, each sitting with its own character.
    // Seats whose bit is set in klotanSeats play the four-block rules.
    HeadlessMatch* StartMatch(int32_t gameKind, uint8_t players, bool displays, uint32_t klotanSeats = 0) {
        GameState& state = GameState::Get();
        for (uint32_t p = 0; p < players; ++p) {
            GameState::PlayerSetup& setup = state.playerSetups[p];
            setup.control = (personSeats_ >> p & 1u) != 0 ? 0 : static_cast<uint16_t>((p + 1) << kComputerIdShift);
            const uint16_t level = p < seatLevels_.size() && seatLevels_[p] != 0 ? seatLevels_[p] : kLevel;
            setup.gumoLevel = static_cast<uint16_t>(level << kLevelShift);
            if ((klotanSeats >> p & 1u) != 0) setup.klotLevel = static_cast<uint16_t>(kKlotanSeat | kKlotanLevel);
            setup.characterId = static_cast<uint8_t>(p);
        }
        HeadlessMatch::Setup setup;
        setup.gameKind = gameKind;
        setup.playContext = playContext_;
        setup.playerCount = players;
        setup.seed = kSeed;
        setup.displays = displays;
        setup.endMenuItem = endMenuItem_;
        setup.partMakers = makers_;
        setup.modeSettings = modeSettings_;
        matches_.push_back(std::make_unique<HeadlessMatch>(setup));
        return matches_.back().get();
    }

    static void StepToPlay(HeadlessMatch* match) {
        for (uint32_t i = 0; i < kFrameLimit && match->GetScene()->GetState() != Gumo::Main::kStatePlay; ++i) {
            match->Step();
        }
        ASSERT_EQ(match->GetScene()->GetState(), static_cast<uint32_t>(Gumo::Main::kStatePlay));
    }

    // Plays a match drawn every third frame beside the same match with nothing drawn and
    // expects both to have ticked, scored and filled their fields alike, seat by seat.
    // Before each frame `beforeFrame` (when given) acts on both matches alike.
    void ExpectDrawingNeverChanges(int32_t gameKind, uint8_t players, int frames, uint32_t klotanSeats = 0,
                                   const std::function<void(HeadlessMatch*, int)>& beforeFrame = {}) {
        HeadlessMatch* drawn = StartMatch(gameKind, players, true, klotanSeats);
        HeadlessMatch* blind = StartMatch(gameKind, players, false, klotanSeats);
        for (int i = 0; i < frames; ++i) {
            if (beforeFrame) beforeFrame(drawn, i);
            StepDrawn(drawn);
            if (i % 3 == 0) DrawFrame();
            if (beforeFrame) beforeFrame(blind, i);
            blind->Step();
        }
        Gumo::Manager* a = drawn->GetScene()->GetManager();
        Gumo::Manager* b = blind->GetScene()->GetManager();
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->GetTickCount(), b->GetTickCount());
        for (uint32_t p = 0; p < players; ++p) {
            const Gumo::Player::GumoPlayerBase* pa = a->GetPlayerRaw(p);
            const Gumo::Player::GumoPlayerBase* pb = b->GetPlayerRaw(p);
            ASSERT_NE(pa, nullptr);
            ASSERT_NE(pb, nullptr);
            EXPECT_EQ(pa->GetScore()->GetScore(), pb->GetScore()->GetScore()) << p;
            EXPECT_EQ(FieldContents(*pa->GetField()), FieldContents(*pb->GetField())) << p;
            EXPECT_EQ(PlayfieldContents(*pa->GetField()), PlayfieldContents(*pb->GetField())) << p;
        }
    }

    // One frame of the drawn match of a comparison.
    virtual void StepDrawn(HeadlessMatch* match) { match->Step(); }

    Gumo::P2P::MatchPartMakers makers_;
    std::vector<std::unique_ptr<HeadlessMatch>> matches_;
    // The end-menu item the matches take (0: none, the menu waits for a person).
    uint32_t endMenuItem_ = 7;
    // A computer level per seat (0: the strongest).
    std::array<uint16_t, 4> seatLevels_{};
    // The seats a person plays (bit per seat; none touches its pad).
    uint32_t personSeats_ = 0;
    // The rule settings the matches start with (null: the process's).
    const Gumo::ModeContext* modeSettings_ = nullptr;
    // The kind of play the matches are set up for (0: a local versus game).
    int32_t playContext_ = 0;
    // The process's brain makers before the fixture registered its own.
    const Gumo::Think::ThinkMakers processBrains_ = Gumo::ModeContext::Process().thinkMakers;
};

TEST_F(MatchScenePicture, ATwoPlayerMatchAtItsStart) {
    HeadlessMatch* match = StartMatch(Gumo::kKindNormal, 2, true);
    StepToPlay(match);
    match->Step();
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_2p_start"), "");
}

TEST_F(MatchScenePicture, ATwoPlayerMatchInTheMiddle) {
    HeadlessMatch* match = StartMatch(Gumo::kKindNormal, 2, true);
    StepToPlay(match);
    for (int i = 0; i < 1500; ++i) match->Step();
    DrawFrame();
    EXPECT_EQ(Match("match_2p_middle"), "");
}

TEST_F(MatchScenePicture, AFourPlayerMatchInTheMiddle) {
    HeadlessMatch* match = StartMatch(Gumo::kKindNormal, 4, true);
    StepToPlay(match);
    for (int i = 0; i < 1200; ++i) match->Step();
    DrawFrame();
    EXPECT_EQ(Match("match_4p_middle"), "");
}

// The count of the first chain step, ten frames after it popped up over the field.
TEST_F(MatchScenePicture, AChainWithItsCount) {
    HeadlessMatch* match = StartMatch(Gumo::kKindNormal, 2, true);
    StepToPlay(match);
    const auto counting = [&] {
        Gumo::Manager* manager = match->GetScene()->GetManager();
        for (uint32_t p = 0; p < 2; ++p) {
            TaskBase* player = manager->GetPlayer(p, 2);
            for (TaskBase* t = player != nullptr ? player->GetFirstChild() : nullptr; t != nullptr; t = t->GetNextSibling()) {
                // The counts kept for reuse wait parked from the game's start.
                const auto* count = dynamic_cast<Gumo::P2P::ChainFontTask*>(t);
                if (count != nullptr && !count->IsParked()) return true;
            }
        }
        return false;
    };
    constexpr int kLimit = 6000;
    for (int i = 0; i < kLimit && !counting() && !match->HasLeft(); ++i) match->Step();
    ASSERT_TRUE(counting()) << "no chain within " << kLimit << " frames";
    for (int i = 0; i < 10; ++i) match->Step();
    DrawFrame();
    EXPECT_EQ(Match("match_2p_chain"), "");
}

// A blob match drawn every third frame plays exactly as the same match with nothing drawn.
TEST_F(MatchScenePicture, DrawingNeverChangesTheMatch) {
    ExpectDrawingNeverChanges(Gumo::kKindNormal, 2, 900);
}

// Two four-block players: the light of a four-line clear over the right field, a few frames
// after it was asked for (the notices, layouts of their own, are drawn with the layouts below).
TEST_F(MatchScenePicture, AFourBlockMatchWithAFourLineClear) {
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 2, true, 0b11);
    StepToPlay(match);
    for (int i = 0; i < 600; ++i) match->Step();
    Gumo::Effect::Base* effect = match->GetScene()->GetEffect();
    ASSERT_NE(effect, nullptr);
    effect->RequestLineErase(1, {0.0f, 3.0f}, 4, 0);
    for (int i = 0; i < 12; ++i) match->Step();
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_klotan_2p_line_clear"), "");
}

TEST_F(MatchScenePicture, ABlobAgainstFourBlockMatch) {
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 2, true, 0b10);
    StepToPlay(match);
    for (int i = 0; i < 900; ++i) match->Step();
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_blob_klotan"), "");
}

// A lost four-block field tips over about the middle of its shown rows as it sinks: mid-tilt
// it still stands mostly on the screen, its blocks falling column by column.
TEST_F(MatchScenePicture, ALostFourBlockFieldTipsOverAsItSinks) {
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 2, true, 0b11);
    StepToPlay(match);
    for (int i = 0; i < 600; ++i) match->Step();
    Gumo::Player::GumoPlayerBase* loser = match->GetScene()->GetManager()->GetPlayerRaw(1);
    ASSERT_NE(loser, nullptr);
    loser->LoseField();
    const Gumo::Field::GumoFieldBase* field = loser->GetField();
    ASSERT_NE(field, nullptr);
    constexpr uint16_t kMidTilt = 1280;
    for (uint32_t i = 0; i < kFrameLimit && field->GetAnimationWords()[2] < kMidTilt; ++i) match->Step();
    ASSERT_EQ(field->GetState(), Gumo::Field::kStateCollapse);
    ASSERT_GE(field->GetAnimationWords()[2], kMidTilt);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_klotan_2p_lost_field"), "");
}

TEST_F(MatchScenePicture, AFourPlayerFourBlockMatch) {
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 4, true, 0b1111);
    StepToPlay(match);
    for (int i = 0; i < 900; ++i) match->Step();
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_klotan_4p"), "");
}

// A four-block match drawn every third frame, its effects and notices included, plays exactly
// as the same match with nothing drawn.
TEST_F(MatchScenePicture, DrawingNeverChangesAFourBlockMatch) {
    ExpectDrawingNeverChanges(Gumo::kKindGumoVersusKlotan, 2, 1500, 0b10);
}

// Steps a match until a test on a player's rules field holds; the frames stepped, or -1 when
// the test never held within the limit.
template <typename Holds>
int StepUntil(HeadlessMatch* match, uint8_t players, int limit, Holds holds) {
    for (int i = 0; i < limit; ++i) {
        Gumo::Manager* manager = match->GetScene()->GetManager();
        for (uint32_t p = 0; manager != nullptr && p < players; ++p) {
            const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(p);
            if (player != nullptr && player->GetField() != nullptr && holds(p, *player->GetField())) return i;
        }
        match->Step();
    }
    return -1;
}

// A chain at its fourth step, eight frames after its count popped up.
TEST_F(MatchScenePicture, AFourStepChainAtItsCount) {
    HeadlessMatch* match = StartMatch(Gumo::kKindNormal, 2, true);
    StepToPlay(match);
    constexpr int kLimit = 20000;
    // The count of the chain's fourth step has popped up over the field.
    uint32_t longest = 0;
    const auto fourthStep = [&](uint32_t p, const Gumo::Field::GumoFieldBase&) {
        TaskBase* player = match->GetScene()->GetManager()->GetPlayer(p, 2);
        for (TaskBase* t = player != nullptr ? player->GetFirstChild() : nullptr; t != nullptr; t = t->GetNextSibling()) {
            const auto* font = dynamic_cast<Gumo::P2P::ChainFontTask*>(t);
            if (font != nullptr && font->GetDraw() != nullptr) longest = std::max(longest, font->GetDraw()->GetChain());
        }
        return longest >= 4;
    };
    ASSERT_GE(StepUntil(match, 2, kLimit, fourthStep), 0)
        << "no four-step chain within " << kLimit << " frames; the longest was " << longest;
    for (int i = 0; i < 8; ++i) match->Step();
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_2p_chain4"), "");
}

// A fever match drawn every third frame plays exactly as the same match with nothing drawn.
TEST_F(MatchScenePicture, DrawingAFeverMatchNeverChangesIt) {
    ExpectDrawingNeverChanges(Gumo::kKindFever, 2, 2400);
}

// Whether a mixed field holds both piece kinds: a blob and the cells of a landed four-block
// piece.
bool HoldsBothPieceKinds(const Gumo::Field::GumoFieldBase& field) {
    constexpr uint32_t kBlockCellKind = 44;
    bool blob = false;
    bool block = false;
    for (int32_t c = 1; c + 1 < static_cast<int32_t>(field.GetColumnCount()); ++c) {
        Gumo::Obj::GumoObjBase* const* objects = field.GetColumnObjects(c);
        for (uint8_t i = 0; objects != nullptr && i < field.GetColumnObjectCount(c); ++i) {
            const uint32_t kind = objects[i]->GetKind();
            block = block || kind == kBlockCellKind;
            blob = blob || (kind >= 1 && kind <= 5);
        }
    }
    return blob && block;
}

// Two mixed players, blobs and landed four-block pieces sharing each field.
TEST_F(MatchScenePicture, AMixedMatchWithBothPieceKindsInAField) {
    HeadlessMatch* match = StartMatch(Gumo::kKindMixedActive, 2, true);
    StepToPlay(match);
    constexpr int kLimit = 6000;
    const auto both = [](uint32_t, const Gumo::Field::GumoFieldBase& field) { return HoldsBothPieceKinds(field); };
    ASSERT_GE(StepUntil(match, 2, kLimit, both), 0) << "no field held both piece kinds within " << kLimit << " frames";
    for (int i = 0; i < 240; ++i) match->Step();
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_mixed_2p"), "");
}

TEST_F(MatchScenePicture, AFourPlayerMixedMatch) {
    HeadlessMatch* match = StartMatch(Gumo::kKindMixedActive, 4, true);
    StepToPlay(match);
    for (int i = 0; i < 900; ++i) match->Step();
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_mixed_4p"), "");
}

// A mixed match's end darkens the fields through the mixed manager's screen fade, half way to
// black at its darkest, while the legacy brightness stays as it was.
TEST_F(MatchScenePicture, AMixedMatchEndDarkensTheFieldsThroughTheScreenFade) {
    HeadlessMatch* match = StartMatch(Gumo::kKindMixedActive, 2, true);
    StepToPlay(match);
    for (int i = 0; i < 240; ++i) match->Step();
    auto* scene = dynamic_cast<KloGumo::P2P::cKloGumo2P*>(match->GetScene());
    ASSERT_NE(scene, nullptr);
    scene->FadeOutMatchEnd();
    for (uint32_t i = 0; i < Gumo::P2P::MatchEndFade::kDarkLevel + 1u; ++i) match->Step();
    auto* effect = dynamic_cast<KloGumo::P2P::Effect2P*>(scene->GetEffectManager());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetScreenFade(0), Gumo::P2P::MatchEndFade::FadeValueOf(Gumo::P2P::MatchEndFade::kDarkLevel));
    EXPECT_EQ(ScreenFade::GetBrightness(0), 0.0f);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(Match("match_mixed_end_fade"), "");
}

// An attack landing on a mixed field: the mixed burst 24 frames in, its tinted shards flying out
// from the fading glows at the field's anchor.
TEST_F(MatchScenePicture, AMixedAttackLandsWithItsBurst) {
    HeadlessMatch* match = StartMatch(Gumo::kKindMixedActive, 2, true);
    StepToPlay(match);
    auto* effect = dynamic_cast<KloGumo::P2P::Effect2P*>(match->GetScene()->GetEffectManager());
    ASSERT_NE(effect, nullptr);
    effect->RequestFireHit(0, 1, 3, 2, 0);
    for (int i = 0; i < 24; ++i) match->Step();
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_mixed_fire_hit"), "");
}

// Attacks in flight over a blob against four-block match, twenty-eight frames into their forty: the
// four-block player's block spinning on its trail and the blob player's blob squashing on its
// own, each on its way to the other's gauge.
TEST_F(MatchScenePicture, AttacksInFlightOverABlobAgainstFourBlockMatch) {
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 2, true, 0b10);
    StepToPlay(match);
    Gumo::Effect::Base* effect = match->GetScene()->GetEffect();
    ASSERT_NE(effect, nullptr);
    effect->RequestAttackKlot(1, 0, {4.0f, 5.0f}, 40, 1, 3);
    effect->RequestAttackGumo(0, 1, {2.0f, 9.0f}, 40, 3, 2);
    for (int i = 0; i < 28; ++i) match->Step();
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_blob_klotan_attacks"), "");
}

// A mixed attack twenty-eight frames into its forty: the mixed head and its trail with the blob
// stretching behind the head.
TEST_F(MatchScenePicture, AMixedAttackInFlight) {
    HeadlessMatch* match = StartMatch(Gumo::kKindMixedActive, 2, true);
    StepToPlay(match);
    auto* effect = dynamic_cast<KloGumo::P2P::Effect2P*>(match->GetScene()->GetEffectManager());
    ASSERT_NE(effect, nullptr);
    effect->RequestFireEffect(0, 1, {2.0f, 8.0f}, 40, 6, 1);
    for (int i = 0; i < 28; ++i) match->Step();
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_mixed_attack"), "");
}

// The mixed display's own parts: the left field on its plate bent by wavy row shifts with the
// lit edges, the right one on the straight plate with the overlay switched on, garbage waiting
// on both (the warning's icons from the block sheet) and the marks over the losing columns.
TEST_F(MatchScenePicture, AMixedMatchsBentPlateOverlayWarningsAndLosingMarks) {
    HeadlessMatch* match = StartMatch(Gumo::kKindMixedActive, 2, true);
    StepToPlay(match);
    for (int i = 0; i < 240; ++i) match->Step();
    for (int32_t p = 0; p < 2; ++p) {
        auto* field = dynamic_cast<KloGumo::P2P::KloGumoField2P*>(match->GetScene()->GetField(p));
        ASSERT_NE(field, nullptr) << p;
        Gumo::Player::GumoPlayerBase* player = field->GetPlayer();
        ASSERT_NE(player, nullptr) << p;
        KloGumo::P2P::FieldBg2P* background = field->GetMixedBackground();
        ASSERT_NE(background, nullptr) << p;
        if (p == 0) {
            Gumo::Field::GumoFieldBase* rules = player->GetField();
            for (int32_t row = 0; row < static_cast<int32_t>(rules->GetRowCount()); ++row) {
                rules->SetRowValue(row, 0.3f * std::sin(0.7f * static_cast<float>(row)));
            }
            background->SetWavy(true);
        } else {
            background->SetFrameVisible(true);
        }
        Gumo::OjamaGauge::GumoOjamaGaugeBase* gauge = player->GetOjamaGauge(0);
        ASSERT_NE(gauge, nullptr) << p;
        gauge->AddDirect(1, p == 0 ? 37 : 400);
        for (int i = 0; i < 30; ++i) gauge->Update();
    }
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_mixed_parts"), "");
}

// A mixed match drawn every third frame plays exactly as the same match with nothing drawn.
TEST_F(MatchScenePicture, DrawingNeverChangesAMixedMatch) {
    ExpectDrawingNeverChanges(Gumo::kKindMixedActive, 2, 1500);
}

// The match with its field layouts and windows, made through a game's UI manager with the
// program's texts and fonts and drawn at the size the layouts are made for (the legacy layout
// runtime places casts in screen pixels). The game's objects (the plates, the windows, the win
// stars) are stepped by hand after each match frame, as the game step runs them in the program.
class MatchLayoutPicture : public MatchScenePicture {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        width_ = 1280;
        height_ = 720;
        MatchScenePicture::SetUp();
        if (HasFatalFailure()) return;
        world_.Create(&heap_, true);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(modules_.Start(world_.Game(), "en"));
        app::ui::fieldlayout::AddFieldLayouts(makers_);
        makers_.uiGame = world_.Game();
    }

    void TearDown() override {
        matches_.clear();
        if (world_.Game() != nullptr) {
            world_.Game()->KillAllGameObjects();
            world_.Game()->RemoveKilledObjects();
        }
        modules_.Stop();
        world_.Destroy();
        MatchScenePicture::TearDown();
    }

    // One match frame, then the game's objects as the game step runs them.
    void Step(HeadlessMatch* match) {
        match->Step();
        const rk::game::StepTiming timing{kFrame};
        modules_.GetFonts()->Update();
        rk::game::GameManager* game = world_.Game();
        const auto& objects = game->GetObjects();
        for (uint64_t i = 0; i < objects.Count(); ++i) {
            rk::game::GameObject* object = objects[i];
            object->Update(timing, 1);
            for (rk::game::GOComponent* component : object->GetComponentList()) {
                if (auto* sprite = dynamic_cast<rk::ui::GOCSprite*>(component)) sprite->Step(kFrame);
                if (auto* composition = dynamic_cast<rk::ui::GOCUIComposition*>(component)) {
                    composition->Update(rk::ui::GOCUIComposition::kUpdatePhase, timing);
                }
            }
        }
        rk::fnd::MessageManager::GetInstance()->DispatchMessages();
        game->RemoveKilledObjects();
    }

    void Steps(HeadlessMatch* match, int count) {
        for (int i = 0; i < count; ++i) Step(match);
    }

    // The drawn match of a comparison runs the game's objects too: the layouts and stars.
    void StepDrawn(HeadlessMatch* match) override { Step(match); }

    // Steps until the test holds; false when it did not within the limit.
    template <typename Holds>
    bool StepsUntil(HeadlessMatch* match, int limit, Holds holds) {
        for (int i = 0; i < limit; ++i) {
            if (holds()) return true;
            Step(match);
        }
        return holds();
    }

    app::UiModules modules_;
    app_picture::ScreenGame world_;
};

// A demonstration says how to leave it: the title's prompt on its band over the fields.
TEST_F(MatchLayoutPicture, ADemonstrationShowsItsPromptOverTheFields) {
    makers_.demoPrompt = app::ui::ObjDemoPressStart::GetStaticClass();
    playContext_ = Gumo::kContextDemo;
    HeadlessMatch* match = StartMatch(Gumo::kKindNormal, 2, true);
    StepToPlay(match);
    ASSERT_NE(match->GetScene()->GetDemoPrompt(), nullptr);
    Steps(match, 120);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_2p_demo_prompt"), "");
}

// Two blob players of the versus kind in the classic layout: each field framed, its next area
// on a panel, a name plate with the player's badge above and the score the rules last reported
// below.
TEST_F(MatchLayoutPicture, AVersusMatchInTheClassicLayout) {
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 2, true);
    StepToPlay(match);
    Steps(match, 900);
    ASSERT_NE(match->GetScene()->GetFieldLayout(), nullptr);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_2p_versus_layout"), "");
}

// A blob player against a four-block player: the four-block side has the frame beside its
// gauge, whose cells light with the attack it holds.
TEST_F(MatchLayoutPicture, ABlobAgainstFourBlockMatchInTheClassicLayout) {
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 2, true, 0b10);
    StepToPlay(match);
    Steps(match, 900);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_blob_klotan_layout"), "");
}

// Four players in the classic four-player layout: a framed grid cell per field, the next panels
// and a name plate with badge and score under each field.
TEST_F(MatchLayoutPicture, AFourPlayerVersusMatchInTheClassicLayout) {
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 4, true, 0b0100);
    StepToPlay(match);
    Steps(match, 900);
    ASSERT_NE(match->GetScene()->GetFieldLayout(), nullptr);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_4p_versus_layout"), "");
}

// Four players with their win stars over their fields: the first and the third player have won
// a game of the set, so their stars are lit; the others' rest unlit.
TEST_F(MatchLayoutPicture, AFourPlayerMatchWithItsWinStars) {
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 4, true);
    StepToPlay(match);
    Steps(match, 60);
    Gumo::P2P::WinStar4p* stars = match->GetScene()->GetWinStars4p();
    ASSERT_NE(stars, nullptr);
    match->GetScene()->AddWinStar(0);
    match->GetScene()->AddWinStar(2);
    EXPECT_EQ(stars->GetGamesWon(0), 1u);
    EXPECT_EQ(stars->GetGamesWon(1), 0u);
    Steps(match, 30);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_4p_win_stars"), "");
}

// Four mixed players in the mixed four-player layout, each field framed as authored.
TEST_F(MatchLayoutPicture, AFourPlayerMixedMatchInItsLayout) {
    HeadlessMatch* match = StartMatch(Gumo::kKindMixed7, 4, true, 0b0101);
    StepToPlay(match);
    Steps(match, 600);
    ASSERT_NE(match->GetScene()->GetFieldLayout(), nullptr);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_mixed_4p_layout"), "");
}

// The two-player layouts of the skill-battle, big-bang and mixed kinds: each side's frame, next
// area and plate in the kind's own project (the mixed one with a hold box beside each field).
TEST_F(MatchLayoutPicture, TwoPlayerLayoutsOfTheirOwnKinds) {
    const struct {
        int32_t kind;
        uint32_t klotanSeats;
        const char* golden;
    } cases[] = {{Gumo::kKindSkillBattle, 0, "match_skill_battle_layout"},
                 {Gumo::kKindBigBang, 0b10, "match_big_bang_layout"},
                 {Gumo::kKindMixed7, 0b10, "match_mixed_2p_layout"}};
    for (const auto& c : cases) {
        HeadlessMatch* match = StartMatch(c.kind, 2, true, c.klotanSeats);
        ASSERT_TRUE(StepsUntil(match, kFrameLimit, [&] { return match->GetScene()->GetState() == Gumo::Main::kStatePlay; }));
        Steps(match, 300);
        ASSERT_NE(match->GetScene()->GetFieldLayout(), nullptr) << c.golden;
        DrawFrame();
        EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{}) << c.golden;
        EXPECT_EQ(Match(c.golden), "") << c.golden;
        matches_.clear();
    }
}

// The big-bang banners: "clear" over the first field, "miss" over the second and the "ready"
// call over the match; the big-bang call shows once a game however often it is asked for, and
// only one call shows at a time.
TEST_F(MatchLayoutPicture, TheBigBangBannersShowOverTheFields) {
    HeadlessMatch* match = StartMatch(Gumo::kKindBigBang, 2, true);
    StepToPlay(match);
    Steps(match, 300);
    auto* mode = dynamic_cast<BigBang::P2P::BigBangMode2P*>(match->GetScene()->GetMode());
    ASSERT_NE(mode, nullptr);
    const auto calls = [&] {
        uint32_t count = 0;
        TaskBase* field = match->GetScene()->GetField(0);
        for (TaskBase* t = field != nullptr ? field->GetFirstChild() : nullptr; t != nullptr; t = t->GetNextSibling()) {
            if (const auto* call = dynamic_cast<const BigBang::P2P::cBigBangCallObj*>(t); call != nullptr && !t->IsDead()) {
                EXPECT_NE(call->GetScene(), nullptr);
                ++count;
            }
        }
        return count;
    };
    mode->ShowBigBangCall();
    mode->ShowBigBangCall();
    EXPECT_EQ(calls(), 1u);
    // The call ends with its animation.
    Steps(match, 120);
    EXPECT_EQ(calls(), 0u);
    mode->ShowBigBangCall();
    Steps(match, 1);
    EXPECT_EQ(calls(), 0u);
    mode->ShowClearMiss(0, true);
    mode->ShowClearMiss(1, false);
    // A new call ends the one still showing.
    mode->ShowCall("bigbang");
    mode->ShowCall("ready");
    EXPECT_EQ(calls(), 1u);
    Steps(match, 24);
    EXPECT_EQ(calls(), 1u);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_big_bang_banners"), "");
}

namespace {

BigBang::P2P::BigBangBackgroundParts* BigBangBackground(HeadlessMatch* match, uint32_t player) {
    Gumo::P2P::Field2PBase* display = match->GetScene()->GetField(static_cast<int32_t>(player));
    return display != nullptr ? dynamic_cast<BigBang::P2P::BigBangBackgroundParts*>(display->GetPart()) : nullptr;
}

}  // namespace

// While the round's rush runs each field shows its tunnel in the colour of its pattern (the
// blob field's) or blue (the four-block field's), its texture scrolling frame by frame; the
// fever and lucky-attack banners pop in as a new preset field drops.
TEST_F(MatchLayoutPicture, ABigBangFieldShowsItsTunnelAndBannerInTheRush) {
    HeadlessMatch* match = StartMatch(Gumo::kKindBigBang, 2, true, 0b10);
    StepToPlay(match);
    BigBang::P2P::BigBangBackgroundParts* blob = BigBangBackground(match, 0);
    BigBang::P2P::BigBangBackgroundParts* klotan = BigBangBackground(match, 1);
    ASSERT_NE(blob, nullptr);
    ASSERT_NE(klotan, nullptr);
    ASSERT_NE(blob->GetFeverEffect(), nullptr);
    ASSERT_NE(klotan->GetFeverEffect(), nullptr);
    // Both banners play as the first preset fields drop.
    ASSERT_TRUE(StepsUntil(match, 600, [&] {
        return blob->GetFeverEffect()->IsActive() && klotan->GetFeverEffect()->IsActive();
    }));
    EXPECT_EQ(blob->GetFeverEffect()->GetBannersPlayed(), 1u);
    EXPECT_NE(blob->GetFeverEffect()->GetScene(), nullptr);
    EXPECT_NE(klotan->GetFeverEffect()->GetScene(), nullptr);
    Steps(match, 12);
    DrawFrame();
    EXPECT_GT(blob->GetTunnelFramesDrawn(), 0u);
    EXPECT_GT(klotan->GetTunnelFramesDrawn(), 0u);
    auto* mode = dynamic_cast<BigBang::P2P::BigBangMode2P*>(match->GetScene()->GetMode());
    ASSERT_NE(mode, nullptr);
    const BigBang::P2P::TunnelVertex before = BigBang::P2P::BigBangTunnel::At(mode->GetTunnel(), 0, 0);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_big_bang_tunnel"), "");
    // A banner ends with its animation; the texture has moved on across the rings.
    Steps(match, 120);
    EXPECT_FALSE(blob->GetFeverEffect()->IsActive());
    DrawFrame();
    EXPECT_NE(BigBang::P2P::BigBangTunnel::At(mode->GetTunnel(), 0, 0).across, before.across);
}

// The round's end: the big bang opens over every field, darkening the screen from the last
// field's scene, and holds the attack sequence until its explosion has gone off; then the
// attacks fly.
TEST_F(MatchLayoutPicture, ABigBangHoldsTheSequenceUntilItsExplosion) {
    HeadlessMatch* match = StartMatch(Gumo::kKindBigBang, 2, true, 0b10);
    StepToPlay(match);
    auto* mode = dynamic_cast<BigBang::P2P::BigBangMode2P*>(match->GetScene()->GetMode());
    ASSERT_NE(mode, nullptr);
    BigBang::P2P::BigBangBackgroundParts* blob = BigBangBackground(match, 0);
    BigBang::P2P::BigBangBackgroundParts* klotan = BigBangBackground(match, 1);
    ASSERT_NE(blob, nullptr);
    ASSERT_NE(klotan, nullptr);
    BigBang::P2P::FieldBgBigBang2P_Effect_Main* first = blob->GetMainEffect();
    BigBang::P2P::FieldBgBigBang2P_Effect_Main* second = klotan->GetMainEffect();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(StepsUntil(match, 9000, [&] { return first->IsActive() && first->GetFrame() >= 120; }));
    EXPECT_TRUE(second->IsActive());
    EXPECT_EQ(mode->GetState(), static_cast<uint32_t>(Gumo::GameMode::BigBangMode::kStateCharge));
    EXPECT_TRUE(mode->IsMainEffectShown(0));
    EXPECT_TRUE(mode->IsMainEffectShown(1));
    ASSERT_NE(first->GetScene(BigBang::P2P::FieldBgBigBang2P_Effect_Main::kSceneMain), nullptr);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_big_bang_black_hole"), "");
    // The rules wait for the explosion's end, however early the bursts were done.
    int32_t released = -1;
    ASSERT_TRUE(StepsUntil(match, 600, [&] {
        if (mode->GetState() != Gumo::GameMode::BigBangMode::kStateCharge) return true;
        released = first->GetFrame();
        return false;
    }));
    EXPECT_GE(released, BigBang::P2P::FieldBgBigBang2P_Effect_Main::kReleaseFrame);
    // The hole closes once the attacks have flown, and the effect is armed again for the next
    // round.
    ASSERT_TRUE(StepsUntil(match, 3000, [&] { return !first->IsActive(); }));
    EXPECT_FALSE(mode->IsMainEffectShown(0));
}

// A hit on a field: its spark where it landed, the field's flash, a shake harder the fewer hit
// points are left, and the frame's cracks, each stage once, a hit past several showing only
// the last.
TEST_F(MatchLayoutPicture, ABigBangHitCracksTheFieldByStages) {
    HeadlessMatch* match = StartMatch(Gumo::kKindBigBang, 2, true, 0b10);
    StepToPlay(match);
    auto* mode = dynamic_cast<BigBang::P2P::BigBangMode2P*>(match->GetScene()->GetMode());
    ASSERT_NE(mode, nullptr);
    BigBang::P2P::BigBangBackgroundParts* blob = BigBangBackground(match, 0);
    ASSERT_NE(blob, nullptr);
    BigBang::P2P::FieldBgBigBang2P_Effect_Main* effect = blob->GetMainEffect();
    ASSERT_NE(effect, nullptr);
    Gumo::Player::GumoPlayerBase* player = match->GetScene()->GetManager()->GetPlayerRaw(0);
    Gumo::GameMode::BigBang::IBigBangField* field = Gumo::GameMode::BigBang::BigBangFieldOf(player);
    ASSERT_NE(field, nullptr);
    const int32_t full = field->GetHp();
    ASSERT_GT(full, 0);
    EXPECT_EQ(effect->GetMaxHp(), full);
    // The four-block field's frame stands off its corner; its shakes must end there again.
    Gumo::P2P::Field2PBase* klotan = match->GetScene()->GetField(1);
    ASSERT_NE(klotan, nullptr);
    const Gumo::Vec2 klotanRest = klotan->GetOuterRect();
    // Hits cost hit points from the first round's end on.
    ASSERT_TRUE(StepsUntil(match, 9000, [&] { return mode->GetSequenceCount() >= 1 && !mode->IsSequenceActive(); }));
    EXPECT_EQ(effect->GetCrackStage(), BigBang::P2P::CrackStage(field->GetHp(), full));
    Gumo::P2P::Field2PBase* display = match->GetScene()->GetField(0);
    const Gumo::Vec2 point = display->CellToScreen({3.0f, 6.0f});
    // Down to under two fifths: the cracks jump to the stage the points give, once.
    for (int i = 0; i < 100 && field->GetHp() * 5 > full * 2; ++i) field->TakeDamage();
    const int32_t before = effect->GetCrackStage();
    blob->ShowHitEffect(point, 0.5f);
    const int32_t stage = BigBang::P2P::CrackStage(field->GetHp(), full);
    EXPECT_GE(stage, 2);
    EXPECT_GT(stage, before);
    EXPECT_EQ(effect->GetCrackStage(), stage);
    EXPECT_STREQ(effect->GetLastCrackAnimation(), BigBang::P2P::CrackAnimationName(stage));
    const Gumo::Vec2 shake = display->GetShake();
    EXPECT_TRUE(shake.x != 0.0f || shake.y != 0.0f);
    Steps(match, 6);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_big_bang_cracks"), "");
    // The shake dies down to rest; a hit that leaves the stage shows no crack again.
    Steps(match, 60);
    EXPECT_EQ(display->GetShake().x, 0.0f);
    EXPECT_EQ(display->GetShake().y, 0.0f);
    EXPECT_EQ(klotan->GetOuterRect().x, klotanRest.x);
    EXPECT_EQ(klotan->GetOuterRect().y, klotanRest.y);
    blob->ShowHitEffect(point, 0.5f);
    EXPECT_EQ(effect->GetCrackStage(), stage);
}

// A field's hit-point gauge stands at its kind's offset (a four-block field's for every index
// past the blob one), the four-field scene's nearer the fields; the clear and miss banners
// shrink once three or more fields share the screen, each still over its field's centre.
TEST_F(MatchLayoutPicture, BigBangGaugeOffsetsAndBannerScaleFollowTheFieldCount) {
    const struct {
        uint8_t players;
        Gumo::Vec2 blob;
        Gumo::Vec2 fourBlock;
        float bannerScale;
    } cases[] = {{2, {-2, 670}, {-22, 666}, 1.0f}, {3, {-12, 635}, {-30, 631}, 0.95f}, {4, {-12, 635}, {-30, 631}, 0.95f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.players});
        HeadlessMatch* match = StartMatch(Gumo::kKindBigBang, c.players, true);
        StepToPlay(match);
        Steps(match, 2);
        auto* mode = dynamic_cast<BigBang::P2P::BigBangMode2P*>(match->GetScene()->GetMode());
        ASSERT_NE(mode, nullptr);
        for (const auto& [index, expected] : {std::pair{0u, c.blob}, std::pair{1u, c.fourBlock}, std::pair{5u, c.fourBlock}}) {
            EXPECT_FLOAT_EQ(mode->GetFieldHpGaugeOffset(index).x, expected.x) << index;
            EXPECT_FLOAT_EQ(mode->GetFieldHpGaugeOffset(index).y, expected.y) << index;
        }
        mode->ShowClearMiss(0, true);
        const BigBang::P2P::cClearMissObj* banner = nullptr;
        TaskBase* field = match->GetScene()->GetField(0);
        for (TaskBase* t = field != nullptr ? field->GetFirstChild() : nullptr; t != nullptr; t = t->GetNextSibling()) {
            if (const auto* found = dynamic_cast<const BigBang::P2P::cClearMissObj*>(t)) banner = found;
        }
        ASSERT_NE(banner, nullptr);
        ASSERT_NE(banner->GetScene(), nullptr);
        EXPECT_FLOAT_EQ(banner->GetScene()->scale[0], c.bannerScale);
        EXPECT_FLOAT_EQ(banner->GetScene()->scale[1], c.bannerScale);
        // However scaled, the banner's canvas centre stands on the field's centre.
        Gumo::Vec2 centre;
        Gumo::Vec2 corner;
        ASSERT_TRUE(BigBang::P2P::FieldCentreOf(0, false, &centre, &corner));
        EXPECT_NEAR(banner->GetScene()->position[0] + c.bannerScale * 960.0f, centre.x, 0.01f);
        EXPECT_NEAR(c.bannerScale * 540.0f - banner->GetScene()->position[1], centre.y, 0.01f);
        matches_.clear();
    }
}

// The countdown takes the screen's shape: on two fields the number at (960, 125) at full size,
// on four fields its own classes, the number higher at (960, 85) and at 0.8.
TEST_F(MatchLayoutPicture, TheBigBangCountdownTakesTheClassesOfItsScreen) {
    const struct {
        uint32_t players;
        bool fourFields;
        Gumo::Vec2 place;
        float scale;
    } cases[] = {{2, false, {960.0f, 125.0f}, 1.0f}, {4, true, {960.0f, 85.0f}, 0.8f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.players);
        HeadlessMatch* match = StartMatch(Gumo::kKindBigBang, c.players, true, 0b10);
        StepToPlay(match);
        auto* mode = dynamic_cast<BigBang::P2P::BigBangMode2P*>(match->GetScene()->GetMode());
        ASSERT_NE(mode, nullptr);
        const BigBang::P2P::cTimerObj* timer = mode->GetTimer();
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(dynamic_cast<const BigBang::P8P::cTimerObj8P*>(timer) != nullptr, c.fourFields);
        ASSERT_NE(timer->GetDraw(), nullptr);
        EXPECT_EQ(dynamic_cast<const BigBang::P8P::cTimerDraw8P*>(timer->GetDraw()) != nullptr, c.fourFields);
        EXPECT_FLOAT_EQ(timer->GetDraw()->GetPlace().x, c.place.x);
        EXPECT_FLOAT_EQ(timer->GetDraw()->GetPlace().y, c.place.y);
        EXPECT_FLOAT_EQ(timer->GetDraw()->GetScale(), c.scale);
    }
}

// On the four-field screen each field takes the four-player big-bang background of its rules:
// while the round's rush runs every field shows its tunnel in the four-player frame, the big
// bang's scenes are sized by the smaller field against the field picture's size, and the fever
// and lucky-attack banners pop in as the first preset fields drop.
TEST_F(MatchLayoutPicture, AFourPlayerBigBangShowsEveryFieldsTunnel) {
    HeadlessMatch* match = StartMatch(Gumo::kKindBigBang, 4, true, 0b1010);
    StepToPlay(match);
    ASSERT_NE(dynamic_cast<BigBang::P8P::BigBangMode8P*>(match->GetScene()->GetMode()), nullptr);
    std::array<BigBang::P2P::BigBangBackgroundParts*, 4> backgrounds{};
    for (uint32_t p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        backgrounds[p] = BigBangBackground(match, p);
        ASSERT_NE(backgrounds[p], nullptr);
        const bool blob = p % 2 == 0;
        EXPECT_EQ(dynamic_cast<BigBang::P8P::FieldBgBigBang8P*>(backgrounds[p]) != nullptr, blob);
        EXPECT_EQ(dynamic_cast<BigBang::P8P::FieldBgKlotan8P*>(backgrounds[p]) != nullptr, !blob);
        const auto* effect = dynamic_cast<const BigBang::P8P::FieldBgBigBang8P_Effect_Main*>(backgrounds[p]->GetMainEffect());
        ASSERT_NE(effect, nullptr);
        ASSERT_NE(dynamic_cast<const BigBang::P8P::FieldBgBigBang8P_Effect_Fever*>(backgrounds[p]->GetFeverEffect()), nullptr);
        const Gumo::Vec2 size = match->GetScene()->GetField(static_cast<int32_t>(p))->GetInnerRect().fieldSize;
        const Gumo::Vec2 picture = blob ? BigBang::P8P::FieldBgBigBang8P_Effect_Main::kBlobPicture
                                        : BigBang::P8P::FieldBgBigBang8P_Effect_Main::kKlotanPicture;
        EXPECT_FLOAT_EQ(effect->SceneScale().x, size.x / picture.x);
        EXPECT_FLOAT_EQ(effect->SceneScale().y, size.y / picture.y);
        const OrvaniteScenePlayer* scene = effect->GetScene(BigBang::P2P::FieldBgBigBang2P_Effect_Main::kSceneMain);
        ASSERT_NE(scene, nullptr);
        EXPECT_FLOAT_EQ(scene->scale[0], size.x / picture.x);
    }
    ASSERT_TRUE(StepsUntil(match, 600, [&] {
        return std::all_of(backgrounds.begin(), backgrounds.end(),
                           [](const BigBang::P2P::BigBangBackgroundParts* b) { return b->GetFeverEffect()->IsActive(); });
    }));
    Steps(match, 12);
    DrawFrame();
    for (uint32_t p = 0; p < 4; ++p) EXPECT_GT(backgrounds[p]->GetTunnelFramesDrawn(), 0u) << p;
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_big_bang_4p_tunnel"), "");
}

// A four-block player's next pieces on the four-field screen show only once the player's first
// turn of the round has ended: until then the display stays empty.
TEST_F(MatchLayoutPicture, AFourPlayerBigBangShowsTheNextPiecesFromTheFirstTurnEnd) {
    HeadlessMatch* match = StartMatch(Gumo::kKindBigBang, 4, true, 0b0010);
    StepToPlay(match);
    const Gumo::GameMode::BigBangMode* mode = Gumo::GameMode::BigBangMode::GetCurrent();
    ASSERT_NE(mode, nullptr);
    auto* display = dynamic_cast<Klotan::P2P::Field2P*>(match->GetScene()->GetField(1));
    ASSERT_NE(display, nullptr);
    const auto* next = dynamic_cast<const Klotan::P8P::NextKlotan8P*>(display->GetKlotanNext());
    ASSERT_NE(next, nullptr);
    ASSERT_FALSE(mode->WasTurnEnded(display->GetDisplaySlot()));
    DrawFrame();
    EXPECT_EQ(next->GetPiecesDrawn(), 0u);
    ASSERT_TRUE(StepsUntil(match, 3000, [&] { return mode->WasTurnEnded(display->GetDisplaySlot()); }));
    DrawFrame();
    EXPECT_EQ(next->GetPiecesDrawn(), Klotan::P2P::NextKlotan2P::kPreviews);
}

// The four-field screen's big bang: every field's black hole opens at the same priority in the
// middle of its field, and the attacks wait for the explosion as in a two-player match.
TEST_F(MatchLayoutPicture, AFourPlayerBigBangOpensOverEveryField) {
    HeadlessMatch* match = StartMatch(Gumo::kKindBigBang, 4, true, 0b1010);
    StepToPlay(match);
    auto* mode = dynamic_cast<BigBang::P2P::BigBangMode2P*>(match->GetScene()->GetMode());
    ASSERT_NE(mode, nullptr);
    BigBang::P2P::BigBangBackgroundParts* first = BigBangBackground(match, 0);
    ASSERT_NE(first, nullptr);
    BigBang::P2P::FieldBgBigBang2P_Effect_Main* effect = first->GetMainEffect();
    ASSERT_NE(effect, nullptr);
    ASSERT_TRUE(StepsUntil(match, 9000, [&] { return effect->IsActive() && effect->GetFrame() >= 120; }));
    for (uint32_t p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        BigBang::P2P::FieldBgBigBang2P_Effect_Main* each = BigBangBackground(match, p)->GetMainEffect();
        EXPECT_TRUE(each->IsActive());
        EXPECT_TRUE(mode->IsMainEffectShown(p));
        const OrvaniteScenePlayer* scene = each->GetScene(BigBang::P2P::FieldBgBigBang2P_Effect_Main::kSceneMain);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->GetPriority(), 74u);
        // The scene, scaled down for the smaller field, keeps its canvas's centre on the field's.
        const Gumo::P2P::Field2PBase* display = match->GetScene()->GetField(static_cast<int32_t>(p));
        const Gumo::P2P::FieldDrawFrame& frame = display->GetInnerRect();
        const Gumo::Vec2 corner = display->CellToScreen({0.0f, 0.0f});
        EXPECT_LT(scene->scale[0], 1.0f);
        EXPECT_NEAR(scene->position[0] + scene->scale[0] * 960.0f, corner.x + frame.fieldSize.x * frame.cellScale.x / 2.0f, 0.01f);
        EXPECT_NEAR(scene->scale[1] * 540.0f - scene->position[1], corner.y + frame.fieldSize.y * frame.cellScale.y / 2.0f, 0.01f);
    }
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_big_bang_4p_black_hole"), "");
    int32_t released = -1;
    ASSERT_TRUE(StepsUntil(match, 600, [&] {
        if (mode->GetState() != Gumo::GameMode::BigBangMode::kStateCharge) return true;
        released = effect->GetFrame();
        return false;
    }));
    EXPECT_GE(released, BigBang::P2P::FieldBgBigBang2P_Effect_Main::kReleaseFrame);
}

// The scene tells the manager it draws two players' stars: in a match of one set of one game
// every game is at match point, and its first tick raises the banner over the stars.
TEST_F(MatchLayoutPicture, AGameAtMatchPointRaisesTheTwoPlayersBanner) {
    Gumo::ModeContext settings = Gumo::ModeContext::Process();
    settings.mixedRules.setsToWin = 1;
    settings.mixedRules.pointsToWin = 1;
    modeSettings_ = &settings;
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 2, true);
    ASSERT_TRUE(StepsUntil(match, kFrameLimit, [&] { return match->GetScene()->GetState() == Gumo::Main::kStatePlay; }));
    Steps(match, 2);
    const Gumo::P2P::WinStar2p* stars = match->GetScene()->GetWinStars();
    ASSERT_NE(stars, nullptr);
    ASSERT_NE(match->GetScene()->GetManager()->GetMatchPoint(), 0u);
    EXPECT_TRUE(stars->IsMatchPointShown());
    matches_.clear();
    settings.mixedRules.setsToWin = 2;
    match = StartMatch(Gumo::kKindGumoVersusKlotan, 2, true);
    ASSERT_TRUE(StepsUntil(match, kFrameLimit, [&] { return match->GetScene()->GetState() == Gumo::Main::kStatePlay; }));
    Steps(match, 2);
    ASSERT_EQ(match->GetScene()->GetManager()->GetMatchPoint(), 0u) << "two sets to win: not yet";
    EXPECT_FALSE(match->GetScene()->GetWinStars()->IsMatchPointShown());
    modeSettings_ = nullptr;
}

// Every layout kind the scene can make has its project, scenes and layers in the game image.
TEST_F(MatchLayoutPicture, EveryBuiltLayoutKindFindsItsData) {
    const struct {
        int32_t kind;
        uint8_t players;
    } cases[] = {{Gumo::kKindParty, 2},       {Gumo::kKindParty, 4},        {Gumo::kKindMixed7, 3},
                   {Gumo::kKindBigBang, 4},     {Gumo::kKindNormal, 3},       {Gumo::kKindSkillBattle, 2},
                   {Gumo::kKindSkillBattle, 1}, {Gumo::kKindBigBang, 2}, {Gumo::kKindMixed7, 2},
                   {Gumo::kKindMixed8, 2},      {Gumo::kKindMixedActive, 2}, {Gumo::kKindSwap, 2},
                   {Gumo::kKindSwap, 4}};
    for (const auto& c : cases) {
        HeadlessMatch* match = StartMatch(c.kind, c.players, true);
        StepToPlay(match);
        Steps(match, 2);
        EXPECT_NE(match->GetScene()->GetFieldLayout(), nullptr) << c.kind << " " << int{c.players};
        matches_.clear();
    }
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
}

// A skill battle keeps its display parameters from the image while it runs; the other kinds
// load none.
TEST_F(MatchLayoutPicture, ASkillBattleKeepsItsDisplayParameters) {
    for (const int32_t kind : {Gumo::kKindSkillBattle, Gumo::kKindNormal}) {
        HeadlessMatch* match = StartMatch(kind, 2, true);
        StepToPlay(match);
        const app::rfl::UIAbilityDuelParam* param = match->GetScene()->GetAbilityUiParam();
        if (!Gumo::IsSkillBattleKind(kind)) {
            EXPECT_EQ(param, nullptr) << kind;
            matches_.clear();
            continue;
        }
        ASSERT_NE(param, nullptr) << kind;
        EXPECT_FLOAT_EQ(param->gaugeSpeed, 0.25f);
        EXPECT_LT(param->alertParams[0].hpRateBoarder, param->alertParams[2].hpRateBoarder);
        EXPECT_FALSE(param->alertParams[0].animationName.IsEmpty());
        matches_.clear();
    }
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
}

// An effect placed on a warning icon finds it where the row draws it; there is none while no
// garbage waits, none past the row's last icon and none past its six slots.
TEST_F(MatchLayoutPicture, AnEffectFindsAWarningIconWhereTheRowDrawsIt) {
    HeadlessMatch* match = StartMatch(Gumo::kKindNormal, 2, true);
    StepToPlay(match);
    Steps(match, 2);
    auto* field = static_cast<Gumo::P2P::GumoField2P*>(match->GetScene()->GetField(0));
    ASSERT_NE(field, nullptr);
    const Gumo::P2P::WarningOjama2P* row = field->GetWarning(0);
    ASSERT_NE(row, nullptr);
    Gumo::Vec2 at{};
    EXPECT_FALSE(row->GetIconPosition(&at, 0)) << "no garbage waits";
    Gumo::OjamaGauge::GumoOjamaGaugeBase* gauge = row->GetOjamaGauge();
    ASSERT_NE(gauge, nullptr);
    gauge->AddDirect(1, 37);
    constexpr int kFadeFrames = 30;
    for (int i = 0; i < kFadeFrames; ++i) gauge->Update();
    const uint32_t* slots = gauge->GetIcons();
    ASSERT_EQ(slots[0], 5u);
    ASSERT_EQ(slots[2], 7u);
    ASSERT_EQ(slots[3], 0u);
    const Gumo::P2P::WarningOjama2P::RowLook look = row->ComputeRow(gauge->GetDisplayScale(), gauge->GetAppearRatio());
    Gumo::Vec2 expected[Gumo::P2P::WarningOjama2P::kIcons];
    ASSERT_EQ(row->PlaceIcons(slots, look.step, false, expected), 3u);
    for (uint32_t n = 0; n < 3; ++n) {
        ASSERT_TRUE(row->GetIconPosition(&at, n)) << n;
        EXPECT_FLOAT_EQ(at.x, expected[n].x) << n;
        EXPECT_FLOAT_EQ(at.y, expected[n].y) << n;
    }
    EXPECT_FALSE(row->GetIconPosition(&at, 3)) << "past the row's icons";
    EXPECT_FALSE(row->GetIconPosition(&at, Gumo::P2P::WarningOjama2P::kIcons)) << "past the six slots";
    EXPECT_FALSE(row->GetIconPosition(nullptr, 0));
}

// A blob field in a match with a four-block player is warned of garbage in four-block warning
// blocks (the largest standing half a block higher); the four-block field beside it keeps the
// blob icons.
TEST_F(MatchLayoutPicture, ABlobFieldIsWarnedInFourBlockIconsBesideAFourBlockPlayer) {
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 2, true, 0b10);
    StepToPlay(match);
    Steps(match, 150);
    const uint32_t amounts[] = {1440 + 360 + 30 + 7, 180 + 6 * 2};
    for (uint32_t p = 0; p < 2; ++p) {
        auto* field = dynamic_cast<Gumo::P2P::GumoField2P*>(match->GetScene()->GetField(static_cast<int32_t>(p)));
        ASSERT_NE(field, nullptr) << p;
        const Gumo::P2P::WarningOjama2P* row =
            p == 0 ? field->GetWarning(0) : static_cast<const Klotan::P2P::Field2P*>(field)->GetKlotanWarning();
        ASSERT_NE(row, nullptr) << p;
        EXPECT_EQ(row->UsesBlockIcons(), p == 0) << p;
        Gumo::OjamaGauge::GumoOjamaGaugeBase* gauge = row->GetOjamaGauge();
        ASSERT_NE(gauge, nullptr) << p;
        gauge->AddDirect(1 - p, amounts[p]);
        constexpr int kAppearFrames = 30;
        for (int i = 0; i < kAppearFrames; ++i) gauge->Update();
    }
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_2p_blob_warning_blocks"), "");
}

// A match drawn with its layout plays exactly as the same match with nothing drawn.
TEST_F(MatchLayoutPicture, DrawingTheLayoutNeverChangesTheMatch) {
    ExpectDrawingNeverChanges(Gumo::kKindGumoVersusKlotan, 2, 600, 0b10);
}

// Four players with their stars, and four mixed players in their layout, likewise.
TEST_F(MatchLayoutPicture, DrawingFourPlayersLayoutsAndStarsNeverChangesTheMatch) {
    ExpectDrawingNeverChanges(Gumo::kKindGumoVersusKlotan, 4, 600, 0b0100);
    ExpectDrawingNeverChanges(Gumo::kKindMixed7, 4, 600, 0b0101);
}

// The two-player layouts of the skill-battle, big-bang and mixed kinds, likewise.
TEST_F(MatchLayoutPicture, DrawingTheOtherTwoPlayerLayoutsNeverChangesTheMatch) {
    ExpectDrawingNeverChanges(Gumo::kKindSkillBattle, 2, 400);
    ExpectDrawingNeverChanges(Gumo::kKindBigBang, 2, 400, 0b10);
    ExpectDrawingNeverChanges(Gumo::kKindMixed7, 2, 400, 0b10);
}

// A game starts again on the layout of the game before, started again in place: the frame a
// new game is set up in, the next one and the first frames of its play, for the second and the
// third game, each as the pictures of a layout made afresh for that game show them.
class MatchRestartPicture : public MatchLayoutPicture {
protected:
    // Steps until a game has been set up again (the step that left the set-up state after a
    // game was played); false when none was within the limit.
    bool StepsToNextGameSetUp(HeadlessMatch* match, int limit) {
        const auto state = [&] { return match->GetScene()->GetState(); };
        if (!StepsUntil(match, limit, [&] { return state() == Gumo::Main::kStateSetUpGame; })) return false;
        return StepsUntil(match, limit, [&] { return state() != Gumo::Main::kStateSetUpGame; });
    }

    // The frames of the second and the third game's start against the goldens
    // `name`_<game>_<frame>: the frame the game is set up in, the next one, the first frame
    // of its play and the thirtieth.
    void ExpectRestartsAsGoldens(HeadlessMatch* match, const std::string& name) {
        constexpr int kGameLimit = 30000;
        constexpr int kIntoPlay = 30;
        StepToPlay(match);
        const Gumo::P2P::MatchFieldLayout* layout = match->GetScene()->GetFieldLayout();
        ASSERT_NE(layout, nullptr);
        for (const std::string game : {"second", "third"}) {
            ASSERT_TRUE(StepsToNextGameSetUp(match, kGameLimit)) << name << ": no " << game << " game";
            EXPECT_EQ(match->GetScene()->GetFieldLayout(), layout) << name << ": the " << game << " game made a layout";
            const auto expectFrame = [&](const char* frame) {
                DrawFrame();
                EXPECT_EQ(Match((name + "_" + game + "_" + frame).c_str()), "");
            };
            expectFrame("setup");
            Step(match);
            expectFrame("next");
            ASSERT_TRUE(StepsUntil(match, kFrameLimit, [&] { return match->GetScene()->GetState() == Gumo::Main::kStatePlay; }));
            expectFrame("play");
            Steps(match, kIntoPlay);
            expectFrame("play30");
        }
        EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    }
};

TEST_F(MatchRestartPicture, EachGameStartsWithItsLayoutAsANewOne) {
    // The strongest against the weakest computers, in a set of three won games: games end
    // soon and the set goes on.
    seatLevels_ = {kLevel, 1, 1, 1};
    Gumo::ModeContext settings = Gumo::ModeContext::Process();
    settings.mixedRules.setsToWin = 1;
    settings.mixedRules.pointsToWin = 3;
    settings.mixedActiveRules.setsToWin = 1;
    settings.mixedActiveRules.winsPerSet = 3;
    modeSettings_ = &settings;
    const struct {
        int32_t kind;
        uint8_t players;
        uint32_t klotanSeats;
        const char* golden;
    } cases[] = {
        {Gumo::kKindGumoVersusKlotan, 2, 0b10, "match_restart_2p_versus"},
        {Gumo::kKindGumoVersusKlotan, 4, 0b0100, "match_restart_4p_versus"},
        {Gumo::kKindMixedActive, 2, 0, "match_restart_2p_mixed"},
        {Gumo::kKindMixed7, 4, 0, "match_restart_4p_mixed"},
    };
    for (const auto& c : cases) {
        matches_.clear();
        ExpectRestartsAsGoldens(StartMatch(c.kind, c.players, true, c.klotanSeats), c.golden);
    }
    modeSettings_ = nullptr;
}

// The action log over a drawn two-player match, fed by the match's recorder as the scene feeds
// it in an online session and updated after every frame as the scene updates it; it opens from
// the first frame on, as a game's restart opens it.
class MatchActionLogPicture : public MatchLayoutPicture {
protected:
    void TearDown() override {
        log_.reset();
        view_.reset();
        MatchLayoutPicture::TearDown();
    }

    void StepDrawn(HeadlessMatch* match) override {
        Step(match);
        if (log_ == nullptr) {
            const uint32_t players = match->GetGameStateRecord().matchSettings.playerCount;
            view_ = Gumo::P2P::ActionLogSpriteView::Make(world_.Game(), players);
            log_ = std::make_unique<Gumo::P2P::ActionLog>(players, view_.get());
            log_->Listen(match->GetScene()->GetReplayRecord());
            log_->AutoOpen();
        }
        if (view_ != nullptr) view_->Refresh();
        log_->Update();
        mostEntries_ = std::max(mostEntries_, log_->CountEntries());
    }

    // A chain of two or more has ended: its tile reads its length.
    [[nodiscard]] bool HasEndedChain() const {
        constexpr uint8_t kChainBegin = 2;
        for (const Gumo::P2P::ActionLog::Row& row : log_->GetRows()) {
            if (row.used && row.event.kind == kChainBegin && row.event.chainLength >= 2) return true;
        }
        return false;
    }

    std::unique_ptr<Gumo::P2P::ActionLogSpriteView> view_;
    std::unique_ptr<Gumo::P2P::ActionLog> log_;
    uint32_t mostEntries_ = 0;
};

// The log open a few frames after a chain of two or more ended: each player's start, the chain's
// tile with its length and time, and whatever else the players did, newest at the top; two
// players' columns in the middle, four players' across the upper fields.
TEST_F(MatchActionLogPicture, TheLogOpenAfterAChain) {
    const struct {
        uint8_t players;
        const char* golden;
    } cases[] = {{2, "match_2p_action_log"}, {4, "match_4p_action_log"}};
    for (const auto& c : cases) {
        HeadlessMatch* match = StartMatch(Gumo::kKindNormal, c.players, true);
        StepToPlay(match);
        StepDrawn(match);
        ASSERT_NE(view_, nullptr) << "the layout is not in the image";
        constexpr int kLimit = 6000;
        for (int i = 0; i < kLimit && !HasEndedChain() && !match->HasLeft(); ++i) StepDrawn(match);
        ASSERT_TRUE(HasEndedChain()) << "no chain of two or more within " << kLimit << " frames, " << c.golden;
        for (int i = 0; i < 20; ++i) StepDrawn(match);
        EXPECT_TRUE(view_->IsBuilt()) << c.golden;
        EXPECT_EQ(log_->GetState(), Gumo::P2P::ActionLog::State::kShown) << c.golden;
        DrawFrame();
        EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{}) << c.golden;
        EXPECT_EQ(Match(c.golden), "") << c.golden;
        log_.reset();
        view_.reset();
        matches_.clear();
    }
}

// With three players the panel takes the four-player pose and leaves the fourth column out;
// with four it keeps it.
TEST_F(MatchActionLogPicture, ThreePlayersLeaveTheFourthColumnOut) {
    for (const uint8_t players : {uint8_t{3}, uint8_t{4}}) {
        HeadlessMatch* match = StartMatch(Gumo::kKindNormal, players, true);
        StepToPlay(match);
        StepDrawn(match);
        StepDrawn(match);
        ASSERT_NE(view_, nullptr);
        ASSERT_TRUE(view_->IsBuilt());
        const rk::ui::LayerController* panel = view_->GetPanelLayer();
        ASSERT_NE(panel, nullptr);
        for (const char* cast : {"bg_4p", "line_4p_4", "bar_4p", "sysf_log_4p", "bar_3p"}) {
            const Orvanite::Cast* found = panel->FindCastDeep(cast);
            ASSERT_NE(found, nullptr) << cast;
            const bool fourthColumn = std::string_view(cast).find("4p") != std::string_view::npos;
            EXPECT_EQ(found->IsHidden(), players == 3 && fourthColumn) << cast << " with " << int{players};
        }
        log_.reset();
        view_.reset();
        matches_.clear();
    }
}

// The tiles' details: a skill's tile titled by the skill's name with its user's face, a blob
// all-clear with its colours, sparkle and garbage, and four-block damage with its piece and the
// four-block garbage set; the panel's header names the keyboard's toggle once the keyboard is
// the device last used, and the pad's again after the pad.
TEST_F(MatchActionLogPicture, TheTilesShowTheirDetailsAndTheHeaderItsDevice) {
    HeadlessMatch* match = StartMatch(Gumo::kKindNormal, 2, true);
    StepToPlay(match);
    StepDrawn(match);
    StepDrawn(match);
    ASSERT_NE(view_, nullptr);
    ASSERT_TRUE(view_->IsBuilt());
    constexpr uint8_t kSkill = 22;
    constexpr uint8_t kAllClear = 9;
    constexpr uint8_t kKlotanDamage = 15;
    constexpr uint8_t kAttackUp = 25;
    const auto event = [](uint8_t kind, uint8_t player, uint32_t frame, uint32_t garbage) {
        Gumo::ActionRecord e{};
        e.kind = kind;
        e.playerIndex = player;
        e.frame = e.controlStartFrame = frame;
        e.value = garbage;
        return e;
    };
    Gumo::ActionRecord skill = event(kSkill, 1, 40, 90);
    skill.extra[4] = kAttackUp;
    Gumo::ActionRecord allClear = event(kAllClear, 0, 50, 37);
    allClear.colourBits = 0x0B;
    Gumo::ActionRecord damage = event(kKlotanDamage, 1, 60, 181);
    damage.extra[2] = 3;
    for (const Gumo::ActionRecord& e : {skill, allClear, damage}) ASSERT_TRUE(log_->Receive(e)) << int{e.kind};
    for (int i = 0; i < 20; ++i) StepDrawn(match);

    const auto tileOf = [&](uint8_t kind) -> const Gumo::P2P::ActionLog::Row* {
        for (const Gumo::P2P::ActionLog::Row& row : log_->GetRows()) {
            if (row.used && row.shown && row.event.kind == kind) return &row;
        }
        return nullptr;
    };
    const auto cast = [&](const Gumo::P2P::ActionLog::Row* row, const char* name) -> const Orvanite::Cast* {
        const rk::ui::LayerController* layer = row != nullptr ? view_->GetTileLayer(static_cast<uint32_t>(row->tile)) : nullptr;
        return layer != nullptr ? layer->FindCastDeep(name) : nullptr;
    };
    const struct {
        uint8_t kind;
        const char* cast;
        int32_t crop;  // -1: hidden
    } cases[] = {
        {kSkill, "pattern_character_icon", static_cast<int32_t>(Gumo::P2P::ActionLogSpriteView::CharacterIconOf(1))},
        {kSkill, "pattern_icon_ojyama_2", -1},
        {kSkill, "pattern_icon_title_1", -1},
        {kAllClear, "pattern_icon_title_1", 0},
        {kAllClear, "pattern_icon_title_2", 0},
        {kAllClear, "pattern_icon_title_3", -1},
        {kAllClear, "pattern_icon_title_4", 0},
        {kAllClear, "effect_icon", 0},
        {kAllClear, "pattern_icon_ojyama_2", 2},
        {kAllClear, "pattern_icon_ojyama_3", 1},
        {kAllClear, "pattern_icon_ojyama_4", 0},
        {kAllClear, "pattern_icon_ojyama_5", -1},
        {kAllClear, "pattern_icon_ojyama_klotan_2", -1},
        {kAllClear, "pattern_character_icon", -1},
        {kKlotanDamage, "pattern_icon_title_klotan_1", 3},
        {kKlotanDamage, "pattern_icon_ojyama_klotan_2", 3},
        {kKlotanDamage, "pattern_icon_ojyama_klotan_3", 0},
        {kKlotanDamage, "pattern_icon_ojyama_2", -1},
        {kKlotanDamage, "effect_icon", -1},
    };
    for (const auto& c : cases) {
        const Orvanite::Cast* found = cast(tileOf(c.kind), c.cast);
        ASSERT_NE(found, nullptr) << int{c.kind} << " " << c.cast;
        EXPECT_EQ(found->IsHidden(), c.crop < 0) << int{c.kind} << " " << c.cast;
        if (c.crop >= 0 && !std::string_view(c.cast).starts_with("pattern_icon_title_")) {
            EXPECT_EQ(found->GetCropIndex(0), c.crop) << int{c.kind} << " " << c.cast;
        }
    }
    EXPECT_EQ(Gumo::P2P::ActionLogSpriteView::CharacterIconOf(1), 1u) << "the second seat's character";
    const Gumo::P2P::ActionLog::Row* skillRow = tileOf(kSkill);
    ASSERT_NE(skillRow, nullptr);
    rk::ui::UITextElement* title =
        FindSceneTextElement(view_->GetObject(), view_->GetTileName(static_cast<uint32_t>(skillRow->tile)), "sysf_title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetTextObject().GetKey(), "skill_name_012");

    const auto header = [&] {
        rk::ui::UITextElement* text = FindSceneTextElement(view_->GetObject(), "action_log", "sysf_log_2p");
        return text != nullptr ? std::string(text->GetTextObject().GetKey()) : std::string();
    };
    EXPECT_EQ(header(), "watching_ingame_log");
    constexpr int32_t kMessageLayer = 3;
    app::input::MsgChangeLastInputDevice keyboard(1);
    world_.Game()->SendMessageToLayer(kMessageLayer, keyboard);
    EXPECT_TRUE(view_->IsKeyboardHeader());
    EXPECT_EQ(header(), "watching_ingame_log_pc");
    StepDrawn(match);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_2p_action_log_details"), "");
    app::input::MsgChangeLastInputDevice pad(0);
    world_.Game()->SendMessageToLayer(kMessageLayer, pad);
    EXPECT_EQ(header(), "watching_ingame_log");
}

// A match drawn with its action log plays exactly as the same match with nothing drawn, while
// its recorder feeds the log.
TEST_F(MatchActionLogPicture, DrawingTheActionLogNeverChangesTheMatch) {
    ExpectDrawingNeverChanges(Gumo::kKindNormal, 2, 1200);
    ASSERT_NE(view_, nullptr);
    EXPECT_TRUE(view_->IsBuilt());
    EXPECT_GT(mostEntries_, Gumo::P2P::ActionLog::kPlayers) << "the recorder fed the log";
}

// A party match with its layout, and the party items' effects asked of its effect manager
// as the party fields and the item sends ask for them.
class MatchPartyItemPicture : public MatchLayoutPicture {
protected:
    static constexpr uint32_t kInjectEvery = 150;

    // A good item used on the left field, a bad one on the right, and an item flying from the
    // left field to the right one.
    static void AskForItemEffects(HeadlessMatch* match) {
        auto* effect = dynamic_cast<Gumo::P2P::Effect2P*>(match->GetScene()->GetEffect());
        ASSERT_NE(effect, nullptr);
        effect->RequestUseItem(0, Gumo::P2P::UseItemEffTask::kGood, 2, 9);
        effect->RequestUseItem(1, Gumo::P2P::UseItemEffTask::kBad, 3, 6);
        effect->RequestSendItem(1, Gumo::Vec2{520.0f, 620.0f}, 30, 0);
    }

    template <typename Task>
    static int CountUnder(TaskBase* parent) {
        int n = 0;
        for (TaskBase* t = parent != nullptr ? parent->GetFirstChild() : nullptr; t != nullptr; t = t->GetNextSibling()) {
            if (dynamic_cast<Task*>(t) != nullptr) ++n;
        }
        return n;
    }

    // The drawn match of a comparison gets the item effects every few frames.
    void StepDrawn(HeadlessMatch* match) override {
        Step(match);
        if (++drawnFrames_ % kInjectEvery == 0 && match->GetScene()->GetState() == Gumo::Main::kStatePlay) {
            AskForItemEffects(match);
        }
    }

    uint32_t drawnFrames_ = 0;
};

// Two party players: the good item's star over a cell of the left field, the bad item's cross
// over the right one, and the sent item's orb on its way to the right field.
TEST_F(MatchPartyItemPicture, APartyMatchWithItsItemEffects) {
    HeadlessMatch* match = StartMatch(Gumo::kKindParty, 2, true);
    StepToPlay(match);
    Steps(match, 120);
    AskForItemEffects(match);
    Gumo::P2P::Field2PBase* right = match->GetScene()->GetField(1);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(CountUnder<Gumo::P2P::UseItemEffTask>(right), 1);
    EXPECT_EQ(CountUnder<Gumo::P2P::SendItemEffTask>(right), 1);
    Steps(match, 12);
    EXPECT_EQ(CountUnder<Gumo::P2P::SendItemEffTask>(right), 1) << "the orb is still on its way";
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_party_2p_items"), "");
}

// A party match drawn with the party mode's own displays.
class MatchPartyModePicture : public MatchPartyItemPicture {
protected:
    MatchPartyModePicture() {
        Party::P2P::AddPartyDisplays(makers_);
        Party::P8P::AddPartyDisplays(makers_);
    }

    static const Gumo::P2P::FieldSpot2PBase* SpotLightsOf(Gumo::P2P::Field2PBase* display) {
        if (auto* fourBlock = dynamic_cast<Klotan::P2P::Field2P*>(display)) return fourBlock->GetSpotLights();
        auto* blob = dynamic_cast<Gumo::P2P::GumoField2P*>(display);
        return blob != nullptr ? blob->GetSpotLight() : nullptr;
    }

    // The darkness item used on the left reaches the right field, whose display goes dark but
    // for the searchlight and the lights on the pieces, for the item's time.
    void ExpectTheRightFieldDarkened(uint32_t fourBlockPlayers, const char* golden) {
        HeadlessMatch* match = StartMatch(Gumo::kKindParty, 2, true, fourBlockPlayers);
        StepToPlay(match);
        Steps(match, kPastStartBanner);
        const Gumo::P2P::FieldSpot2PBase* lights = SpotLightsOf(match->GetScene()->GetField(1));
        ASSERT_NE(lights, nullptr);
        EXPECT_FALSE(lights->IsOn());
        Gumo::Manager* manager = match->GetScene()->GetManager();
        Gumo::GameMode::Party::PartyFieldItems* user = Gumo::GameMode::Party::PartyItemsOf(manager->GetPlayerRaw(0));
        Gumo::GameMode::Party::PartyFieldItems* target = Gumo::GameMode::Party::PartyItemsOf(manager->GetPlayerRaw(1));
        ASSERT_NE(user, nullptr);
        ASSERT_NE(target, nullptr);
        user->UseItem(Gumo::GameMode::Party::kItemDarkness);
        constexpr int kLimit = 600;
        ASSERT_TRUE(StepsUntil(match, kLimit, [&] { return target->GetDarknessEnd() != 0; }))
            << "the darkness did not reach the opponent within " << kLimit << " frames";
        Steps(match, 30);
        ASSERT_TRUE(lights->IsOn()) << "the darkness reached the display";
        EXPECT_TRUE(lights->IsTimed());
        EXPECT_GT(DrawFrame(), 0u);
        EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
        EXPECT_EQ(Match(golden), "");
    }
};

TEST_F(MatchPartyModePicture, TheDarknessItemDarkensTheOpponentsField) {
    ExpectTheRightFieldDarkened(0, "match_party_2p_darkness");
}

// The same on a four-block field: its own spots (the falling piece's, where pieces locked).
TEST_F(MatchPartyModePicture, TheDarknessItemDarkensAFourBlockField) {
    ExpectTheRightFieldDarkened(0b10, "match_party_2p_darkness_four_block");
}

// The effects last as long as their scenes: an item sent on a flight longer than its scene's
// animation ends before it reaches the target, and a used item's effect ends with its scene.
TEST_F(MatchPartyItemPicture, ItemEffectsEndWithTheirScenes) {
    HeadlessMatch* match = StartMatch(Gumo::kKindParty, 2, true);
    StepToPlay(match);
    auto* effect = dynamic_cast<Gumo::P2P::Effect2P*>(match->GetScene()->GetEffect());
    ASSERT_NE(effect, nullptr);
    Gumo::P2P::Field2PBase* right = match->GetScene()->GetField(1);
    ASSERT_NE(right, nullptr);
    constexpr uint8_t kLongFlight = 250;
    effect->RequestSendItem(1, Gumo::Vec2{520.0f, 620.0f}, kLongFlight, 0);
    effect->RequestUseItem(1, Gumo::P2P::UseItemEffTask::kGood, 3, 6);
    const Gumo::P2P::SendItemEffTask* send = nullptr;
    for (TaskBase* t = right->GetFirstChild(); t != nullptr && send == nullptr; t = t->GetNextSibling()) {
        send = dynamic_cast<const Gumo::P2P::SendItemEffTask*>(t);
    }
    ASSERT_NE(send, nullptr);
    ASSERT_NE(send->GetPlayer(), nullptr) << "the scene is in the game image";
    float lastClock = 0.0f;
    for (int i = 0; i < kLongFlight && CountUnder<Gumo::P2P::SendItemEffTask>(right) != 0; ++i) {
        lastClock = send->GetClock();
        Step(match);
    }
    EXPECT_EQ(CountUnder<Gumo::P2P::SendItemEffTask>(right), 0);
    EXPECT_LT(lastClock, static_cast<float>(kLongFlight)) << "it ended before it landed";
    EXPECT_EQ(CountUnder<Gumo::P2P::UseItemEffTask>(right), 0);
}

// A party match drawn with its item effects plays exactly as the same match with nothing
// drawn; the effects draw from nothing the rules draw from.
TEST_F(MatchPartyItemPicture, DrawingTheItemEffectsNeverChangesTheMatch) {
    ExpectDrawingNeverChanges(Gumo::kKindParty, 2, 1200);
    ExpectDrawingNeverChanges(Gumo::kKindParty, 4, 900);
}

// The count and score effects of a match asked for by hand: an added chain over the left
// field, a score lost on the left and one won on the right, and a big-rush all-clear on the
// right that fires its bonus.
class MatchCountEffectPicture : public MatchScenePicture {
protected:
    static constexpr uint32_t kInjectEvery = 150;
    static constexpr uint32_t kBonusFlight = 10;

    static void AskForCountEffects(HeadlessMatch* match) {
        Gumo::Effect::Base* effect = match->GetScene()->GetEffect();
        ASSERT_NE(effect, nullptr);
        effect->RequestAddChainFont(0, {2.0f, 8.0f}, 3);
        effect->RequestScore(0, static_cast<uint32_t>(-340));
        effect->RequestScore(1, 1250);
        effect->RequestAllClearFontBigRush(1, kBonusFlight);
    }

    template <typename Task>
    static int CountUnder(TaskBase* parent) {
        int n = 0;
        for (TaskBase* t = parent != nullptr ? parent->GetFirstChild() : nullptr; t != nullptr; t = t->GetNextSibling()) {
            if (dynamic_cast<Task*>(t) != nullptr && !t->IsDead()) ++n;
        }
        return n;
    }

    // The drawn match of a comparison gets the effects every few frames.
    void StepDrawn(HeadlessMatch* match) override {
        match->Step();
        if (++drawnFrames_ % kInjectEvery == 0 && match->GetScene()->GetState() == Gumo::Main::kStatePlay) {
            AskForCountEffects(match);
        }
    }

    uint32_t drawnFrames_ = 0;
};

// 34 frames on: the added chain held at full size, both score changes rising, the all-clear
// lettering fading and its bonus on its way to the right field's added-chain point.
TEST_F(MatchCountEffectPicture, AMatchWithScoreChangesAnAddedChainAndABigRushAllClear) {
    HeadlessMatch* match = StartMatch(Gumo::kKindNormal, 2, true);
    StepToPlay(match);
    for (int i = 0; i < 120; ++i) match->Step();
    AskForCountEffects(match);
    for (int i = 0; i < 34; ++i) match->Step();
    Gumo::Manager* manager = match->GetScene()->GetManager();
    EXPECT_EQ(CountUnder<Gumo::P2P::AddChainFontTask>(manager->GetPlayer(0, 2)), 1);
    EXPECT_EQ(CountUnder<Gumo::P2P::ScoreEffTask>(match->GetScene()->GetField(1)), 1);
    EXPECT_EQ(CountUnder<Gumo::P2P::AllClearAddChainEffTask>(manager->GetPlayer(1, 2)), 1);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_2p_count_effects"), "");
}

// A match drawn with these effects plays exactly as the same match with nothing drawn.
TEST_F(MatchCountEffectPicture, DrawingTheCountEffectsNeverChangesTheMatch) {
    ExpectDrawingNeverChanges(Gumo::kKindNormal, 2, 1200);
}

// The match with its windows: the pause and result menu, the result dialogue and the win
// stars over the match and its field layout, at the layouts' size as the other layout pictures
// are. Nobody at the screen answers the menus.
class MatchWindowsPicture : public MatchLayoutPicture {
protected:
    void SetUp() override {
        MatchLayoutPicture::SetUp();
        if (HasFatalFailure()) return;
        Gumo::PauseMenu::AddTo(makers_);
        app::ui::WinDialogue::AddTo(makers_);
        endMenuItem_ = 0;
    }

    [[nodiscard]] static const Gumo::PauseMenu* MenuOf(HeadlessMatch* match) {
        return dynamic_cast<const Gumo::PauseMenu*>(match->GetMenu());
    }
};

// A versus match paused by the first player: the pause menu's entries over the darkened match,
// the first one lit, the rest waiting.
TEST_F(MatchWindowsPicture, APausedMatch) {
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 2, true);
    ASSERT_TRUE(StepsUntil(match, kFrameLimit, [&] { return match->GetScene()->GetState() == Gumo::Main::kStatePlay; }));
    Steps(match, 300);
    match->GetScene()->OpenPauseMenu(0);
    Steps(match, 30);
    const Gumo::PauseMenu* menu = MenuOf(match);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->IsPauseOpen());
    EXPECT_NE(menu->GetScreen().GetIndexLayer(), nullptr);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_2p_paused"), "");
}

// The big-bang and skill-battle modes start each game with the pause menu's state machine idle,
// whatever state the menu was left in.
TEST_F(MatchWindowsPicture, AGameStartPutsThePauseMenuBackToIdleInTheModesThatAskIt) {
    struct Case {
        int32_t kind;
        uint32_t stateAfterStart;
    };
    const Case cases[] = {{Gumo::kKindBigBang, Gumo::PauseMenu::kIdle},
                          {Gumo::kKindSkillBattle, Gumo::PauseMenu::kIdle},
                          {Gumo::kKindGumoVersusKlotan, Gumo::PauseMenu::kFinish}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // One match at a time, so that the mode's game start is told to this match's menu.
        matches_.clear();
        HeadlessMatch* match = StartMatch(c.kind, 2, true);
        ASSERT_TRUE(
            StepsUntil(match, kFrameLimit, [&] { return match->GetScene()->GetState() == Gumo::Main::kStatePlay; }));
        Gumo::P2P::MatchMenu* menu = match->GetMenu();
        ASSERT_NE(menu, nullptr);
        // As a menu closed by its restart entry leaves it.
        menu->SetState(Gumo::PauseMenu::kFinish);
        ASSERT_EQ(MenuOf(match)->GetState(), Gumo::PauseMenu::kFinish);
        Gumo::GameMode::Base* mode = match->GetScene()->GetMode();
        ASSERT_NE(mode, nullptr);
        mode->OnGameStart();
        EXPECT_EQ(MenuOf(match)->GetState(), c.stateAfterStart);
    }
}

// A one-game set of a strong and a weak computer: the winner's dialogue with the win counted
// by a star, then the result menu that ends the match.
TEST_F(MatchWindowsPicture, AFinishedMatchShowsItsResult) {
    seatLevels_ = {kLevel, 1};
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 2, true);
    constexpr int kLimit = 20000;
    const auto dialogueWaits = [&] {
        const Gumo::P2P::ResultWindowManager* result = match->GetScene()->GetResultWindowManager();
        const Gumo::P2P::ResultDialogueWindow* dialogue = result != nullptr ? result->GetDialogue() : nullptr;
        return dialogue != nullptr && dialogue->GetState() == 4;
    };
    ASSERT_TRUE(StepsUntil(match, kLimit, dialogueWaits)) << "no result dialogue within " << kLimit << " frames";
    Steps(match, 12);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_2p_result_dialogue"), "");

    const auto menuOpen = [&] {
        const Gumo::PauseMenu* menu = MenuOf(match);
        return menu != nullptr && menu->IsOpen() && menu->GetPhase() == Gumo::PauseMenu::kListOpen;
    };
    ASSERT_TRUE(StepsUntil(match, kLimit, menuOpen)) << "no result menu within " << kLimit << " frames";
    Steps(match, 20);
    EXPECT_TRUE(MenuOf(match)->IsResultStyleKind());
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_2p_result_menu"), "");
}

// A tournament game won by the strong computer ends with the tournament's result window over
// the darkened match, naming the winner and waiting for a decide.
TEST_F(MatchWindowsPicture, ATournamentGameEndsWithItsWinnersWindow) {
    app::ui::WinTournamentResult::AddTo(makers_);
    playContext_ = Gumo::kContextTournament;
    seatLevels_ = {kLevel, 1};
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 2, true);
    constexpr int kLimit = 20000;
    const auto windowWaits = [&] {
        const Gumo::P2P::ResultWindowManager* result = match->GetScene()->GetResultWindowManager();
        const Gumo::P2P::ResultTournamentWindow* window = result != nullptr ? result->GetTournamentResult() : nullptr;
        return window != nullptr && window->IsWaitingInState2();
    };
    ASSERT_TRUE(StepsUntil(match, kLimit, windowWaits)) << "no tournament result within " << kLimit << " frames";
    EXPECT_EQ(match->GetScene()->GetResultWindowManager()->GetDialogue(), nullptr);
    Steps(match, 12);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_2p_tournament_result"), "");
}

// The skill battle with its HUD over the field layout.
class MatchAbilityHudPicture : public MatchLayoutPicture {
protected:
    void SetUp() override {
        MatchLayoutPicture::SetUp();
        if (HasFatalFailure()) return;
        app::ui::AbilityDuelMatchHud::AddTo(makers_);
    }

    [[nodiscard]] static const app::ui::UIAbilityDuel* HudOf(HeadlessMatch* match) {
        const auto* hud = dynamic_cast<const app::ui::AbilityDuelMatchHud*>(match->GetScene()->GetAbilityHud());
        return hud != nullptr ? hud->GetHud() : nullptr;
    }
};

// A person on the left plays with a pad: its skill plates show the pad's button for each skill,
// by the key configuration (the first of the save's presets); the computer's plates show none.
TEST_F(MatchAbilityHudPicture, APersonsSkillPlatesShowThePadsButtons) {
    personSeats_ = 0b01;
    HeadlessMatch* match = StartMatch(Gumo::kKindSkillBattle, 2, true);
    StepToPlay(match);
    Steps(match, 30);
    const app::ui::UIAbilityDuel* hud = HudOf(match);
    ASSERT_NE(hud, nullptr);
    const int32_t expected[2][3] = {{6, 7, 11}, {-1, -1, -1}};
    for (uint8_t player = 0; player < 2; ++player) {
        for (uint32_t slot = 0; slot < 3; ++slot) {
            const rk::ui::LayerController* plate = hud->GetPlayer(player)->skillPlates[slot];
            ASSERT_NE(plate, nullptr);
            const Orvanite::Cast* key = plate->FindCastDeep("key0" + std::to_string(slot + 1));
            ASSERT_NE(key, nullptr);
            EXPECT_EQ(key->IsHidden() ? -1 : key->GetCropIndex(0), expected[player][slot]) << int(player) << " " << slot;
        }
    }
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_skill_battle_pad_keys"), "");
}

// Mid-game after the first hit: each side's HP and MP gauges and numbers under its field, the
// skill plates, and the hit side's damage trail falling behind its HP bar.
TEST_F(MatchAbilityHudPicture, ASkillBattleShowsItsHudAfterAHit) {
    HeadlessMatch* match = StartMatch(Gumo::kKindSkillBattle, 2, true);
    StepToPlay(match);
    ASSERT_NE(HudOf(match), nullptr);
    constexpr int kLimit = 20000;
    const auto hit = [&] {
        const Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent();
        if (mode == nullptr || mode->GetMember() == nullptr) return false;
        const auto& member = *mode->GetMember();
        return member.GetHp(0) < member.Status(0).maxHp || member.GetHp(1) < member.Status(1).maxHp;
    };
    ASSERT_TRUE(StepsUntil(match, kLimit, hit)) << "no hit within " << kLimit << " frames";
    Steps(match, 40);
    const app::ui::UIAbilityDuel* hud = HudOf(match);
    ASSERT_NE(hud, nullptr);
    const float trails = hud->GetPlayer(0)->hpGauge.bars[app::ui::AbilityDuelHpGauge::kTrail].Shown() +
                         hud->GetPlayer(1)->hpGauge.bars[app::ui::AbilityDuelHpGauge::kTrail].Shown();
    EXPECT_LT(trails, 2.0f) << "the hit side's trail has begun to fall";
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_skill_battle_hud"), "");
}

// Skill effects over the fields mid-game: colour changes over three blobs and a blob's
// delete on the left field (the buff badges asked for too stand under the fields).
TEST_F(MatchAbilityHudPicture, ASkillBattleShowsItsSkillEffectsOverTheFields) {
    HeadlessMatch* match = StartMatch(Gumo::kKindSkillBattle, 2, true);
    StepToPlay(match);
    Steps(match, 240);
    const auto* hud = dynamic_cast<const app::ui::AbilityDuelMatchHud*>(match->GetScene()->GetAbilityHud());
    ASSERT_NE(hud, nullptr);
    app::ui::UIAbilityEff* left = hud->GetSkillEffect(0);
    app::ui::UIAbilityEff* right = hud->GetSkillEffect(1);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(hud->GetSkillEffect(2), nullptr);
    const Gumo::P2P::Field2PBase* display = match->GetScene()->GetField(0);
    ASSERT_NE(display, nullptr);
    const Gumo::Vec2 cell = display->GetInnerRect().cellSize;
    const auto at = [&](float column, float row) { return Gumo::Vec2{(column + 0.5f) * cell.x, (row + 0.5f) * cell.y}; };
    const Gumo::Vec2 changes[] = {at(1, 9), at(2, 9), at(2, 8)};
    for (uint32_t i = 0; i < 3; ++i) left->SetColorTypePattern(i + 1, i, changes[i].x, changes[i].y);
    const Gumo::Vec2 gone = at(4, 10);
    left->SetColorTypePattern3(5, 0, gone.x, gone.y);
    left->PlayBuff(25, true, false, 0);
    right->PlayBuff(29, true, false, 3);
    EXPECT_TRUE(left->GetEffectLayer(0)->IsVisible());
    Steps(match, 12);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_skill_battle_effects"), "");
}

// A team with an empty member is told to the HUD as having no skills to show.
TEST_F(MatchAbilityHudPicture, ATeamWithAnEmptyMemberShowsNoSkills) {
    GameState& state = GameState::Get();
    uint8_t saved[2][3];
    for (uint32_t p = 0; p < 2; ++p) {
        for (uint32_t m = 0; m < 3; ++m) saved[p][m] = state.playerSetups[p].members[m].characterId;
    }
    const uint8_t teams[2][3] = {{0, 1, 2}, {3, 255, 4}};
    for (uint32_t p = 0; p < 2; ++p) {
        for (uint32_t m = 0; m < 3; ++m) state.playerSetups[p].members[m].characterId = teams[p][m];
    }
    HeadlessMatch* match = StartMatch(Gumo::kKindSkillBattle, 2, true);
    StepToPlay(match);
    const app::ui::UIAbilityDuel* hud = HudOf(match);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->GetSetup().sides[0].skillLess, 0);
    EXPECT_EQ(hud->GetSetup().sides[1].skillLess, 1);
    EXPECT_EQ(hud->GetSetup().sides[0].keyIcons, 1) << "not online: every side shows its keys";
    EXPECT_EQ(hud->GetSetup().sides[1].keyIcons, 1);
    EXPECT_NE(hud->GetSetup().param, nullptr) << "the scene's display parameters";
    matches_.clear();
    for (uint32_t p = 0; p < 2; ++p) {
        for (uint32_t m = 0; m < 3; ++m) state.playerSetups[p].members[m].characterId = saved[p][m];
    }
}

// A second game replaces the HUD, and the battle's announcements reach the new one only.
TEST_F(MatchAbilityHudPicture, EveryGameHasOneHud) {
    HeadlessMatch* match = StartMatch(Gumo::kKindSkillBattle, 2, true);
    StepToPlay(match);
    const app::ui::UIAbilityDuel* first = HudOf(match);
    ASSERT_NE(first, nullptr);
    match->GetScene()->Restart();
    Steps(match, 2);
    const app::ui::UIAbilityDuel* second = HudOf(match);
    ASSERT_NE(second, nullptr);
    uint32_t huds = 0;
    uint32_t cutins = 0;
    uint32_t balloons = 0;
    for (const rk::game::GameObject* object : world_.Game()->GetObjects()) {
        if (object->IsKilled()) continue;
        huds += dynamic_cast<const app::ui::UIAbilityDuel*>(object) != nullptr ? 1 : 0;
        cutins += dynamic_cast<const app::ui::UIAbilityDuelCutin*>(object) != nullptr ? 1 : 0;
        balloons += dynamic_cast<const app::ui::UIAbilityDuelSkillNameBalloon*>(object) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(huds, 1u);
    EXPECT_EQ(cutins, 1u) << "the cut-ins are made again, not added to";
    EXPECT_EQ(balloons, 2u) << "one balloon a player";
}

// The first player's skill fires: its user's picture has slid in over that player's side on a
// band in the user's colour, beside the HUD.
TEST_F(MatchAbilityHudPicture, ASkillsCutInOverItsUsersSide) {
    // Every member carries an attack-up skill that costs little.
    constexpr int8_t kAttackUpSkill = 25;
    auto params = std::make_unique<app::rfl::AbilityParam>();
    params->baseSkill.par_u_atk[0].element = kAttackUpSkill;
    params->baseSkill.par_u_atk[0].value1 = 20;
    params->baseSkill.par_u_atk[0].costMp = 10;
    params->baseSkill.par_u_atk[0].coolTime = 4.0f;
    Gumo::ModeContext settings = Gumo::ModeContext::Process();
    settings.abilityParams = params.get();
    modeSettings_ = &settings;
    const uint8_t teams[2][3] = {{9, 2, 1}, {4, 17, 1}};
    for (uint32_t p = 0; p < 2; ++p) {
        for (uint32_t m = 0; m < 3; ++m) {
            GameState::PlayerSetupMember& member = GameState::Get().playerSetups[p].members[m];
            member.characterId = teams[p][m];
            member.style = static_cast<uint8_t>(kAttackUpSkill);
            member.valueA = 0;
        }
    }
    HeadlessMatch* match = StartMatch(Gumo::kKindSkillBattle, 2, true);
    StepToPlay(match);
    const auto cutinOf = [&]() -> const app::ui::UIAbilityDuelCutin* {
        const auto* hud = dynamic_cast<const app::ui::AbilityDuelMatchHud*>(match->GetScene()->GetAbilityHud());
        return hud != nullptr ? hud->GetCutin() : nullptr;
    };
    ASSERT_NE(cutinOf(), nullptr);
    Steps(match, 240);
    // The first player presses its first skill's key (character 9's).
    Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent();
    ASSERT_NE(mode, nullptr);
    mode->RequestSkillUse(0, 0);
    constexpr int kLimit = 600;
    ASSERT_TRUE(StepsUntil(match, kLimit, [&] { return cutinOf() != nullptr && cutinOf()->GetPlayCount() > 0; }))
        << "the skill did not fire within " << kLimit << " frames";
    Steps(match, 20);
    const app::ui::UIAbilityDuelCutin* cutin = cutinOf();
    ASSERT_NE(cutin, nullptr);
    EXPECT_EQ(cutin->GetShown(0).character, 9);
    ASSERT_NE(cutin->GetLayer(0, 1), nullptr);
    EXPECT_TRUE(cutin->GetLayer(0, 1)->IsVisible());
    // The skill's name shows below its user's field, where the display parameters place it.
    const auto* hud = dynamic_cast<const app::ui::AbilityDuelMatchHud*>(match->GetScene()->GetAbilityHud());
    ASSERT_NE(hud, nullptr);
    const app::ui::UIAbilityDuelSkillNameBalloon* balloon = hud->GetBalloon(0);
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->GetShownSkill(1), kAttackUpSkill);
    EXPECT_EQ(hud->GetBalloon(1)->GetShownSkill(1), -1);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_skill_battle_cutin"), "");
}

// Skills played through the rules show their effects: the blob player's colour change rings
// each blob of another colour in its bottom three rows, and the four-block player's line skill
// locks on its bottom four rows.
// A blob team whose members carry the colour change of the bottom three rows (skill 0) against
// a four-block team whose members lock on and clear four rows (skill 9), both cheap.
class MatchSkillEffectsPicture : public MatchAbilityHudPicture {
protected:
    static constexpr int8_t kColourSkill = 0;
    static constexpr int8_t kLineSkill = 9;

    void SetUp() override {
        MatchAbilityHudPicture::SetUp();
        if (HasFatalFailure()) return;
        params_->baseSkill.gum_c_line02[0].element = kColourSkill;
        params_->baseSkill.gum_c_line02[0].value1 = 3;
        params_->baseSkill.gum_c_line02[0].costMp = 10;
        params_->baseSkill.gum_c_line02[0].coolTime = 4.0f;
        params_->baseSkill.klo_d_line04[0].element = kLineSkill;
        params_->baseSkill.klo_d_line04[0].value1 = 4;
        params_->baseSkill.klo_d_line04[0].costMp = 10;
        params_->baseSkill.klo_d_line04[0].coolTime = 4.0f;
        settings_.abilityParams = params_.get();
        modeSettings_ = &settings_;
        const uint8_t teams[2][3] = {{9, 2, 1}, {4, 17, 1}};
        const int8_t skills[2] = {kColourSkill, kLineSkill};
        for (uint32_t p = 0; p < 2; ++p) {
            for (uint32_t m = 0; m < 3; ++m) {
                GameState::PlayerSetupMember& member = GameState::Get().playerSetups[p].members[m];
                member.characterId = teams[p][m];
                member.style = static_cast<uint8_t>(skills[p]);
                member.valueA = 0;
            }
        }
    }

    static Gumo::GameMode::AbilityMode* ModeOf(HeadlessMatch* match) {
        return dynamic_cast<Gumo::GameMode::AbilityMode*>(match->GetScene()->GetMode());
    }

    std::unique_ptr<app::rfl::AbilityParam> params_ = std::make_unique<app::rfl::AbilityParam>();
    Gumo::ModeContext settings_ = Gumo::ModeContext::Process();
};

TEST_F(MatchSkillEffectsPicture, SkillsPlayedThroughTheRulesShowTheirEffects) {
    HeadlessMatch* match = StartMatch(Gumo::kKindSkillBattle, 2, true, 0b10);
    StepToPlay(match);
    Steps(match, 1500);
    const auto* hud = dynamic_cast<const app::ui::AbilityDuelMatchHud*>(match->GetScene()->GetAbilityHud());
    ASSERT_NE(hud, nullptr);
    Gumo::GameMode::AbilityMode* mode = ModeOf(match);
    ASSERT_NE(mode, nullptr);
    const auto shown = [&](uint32_t player, uint16_t layer) {
        const app::ui::UIAbilityEff* effect = hud->GetSkillEffect(player);
        const rk::ui::LayerController* controller = effect != nullptr ? effect->GetEffectLayer(layer) : nullptr;
        return controller != nullptr && controller->IsVisible();
    };
    // Each side presses its first skill's key until the skill starts.
    constexpr int kLimit = 900;
    int frames = 0;
    for (; frames < kLimit && !(shown(0, app::ui::UIAbilityEff::kColorChangeFirst) && shown(1, app::ui::UIAbilityEff::kLockOn));
         ++frames) {
        if (!shown(0, app::ui::UIAbilityEff::kColorChangeFirst)) mode->RequestSkillUse(0, 0);
        if (!shown(1, app::ui::UIAbilityEff::kLockOn)) mode->RequestSkillUse(1, 0);
        Step(match);
    }
    ASSERT_LT(frames, kLimit) << "the skills did not start";
    EXPECT_TRUE(hud->GetSkillEffect(1)->GetEffectLayer(app::ui::UIAbilityEff::kLockOn)->IsCurrentAnimation("typ_klot4"));
    Steps(match, 6);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_skill_battle_rules_effects"), "");
}

// Skills shown over a drawn skill battle leave it the same match as one with nothing drawn,
// four-block side included: both sides press their skill keys every second from the fifth.
TEST_F(MatchSkillEffectsPicture, ShowingTheSkillsNeverChangesTheMatch) {
    constexpr int kFirstPress = 300;
    constexpr int kPressEvery = 60;
    ExpectDrawingNeverChanges(Gumo::kKindSkillBattle, 2, 1500, 0b10, [](HeadlessMatch* match, int frame) {
        Gumo::GameMode::AbilityMode* mode = ModeOf(match);
        if (mode == nullptr || frame < kFirstPress || frame % kPressEvery != 0) return;
        mode->RequestSkillUse(0, 0);
        mode->RequestSkillUse(1, 0);
    });
    ASSERT_FALSE(matches_.empty());
    const Gumo::GameMode::AbilityMode* drawn = ModeOf(matches_.front().get());
    ASSERT_NE(drawn, nullptr);
    EXPECT_GT(drawn->GetSkillCount(), 1u) << "both sides' skills started while the match was drawn";
}

// A boss battle: the player's team against a computer boss, whose chance time turns the
// player's field over to a chance field with its tunnel background.
class MatchBossBattlePicture : public MatchAbilityHudPicture {
protected:
    void SetUp() override {
        MatchAbilityHudPicture::SetUp();
        if (HasFatalFailure()) return;
        Ability::P2P::AddChanceFieldBackgrounds(makers_);
        modes_ = Gumo::ModeContext::Process();
        modes_.abilityParams = params_.get();
        modes_.abilityBossParams = bossParams_.get();
        modes_.itemCardParams = cardParams_.get();
        app::rfl::BossData& boss = bossParams_->boss.bossTest;
        boss.charaId = 5;
        boss.hp = 400;
        boss.mp = 100;
        boss.atk = 100;
        boss.def = 100;
        boss.rec = 100;
        boss.weakAttack = {3.0f, 4, 1, 1.0f};
        boss.strongAttack = {1.0f, 12, 3, 2.0f};
        boss.actionDecideTime = 3.0f;
        boss.damageTime = 1.0f;
        bossParams_->difficultyParams[0].comLevel[0] = 4;
        // A chance time after five seconds of survival.
        app::rfl::ChanceTimeParam& chance = bossParams_->chanceTime;
        for (app::rfl::ChanceTimeData* data :
             {&chance.data.totalDamage1, &chance.data.oneBigDamag1, &chance.data.survival1}) {
            data->condition = 3;
            for (auto& range : data->ranges) range = {5, 5};
        }
        chance.duration.durationOnePlayer = 6.0f;
        chance.coolTime = 30.0f;
        team_.values[0] = 900;
        for (size_t k = 1; k < 5; ++k) team_.values[k] = 100;
    }

    HeadlessMatch* StartBossBattle(bool fourBlockPlayer) {
        record_->matchSettings.bossIds[0] = app::ability::kBossTestId;
        record_->matchSettings.gameIndex = 0;
        GameState::PlayerSetup* player = &record_->playerSetups[0];
        player->control = static_cast<uint16_t>((player->control & ~0x7Fu) | 2u | (1u << 3));
        player->gumoLevel = static_cast<uint16_t>(8u << 2);
        player->klotLevel = fourBlockPlayer ? static_cast<uint16_t>(0x4000u | 8u) : uint16_t{0};
        player->teamVoice = static_cast<uint8_t>(player->teamVoice | 0x80u);
        for (size_t k = 0; k < 3; ++k) {
            player->members[k].characterId = static_cast<uint8_t>(k);
            player->members[k].style = 0xFF;
        }
        player->teamData = &team_;
        app::ability::SetupBossPlayer(bossParams_.get(), record_->matchSettings, record_->specialSetup);
        HeadlessMatch::Setup setup;
        setup.gameKind = Gumo::kKindSkillBattleBoss;
        setup.playContext = 1;
        setup.seed = 31;
        setup.displays = true;
        setup.endMenuItem = endMenuItem_;
        setup.partMakers = makers_;
        setup.gameState = record_.get();
        setup.modeSettings = &modes_;
        matches_.push_back(std::make_unique<HeadlessMatch>(setup));
        return matches_.back().get();
    }

    std::unique_ptr<GameState> record_ = Gumo::MakeMatchRecord();
    std::unique_ptr<app::rfl::AbilityParam> params_ = std::make_unique<app::rfl::AbilityParam>();
    std::unique_ptr<app::rfl::AbilityBossParam> bossParams_ = std::make_unique<app::rfl::AbilityBossParam>();
    std::unique_ptr<app::rfl::ItemCardParam> cardParams_ = std::make_unique<app::rfl::ItemCardParam>();
    TeamData team_{};
    Gumo::ModeContext modes_;
};

// Chance time on the player's blob field: the field is flooded with the chance colour and the
// tunnel of the colour's texture narrows towards the middle, the chance field's patterns over it.
TEST_F(MatchBossBattlePicture, ChanceTimeTurnsThePlayersFieldIntoATunnel) {
    HeadlessMatch* match = StartBossBattle(false);
    StepToPlay(match);
    const auto background = [&]() -> const Ability::P2P::FieldBgAbilityChanceGumo* {
        const auto* display = dynamic_cast<const Gumo::P2P::GumoField2P*>(match->GetScene()->GetField(0));
        return display != nullptr ? dynamic_cast<const Ability::P2P::FieldBgAbilityChanceGumo*>(display->GetBackground())
                                  : nullptr;
    };
    ASSERT_NE(background(), nullptr) << "the skill battle's fields take the chance backgrounds";
    const auto chanceRuns = [&] {
        const Gumo::Player::GumoPlayerBase* player = match->GetScene()->GetManager()->GetPlayerRaw(0);
        return player != nullptr && player->GetField() != nullptr && player->GetField()->IsRushActive();
    };
    constexpr int kLimit = 60 * 60;
    ASSERT_TRUE(StepsUntil(match, kLimit, chanceRuns)) << "no chance time within " << kLimit << " frames";
    Steps(match, 90);
    ASSERT_TRUE(chanceRuns());
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_GT(background()->GetChanceFramesDrawn(), 0u);
    // The boss is the one other member: its panel below the win stars.
    const auto* hud = dynamic_cast<const app::ui::AbilityDuelMatchHud*>(match->GetScene()->GetAbilityHud());
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->GetBossHp(), nullptr);
    EXPECT_EQ(hud->GetBossHp()->MemberCount(), 1u);
    EXPECT_EQ(hud->GetBossHp()->GetSetup().members[0], 1);
    // The chance time's countdown over the middle.
    ASSERT_NE(hud->GetChanceTimer(), nullptr);
    EXPECT_NE(hud->GetChanceTimer()->GetShownCount(), app::ui::UIAbilityDuelChanceTimer::kNoCount);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_boss_battle_chance_time"), "");
}

// Before chance time, the window over the player's field tells the task that opens it and the
// amount left, shrunk to the field's top once its large form has been read; chance time's
// start takes it away.
TEST_F(MatchBossBattlePicture, TheChanceTimeTaskWaitsOverThePlayersField) {
    HeadlessMatch* match = StartBossBattle(false);
    StepToPlay(match);
    const auto* hud = dynamic_cast<const app::ui::AbilityDuelMatchHud*>(match->GetScene()->GetAbilityHud());
    ASSERT_NE(hud, nullptr);
    const app::ui::UIAbilityDuelMissionChance* window = hud->GetMissionChance();
    ASSERT_NE(window, nullptr);
    using WindowState = app::ui::UIAbilityDuelMissionChance::State;
    constexpr int kLimit = 60 * 30;
    ASSERT_TRUE(StepsUntil(match, kLimit, [&] { return window->GetState() == WindowState::kShown; }))
        << "the task did not show within " << kLimit << " frames";
    EXPECT_NE(window->GetKind(), 0);
    Steps(match, 60);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_boss_battle_chance_task"), "");
    const auto chanceRuns = [&] {
        const Gumo::Player::GumoPlayerBase* player = match->GetScene()->GetManager()->GetPlayerRaw(0);
        return player != nullptr && player->GetField() != nullptr && player->GetField()->IsRushActive();
    };
    ASSERT_TRUE(StepsUntil(match, 60 * 60, chanceRuns));
    Steps(match, 30);
    EXPECT_EQ(window->GetState(), WindowState::kIdle) << "chance time took the task away";
}

// The boss's searchlight darkens the player's field for the skill's time; its end lights the
// field again.
TEST_F(MatchBossBattlePicture, TheBosssSearchlightDarkensThePlayersField) {
    HeadlessMatch* match = StartBossBattle(false);
    StepToPlay(match);
    Steps(match, kPastStartBanner);
    auto* own = dynamic_cast<Gumo::P2P::GumoField2P*>(match->GetScene()->GetField(0));
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own->GetSpotLight(), nullptr);
    Gumo::GameMode::AbilityBossBattle* boss = nullptr;
    {
        Gumo::MatchContextScope scope(&match->GetContext());
        Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent();
        ASSERT_NE(mode, nullptr);
        boss = mode->GetBossBattle();
        ASSERT_NE(boss, nullptr);
        boss->SetBossSkillTimer(0, 300);
    }
    ASSERT_TRUE(own->GetSpotLight()->IsOn());
    EXPECT_EQ(own->GetSpotLight()->GetFramesLeft(), 300);
    Steps(match, 60);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_boss_battle_searchlight"), "");
    {
        Gumo::MatchContextScope scope(&match->GetContext());
        boss->EndBossSkill(1, 0);
    }
    EXPECT_FALSE(own->GetSpotLight()->IsOn()) << "the end lights the field again";
}

// A boss skill cast on the player: the skill's name over the player's field. (The boss has no
// skill deck, so no cut-in shows.)
TEST_F(MatchBossBattlePicture, ABossSkillShowsItsNameAndTheBosssCutIn) {
    HeadlessMatch* match = StartBossBattle(false);
    StepToPlay(match);
    Steps(match, kPastStartBanner);
    const auto* hud = dynamic_cast<const app::ui::AbilityDuelMatchHud*>(match->GetScene()->GetAbilityHud());
    ASSERT_NE(hud, nullptr);
    {
        Gumo::MatchContextScope scope(&match->GetContext());
        Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent();
        ASSERT_NE(mode, nullptr);
        ASSERT_NE(mode->GetBossBattle(), nullptr);
        mode->GetBossBattle()->SetBossSkillTimer(1, 240);  // the rotation lock
    }
    const app::ui::UIAbilityDuelSkillNameBalloon* balloon = hud->GetBalloon(1);
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->GetShownSkill(5), app::ui::UIAbilityDuelSkillNameBalloon::kShownBossSkillBase + 1);
    Steps(match, 12);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_boss_battle_boss_skill"), "");
}

// The drawn skill battle is the displays' form of the mode: each player has an HP gauge below
// its field, placed by its rule set, hidden until the rules fade it in, and a garbage-piece
// pool that nothing starts.
TEST_F(MatchAbilityHudPicture, EachPlayerHasAnHpGaugeBelowItsField) {
    HeadlessMatch* match = StartMatch(Gumo::kKindSkillBattle, 2, true, 0b10);
    StepToPlay(match);
    Ability::P2P::AbilityMode2P* mode = Ability::P2P::AbilityMode2P::GetCurrent2P();
    ASSERT_NE(mode, nullptr);
    for (uint32_t p = 0; p < 2; ++p) {
        const Ability::P2P::cFieldHpDraw* gauge = mode->GetHpGauge(p);
        ASSERT_NE(gauge, nullptr) << p;
        ASSERT_TRUE(gauge->IsLaidOut()) << p;
        const Gumo::P2P::Field2PBase* field = match->GetScene()->GetField(static_cast<int32_t>(p));
        ASSERT_NE(field, nullptr);
        const Gumo::Vec2 offset = Ability::P2P::AbilityMode2P::GetHpGaugeOffset(p);
        EXPECT_FLOAT_EQ(gauge->FrameOrigin().x, field->GetPosition().x + field->GetInnerRect().shift.x + offset.x) << p;
        EXPECT_FLOAT_EQ(gauge->FrameOrigin().y, field->GetPosition().y + field->GetInnerRect().shift.y + offset.y) << p;
        EXPECT_FLOAT_EQ(gauge->BarOrigin().x, gauge->FrameOrigin().x + 8.0f);
        EXPECT_FLOAT_EQ(gauge->FrameSize().x, 404.0f * field->GetScale().x);
        EXPECT_FLOAT_EQ(gauge->BarSize().y, 39.0f * field->GetScale().y);
        EXPECT_EQ(gauge->Gauge().GetAlpha(), 0) << "hidden until the rules show it";
        const Ability::P2P::cOjamaObj* pool = mode->GetOjamaPieces(p);
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->ActivePieces(), 0u);
        // The pool's 120 pieces, each told its player; the last row and column are the pool's too.
        for (const auto [row, column] : {std::pair{0u, 0u}, std::pair{19u, 5u}}) {
            const Ability::P2P::cOjamaDraw* piece = pool->GetPiece(row, column);
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->GetPlayerIndex(), p);
            EXPECT_FALSE(piece->IsActive());
        }
        EXPECT_EQ(pool->GetPiece(20, 0), nullptr);
        EXPECT_EQ(pool->GetPiece(0, 6), nullptr);
    }
    EXPECT_EQ(mode->GetHpGauge(2), nullptr);
    // A second set-up keeps the player's objects.
    const Ability::P2P::cFieldHpDraw* before = mode->GetHpGauge(0);
    mode->CreatePlayerDisplays(0);
    EXPECT_EQ(mode->GetHpGauge(0), before);
    // Set up below its maximum, the gauge still shows full; a loss then leaves its tail.
    mode->InitHpGauge(0, 300, 1000);
    EXPECT_EQ(mode->GetHpGauge(0)->Gauge().GetHp(), 1000);
    EXPECT_EQ(mode->GetHpGauge(0)->Gauge().GetShownHp(), 1000);
    mode->SetHp(0, 700);
    mode->SetHpGaugeVisible(0, true);
    Steps(match, 31);
    EXPECT_EQ(mode->GetHpGauge(0)->Gauge().GetAlpha(), 31);
    EXPECT_EQ(mode->GetHpGauge(0)->Gauge().GetShownHp(), 700);
    mode->ResetHpGauge(0);
    EXPECT_EQ(mode->GetHpGauge(0)->Gauge().GetAlpha(), 0);
    EXPECT_EQ(mode->GetHpGauge(0)->Gauge().GetShownHp(), 1000);
}

// A match drawn with its windows plays exactly as the same match with nothing drawn.
TEST_F(MatchWindowsPicture, DrawingTheWindowsNeverChangesTheMatch) {
    ExpectDrawingNeverChanges(Gumo::kKindGumoVersusKlotan, 2, 600, 0b10);
}

// The match with its cut-ins, in its field layout.
// The screen point (y down) a layout scene's canvas's top-left corner stands on; the scene's
// position has y upward.
Gumo::Vec2 SceneCornerOf(const OrvaniteScenePlayer& scene) { return {scene.position[0], -scene.position[1]}; }

// Where a point placed for a full-sized layout stands once the layout is drawn at a scale about
// the screen's centre.
Gumo::Vec2 ScaledTowardTheCentre(Gumo::Vec2 at, Gumo::Vec2 scale) {
    return {960.0f + (at.x - 960.0f) * scale.x, 540.0f + (at.y - 540.0f) * scale.y};
}

class MatchCutInPicture : public MatchLayoutPicture {
protected:
    void SetUp() override {
        MatchLayoutPicture::SetUp();
        if (HasFatalFailure()) return;
        Gumo::P2P::CutIn2P::AddTo(makers_);
    }

    [[nodiscard]] static const Gumo::P2P::CutIn2P* CutInsOf(HeadlessMatch* match) {
        return dynamic_cast<const Gumo::P2P::CutIn2P*>(match->GetScene()->GetCutIns());
    }
};

// The call of a game's start, its "ready" on the ribbon across the fields.
TEST_F(MatchCutInPicture, AGameStartsWithItsCall) {
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 2, true);
    const auto calling = [&] {
        const auto* effect = dynamic_cast<const Gumo::P2P::Effect2PBase*>(match->GetScene()->GetEffect());
        return effect != nullptr && effect->GetGameStartTask() != nullptr;
    };
    ASSERT_TRUE(StepsUntil(match, kFrameLimit, calling)) << "no start call";
    Steps(match, 30);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_2p_start_call"), "");
}

// A chain's finishing cut-in over its player's field, a few frames after the step that asked
// for it.
TEST_F(MatchCutInPicture, AChainsCutInOverItsField) {
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 2, true);
    constexpr int kLimit = 20000;
    const auto showing = [&] {
        const Gumo::P2P::CutIn2P* cutIns = CutInsOf(match);
        return cutIns != nullptr && (cutIns->GetMain(0) != nullptr || cutIns->GetMain(1) != nullptr);
    };
    ASSERT_TRUE(StepsUntil(match, kLimit, showing)) << "no cut-in within " << kLimit << " frames";
    Steps(match, 20);
    ASSERT_TRUE(showing());
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_2p_cutin"), "");
}

// As a big bang lets the attacks go, each player's character cuts in over its field.
TEST_F(MatchCutInPicture, ABigBangsReleaseCutsInEveryPlayer) {
    HeadlessMatch* match = StartMatch(Gumo::kKindBigBang, 2, true);
    StepToPlay(match);
    BigBang::P2P::BigBangBackgroundParts* background = BigBangBackground(match, 0);
    ASSERT_NE(background, nullptr);
    BigBang::P2P::FieldBgBigBang2P_Effect_Main* effect = background->GetMainEffect();
    ASSERT_NE(effect, nullptr);
    constexpr uint32_t kReleaseEntry = 4;
    ASSERT_TRUE(StepsUntil(match, 9000, [&] {
        return effect->IsActive() && effect->GetFrame() == BigBang::P2P::FieldBgBigBang2P_Effect_Main::kReleaseFrame - 1;
    }));
    const Gumo::P2P::CutIn2P* cutIns = CutInsOf(match);
    ASSERT_NE(cutIns, nullptr);
    EXPECT_NE(cutIns->GetShownEntry(0), kReleaseEntry);
    Steps(match, 1);
    EXPECT_EQ(effect->GetStep(), 2u);
    for (uint32_t p = 0; p < 2; ++p) {
        EXPECT_EQ(cutIns->GetShownEntry(p), kReleaseEntry) << p;
        EXPECT_NE(cutIns->GetMain(p), nullptr) << p;
    }
}

// Two four-block players: a line clear's cut-in over the clearing player's field.
TEST_F(MatchCutInPicture, AFourBlockLineClearsCutIn) {
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 2, true, 0b11);
    constexpr int kLimit = 20000;
    const auto showing = [&] {
        const Gumo::P2P::CutIn2P* cutIns = CutInsOf(match);
        return cutIns != nullptr && (cutIns->GetMain(0) != nullptr || cutIns->GetMain(1) != nullptr);
    };
    ASSERT_TRUE(StepsUntil(match, kLimit, showing)) << "no cut-in within " << kLimit << " frames";
    Steps(match, 20);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_klotan_2p_cutin"), "");
}

// A match as an offset cut-in reads it: the left player has cancelled a quarter of its
// incoming garbage.
class QuarterCancelledWatch final : public Gumo::P2P::OffsetWatch {
public:
    uint32_t GetPendingGarbage(uint32_t /*player*/) const override { return 30; }
    bool IsFieldOver(uint32_t /*player*/) const override { return false; }
    uint32_t GetChainAttack(uint32_t /*player*/) const override { return 24; }
    bool IsFeverRunning(uint32_t /*player*/) const override { return false; }
    bool IsGarbageFromBlocks(uint32_t /*player*/) const override { return false; }
    float GetSpeed() const override { return 1.0f; }
};

// A game decided between a strong and a weak computer: the winner's picture cheering over its
// field and the loser's greyed one over the other, both on into their loops.
TEST_F(MatchCutInPicture, TheWinAndLosePicturesOverTheFields) {
    seatLevels_ = {kLevel, 1};
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 2, true);
    constexpr int kLimit = 20000;
    const auto decided = [&] {
        const Gumo::P2P::CutIn2P* cutIns = CutInsOf(match);
        return cutIns != nullptr && cutIns->GetShownEntry(0) <= 1 && cutIns->GetShownEntry(1) <= 1;
    };
    ASSERT_TRUE(StepsUntil(match, kLimit, decided)) << "no decided game within " << kLimit << " frames";
    Steps(match, 40);
    ASSERT_TRUE(decided());
    EXPECT_NE(CutInsOf(match)->GetShownEntry(0), CutInsOf(match)->GetShownEntry(1));
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_2p_win_lose"), "");
}

// Four players: a chain's cut-in over its own field, where the four-player position project
// puts it.
TEST_F(MatchCutInPicture, AFourPlayerChainsCutInOverItsField) {
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 4, true);
    constexpr int kLimit = 20000;
    const auto showing = [&] {
        const Gumo::P2P::CutIn2P* cutIns = CutInsOf(match);
        if (cutIns == nullptr) return false;
        for (uint32_t p = 0; p < 4; ++p) {
            const uint32_t entry = cutIns->GetShownEntry(p);
            if (entry >= 2 && entry <= 8) return true;
        }
        return false;
    };
    ASSERT_TRUE(StepsUntil(match, kLimit, showing)) << "no cut-in within " << kLimit << " frames";
    Steps(match, 20);
    ASSERT_TRUE(showing());
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_4p_cutin"), "");
}

// A chain cancelling incoming garbage: the offset cut-in's duel band across both fields, its
// bar a quarter of the way from the left player's start.
TEST_F(MatchCutInPicture, AnOffsetCutInAcrossTheFields) {
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 2, true);
    const auto effect = [&] { return dynamic_cast<const Gumo::P2P::Effect2PBase*>(match->GetScene()->GetEffect()); };
    const auto calling = [&] { return effect() != nullptr && effect()->GetGameStartTask() != nullptr; };
    ASSERT_TRUE(StepsUntil(match, kFrameLimit, calling));
    ASSERT_TRUE(StepsUntil(match, kFrameLimit, [&] { return effect()->GetGameStartTask() == nullptr; }));
    auto* cutIns = dynamic_cast<Gumo::P2P::CutIn2P*>(match->GetScene()->GetCutIns());
    ASSERT_NE(cutIns, nullptr);
    QuarterCancelledWatch watch;
    cutIns->SetOffsetWatch(&watch);
    ASSERT_TRUE(cutIns->RequestOffsetCutIn(0, 40));
    Steps(match, 40);
    ASSERT_NE(cutIns->GetOffsetTask(0), nullptr);
    EXPECT_EQ(cutIns->GetOffsetTask(0)->GetPhase(), Gumo::P2P::CutinSousaiTask::kPhaseRunning);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_2p_offset_cutin"), "");
    cutIns->ReleaseAll();
    cutIns->SetOffsetWatch(nullptr);
}

// After the start call, the boost notice over each handicapped player's field: the four-block
// form over the left field, the blob form over the right one.
TEST_F(MatchCutInPicture, TheHandicapBoostFollowsTheCall) {
    GameState::Get().playerSetups[0].leagueBits = 2;
    GameState::Get().playerSetups[1].leagueBits = 1;
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 2, true, 0b01);
    const auto effect = [&] { return dynamic_cast<const Gumo::P2P::Effect2PBase*>(match->GetScene()->GetEffect()); };
    const auto boosting = [&] { return effect() != nullptr && effect()->GetInfoBoostTask() != nullptr; };
    ASSERT_TRUE(StepsUntil(match, 2 * kFrameLimit, boosting)) << "no boost after the call";
    const auto* boost = dynamic_cast<const Gumo::P2P::InfoBoostEffectTask*>(effect()->GetInfoBoostTask());
    ASSERT_NE(boost, nullptr);
    EXPECT_TRUE(boost->IsStarted());
    EXPECT_EQ(boost->GetNoticeCount(), 2u);
    Steps(match, 20);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_2p_info_boost"), "");
    const auto ended = [&] { return effect() != nullptr && effect()->GetInfoBoostTask() == nullptr; };
    EXPECT_TRUE(StepsUntil(match, 200, ended)) << "the notice ends with its animation";
}

// Without a handicap the boost notice ends as soon as it is asked for.
TEST_F(MatchCutInPicture, WithoutAHandicapNoBoostShows) {
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 2, true);
    const auto effect = [&] { return dynamic_cast<const Gumo::P2P::Effect2PBase*>(match->GetScene()->GetEffect()); };
    const auto calling = [&] { return effect() != nullptr && effect()->GetGameStartTask() != nullptr; };
    ASSERT_TRUE(StepsUntil(match, kFrameLimit, calling));
    const auto called = [&] { return effect()->GetGameStartTask() == nullptr; };
    ASSERT_TRUE(StepsUntil(match, kFrameLimit, called));
    Steps(match, 2);
    EXPECT_EQ(effect()->GetInfoBoostTask(), nullptr);
}

// A mixed match's start call and boost notices are the mixed match's own tasks, a blob
// match's the blob match's; both play out, the call first.
TEST_F(MatchCutInPicture, EachSceneShowsItsOwnStartCallAndBoost) {
    const struct {
        int32_t kind;
        bool mixed;
    } cases[] = {{Gumo::kKindMixedActive, true}, {Gumo::kKindGumoVersusKlotan, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        matches_.clear();
        GameState::Get().playerSetups[0].leagueBits = 2;
        GameState::Get().playerSetups[1].leagueBits = 1;
        HeadlessMatch* match = StartMatch(c.kind, 2, true);
        const auto effect = [&] { return match->GetScene()->GetEffectManager(); };
        const auto calling = [&] { return effect() != nullptr && effect()->GetGameStartTask() != nullptr; };
        ASSERT_TRUE(StepsUntil(match, kFrameLimit, calling));
        const TaskBase* call = effect()->GetGameStartTask();
        EXPECT_EQ(dynamic_cast<const KloGumo::P2P::GameStartEffectTask*>(call) != nullptr, c.mixed);
        EXPECT_EQ(dynamic_cast<const Gumo::P2P::GameStartEffectTask*>(call) != nullptr, !c.mixed);
        const auto boosting = [&] { return effect()->GetInfoBoostTask() != nullptr; };
        ASSERT_TRUE(StepsUntil(match, 2 * kFrameLimit, boosting)) << "no boost after the call";
        EXPECT_EQ(effect()->GetGameStartTask(), nullptr) << "the call ended before the boost";
        const auto* boost = dynamic_cast<const Gumo::P2P::InfoBoostEffectTask*>(effect()->GetInfoBoostTask());
        ASSERT_NE(boost, nullptr);
        EXPECT_EQ(dynamic_cast<const KloGumo::P2P::InfoBoostEffectTask*>(boost) != nullptr, c.mixed);
        EXPECT_EQ(boost->GetNoticeCount(), 2u);
        EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    }
}

// A handicapped match drawn with its boost notice plays exactly as the same match undrawn.
TEST_F(MatchCutInPicture, DrawingTheBoostNeverChangesTheMatch) {
    GameState::Get().playerSetups[0].leagueBits = 3;
    ExpectDrawingNeverChanges(Gumo::kKindGumoVersusKlotan, 2, 900, 0b01);
}

// Matches of two and four players drawn with their start calls and cut-ins play exactly as
// the same matches with nothing drawn.
TEST_F(MatchCutInPicture, DrawingTheCutInsNeverChangesTheMatch) {
    ExpectDrawingNeverChanges(Gumo::kKindGumoVersusKlotan, 2, 1500);
    ExpectDrawingNeverChanges(Gumo::kKindGumoVersusKlotan, 2, 900, 0b11);
    ExpectDrawingNeverChanges(Gumo::kKindGumoVersusKlotan, 4, 1200);
}

// The four-block notices on their layout: a spin double and a back-to-back over the left
// field, a consecutive-clear count past its cap over the right one.
TEST_F(MatchLayoutPicture, FourBlockNoticesOverTheirFields) {
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 2, true, 0b11);
    StepToPlay(match);
    Steps(match, 300);
    Gumo::Effect::Base* effect = match->GetScene()->GetEffect();
    ASSERT_NE(effect, nullptr);
    const auto taskOf = [&](Gumo::Effect::Base::ClearDisplay* notice) {
        return static_cast<Klotan::P2P::KeptNotice*>(notice)->GetNotice();
    };
    effect->RequestTSpin(0)->Request(0, 2);
    effect->RequestBackToBack(0)->Request(0, 0);
    effect->RequestRen(1)->Request(0, 150);
    Steps(match, 12);
    const Klotan::P2P::NoticeScene* spin = taskOf(effect->RequestTSpin(0));
    const Klotan::P2P::NoticeScene* ren = taskOf(effect->RequestRen(1));
    ASSERT_NE(spin, nullptr);
    ASSERT_NE(ren, nullptr);
    ASSERT_NE(spin->GetPlayer(), nullptr);
    ASSERT_NE(ren->GetPlayer(), nullptr);
    EXPECT_EQ(spin->GetSceneName(), "Tspindouble_2p");
    EXPECT_TRUE(spin->IsPlaying());
    EXPECT_LT(spin->GetPlayer()->position[0], ren->GetPlayer()->position[0]) << "each over its own field";
    const Orvanite::Cast* count = ren->GetPlayer()->GetLayer("ren_2p").FindCast("grfont_01");
    ASSERT_NE(count, nullptr);
    for (const Orvanite::Cast* digit : count->GetChildren()) {
        EXPECT_FALSE(digit->IsHidden());
        EXPECT_EQ(digit->GetCropIndex(0), 9) << "150 shows as 99";
    }
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_klotan_2p_notices"), "");
    // A mini spin shows at most two lines, in place of the spin before; every notice hides
    // once it has played.
    effect->RequestTSpin(0)->Request(Klotan::P2P::KeptNotice::kSpinMini, 3);
    EXPECT_FALSE(spin->IsPlaying());
    spin = taskOf(effect->RequestTSpin(0));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->GetSceneName(), "Tspinminidouble_2p");
    ASSERT_NE(spin->GetPlayer(), nullptr);
    EXPECT_TRUE(spin->IsPlaying());
    Steps(match, 120);
    EXPECT_FALSE(spin->IsPlaying());
    EXPECT_FALSE(ren->IsPlaying());
    EXPECT_TRUE(spin->GetPlayer()->IsHidden());
}

// The kept notices are built, hidden, with their player's field display: a game's first request
// plays the notice already there and builds nothing.
TEST_F(MatchLayoutPicture, FourBlockKeptNoticesAreBuiltWithTheirFields) {
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 2, true, 0b11);
    StepToPlay(match);
    Gumo::Effect::Base* effect = match->GetScene()->GetEffect();
    ASSERT_NE(effect, nullptr);
    for (uint8_t p = 0; p < 2; ++p) {
        for (Gumo::Effect::Base::ClearDisplay* notice : {effect->RequestRen(p), effect->RequestBackToBack(p)}) {
            auto* kept = static_cast<Klotan::P2P::KeptNotice*>(notice);
            const Klotan::P2P::NoticeScene* scene = kept->GetNotice();
            ASSERT_NE(scene, nullptr) << int{p};
            ASSERT_NE(scene->GetPlayer(), nullptr) << int{p};
            EXPECT_FALSE(scene->IsPlaying());
            EXPECT_TRUE(scene->GetPlayer()->IsHidden());
            const TaskBase* task = kept->GetTask();
            const OrvaniteScenePlayer* player = scene->GetPlayer();
            kept->Request(0, 3);
            EXPECT_EQ(kept->GetTask(), task);
            EXPECT_EQ(kept->GetNotice()->GetPlayer(), player);
            EXPECT_TRUE(kept->GetNotice()->IsPlaying());
        }
    }
}

// Four four-block players share the screen: every notice takes its four-field scene, over the
// field of its player's slot.
TEST_F(MatchLayoutPicture, FourBlockNoticesOnFourFields) {
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 4, true, 0b1111);
    StepToPlay(match);
    Steps(match, 300);
    Gumo::Effect::Base* effect = match->GetScene()->GetEffect();
    ASSERT_NE(effect, nullptr);
    effect->RequestTSpin(0)->Request(Klotan::P2P::KeptNotice::kSpinMini, 1);
    effect->RequestBackToBack(1)->Request(0, 0);
    effect->RequestRen(2)->Request(0, 5);
    effect->RequestTSpin(3)->Request(0, 3);
    Steps(match, 12);
    float lastX = -1.0f;
    const char* scenes[] = {"Tspinminisingle_4p", "backtoback_4p", "ren_4p", "Tspintriple_4p"};
    for (uint8_t p = 0; p < 4; ++p) {
        Gumo::Effect::Base::ClearDisplay* notice = p == 1 ? effect->RequestBackToBack(p)
                                                   : p == 2 ? effect->RequestRen(p)
                                                            : effect->RequestTSpin(p);
        const Klotan::P2P::NoticeScene* task = static_cast<Klotan::P2P::KeptNotice*>(notice)->GetNotice();
        ASSERT_NE(task, nullptr) << int{p};
        ASSERT_NE(task->GetPlayer(), nullptr) << int{p};
        EXPECT_EQ(task->GetSceneName(), scenes[p]);
        EXPECT_GT(task->GetPlayer()->position[0], lastX) << "slot " << int{p} << " stands right of the one before";
        lastX = task->GetPlayer()->position[0];
    }
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_klotan_4p_notices"), "");
}

// The first live task of a type under a task.
template <typename T>
T* LiveChildOf(TaskBase* parent) {
    for (TaskBase* t = parent != nullptr ? parent->GetFirstChild() : nullptr; t != nullptr; t = t->GetNextSibling()) {
        auto* found = dynamic_cast<T*>(t);
        if (found != nullptr && !t->IsDead()) return found;
    }
    return nullptr;
}

// The four-block rules field a player's display shows (null for a blob display).
Klotan::Field::KlotanFieldClassic* KlotanRulesOf(HeadlessMatch* match, uint8_t player) {
    Gumo::P2P::Field2PBase* display = match->GetScene()->GetField(player);
    return display != nullptr ? Klotan::P2P::GetKlotanField(*display, Klotan::P2P::kSelectorRules) : nullptr;
}

// Two four-block fields with their next and hold boxes, a piece held on each side: the left
// field's landed piece flashes, the right field ruffles.
TEST_F(MatchLayoutPicture, FourBlockDropAndRufflingOverTheirFields) {
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 2, true, 0b11);
    StepToPlay(match);
    Steps(match, 300);
    const auto holding = [&] {
        for (uint8_t p = 0; p < 2; ++p) {
            const Klotan::Field::KlotanFieldClassic* rules = KlotanRulesOf(match, p);
            if (rules == nullptr || rules->GetHeldPiece() == nullptr) return false;
        }
        return true;
    };
    ASSERT_TRUE(StepsUntil(match, 3000, holding)) << "no piece held on both sides";
    // The flashes of the piece that landed last on the left, as the rules ask at its landing.
    Klotan::Field::KlotanFieldClassic* left = KlotanRulesOf(match, 0);
    const Klotan::KlotanPiece* falling = left->GetCurrentPiece();
    ASSERT_TRUE(StepsUntil(match, 600, [&] { return left->GetCurrentPiece() != falling; })) << "no piece landed";
    ASSERT_NE(left->GetLastPlacedPiece(), nullptr);
    new Klotan::P2P::KloBlockDropEffTask(match->GetScene()->GetField(0), left->GetLastPlacedPiece());
    Gumo::Effect::Base* effect = match->GetScene()->GetEffect();
    ASSERT_NE(effect, nullptr);
    effect->RequestRuffling(1, 5);
    const auto* drop = LiveChildOf<Klotan::P2P::KloBlockDropEffTask>(match->GetScene()->GetField(0));
    const auto* ruffle = LiveChildOf<Klotan::P2P::KloRufflingEffTask>(match->GetScene()->GetField(1));
    ASSERT_NE(drop, nullptr);
    ASSERT_NE(ruffle, nullptr);
    ASSERT_EQ(drop->GetPlayerCount(), 4u) << "a flash per block";
    for (uint32_t i = 0; i < drop->GetPlayerCount(); ++i) EXPECT_NE(drop->GetPlayer(i), nullptr) << i;
    ASSERT_NE(ruffle->GetPlayer(0), nullptr);
    Steps(match, 5);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_klotan_2p_block_effects"), "");
}

// The charge warning takes its place from the two-field layout whatever the field count; drawn
// at a smaller field's scale, its place is scaled about the screen's centre, not its corner.
TEST_F(MatchLayoutPicture, AScaledChargeWarningStandsAtItsPlaceScaledAboutTheCentre) {
    Gumo::Vec2 fullSized;
    for (uint8_t players : {2, 4}) {
        SCOPED_TRACE(int{players});
        matches_.clear();
        HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, players, true);
        StepToPlay(match);
        Gumo::Effect::Base* effect = match->GetScene()->GetEffect();
        ASSERT_NE(effect, nullptr);
        auto* warning = dynamic_cast<Gumo::P2P::ChargeWarningEffectTask*>(effect->RequestChargeWarning(0));
        ASSERT_NE(warning, nullptr);
        ASSERT_NE(warning->GetPlayer(), nullptr);
        const OrvaniteScenePlayer& scene = *warning->GetPlayer();
        const Gumo::Vec2 scale{scene.scale[0], scene.scale[1]};
        EXPECT_FLOAT_EQ(scale.x, match->GetScene()->GetField(0)->GetInnerRect().cellScale.x);
        EXPECT_FLOAT_EQ(scale.y, match->GetScene()->GetField(0)->GetInnerRect().cellScale.y);
        if (players == 2) {
            ASSERT_FLOAT_EQ(scale.x, 1.0f);
            ASSERT_FLOAT_EQ(scale.y, 1.0f);
            fullSized = SceneCornerOf(scene);
            continue;
        }
        ASSERT_LT(scale.x, 1.0f) << "the four fields are drawn smaller";
        const Gumo::Vec2 expected = ScaledTowardTheCentre(fullSized, scale);
        EXPECT_NEAR(SceneCornerOf(scene).x, expected.x, 0.01f);
        EXPECT_NEAR(SceneCornerOf(scene).y, expected.y, 0.01f);
    }
}

// Each layout block effect plays its scene once and ends with it; a drop asked for without a
// piece in play ends at once.
TEST_F(MatchLayoutPicture, BlockLayoutEffectsEndWithTheirScenes) {
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 2, true, 0b11);
    StepToPlay(match);
    ASSERT_TRUE(StepsUntil(match, 600, [&] { return KlotanRulesOf(match, 0)->GetCurrentPiece() != nullptr; }));
    Gumo::Effect::Base* effect = match->GetScene()->GetEffect();
    TaskBase* display = match->GetScene()->GetField(0);
    const struct {
        uint32_t ruffles;  // 0: a drop
        int frames;        // the length of its scene's animation
    } cases[] = {{0, 14}, {2, 30}, {5, 36}, {9, 42}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ruffles);
        if (c.ruffles == 0) effect->RequestBlockDrop(0, {});
        else effect->RequestRuffling(0, c.ruffles);
        const auto* task = LiveChildOf<Klotan::P2P::BlockLayoutEffTask>(display);
        ASSERT_NE(task, nullptr);
        ASSERT_NE(task->GetPlayer(0), nullptr);
        Steps(match, c.frames - 2);
        EXPECT_EQ(LiveChildOf<Klotan::P2P::BlockLayoutEffTask>(display), task) << "still playing";
        Steps(match, 4);
        EXPECT_EQ(LiveChildOf<Klotan::P2P::BlockLayoutEffTask>(display), nullptr) << "ended with its scene";
        Steps(match, 1);
    }
    // Without a piece there is nothing to flash.
    const auto* empty = new Klotan::P2P::KloBlockDropEffTask(match->GetScene()->GetField(1), nullptr);
    EXPECT_EQ(empty->GetPlayerCount(), 0u);
    Step(match);
    EXPECT_EQ(LiveChildOf<Klotan::P2P::KloBlockDropEffTask>(match->GetScene()->GetField(1)), nullptr);
}

// A swap match: the blob side's vanishing cell over the blob field in play, mid-way; the
// four-block side's vanish has no four-block display to show on while the blob side is shown.
TEST_F(MatchLayoutPicture, ASwapFieldsVanishingCell) {
    HeadlessMatch* match = StartMatch(Gumo::kKindSwap, 2, true, 0b11);
    StepToPlay(match);
    Steps(match, 120);
    Gumo::Effect::Base* effect = match->GetScene()->GetEffect();
    ASSERT_NE(effect, nullptr);
    Gumo::P2P::Field2PBase* display = match->GetScene()->GetField(0);
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(dynamic_cast<Klotan::P2P::Field2P*>(display), nullptr) << "the blob side starts in front";
    constexpr uint32_t kColumns = 8;
    effect->RequestGumoBlockVanishSwap(0, 3 + 4 * kColumns);
    effect->RequestBlockVanishSwap(0, 1, 2, 11, 12);
    const auto* vanish = LiveChildOf<Klotan::P2P::GumoBlockVanishSwapEffTask>(display);
    ASSERT_NE(vanish, nullptr);
    ASSERT_NE(vanish->GetPlayer(0), nullptr);
    EXPECT_EQ(LiveChildOf<Klotan::P2P::KloBlockVanishSwapEffTask>(display), nullptr);
    Steps(match, 8);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_swap_2p_vanish"), "");
}

// A drawn swap match: the countdown, and each slot's blob and four-block displays exchanged
// on screen.
class MatchSwapPicture : public MatchScenePicture {
protected:
    void SetUp() override {
        MatchScenePicture::SetUp();
        if (HasFatalFailure()) return;
        Swap::P2P::AddSwapDisplays(makers_);
    }

    // The first swap slot of a two-player swap match in play: its mode and the displays of
    // its blob and its four-block side.
    struct SwapSlot {
        HeadlessMatch* match = nullptr;
        Swap::P2P::SwapMode2P* mode = nullptr;
        Gumo::P2P::GumoField2P* blob = nullptr;
        Klotan::P2P::Field2P* klotan = nullptr;
    };
    void StartSwapSlotInPlay(SwapSlot* slot) {
        slot->match = StartMatch(Gumo::kKindSwap, 2, true, 0b11);
        StepToPlay(slot->match);
        slot->mode = dynamic_cast<Swap::P2P::SwapMode2P*>(slot->match->GetScene()->GetMode());
        ASSERT_NE(slot->mode, nullptr);
        slot->match->Step();
        slot->blob = dynamic_cast<Gumo::P2P::GumoField2P*>(slot->mode->GetSideDisplay(0, 0));
        slot->klotan = dynamic_cast<Klotan::P2P::Field2P*>(slot->mode->GetSideDisplay(0, 1));
        ASSERT_NE(slot->blob, nullptr);
        ASSERT_NE(slot->klotan, nullptr);
    }
};

// A slot's swap field holds the pair's two displays: at game start the blob field large and the
// four-block one at 0.62 at its small corner; the sides switched directly, the blob field at 0.56
// at its own corner. The small place it names is always that of the field that shrinks next.
TEST_F(MatchSwapPicture, TheSwapFieldLaysOutItsPairsTwoDisplays) {
    SwapSlot slot;
    ASSERT_NO_FATAL_FAILURE(StartSwapSlotInPlay(&slot));
    const Swap::P2P::Field2P::Field2P* field = slot.mode->GetSwapField(0);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetBlobDisplay(), slot.blob);
    EXPECT_EQ(field->GetKlotanDisplay(), slot.klotan);
    const bool odd = (slot.blob->GetDisplaySlot() & 1u) != 0;
    const Gumo::Vec2 blobSmall = odd ? Gumo::Vec2{-264.0f, 346.0f} : Gumo::Vec2{442.0f, 346.0f};
    const Gumo::Vec2 klotanSmall = odd ? Gumo::Vec2{-264.0f, 290.0f} : Gumo::Vec2{398.0f, 290.0f};
    EXPECT_TRUE(field->IsActiveFieldLarger());
    EXPECT_FALSE(field->IsInactiveFieldLarger());
    EXPECT_FLOAT_EQ(slot.klotan->GetScale().x, 0.62f);
    EXPECT_FLOAT_EQ(slot.klotan->GetInnerRect().origin.x, klotanSmall.x);
    EXPECT_FLOAT_EQ(slot.klotan->GetInnerRect().origin.y, klotanSmall.y);
    EXPECT_FLOAT_EQ(slot.blob->GetScale().x, 1.0f);
    EXPECT_FLOAT_EQ(field->GetSmallOrigin().x, blobSmall.x);
    EXPECT_FLOAT_EQ(field->GetSmallOrigin().y, blobSmall.y);
    slot.mode->SwitchFieldsNow(0);
    EXPECT_TRUE(field->IsInactiveFieldLarger());
    EXPECT_FLOAT_EQ(slot.blob->GetScale().x, 0.56f);
    EXPECT_FLOAT_EQ(slot.blob->GetInnerRect().origin.x, blobSmall.x);
    EXPECT_FLOAT_EQ(slot.blob->GetInnerRect().origin.y, blobSmall.y);
    EXPECT_FLOAT_EQ(slot.klotan->GetScale().x, 1.0f);
    EXPECT_FLOAT_EQ(slot.klotan->GetInnerRect().origin.x, 0.0f);
    EXPECT_FLOAT_EQ(field->GetSmallOrigin().x, klotanSmall.x);
    EXPECT_FLOAT_EQ(field->GetSmallOrigin().y, klotanSmall.y);
}

TEST_F(MatchSwapPicture, AnExchangeMidWayShowsBothFieldsCrossing) {
    HeadlessMatch* match = StartMatch(Gumo::kKindSwap, 2, true, 0b11);
    StepToPlay(match);
    auto* mode = dynamic_cast<Swap::P2P::SwapMode2P*>(match->GetScene()->GetMode());
    ASSERT_NE(mode, nullptr);
    match->Step();
    ASSERT_NE(mode->GetSideDisplay(0, 0), nullptr);
    ASSERT_NE(mode->GetSideDisplay(0, 1), nullptr) << "the four-block side has its own display";
    // Before the first exchange the blob field is large and the four-block field small beside it.
    EXPECT_FLOAT_EQ(mode->GetSideDisplay(0, 1)->GetScale().x, 0.62f);
    EXPECT_FLOAT_EQ(mode->GetSideDisplay(0, 1)->GetInnerRect().origin.x, 398.0f);
    EXPECT_EQ(mode->GetDisplayFront(0), Gumo::GameMode::SwapMode::FrontSide::kBlob);
    // Only the large field shows the next pieces of the side in play.
    EXPECT_FALSE(mode->GetSideDisplay(0, 0)->IsNextHidden());
    EXPECT_TRUE(mode->GetSideDisplay(0, 1)->IsNextHidden());
    const Swap::P2P::Field2pSwap* animator = mode->GetSwapAnimator(0);
    ASSERT_NE(animator, nullptr);
    // The first exchange comes after an interval of at most 30 seconds.
    constexpr int kExchangeLimit = 2400;
    for (int i = 0; i < kExchangeLimit && !animator->GetMotion().IsRunning(); ++i) match->Step();
    ASSERT_TRUE(animator->GetMotion().IsRunning());
    for (int f = 0; f < 8; ++f) match->Step();
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_swap_2p_exchange"), "");
    for (int f = 0; f < 30 && animator->GetMotion().IsRunning(); ++f) match->Step();
    EXPECT_FALSE(animator->GetMotion().IsRunning());
    EXPECT_EQ(mode->GetDisplayFront(0), Gumo::GameMode::SwapMode::FrontSide::kKlotan);
    EXPECT_FLOAT_EQ(mode->GetSideDisplay(0, 0)->GetScale().x, 0.56f);
    EXPECT_FLOAT_EQ(mode->GetSideDisplay(0, 0)->GetInnerRect().origin.y, 346.0f);
    EXPECT_FLOAT_EQ(mode->GetSideDisplay(0, 1)->GetScale().x, 1.0f);
    EXPECT_TRUE(mode->GetSideDisplay(0, 0)->IsNextHidden());
    EXPECT_FALSE(mode->GetSideDisplay(0, 1)->IsNextHidden());
}

// A swap slot's parts: the small field shows the cover border instead of its frame, and only
// the large field draws its next pieces; the four-block box holds three previews. The parts
// change sides with the exchange.
TEST_F(MatchSwapPicture, OnlyTheLargeFieldDrawsItsPlayPartsAndTheSmallOneItsBorder) {
    SwapSlot slot;
    ASSERT_NO_FATAL_FAILURE(StartSwapSlotInPlay(&slot));
    HeadlessMatch* match = slot.match;
    Swap::P2P::SwapMode2P* mode = slot.mode;
    Gumo::P2P::GumoField2P* blob = slot.blob;
    Klotan::P2P::Field2P* klotan = slot.klotan;
    const auto* blobBg = dynamic_cast<const Swap::P2P::FieldBgGumo2P*>(blob->GetBackground());
    const auto* klotanBg = dynamic_cast<const Swap::P2P::FieldBgKlo2P*>(klotan->GetKlotanBackground());
    const auto* klotanNext = dynamic_cast<const Swap::P2P::NextObj::NextKlotan2P*>(klotan->GetKlotanNext());
    ASSERT_NE(blobBg, nullptr) << "the blob side is built with the swap parts";
    ASSERT_NE(klotanBg, nullptr) << "the four-block side is built with the swap parts";
    ASSERT_NE(klotanNext, nullptr);
    EXPECT_NE(dynamic_cast<const Swap::P2P::FieldGumo2P*>(blob->GetBlobLayer()), nullptr);
    EXPECT_EQ(klotanNext->GetShownPreviews(), 3u);
    EXPECT_TRUE(Swap::P2P::IsLargeField(*blob, 0));
    EXPECT_FALSE(Swap::P2P::IsLargeField(*klotan, 1));
    EXPECT_EQ(blob->GetBlobLayer()->GetPriority(), 55);
    EXPECT_EQ(klotan->GetBlockLayer()->GetPriority(), 41);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(blobBg->GetCoverDraws(), 0u);
    EXPECT_EQ(klotanBg->GetCoverDraws(), 1u);
    EXPECT_EQ(klotanBg->GetFrameDraws(), 0u) << "the small four-block field shows its border only";
    const Swap::P2P::Field2pSwap* animator = mode->GetSwapAnimator(0);
    constexpr int kExchangeLimit = 2400;
    for (int i = 0; i < kExchangeLimit && !animator->GetMotion().IsRunning(); ++i) match->Step();
    ASSERT_TRUE(animator->GetMotion().IsRunning());
    for (int f = 0; f < 40 && animator->GetMotion().IsRunning(); ++f) match->Step();
    ASSERT_FALSE(animator->GetMotion().IsRunning());
    EXPECT_FALSE(Swap::P2P::IsLargeField(*blob, 0));
    EXPECT_TRUE(Swap::P2P::IsLargeField(*klotan, 1));
    EXPECT_EQ(blob->GetBlobLayer()->GetPriority(), 41);
    EXPECT_EQ(klotan->GetBlockLayer()->GetPriority(), 55);
    // A second into the four-block turn: its pieces and three previews, the blob field small.
    for (int f = 0; f < 60; ++f) match->Step();
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(blobBg->GetCoverDraws(), 1u);
    EXPECT_EQ(klotanBg->GetCoverDraws(), 1u);
    EXPECT_GT(klotanBg->GetFrameDraws(), 0u) << "the large four-block field is framed";
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_swap_2p_four_block_turn"), "");
}

// A swap slot's garbage warnings: the blob one reads the pair's blob player's gauge whichever
// side is in play and shows only while the blob field is large; the four-block one stands
// eight units lower than a plain four-block field's.
TEST_F(MatchSwapPicture, TheWarningsFollowTheirOwnSideOfThePair) {
    SwapSlot slot;
    ASSERT_NO_FATAL_FAILURE(StartSwapSlotInPlay(&slot));
    HeadlessMatch* match = slot.match;
    Swap::P2P::SwapMode2P* mode = slot.mode;
    Gumo::P2P::GumoField2P* blob = slot.blob;
    Klotan::P2P::Field2P* klotan = slot.klotan;
    const auto* blobWarning = dynamic_cast<const Swap::P2P::WarningOjama::GumoWarningOjama2P*>(blob->GetWarning(0));
    const auto* klotanWarning =
        dynamic_cast<const Swap::P2P::WarningOjama::KlotanWarningOjama2P*>(klotan->GetKlotanWarning());
    ASSERT_NE(blobWarning, nullptr) << "the blob side is built with the swap warning";
    ASSERT_NE(klotanWarning, nullptr) << "the four-block side is built with the swap warning";
    EXPECT_FLOAT_EQ(klotanWarning->GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(klotanWarning->GetPosition().y, Swap::P2P::WarningOjama::KlotanWarningOjama2P::kSwapDrop);
    EXPECT_FLOAT_EQ(blobWarning->GetPosition().y, 0.0f);
    const Gumo::Player::GumoPlayerBase* blobPlayer = mode->GetSidePlayer(0, 0);
    ASSERT_NE(blobPlayer, nullptr);
    EXPECT_EQ(blobWarning->GetOjamaGauge(), blobPlayer->GetOjamaGauge(0));
    EXPECT_TRUE(blobWarning->IsGumoFieldLarge());
    EXPECT_GT(DrawFrame(), 0u);
    const Swap::P2P::Field2pSwap* animator = mode->GetSwapAnimator(0);
    ASSERT_NE(animator, nullptr);
    constexpr int kExchangeLimit = 2400;
    for (int i = 0; i < kExchangeLimit && !animator->GetMotion().IsRunning(); ++i) match->Step();
    ASSERT_TRUE(animator->GetMotion().IsRunning());
    for (int f = 0; f < 40 && animator->GetMotion().IsRunning(); ++f) match->Step();
    ASSERT_FALSE(animator->GetMotion().IsRunning());
    EXPECT_FALSE(blobWarning->IsGumoFieldLarge()) << "the four-block field is in play";
    EXPECT_EQ(blobWarning->GetOjamaGauge(), blobPlayer->GetOjamaGauge(0))
        << "still the blob player's gauge while the four-block side plays";
    EXPECT_GT(DrawFrame(), 0u);
}


// The exchange on screen takes the rules' own turn: the match plays exactly as the same match
// without displays, through more than one exchange.
TEST_F(MatchSwapPicture, DrawingTheExchangesNeverChangesTheMatch) {
    ExpectDrawingNeverChanges(Gumo::kKindSwap, 2, 3300, 0b11);
}

// A swap match of three or four players with the program's registration of the swap displays.
class MatchSwapFourPicture : public MatchScenePicture {
protected:
    void SetUp() override {
        MatchScenePicture::SetUp();
        if (HasFatalFailure()) return;
        Swap::P8P::AddSwapDisplays(makers_);
    }
};

// Four swap players: every slot's field in play large in its place and the other one small
// beside it; slot 2 puts its blob field at (969, 326) at 0.83 and its small four-block field's
// top-left at (1302, 326). After the first exchange the four-block field is the large one.
TEST_F(MatchSwapFourPicture, FourPlayersShowBothFieldsOfEverySlot) {
    HeadlessMatch* match = StartMatch(Gumo::kKindSwap, 4, true, 0b1111);
    StepToPlay(match);
    auto* mode = dynamic_cast<Swap::P8P::SwapMode8P*>(match->GetScene()->GetMode());
    ASSERT_NE(mode, nullptr) << "four players get the four-field swap mode";
    match->Step();
    const Gumo::Manager* manager = match->GetScene()->GetManager();
    ASSERT_NE(manager, nullptr);
    const uint32_t index = manager->GetSidePlayer(2);
    const Gumo::P2P::Field2PBase* blob = mode->GetSideDisplay(index, 0);
    const Gumo::P2P::Field2PBase* klotan = mode->GetSideDisplay(index, 1);
    ASSERT_NE(blob, nullptr);
    ASSERT_NE(klotan, nullptr) << "the four-block side has its own display";
    EXPECT_FLOAT_EQ(blob->GetPosition().x, 969.0f);
    EXPECT_FLOAT_EQ(blob->GetPosition().y, 326.0f);
    EXPECT_FLOAT_EQ(blob->GetScale().x, 0.83f);
    EXPECT_FLOAT_EQ(klotan->GetScale().x, 0.37f);
    EXPECT_FLOAT_EQ(klotan->GetPosition().x + klotan->GetInnerRect().origin.x, 1302.0f);
    EXPECT_FLOAT_EQ(klotan->GetPosition().y + klotan->GetInnerRect().origin.y, 326.0f);
    EXPECT_FALSE(blob->IsNextHidden());
    EXPECT_TRUE(klotan->IsNextHidden());
    // The slot's swap field holds the pair's two displays and knows the blob one is the larger;
    // the field that shrinks next is the blob one, to its small place.
    const Swap::P8P::Field8P::Field8P* swapField = mode->GetSwapField(index);
    ASSERT_NE(swapField, nullptr);
    EXPECT_EQ(swapField->GetBlobDisplay(), blob);
    EXPECT_EQ(swapField->GetKlotanDisplay(), klotan);
    EXPECT_FLOAT_EQ(swapField->GetPosition().x, 969.0f);
    EXPECT_TRUE(swapField->IsActiveFieldLarger());
    EXPECT_FALSE(swapField->IsInactiveFieldLarger());
    EXPECT_FLOAT_EQ(swapField->GetSmallOrigin().x, 1294.0f - 969.0f);
    EXPECT_FLOAT_EQ(swapField->GetSmallOrigin().y, 0.0f);
    // The stage behind the fields is the blob side's while the first slot plays its blobs; the
    // four-field swap background made both sides' stages in place of the match's own.
    const auto* background = dynamic_cast<const Swap::P8P::Bg8P*>(Gumo::P8P::Bg8P::GetCurrent());
    ASSERT_NE(background, nullptr) << "the swap kind has its own four-field background";
    EXPECT_EQ(background->GetStageId(), Swap::P8P::SwapMode8P::kBlobStage);
    EXPECT_EQ(background->GetShownStage(), Swap::P8P::Bg8P::kBlobStage);
    EXPECT_EQ(background->GetPreloaded(0), nullptr) << "no third stage is kept";
    EXPECT_NE(background->GetPreloaded(1), nullptr) << "the four-block side's stage waits hidden";
    EXPECT_FALSE(mode->IsKlotanStageShown());
    const Swap::P2P::Field2pSwap* animator = mode->GetSwapAnimator(0);
    ASSERT_NE(animator, nullptr);
    EXPECT_NE(dynamic_cast<const Swap::P8P::Field8pSwap*>(animator), nullptr);
    EXPECT_NE(dynamic_cast<const Swap::P8P::cPinchFadeDraw*>(mode->GetPinchFade(blob->GetDisplaySlot())), nullptr)
        << "the four-field slots have the four-field pinch fade";
    constexpr int kWellIntoPlay = 600;
    for (int i = 0; i < kWellIntoPlay; ++i) match->Step();
    ASSERT_FALSE(animator->GetMotion().IsRunning()) << "the first exchange comes later";
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_swap_4p_middle"), "");
    constexpr int kExchangeLimit = 2400;
    for (int i = 0; i < kExchangeLimit && !animator->GetMotion().IsRunning(); ++i) match->Step();
    ASSERT_TRUE(animator->GetMotion().IsRunning());
    for (int f = 0; f < 30 && animator->GetMotion().IsRunning(); ++f) match->Step();
    match->Step();
    EXPECT_EQ(mode->GetDisplayFront(0), Gumo::GameMode::SwapMode::FrontSide::kKlotan);
    EXPECT_TRUE(mode->IsKlotanStageShown());
    EXPECT_EQ(background->GetStageId(), Swap::P8P::SwapMode8P::kKlotanStage);
    EXPECT_FLOAT_EQ(mode->GetSideDisplay(0, 1)->GetScale().x, 0.83f);
    EXPECT_FLOAT_EQ(mode->GetSideDisplay(0, 0)->GetScale().x, 0.37f);
    const Swap::P8P::Field8P::Field8P* first = mode->GetSwapField(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsInactiveFieldLarger());
    const uint8_t slot0 = first->GetDisplaySlot();
    EXPECT_FLOAT_EQ(first->GetSmallOrigin().x, Swap::P8P::FourPlayerLayout().KlotanSmallOrigin(slot0).x)
        << "the four-block field shrinks next";
    EXPECT_FLOAT_EQ(first->GetSmallOrigin().y, Swap::P8P::FourPlayerLayout().KlotanSmallOrigin(slot0).y);
}

// The stage behind the four fields follows the first slot still in play: once player 0's pair
// is over it follows player 1, whose four-block field is the large one.
TEST_F(MatchSwapFourPicture, TheStageFollowsTheFirstPairStillInPlay) {
    HeadlessMatch* match = StartMatch(Gumo::kKindSwap, 4, true, 0b1111);
    StepToPlay(match);
    auto* mode = dynamic_cast<Swap::P8P::SwapMode8P*>(match->GetScene()->GetMode());
    ASSERT_NE(mode, nullptr);
    for (int i = 0; i < 60; ++i) match->Step();
    mode->SwitchFieldsNow(1);
    ASSERT_TRUE(mode->GetSwapField(1)->IsInactiveFieldLarger()) << "player 1 shows its four-block field large";
    ASSERT_TRUE(mode->GetSwapField(0)->IsActiveFieldLarger());
    match->Step();
    EXPECT_FALSE(mode->IsKlotanStageShown()) << "player 0 is followed while it plays";
    Gumo::Player::GumoPlayerBase* blob0 = mode->GetSidePlayer(0, 0);
    ASSERT_NE(blob0, nullptr);
    blob0->LoseField();
    const Gumo::GameMode::Swap::SwapPlayers* pair0 = mode->GetPair(0);
    ASSERT_NE(pair0, nullptr);
    for (int i = 0; i < 120 && !pair0->IsFieldOver(); ++i) match->Step();
    ASSERT_TRUE(pair0->IsFieldOver());
    match->Step();
    EXPECT_TRUE(mode->IsKlotanStageShown());
    const Gumo::P8P::Bg8P* background = Gumo::P8P::Bg8P::GetCurrent();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->GetStageId(), Swap::P8P::SwapMode8P::kKlotanStage);
}

// The four-field swap parts: before the first exchange the blob side's next pieces show in
// their box and the four-block side draws none; the four-block previews stand at fixed points
// beside the slot's place. After the exchange the blob box stays, faint and empty, and the
// four-block side shows its three previews.
TEST_F(MatchSwapFourPicture, OnlyTheLargeFieldOfASlotShowsItsNextPieces) {
    HeadlessMatch* match = StartMatch(Gumo::kKindSwap, 4, true, 0b1111);
    StepToPlay(match);
    auto* mode = dynamic_cast<Swap::P8P::SwapMode8P*>(match->GetScene()->GetMode());
    ASSERT_NE(mode, nullptr);
    match->Step();
    auto* blob = dynamic_cast<Gumo::P2P::GumoField2P*>(mode->GetSideDisplay(0, 0));
    auto* klotan = dynamic_cast<Klotan::P2P::Field2P*>(mode->GetSideDisplay(0, 1));
    ASSERT_NE(blob, nullptr);
    ASSERT_NE(klotan, nullptr);
    const auto* blobNext = dynamic_cast<const Swap::P8P::NextObj::NextGumo8P*>(blob->GetNextDisplay());
    const auto* klotanNext = dynamic_cast<const Swap::P8P::NextObj::NextKlotan8P*>(klotan->GetKlotanNext());
    ASSERT_NE(blobNext, nullptr) << "the blob side is built with the four-field swap next display";
    ASSERT_NE(klotanNext, nullptr) << "the four-block side is built with the four-field swap next display";
    EXPECT_NE(dynamic_cast<const Swap::P8P::WarningOjama::GumoWarningOjama8P*>(blob->GetWarning(0)), nullptr);
    const auto* klotanWarning =
        dynamic_cast<const Swap::P8P::WarningOjama::KlotanWarningOjama8P*>(klotan->GetKlotanWarning());
    ASSERT_NE(klotanWarning, nullptr);
    EXPECT_FLOAT_EQ(klotanWarning->GetPosition().x, 6.0f);
    EXPECT_FLOAT_EQ(klotanWarning->GetPosition().y, -8.0f) << "its own place replaces the two-field drop";
    const Gumo::Vec2 place = Swap::P8P::FourPlayerLayout().blobBase[blob->GetDisplaySlot() % 4];
    EXPECT_FLOAT_EQ(klotanNext->GetAnchors()[0].x, place.x + 239.0f);
    EXPECT_FLOAT_EQ(klotanNext->GetAnchors()[0].y, place.y - 85.0f);
    EXPECT_FLOAT_EQ(klotanNext->GetHoldAnchor().x, place.x + 65.0f);
    EXPECT_FLOAT_EQ(klotanNext->GetFurtherAnchor().x, place.x + 106.0f);
    EXPECT_FLOAT_EQ(klotanNext->GetFurtherAnchor().y, place.y - 201.0f);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_FALSE(blobNext->WasFaint());
    EXPECT_TRUE(blobNext->DrewPieces());
    EXPECT_FALSE(klotanNext->IsDrawnThisFrame());
    EXPECT_EQ(klotanNext->GetPreviewsDrawn(), 0u);
    const Swap::P2P::Field2pSwap* animator = mode->GetSwapAnimator(0);
    ASSERT_NE(animator, nullptr);
    constexpr int kExchangeLimit = 2400;
    for (int i = 0; i < kExchangeLimit && !animator->GetMotion().IsRunning(); ++i) match->Step();
    ASSERT_TRUE(animator->GetMotion().IsRunning());
    for (int f = 0; f < 40 && animator->GetMotion().IsRunning(); ++f) match->Step();
    ASSERT_FALSE(animator->GetMotion().IsRunning());
    for (int f = 0; f < 60; ++f) match->Step();
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_TRUE(blobNext->WasFaint()) << "the small blob field keeps its box, faint";
    EXPECT_FALSE(blobNext->DrewPieces());
    EXPECT_TRUE(klotanNext->IsDrawnThisFrame());
    EXPECT_EQ(klotanNext->GetPreviewsDrawn(), 3u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_swap_4p_four_block_turn"), "");
}

// The exchanges of four slots on screen take the rules' own turns.
TEST_F(MatchSwapFourPicture, DrawingTheFourFieldExchangesNeverChangesTheMatch) {
    ExpectDrawingNeverChanges(Gumo::kKindSwap, 4, 2100, 0b1111);
}

// Swap matches in their field layouts: both fields of every player framed, the frames following
// the displays the swap mode moves and scales.
class MatchSwapLayoutPicture : public MatchLayoutPicture {
protected:
    void SetUp() override {
        MatchLayoutPicture::SetUp();
        if (HasFatalFailure()) return;
        Swap::P8P::AddSwapDisplays(makers_);
    }
};

// Two swap players mid-game: the blob side large in its frame with its next panel, score and
// plate, the four-block side small under its thin frame; then an exchange half-way, both frames
// shown at their fields' sizes and the four-block side drawn in front.
TEST_F(MatchSwapLayoutPicture, ATwoPlayerSwapMatchInItsLayout) {
    HeadlessMatch* match = StartMatch(Gumo::kKindSwap, 2, true, 0b11);
    StepToPlay(match);
    Steps(match, 600);
    ASSERT_NE(match->GetScene()->GetFieldLayout(), nullptr);
    auto* mode = dynamic_cast<Swap::P2P::SwapMode2P*>(match->GetScene()->GetMode());
    ASSERT_NE(mode, nullptr);
    const Swap::P2P::Field2pSwap* animator = mode->GetSwapAnimator(0);
    ASSERT_NE(animator, nullptr);
    ASSERT_FALSE(animator->GetMotion().IsRunning());
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_swap_2p_layout"), "");
    ASSERT_TRUE(StepsUntil(match, 2400, [&] { return animator->GetMotion().IsRunning(); }));
    Steps(match, 12);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(Match("match_swap_2p_layout_exchange"), "");
}

// Four swap players: each seat's frame round its field in play, the grid's cells over both
// fields of every seat and a plate with badge and score under each.
TEST_F(MatchSwapLayoutPicture, AFourPlayerSwapMatchInItsLayout) {
    HeadlessMatch* match = StartMatch(Gumo::kKindSwap, 4, true, 0b1111);
    StepToPlay(match);
    Steps(match, 600);
    ASSERT_NE(match->GetScene()->GetFieldLayout(), nullptr);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_swap_4p_layout"), "");
}

// The swap layouts take the rules' messages without changing the match.
TEST_F(MatchSwapLayoutPicture, DrawingTheSwapLayoutsNeverChangesTheMatch) {
    ExpectDrawingNeverChanges(Gumo::kKindSwap, 2, 2100, 0b11);
    ExpectDrawingNeverChanges(Gumo::kKindSwap, 4, 2100, 0b1111);
}

// A drawn party match: the countdown of the game's time over the fields.
class MatchPartyPicture : public MatchScenePicture {
protected:
    void SetUp() override {
        MatchScenePicture::SetUp();
        if (HasFatalFailure()) return;
        Party::P2P::AddPartyDisplays(makers_);
    }
};

// The countdown over the fields, and an item standing in each field cut from the item sheet.
TEST_F(MatchPartyPicture, ThePartyCountdownAndTheItemsInTheFields) {
    HeadlessMatch* match = StartMatch(Gumo::kKindParty, 2, true);
    StepToPlay(match);
    auto* mode = dynamic_cast<Party::P2P::PartyMode2P*>(match->GetScene()->GetMode());
    ASSERT_NE(mode, nullptr);
    for (int i = 0; i < 900; ++i) match->Step();
    EXPECT_TRUE(mode->HasTimer());
    EXPECT_EQ(mode->GetSceneDisplay(), mode);
    ASSERT_NE(mode->GetItemTexture(), nullptr);
    const Gumo::Player::GumoPlayerBase* first = match->GetScene()->GetManager()->GetPlayerRaw(0);
    ASSERT_NE(first, nullptr);
    const std::vector<uint32_t> contents = FieldContents(*first->GetField());
    EXPECT_TRUE(std::any_of(contents.begin(), contents.end(), [](uint32_t cell) {
        const uint32_t kind = cell >> 8 & 0xFF;
        return kind >= Gumo::kKindItemFirst && kind < Gumo::kKindItemFirst + 10;
    })) << "an item stands in the first field";
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_party_2p_middle"), "");
}

// A four-block field's item stands over four cells, cut from its own picture on the sheet.
TEST_F(MatchPartyPicture, AnItemInAFourBlockField) {
    HeadlessMatch* match = StartMatch(Gumo::kKindParty, 2, true, 0b10);
    StepToPlay(match);
    const auto* display = dynamic_cast<Klotan::P2P::Field2P*>(match->GetScene()->GetField(1));
    ASSERT_NE(display, nullptr);
    const Klotan::P2P::FieldBlock2P* layer = display->GetBlockLayer();
    ASSERT_NE(layer, nullptr);
    constexpr int kItemLimit = 1800;
    bool drawnWithItem = false;
    for (int i = 0; i < kItemLimit && !drawnWithItem; ++i) {
        match->Step();
        if (i % 30 != 0) continue;
        DrawFrame();
        drawnWithItem = layer->GetItemCount() > 0;
    }
    ASSERT_TRUE(drawnWithItem) << "an item comes into the four-block field";
    // It falls in from above the field and comes to rest in the stack.
    constexpr int kSettleFrames = 600;
    for (int i = 0; i < kSettleFrames; ++i) match->Step();
    DrawFrame();
    EXPECT_GT(layer->GetItemCount(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_party_2p_klotan_item"), "");
}

// A party match's four-block fields stand on the party backgrounds: the mixed one (with the
// gauge) beside a blob player, the plain one when every player plays four-block. The two-field
// screen gives them no frame sheet, so the field layout frames them; given a sheet, the party
// frame is drawn while the frame is shown.
TEST_F(MatchPartyPicture, FourBlockFieldsStandOnThePartyBackgrounds) {
    HeadlessMatch* mixed = StartMatch(Gumo::kKindParty, 2, true, 0b10);
    StepToPlay(mixed);
    const auto* mixedDisplay = dynamic_cast<Klotan::P2P::Field2P*>(mixed->GetScene()->GetField(1));
    ASSERT_NE(mixedDisplay, nullptr);
    EXPECT_NE(dynamic_cast<const Party::P2P::FieldBgKlo2P_Mix*>(mixedDisplay->GetKlotanBackground()), nullptr)
        << "beside a blob player the four-block field shows the mixed party background";
    matches_.clear();
    HeadlessMatch* match = StartMatch(Gumo::kKindParty, 2, true, 0b11);
    StepToPlay(match);
    auto* mode = dynamic_cast<Party::P2P::PartyMode2P*>(match->GetScene()->GetMode());
    ASSERT_NE(mode, nullptr);
    auto* left = dynamic_cast<Klotan::P2P::Field2P*>(match->GetScene()->GetField(0));
    auto* right = dynamic_cast<Klotan::P2P::Field2P*>(match->GetScene()->GetField(1));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    const auto* leftBg = dynamic_cast<const Party::P2P::FieldBgKlo2P*>(left->GetKlotanBackground());
    const auto* rightBg = dynamic_cast<const Party::P2P::FieldBgKlo2P*>(right->GetKlotanBackground());
    ASSERT_NE(leftBg, nullptr) << "with no blob player the plain party background";
    ASSERT_NE(rightBg, nullptr);
    EXPECT_FALSE(leftBg->IsFlippedX());
    EXPECT_TRUE(rightBg->IsFlippedX()) << "the odd player's plate is mirrored";
    for (int i = 0; i < 600; ++i) match->Step();
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(leftBg->GetFrameDraws(), 0u) << "no frame sheet on the two-field screen";
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_party_2p_four_block_fields"), "");
    ASSERT_NE(mode->GetItemTexture(), nullptr);
    auto* framed = new Party::P2P::FieldBgKlo2P(left, nullptr, mode->GetItemTexture());
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(framed->GetFrameDraws(), 1u) << "a given sheet is drawn as the party frame";
    framed->SetFrameVisible(false);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(framed->GetFrameDraws(), 1u) << "a hidden frame is not drawn";
}

// An item's name over the middle of its player's field, settled after its stretch; a player
// with no field display gets no banner.
TEST_F(MatchPartyPicture, AnItemNameStandsOverItsPlayersField) {
    HeadlessMatch* match = StartMatch(Gumo::kKindParty, 2, true);
    StepToPlay(match);
    auto* mode = dynamic_cast<Party::P2P::PartyMode2P*>(match->GetScene()->GetMode());
    ASSERT_NE(mode, nullptr);
    match->Step();
    EXPECT_FALSE(mode->ShowItemName(3, Gumo::GameMode::Party::kItemReflect));
    mode->NotifyItem(0, Gumo::GameMode::Party::kItemReflect);
    constexpr int kBannerLimit = 10;
    const Party::P2P::cItemNameDraw* banner = nullptr;
    for (int i = 0; i < kBannerLimit && (banner == nullptr || !banner->IsShown()); ++i) {
        match->Step();
        banner = mode->GetItemNameDraw(0);
    }
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->IsShown());
    EXPECT_EQ(banner->GetItem(), Gumo::GameMode::Party::kItemReflect);
    const Gumo::P2P::Field2PBase* field = match->GetScene()->GetField(0);
    const Gumo::P2P::FieldDrawFrame& frame = field->GetInnerRect();
    EXPECT_FLOAT_EQ(banner->GetPosition().x, field->GetPosition().x + frame.shift.x + frame.cellScale.x * frame.fieldSize.x / 2);
    EXPECT_FLOAT_EQ(banner->GetPosition().y, field->GetPosition().y + frame.shift.y + frame.cellScale.y * frame.fieldSize.y / 2);
    EXPECT_EQ(mode->GetItemNameDraw(1), nullptr) << "the other player has had no item";
    for (int i = 0; i < 20; ++i) match->Step();
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_party_2p_item_name"), "");
    // The banner goes once its time is up.
    for (int i = 0; i < 80; ++i) match->Step();
    const Gumo::GameMode::Party::ItemNameBanner* rules = mode->GetItemNameBanner(0);
    ASSERT_NE(rules, nullptr);
    EXPECT_FALSE(rules->IsShown());
    EXPECT_FALSE(banner->IsShown());
}

// A frozen party field: its blobs turned to ice row by row, the ice drawn over each of them
// by its crack stage.
TEST_F(MatchPartyPicture, AFrozenFieldShowsTheIceOverItsBlobs) {
    HeadlessMatch* match = StartMatch(Gumo::kKindParty, 2, true);
    StepToPlay(match);
    const Gumo::Field::GumoFieldBase* rules = match->GetScene()->GetManager()->GetPlayerRaw(0)->GetField();
    const auto blobs = [&] {
        const std::vector<uint32_t> contents = FieldContents(*rules);
        return std::count_if(contents.begin(), contents.end(),
                             [](uint32_t entry) { return Gumo::IsColorKind(entry >> 8 & 0xFF); });
    };
    constexpr int kStackLimit = 3600;
    constexpr long kStack = 12;
    for (int i = 0; i < kStackLimit && blobs() < kStack; ++i) match->Step();
    auto* display = dynamic_cast<Gumo::P2P::GumoField2P*>(match->GetScene()->GetField(0));
    ASSERT_NE(display, nullptr);
    const auto* layer = dynamic_cast<const Party::P2P::FieldGumo2P*>(display->GetBlobLayer());
    ASSERT_NE(layer, nullptr) << "the party field is built with the party blob layer";
    DrawFrame();
    EXPECT_EQ(layer->GetIceCount(), 0u);
    auto* field = dynamic_cast<Gumo::GameMode::Party::PartyGumoField*>(match->GetScene()->GetManager()->GetPlayerRaw(0)->GetField());
    ASSERT_NE(field, nullptr);
    // The blobs frozen as the freeze item leaves them: every coloured blob of the field turned
    // into the ice blob of its colour.
    int frozen = 0;
    for (const uint32_t entry : FieldContents(*field)) {
        const auto column = static_cast<int32_t>(entry >> 24);
        const auto row = static_cast<int32_t>(static_cast<int8_t>(entry >> 16 & 0xFF));
        const uint32_t kind = entry >> 8 & 0xFF;
        if (!Gumo::IsColorKind(kind)) continue;
        field->ReplaceCellObject(column, row, kind + (Gumo::kKindIceFirst - Gumo::kKindColorFirst), entry & 0xFF);
        ++frozen;
    }
    ASSERT_GT(frozen, 6) << "the field has blobs to freeze";
    // The band of ice sweeps down the field as the rules freeze it, a row every four frames.
    auto* mode = dynamic_cast<Party::P2P::PartyMode2P*>(match->GetScene()->GetMode());
    ASSERT_NE(mode, nullptr);
    mode->StartFreezeEffect(0, 4.0f);
    const auto sweeps = [&] {
        int n = 0;
        for (TaskBase* t = display->GetFirstChild(); t != nullptr; t = t->GetNextSibling()) {
            n += dynamic_cast<Party::P2P::PartyFrozenEffTask*>(t) != nullptr ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(sweeps(), 1);
    // The field lists its columns' objects again on its next frames.
    for (int i = 0; i < 24; ++i) match->Step();
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_GT(layer->GetIceCount(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_party_2p_frozen"), "");
    // The sweep ends by itself once it has reached the field's bottom.
    for (int i = 0; i < 60; ++i) match->Step();
    EXPECT_EQ(sweeps(), 0);
    // A melting ice sends two pieces flying off its cell, which end by themselves.
    const auto pieces = [&] {
        int n = 0;
        for (TaskBase* t = display->GetFirstChild(); t != nullptr; t = t->GetNextSibling()) {
            n += dynamic_cast<Party::P2P::IceGumoMeltEff*>(t) != nullptr ? 1 : 0;
        }
        return n;
    };
    mode->StartIceMeltEffect(0, {2.0f, 10.0f});
    EXPECT_EQ(pieces(), 2);
    for (int i = 0; i < 20; ++i) match->Step();
    EXPECT_GT(DrawFrame(), 0u);
    for (int i = 0; i < 20; ++i) match->Step();
    EXPECT_EQ(pieces(), 0);
}

TEST_F(MatchPartyPicture, DrawingThePartyDisplaysNeverChangesTheMatch) {
    ExpectDrawingNeverChanges(Gumo::kKindParty, 2, 1800);
}

// A party match of three or four players with the program's registration of the party
// displays and its layout.
class MatchPartyFourPicture : public MatchLayoutPicture {
protected:
    void SetUp() override {
        MatchLayoutPicture::SetUp();
        if (HasFatalFailure()) return;
        Party::P8P::AddPartyDisplays(makers_);
    }
};

// Four party players: the four-field countdown, smaller and right of the middle over the row
// of fields, its digits from the number sheet's smaller rows.
TEST_F(MatchPartyFourPicture, FourPlayersShowTheFourFieldCountdown) {
    HeadlessMatch* match = StartMatch(Gumo::kKindParty, 4, true);
    StepToPlay(match);
    Steps(match, 600);
    auto* mode = dynamic_cast<Party::P8P::PartyMode8P*>(match->GetScene()->GetMode());
    ASSERT_NE(mode, nullptr) << "four players get the four-field party mode";
    const Party::P2P::cTimerObj* timer = mode->GetTimer();
    ASSERT_NE(timer, nullptr);
    ASSERT_NE(timer->GetDraw(), nullptr);
    const Party::P2P::TimerLook& look = timer->GetDraw()->GetLook();
    EXPECT_FLOAT_EQ(look.position.x, 1070.0f);
    EXPECT_FLOAT_EQ(look.position.y, 73.0f);
    EXPECT_EQ(timer->GetDraw()->GetPriority(), Party::P8P::PartyMode8P::kTimerPriority);
    EXPECT_FLOAT_EQ(look.scale, 1.0f);
    // The rank badges along the bottom, each showing its slot's player's place.
    constexpr float kRankX[] = {240.0f, 658.0f, 1078.0f, 1496.0f};
    for (uint32_t slot = 0; slot < 4; ++slot) {
        const Party::P2P::cRankObj* rank = mode->GetRankBadge(slot);
        ASSERT_NE(rank, nullptr) << slot;
        ASSERT_NE(rank->GetBadge(), nullptr) << "the rank layout is in the game image";
        EXPECT_FLOAT_EQ(rank->GetPlace().x, kRankX[slot]);
        EXPECT_FLOAT_EQ(rank->GetPlace().y, 995.0f);
        EXPECT_EQ(rank->GetShownPlace(), std::clamp<uint32_t>(mode->GetRank(rank->GetPlayer()), 1, 4)) << slot;
    }
    for (int32_t p = 0; p < 4; ++p) {
        const auto* display = dynamic_cast<const Gumo::P2P::GumoField2P*>(match->GetScene()->GetField(p));
        ASSERT_NE(display, nullptr) << p;
        EXPECT_NE(dynamic_cast<const Party::P8P::FieldGumo8P*>(display->GetBlobLayer()), nullptr)
            << "the four-field party display is built with the party blob layer";
    }
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_party_4p_middle"), "");
}

// A frozen field of the four-field screen: its blobs turned to ice, the ice drawn over each of
// them by its crack stage at the four-field size.
TEST_F(MatchPartyFourPicture, AFrozenFourFieldShowsTheIceOverItsBlobs) {
    HeadlessMatch* match = StartMatch(Gumo::kKindParty, 4, true);
    StepToPlay(match);
    auto* field = dynamic_cast<Gumo::GameMode::Party::PartyGumoField*>(
        match->GetScene()->GetManager()->GetPlayerRaw(0)->GetField());
    ASSERT_NE(field, nullptr);
    const auto blobs = [&] {
        const std::vector<uint32_t> contents = FieldContents(*field);
        return std::count_if(contents.begin(), contents.end(),
                             [](uint32_t entry) { return Gumo::IsColorKind(entry >> 8 & 0xFF); });
    };
    constexpr int kStackLimit = 3600;
    constexpr long kStack = 10;
    for (int i = 0; i < kStackLimit && blobs() < kStack; ++i) match->Step();
    const auto* display = dynamic_cast<Gumo::P2P::GumoField2P*>(match->GetScene()->GetField(0));
    ASSERT_NE(display, nullptr);
    const auto* layer = dynamic_cast<const Party::P8P::FieldGumo8P*>(display->GetBlobLayer());
    ASSERT_NE(layer, nullptr);
    DrawFrame();
    EXPECT_EQ(layer->GetIceCount(), 0u);
    int frozen = 0;
    for (const uint32_t entry : FieldContents(*field)) {
        const auto column = static_cast<int32_t>(entry >> 24);
        const auto row = static_cast<int32_t>(static_cast<int8_t>(entry >> 16 & 0xFF));
        const uint32_t kind = entry >> 8 & 0xFF;
        if (!Gumo::IsColorKind(kind)) continue;
        field->ReplaceCellObject(column, row, kind + (Gumo::kKindIceFirst - Gumo::kKindColorFirst), entry & 0xFF);
        ++frozen;
    }
    ASSERT_GT(frozen, 6) << "the field has blobs to freeze";
    for (int i = 0; i < 2; ++i) match->Step();
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_GT(layer->GetIceCount(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_party_4p_frozen"), "");
}

// Four-block players of a four-field party match: their next display takes the party places
// from where the field stood when it was built (the first piece two units and the held piece one
// unit left of the plain four-field places) and its own sizes, and shows the queue's entries.
TEST_F(MatchPartyFourPicture, FourBlockPlayersShowTheirNextPiecesAtThePartyPlaces) {
    HeadlessMatch* match = StartMatch(Gumo::kKindParty, 4, true, 0b1010);
    StepToPlay(match);
    Steps(match, 240);
    for (int32_t p : {1, 3}) {
        SCOPED_TRACE(p);
        const auto* display = dynamic_cast<const Klotan::P8P::Field8P*>(match->GetScene()->GetField(p));
        ASSERT_NE(display, nullptr);
        const auto* next = dynamic_cast<const Party::P8P::NextObj::NextKlotan8P*>(display->GetKlotanNext());
        ASSERT_NE(next, nullptr) << "the four-field party four-block display is built with the party next display";
        const Gumo::Vec2 at = display->GetPosition();
        EXPECT_FLOAT_EQ(next->GetAnchors()[0].x, at.x + 278.0f);
        EXPECT_FLOAT_EQ(next->GetAnchors()[0].y, at.y - 66.0f);
        EXPECT_FLOAT_EQ(next->GetAnchors()[2].x, at.x + 125.0f);
        EXPECT_FLOAT_EQ(next->GetAnchors()[4].y, at.y - 999.0f);
        EXPECT_FLOAT_EQ(next->GetHoldAnchor().x, at.x + 40.0f);
        EXPECT_FLOAT_EQ(next->GetHoldBoxOffset().y, at.y - 109.0f);
        EXPECT_FLOAT_EQ(next->GetFurtherAnchor().x, at.x + 94.0f);
        EXPECT_FLOAT_EQ(next->GetFurtherAnchor().y, at.y - 146.0f);
        EXPECT_FLOAT_EQ(next->GetPercentages()[7], 85.0f);
        EXPECT_FLOAT_EQ(next->GetPercentages()[6], 90.0f);
    }
    EXPECT_GT(DrawFrame(), 0u);
    for (int32_t p : {1, 3}) {
        const auto* display = dynamic_cast<const Klotan::P8P::Field8P*>(match->GetScene()->GetField(p));
        ASSERT_NE(display, nullptr);
        const auto* next = dynamic_cast<const Party::P8P::NextObj::NextKlotan8P*>(display->GetKlotanNext());
        ASSERT_NE(next, nullptr);
        EXPECT_GE(next->GetPartyPiecesDrawn(), 3u) << p;
    }
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_party_4p_four_block_next"), "");
}

// On four fields a blob player's notices stand over the piece points after the incoming pair
// (where the party layout's next box has them), and a four-block player's over every
// preview anchor, each on the display of the player's slot.
TEST_F(MatchPartyFourPicture, FourFieldNoticesStandOverEachPlayersNextPieces) {
    HeadlessMatch* match = StartMatch(Gumo::kKindParty, 4, true, 0b1010);
    StepToPlay(match);
    Steps(match, 120);
    auto* mode = dynamic_cast<Party::P2P::PartyMode2P*>(match->GetScene()->GetMode());
    ASSERT_NE(mode, nullptr);
    const auto noticePoints = [](TaskBase* display, bool good) {
        std::vector<std::pair<float, float>> found;
        for (TaskBase* t = display->GetFirstChild(); t != nullptr; t = t->GetNextSibling()) {
            const auto* n = dynamic_cast<const Gumo::P2P::PartyNoticeEffTask*>(t);
            if (n == nullptr) continue;
            EXPECT_EQ(dynamic_cast<const Gumo::P2P::GoodEffTask*>(n) != nullptr, good);
            found.emplace_back(n->GetPoint().x, n->GetPoint().y);
        }
        std::sort(found.begin(), found.end());
        return found;
    };

    auto* blob = dynamic_cast<Gumo::P2P::GumoField2P*>(match->GetScene()->GetField(0));
    ASSERT_NE(blob, nullptr);
    const Gumo::P2P::NextGumo2P* blobNext = blob->GetNextDisplay();
    ASSERT_NE(dynamic_cast<const Party::P8P::NextObj::NextGumo8P*>(blobNext), nullptr);
    const Gumo::Vec2 at = blob->GetPosition();
    mode->ShowNextGood(0);
    EXPECT_EQ(noticePoints(blob, true), (std::vector<std::pair<float, float>>{{at.x + 279.0f, at.y - 96.0f},
                                                                             {at.x + 335.0f, at.y - 133.0f}}));

    auto* block = dynamic_cast<Klotan::P8P::Field8P*>(match->GetScene()->GetField(1));
    ASSERT_NE(block, nullptr);
    const auto* blockNext = dynamic_cast<const Party::P8P::NextObj::NextKlotan8P*>(block->GetKlotanNext());
    ASSERT_NE(blockNext, nullptr);
    mode->ShowNextBad(1);
    std::vector<std::pair<float, float>> anchors;
    for (const Gumo::Vec2& a : blockNext->GetAnchors()) anchors.emplace_back(a.x, a.y);
    std::sort(anchors.begin(), anchors.end());
    EXPECT_EQ(noticePoints(block, false), anchors) << "from the first preview on, the ones off the screen too";
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
}

// Two players keep the two-field countdown over the middle of the screen under the same
// registration.
TEST_F(MatchPartyFourPicture, TwoPlayersKeepTheTwoFieldCountdown) {
    HeadlessMatch* match = StartMatch(Gumo::kKindParty, 2, true);
    StepToPlay(match);
    Steps(match, 2);
    auto* mode = dynamic_cast<Party::P2P::PartyMode2P*>(match->GetScene()->GetMode());
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(dynamic_cast<Party::P8P::PartyMode8P*>(mode), nullptr);
    ASSERT_NE(mode->GetTimer(), nullptr);
    const Party::P2P::TimerLook& look = mode->GetTimer()->GetDraw()->GetLook();
    EXPECT_FLOAT_EQ(look.position.x, Party::P2P::cTimerDraw::kPosition.x);
    EXPECT_FLOAT_EQ(look.position.y, Party::P2P::cTimerDraw::kPosition.y);
    EXPECT_EQ(mode->GetTimer()->GetDraw()->GetPriority(), Party::P2P::cTimerDraw::kPriority);
}

// A reflecting player's five icons over its field: they pop up, pulse while the reflecting
// lasts and go once it has ended.
TEST_F(MatchPartyFourPicture, ReflectIconsStandOverTheReflectingField) {
    HeadlessMatch* match = StartMatch(Gumo::kKindParty, 2, true);
    StepToPlay(match);
    // Past the start call.
    Steps(match, 150);
    auto* mode = dynamic_cast<Party::P2P::PartyMode2P*>(match->GetScene()->GetMode());
    ASSERT_NE(mode, nullptr);
    match->Step();
    const Gumo::P2P::Field2PBase* field = match->GetScene()->GetField(0);
    ASSERT_NE(field, nullptr);
    const uint32_t slot = field->GetDisplaySlot();
    const Party::P2P::cReflectObj* reflect = mode->GetReflect(slot);
    ASSERT_NE(reflect, nullptr);
    ASSERT_NE(reflect->GetIcon(0), nullptr) << "the reflect layout is in the game image";
    // Two players: the rank badges between the fields' bottoms.
    for (uint32_t s = 0; s < 2; ++s) {
        const Party::P2P::cRankObj* rank = mode->GetRankBadge(s);
        ASSERT_NE(rank, nullptr) << s;
        EXPECT_FLOAT_EQ(rank->GetPlace().x, s == 0 ? 800.0f : 1120.0f);
        EXPECT_FLOAT_EQ(rank->GetPlace().y, 900.0f);
    }
    mode->PlayPlayerEffect(slot, "in", 0);
    for (uint32_t i = 0; i < Party::P2P::cReflectObj::kIcons; ++i) {
        EXPECT_FLOAT_EQ(reflect->GetIconPoint(i).x, field->GetPosition().x + 95.0f * static_cast<float>(i)) << i;
        EXPECT_FLOAT_EQ(reflect->GetIconPoint(i).y, field->GetPosition().y - 30.0f) << i;
    }
    // "hit" waits for "in"; after it the icons pulse in their loop.
    mode->PlayPlayerEffect(slot, "hit", 1);
    EXPECT_EQ(reflect->GetCourse().GetCurrent(), "in");
    for (int i = 0; i < 20; ++i) match->Step();
    EXPECT_EQ(reflect->GetCourse().GetCurrent(), "loop");
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_party_2p_reflect"), "");
    mode->PlayPlayerEffect(slot, "out", 0);
    for (int i = 0; i < 20; ++i) match->Step();
    EXPECT_FALSE(reflect->GetCourse().IsShown());
    EXPECT_TRUE(reflect->GetIcon(0)->IsHidden());
}

// An item waiting in a field glitters over its cell while the match plays, and the glitter
// goes with the item.
TEST_F(MatchPartyFourPicture, AWaitingItemGlittersOverItsCell) {
    HeadlessMatch* match = StartMatch(Gumo::kKindParty, 2, true);
    StepToPlay(match);
    TaskBase* rules = match->GetScene()->GetManager()->GetPlayerRaw(0)->GetField();
    ASSERT_NE(rules, nullptr);
    const auto glitters = [&] {
        std::vector<const Party::P2P::cItemGlitterObj*> found;
        for (TaskBase* t = rules->GetFirstChild(); t != nullptr; t = t->GetNextSibling()) {
            if (const auto* g = dynamic_cast<const Party::P2P::cItemGlitterObj*>(t)) found.push_back(g);
        }
        return found;
    };
    constexpr int kItemLimit = 1800;
    for (int i = 0; i < kItemLimit && glitters().empty(); ++i) Step(match);
    ASSERT_FALSE(glitters().empty()) << "an item comes into the first field";
    Steps(match, 2);
    const Party::P2P::cItemGlitterObj* glitter = glitters().front();
    ASSERT_NE(glitter->GetScene(), nullptr) << "the glitter layout is in the game image";
    EXPECT_FALSE(glitter->GetScene()->IsHidden());
    const Gumo::P2P::Field2PBase* field = match->GetScene()->GetField(0);
    const Gumo::P2P::FieldDrawFrame& frame = field->GetInnerRect();
    EXPECT_GE(glitter->GetPoint().x, field->GetPosition().x);
    EXPECT_LE(glitter->GetPoint().x, field->GetPosition().x + frame.cellScale.x * frame.fieldSize.x);
    EXPECT_GE(glitter->GetPoint().y, field->GetPosition().y);
    EXPECT_LE(glitter->GetPoint().y, field->GetPosition().y + frame.cellScale.y * frame.fieldSize.y);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
}

// An item that changes a blob player's coming pieces shows its notice over each piece point of
// the next display after the one coming in, good or bad, on the display of that player's slot;
// the notices end with their scenes.
TEST_F(MatchPartyFourPicture, AnItemMarksTheNextPiecesItChanges) {
    HeadlessMatch* match = StartMatch(Gumo::kKindParty, 2, true);
    StepToPlay(match);
    Steps(match, 150);
    auto* mode = dynamic_cast<Party::P2P::PartyMode2P*>(match->GetScene()->GetMode());
    ASSERT_NE(mode, nullptr);
    auto* field = dynamic_cast<Gumo::P2P::GumoField2P*>(match->GetScene()->GetField(0));
    auto* other = dynamic_cast<Gumo::P2P::GumoField2P*>(match->GetScene()->GetField(1));
    ASSERT_NE(field, nullptr);
    ASSERT_NE(other, nullptr);
    const Gumo::P2P::NextGumo2P* next = field->GetNextDisplay();
    ASSERT_NE(dynamic_cast<const Party::P2P::NextObj::NextGumo2P*>(next), nullptr);
    ASSERT_EQ(next->GetPieceCount(), 3u);
    const auto notices = [](TaskBase* display) {
        std::vector<const Gumo::P2P::PartyNoticeEffTask*> found;
        for (TaskBase* t = display->GetFirstChild(); t != nullptr; t = t->GetNextSibling()) {
            if (const auto* m = dynamic_cast<const Gumo::P2P::PartyNoticeEffTask*>(t)) found.push_back(m);
        }
        return found;
    };
    mode->UpdateNextDisplay(0);
    mode->UpdateNextDisplay2(1);
    const auto good = notices(field);
    ASSERT_EQ(good.size(), 2u) << "the second and third piece points, not the one coming in";
    std::vector<std::pair<float, float>> shownAt;
    std::vector<std::pair<float, float>> expectedAt;
    for (uint32_t i = 0; i < good.size(); ++i) {
        EXPECT_NE(dynamic_cast<const Gumo::P2P::GoodEffTask*>(good[i]), nullptr);
        shownAt.emplace_back(good[i]->GetPoint().x, good[i]->GetPoint().y);
        const Gumo::Vec2 point = next->GetPiecePoint(i + 1);
        expectedAt.emplace_back(field->GetPosition().x + point.x + next->GetOffset().x,
                                field->GetPosition().y + point.y + next->GetOffset().y);
        ASSERT_NE(good[i]->GetPlayer(), nullptr);
        EXPECT_EQ(good[i]->GetPlayer()->GetPriority(), Gumo::P2P::PartyNoticeEffTask::kDrawPriority);
    }
    std::sort(shownAt.begin(), shownAt.end());
    std::sort(expectedAt.begin(), expectedAt.end());
    EXPECT_EQ(shownAt, expectedAt);
    const auto bad = notices(other);
    ASSERT_EQ(bad.size(), 2u);
    for (const auto* notice : bad) EXPECT_NE(dynamic_cast<const Gumo::P2P::BadEffTask*>(notice), nullptr);
    Steps(match, 10);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_party_2p_next_marks"), "");
    Steps(match, 60);
    EXPECT_TRUE(notices(field).empty());
    EXPECT_TRUE(notices(other).empty()) << "the bad notice's scene runs on its own and ends too";
}

// The four-field party plays exactly as the same match with nothing drawn.
TEST_F(MatchPartyFourPicture, DrawingTheFourFieldPartyNeverChangesTheMatch) {
    ExpectDrawingNeverChanges(Gumo::kKindParty, 4, 900);
}

// The block effects asked for in the drawn matches only, over and over: the matches play
// exactly as the same matches with nothing drawn.
class MatchBlockEffectPicture : public MatchLayoutPicture {
protected:
    static constexpr int kEffectEvery = 20;

    void StepDrawn(HeadlessMatch* match) override {
        MatchLayoutPicture::StepDrawn(match);
        if (++frame_ % kEffectEvery != 0) return;
        auto* effect = dynamic_cast<Gumo::Effect::Base*>(match->GetScene()->GetEffectManager());
        if (effect == nullptr) return;
        const auto round = static_cast<uint32_t>(frame_ / kEffectEvery);
        for (uint8_t p = 0; p < 2; ++p) {
            effect->RequestBlockDrop(p, {});
            effect->RequestBlockDrop2(p, {});
            effect->RequestRuffling(p, round % 9);
            effect->RequestTokotonClear(p);
            effect->RequestBreakBlock(p, static_cast<uint16_t>(round % 8), 300.0f + 40.0f * p, 600);
            effect->RequestBlockVanishSwap(p, round % 200, 1, 2, 3);
            effect->RequestGumoBlockVanishSwap(p, round % 100);
        }
    }

    int frame_ = 0;
};

TEST_F(MatchBlockEffectPicture, DrawingTheBlockEffectsNeverChangesTheMatch) {
    ExpectDrawingNeverChanges(Gumo::kKindGumoVersusKlotan, 2, 900, 0b11);
    ExpectDrawingNeverChanges(Gumo::kKindSwap, 2, 900, 0b11);
}

// The mixed fields' drop flashes and the hold cover (the rules hiding the next pieces) in the
// drawn matches only: the matches play exactly as the same matches with nothing drawn.
TEST_F(MatchBlockEffectPicture, DrawingTheMixedDropFlashesNeverChangesTheMatch) {
    Gumo::ModeContext settings = Gumo::ModeContext::Process();
    settings.mixedActiveRules.nextDisplayFlag = 0;
    modeSettings_ = &settings;
    ExpectDrawingNeverChanges(Gumo::kKindMixedActive, 2, 900);
    ExpectDrawingNeverChanges(Gumo::kKindMixed7, 2, 900);
    modeSettings_ = nullptr;
}

// The swap mode's combo counter: a scene for two and for four fields in the notices' project,
// spelling its count in its font cast, with the three animations the mode plays, and a place
// in each slot of the swap placing scenes.
TEST_F(MatchLayoutPicture, TheSwapCombosHaveTheirScenesAndPlaces) {
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 2, true, 0b11);
    StepToPlay(match);
    const struct {
        const char* scene;
        const char* font;
        const char* placing;
        const char* firstSlot;
        const char* lastSlot;
    } cases[] = {{"combo_2p", "grfont_02", "Layout_swap_2p", "swap_2p_1p", "swap_2p_2p"},
                 {"combo_4p", "grfont_03", "Layout_swap_4p", "swap_4p_1p", "swap_4p_4p"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        app::ui::LegacyLayout layout;
        ASSERT_TRUE(layout.Create(match->GetScene()->GetField(0), world_.Game(), "ui_klotan_notice", c.scene));
        OrvaniteScenePlayer* player = layout.GetPlayer();
        ASSERT_NE(player->GetScene(), nullptr);
        const OrvaniteLayerRef layer = player->GetLayer(c.scene);
        EXPECT_NE(layer.FindCast("combo_txt"), nullptr);
        layer.GetCast(c.font).SetText("12");
        const Orvanite::Cast* count = layer.FindCast(c.font);
        ASSERT_NE(count, nullptr);
        ASSERT_EQ(count->GetChildren().size(), 2u);
        EXPECT_EQ(count->GetChildren()[0]->GetCropIndex(0), 1);
        EXPECT_EQ(count->GetChildren()[1]->GetCropIndex(0), 2);
        for (const char* animation : {"in", "loop", "out"}) {
            player->PlayAnimationAllByName(animation, true);
            player->Update();
            EXPECT_FALSE(player->AreAnimationsEnded()) << animation;
        }
        for (const char* slot : {c.firstSlot, c.lastSlot}) {
            const Gumo::Vec2 at = Klotan::P2P::NoticeEffTask::FindPlacingPoint(layout.GetProject(), c.placing, slot, "combo");
            EXPECT_GT(at.x, 0.0f) << slot;
        }
        layout.Release();
    }
}

// The mixed chain notices showing under a player's rules task (not the ones parked for reuse).
std::vector<KloGumo::P2P::ChainEffectTask*> ChainNoticesOf(HeadlessMatch* match, uint32_t player) {
    std::vector<KloGumo::P2P::ChainEffectTask*> found;
    Gumo::Manager* manager = match->GetScene()->GetManager();
    TaskBase* rules = manager != nullptr ? manager->GetPlayer(player, Gumo::P2P::kRulesPlayerSelector) : nullptr;
    if (rules == nullptr) return found;
    for (TaskBase* t = rules->GetFirstChild(); t != nullptr; t = t->GetNextSibling()) {
        auto* notice = dynamic_cast<KloGumo::P2P::ChainEffectTask*>(t);
        if (notice != nullptr && !t->IsDead() && !notice->IsParked()) found.push_back(notice);
    }
    return found;
}

// A mixed chain notice is drawn at its field's cell scale, its slot's place in the four-field
// layout scaled about the screen's centre, not its corner. The four-field displays draw at cell
// scale 1, so the test draws them smaller.
TEST_F(MatchLayoutPicture, AScaledMixedChainNoticeStandsAtItsPlaceScaledAboutTheCentre) {
    HeadlessMatch* match = StartMatch(Gumo::kKindMixedActive, 4, true);
    StepToPlay(match);
    auto* mixed = dynamic_cast<KloGumo::P2P::Effect2P*>(match->GetScene()->GetEffectManager());
    ASSERT_NE(mixed, nullptr);
    const float at[2] = {3.0f, 8.0f};
    for (uint8_t p = 0; p < 4; ++p) {
        SCOPED_TRACE(int{p});
        Gumo::P2P::Field2PBase* display = match->GetScene()->GetField(p);
        ASSERT_NE(display, nullptr);
        const Gumo::Vec2 scale{0.75f, 0.8f};
        display->GetInnerRect().cellScale = scale;
        static_cast<void>(mixed->RequestChainStepEffect(p, at, 3, 2));
        const std::vector<KloGumo::P2P::ChainEffectTask*> notices = ChainNoticesOf(match, p);
        ASSERT_EQ(notices.size(), 1u);
        const OrvaniteScenePlayer* scene = notices[0]->GetPlayer();
        ASSERT_NE(scene, nullptr);
        EXPECT_FLOAT_EQ(scene->scale[0], scale.x);
        EXPECT_FLOAT_EQ(scene->scale[1], scale.y);
        const Gumo::Vec2 placing = Klotan::P2P::NoticeEffTask::FindPlacingPoint(
            scene->GetProject(), KloGumo::P2P::ChainEffectTask::PlacingScene(4), KloGumo::P2P::ChainEffectTask::kScene,
            KloGumo::P2P::ChainEffectTask::PlacingCast(4, display->GetDisplaySlot()));
        // The look-up gives y upward.
        const Gumo::Vec2 expected = ScaledTowardTheCentre({placing.x, -placing.y}, scale);
        EXPECT_NEAR(SceneCornerOf(*scene).x, expected.x, 0.01f);
        EXPECT_NEAR(SceneCornerOf(*scene).y, expected.y, 0.01f);
    }
}

// The mixed rules' operation of a player and its mixed field display.
KloGumo::Operate::KloGumoOperateBase* MixedOperateOf(HeadlessMatch* match, uint8_t player) {
    Gumo::P2P::Field2PBase* display = match->GetScene()->GetField(player);
    Gumo::Player::GumoPlayerBase* rules = display != nullptr ? display->GetPlayer() : nullptr;
    return rules != nullptr ? dynamic_cast<KloGumo::Operate::KloGumoOperateBase*>(rules->GetOperate()) : nullptr;
}

// The block cells a player's landed four-block piece left in the field, under the cells its
// parts rest on (none while a piece falls).
std::vector<const Gumo::Obj::GumoObjBase*> LandedBlocksOf(HeadlessMatch* match, uint8_t player) {
    std::vector<const Gumo::Obj::GumoObjBase*> blocks;
    KloGumo::Operate::KloGumoOperateBase* operate = MixedOperateOf(match, player);
    // The displays go once the match is over.
    Gumo::P2P::Field2PBase* display = match->GetScene()->GetField(player);
    if (display == nullptr) return blocks;
    Gumo::Field::GumoFieldBase* field = display->GetPlayer()->GetField();
    constexpr uint32_t kBlockCellKind = 44;
    for (uint32_t i = 0; operate != nullptr && i < operate->GetPartCount(); ++i) {
        const Gumo::Obj::GumoObjBase* part = operate->GetPart(i);
        const Gumo::Field::Cell* cell = part != nullptr ? field->GetCell(part->GetColumn(), part->GetRow()) : nullptr;
        const Gumo::Obj::GumoObjBase* block = cell != nullptr ? cell->object : nullptr;
        if (block != nullptr && block->GetKind() == kBlockCellKind && block->GetAlpha() != 0) blocks.push_back(block);
    }
    return blocks;
}

// A landed piece may still sink through the blobs it crushes (a flash stands where its block is
// drawn at the request); whether the player's last landed piece is drawn at rest in its cells
// (column 1 and row 4 the field's first).
bool LandedPieceAtRest(HeadlessMatch* match, uint8_t player) {
    const std::vector<const Gumo::Obj::GumoObjBase*> landed = LandedBlocksOf(match, player);
    if (landed.empty()) return false;
    // A field shaken by landing garbage draws its cells off their places for a while.
    const Gumo::Field::GumoFieldBase* field = match->GetScene()->GetManager()->GetPlayerRaw(player)->GetField();
    const Gumo::Vec2 shake = field->GetShakeOffset();
    if (!field->IsShakeIdle() || shake.x != 0.0f || shake.y != 0.0f) return false;
    return landed.size() == 4 && std::all_of(landed.begin(), landed.end(), [](const Gumo::Obj::GumoObjBase* b) {
               return b->GetDrawPosition().x == static_cast<float>(b->GetColumn() - 1) &&
                      b->GetDrawPosition().y == static_cast<float>(b->GetRow() - 4);
           });
}

// The mixed drop flash showing over a display (the effect manager keeps played ones parked
// for the next landing), or null.
Klotan::P2P::KloBlockDropEffTask* ShowingDropOf(TaskBase* display) {
    for (TaskBase* t = display != nullptr ? display->GetFirstChild() : nullptr; t != nullptr; t = t->GetNextSibling()) {
        auto* drop = dynamic_cast<Klotan::P2P::KloBlockDropEffTask*>(t);
        if (drop != nullptr && !t->IsDead() && !drop->IsParked()) return drop;
    }
    return nullptr;
}

// A mixed field's drop flashes: one per block of the landed piece, each on the cell the field
// draws it in (the display's column and row mapping, within the layer's pixel of shift) and
// scaled from the authored 48 x 44 cell to the draw style's cell; they hide with their scene
// and wait, and shown again over other cells they play the same scenes there.
TEST_F(MatchLayoutPicture, MixedDropFlashesStandOnTheCellsOfEachDrawStyle) {
    const struct {
        int32_t kind;
        uint8_t players;
        float cellWidth;
        float cellHeight;
    } cases[] = {{Gumo::kKindMixed7, 2, 37, 35},
                 {Gumo::kKindMixed8, 2, 63, 59},
                 {Gumo::kKindMixedActive, 2, 48, 44},
                 {Gumo::kKindMixedActive, 4, 45, 41}};
    // Weak opponents send little garbage, which shakes the field and keeps its pieces moving.
    seatLevels_ = {kLevel, 1, 1, 1};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", " << int{c.players} << " players");
        matches_.clear();
        HeadlessMatch* match = StartMatch(c.kind, c.players, true);
        StepToPlay(match);
        auto* display = dynamic_cast<KloGumo::P2P::KloGumoField2P*>(match->GetScene()->GetField(0));
        ASSERT_NE(display, nullptr);
        ASSERT_EQ(display->GetInnerRect().cellSize.x, c.cellWidth);
        ASSERT_TRUE(StepsUntil(match, 6000, [&] { return LandedPieceAtRest(match, 0); })) << "no four-block piece landed";
        // A game may have ended meanwhile and the next one made its displays anew.
        display = dynamic_cast<KloGumo::P2P::KloGumoField2P*>(match->GetScene()->GetField(0));
        ASSERT_NE(display, nullptr);
        const std::vector<const Gumo::Obj::GumoObjBase*> blocks = LandedBlocksOf(match, 0);
        dynamic_cast<Gumo::Effect::Base*>(match->GetScene()->GetEffectManager())->RequestBlockDrop(0, {});
        Klotan::P2P::KloBlockDropEffTask* drop = ShowingDropOf(display);
        ASSERT_NE(drop, nullptr);
        ASSERT_EQ(drop->GetPlayerCount(), 4u) << "a flash per block";
        const Gumo::Vec2& scale = display->GetScale();
        const float drawnWidth = c.cellWidth * display->GetInnerRect().cellScale.x * scale.x;
        const float drawnHeight = c.cellHeight * display->GetInnerRect().cellScale.y * scale.y;
        constexpr float kLayerShift = 2.5f;
        for (uint32_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const OrvaniteScenePlayer* flash = drop->GetPlayer(i);
            ASSERT_NE(flash, nullptr);
            EXPECT_FLOAT_EQ(flash->scale[0], drawnWidth / 48.0f);
            EXPECT_FLOAT_EQ(flash->scale[1], drawnHeight / 44.0f);
            // The cell's lower-left corner: its column from the first inside column, the floor of
            // its row from the first visible row.
            const Gumo::Obj::GumoObjBase& block = *blocks[i];
            const Gumo::Vec2 corner{display->ColumnToScreenX(static_cast<float>(block.GetColumn() - 1)),
                                    display->RowToScreenY(static_cast<float>(block.GetRow() - 3))};
            // The flash is drawn round its canvas's centre, which stands on that corner however
            // small the cells are drawn.
            const Gumo::Vec2 canvasCentre{flash->position[0] + flash->scale[0] * 960.0f,
                                          flash->scale[1] * 540.0f - flash->position[1]};
            EXPECT_NEAR(canvasCentre.x, corner.x, kLayerShift);
            EXPECT_NEAR(canvasCentre.y, corner.y, kLayerShift);
        }
        Steps(match, 12);
        EXPECT_EQ(ShowingDropOf(display), drop) << "still playing";
        Steps(match, 4);
        EXPECT_EQ(ShowingDropOf(display), nullptr) << "ended with its scene";
        ASSERT_TRUE(TaskBase::IsValid(drop));
        EXPECT_TRUE(drop->IsParked());
        const OrvaniteScenePlayer* first = drop->GetPlayer(0);
        EXPECT_TRUE(first->IsHidden());
        const Klotan::P2P::KloBlockDropEffTask::CellOnScreen cell{{300.0f, 500.0f}, {48.0f, 44.0f}};
        drop->Restart(std::span(&cell, 1));
        EXPECT_FALSE(drop->IsParked());
        ASSERT_EQ(drop->GetPlayerCount(), 1u);
        EXPECT_EQ(drop->GetPlayer(0), first) << "no scene made again";
        EXPECT_FALSE(first->IsHidden());
        EXPECT_FLOAT_EQ(first->scale[0], 1.0f);
        EXPECT_EQ(first->position[0], Klotan::P2P::BlockLayoutEffTask::PlayerPosition(cell.lowerLeft).x);
        EXPECT_EQ(first->position[1], Klotan::P2P::BlockLayoutEffTask::PlayerPosition(cell.lowerLeft).y);
        EXPECT_TRUE(drop->GetPlayer(1) == nullptr) << "the flashes not asked for stay hidden";
    }
}

// A mixed match whose rules hide the next pieces: the hold box is covered (the held piece not
// drawn) while a landed four-block piece flashes on the left field.
TEST_F(MatchLayoutPicture, AMixedFieldsDropFlashesAndItsCoveredHold) {
    Gumo::ModeContext settings = Gumo::ModeContext::Process();
    settings.mixedActiveRules.nextDisplayFlag = 0;
    modeSettings_ = &settings;
    HeadlessMatch* match = StartMatch(Gumo::kKindMixedActive, 2, true);
    modeSettings_ = nullptr;
    StepToPlay(match);
    auto* display = dynamic_cast<KloGumo::P2P::KloGumoField2P*>(match->GetScene()->GetField(0));
    ASSERT_NE(display, nullptr);
    ASSERT_NE(display->GetMixedNext(), nullptr);
    EXPECT_TRUE(display->GetMixedNext()->IsHoldCovered());
    Steps(match, 300);
    ASSERT_TRUE(StepsUntil(match, 6000, [&] { return LandedPieceAtRest(match, 0); }));
    dynamic_cast<Gumo::Effect::Base*>(match->GetScene()->GetEffectManager())->RequestBlockDrop(0, {});
    ASSERT_NE(ShowingDropOf(display), nullptr);
    Steps(match, 4);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_mixed_2p_drop_cover"), "");
}

// The swap mode's combo counter in a drawn swap match: the scene's four-block displays host
// it, placed at its slot's cast, entering, then looping with the combo's count; the notices the
// host does not make read as hidden and finished, as without a host.
TEST_F(MatchLayoutPicture, ASwapComboShowsItsCounterOverItsSlot) {
    HeadlessMatch* match = StartMatch(Gumo::kKindSwap, 2, true, 0b11);
    StepToPlay(match);
    Steps(match, 240);
    auto* displays = dynamic_cast<Klotan::P2P::KlotanDisplays*>(match->GetScene()->GetKlotanDisplays());
    ASSERT_NE(displays, nullptr);
    const Klotan::P2P::SwapNoticeHost& host = displays->GetSwapNotices();
    ASSERT_TRUE(host.IsAttached());
    using Notice = Gumo::GameMode::Swap::Notice;
    for (Notice other : {Notice::kWarning, Notice::kCountdown, Notice::kShuffleBlob, Notice::kShuffleKlotan,
                         Notice::kCountEffect}) {
        EXPECT_FALSE(host.IsNoticeVisible(other, 0));
        EXPECT_TRUE(host.IsNoticeFinished(other, 0));
    }
    const float placed[2] = {326.0f, 955.0f};
    for (uint32_t slot = 0; slot < 2; ++slot) {
        const OrvaniteScenePlayer* counter = host.GetComboPlayer(slot);
        ASSERT_NE(counter, nullptr) << slot;
        EXPECT_FALSE(host.IsNoticeVisible(Notice::kCombo, slot)) << "hidden until a combo";
        EXPECT_FLOAT_EQ(counter->position[0], placed[slot]) << slot;
    }
    // A chain on one side opens the window, one on the other side counts into a combo, whose
    // first scaled attack brings the counter in; the next chain of the combo counts on.
    Gumo::GameMode::SwapMode* mode = Gumo::GameMode::SwapMode::GetCurrent();
    ASSERT_NE(mode, nullptr);
    Gumo::Player::GumoPlayerBase* blob = mode->GetSidePlayer(0, 0);
    Gumo::Player::GumoPlayerBase* klotan = mode->GetSidePlayer(0, 1);
    ASSERT_NE(blob, nullptr);
    ASSERT_NE(klotan, nullptr);
    EXPECT_FALSE(mode->UpdateSwapCombo(blob));
    ASSERT_TRUE(mode->UpdateSwapCombo(klotan));
    static_cast<void>(mode->ApplySwapCombo(10, klotan));
    const uint32_t slot = klotan->GetDisplayPosition();
    ASSERT_LT(slot, 2u);
    EXPECT_TRUE(host.IsNoticeVisible(Notice::kCombo, slot));
    EXPECT_EQ(mode->GetNotices().GetComboState(slot), Gumo::GameMode::Swap::NoticeDisplays::kComboEntering);
    Steps(match, 12);
    EXPECT_EQ(mode->GetNotices().GetComboState(slot), Gumo::GameMode::Swap::NoticeDisplays::kComboLooping);
    ASSERT_TRUE(mode->UpdateSwapCombo(blob));
    static_cast<void>(mode->ApplySwapCombo(10, blob));
    const Orvanite::Cast* count = host.GetComboPlayer(slot)->GetLayer("combo_2p").FindCast("grfont_02");
    ASSERT_NE(count, nullptr);
    ASSERT_EQ(count->GetChildren().size(), 2u);
    EXPECT_EQ(count->GetChildren()[0]->GetCropIndex(0), 2) << "a combo of two";
    EXPECT_TRUE(count->GetChildren()[1]->IsHidden());
    Steps(match, 6);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_swap_2p_combo"), "");
}

// The mixed chain notice plays in, loops while the turn goes on with its counts, and plays out
// and ends once the turn is finished.
TEST_F(MatchLayoutPicture, TheMixedChainNoticeLoopsUntilTheTurnEnds) {
    HeadlessMatch* match = StartMatch(Gumo::kKindMixedActive, 2, true);
    const auto effectOf = [&] { return dynamic_cast<KloGumo::P2P::Effect2P*>(match->GetScene()->GetEffectManager()); };
    // A mixed game starts with the call too, which never holds the match.
    ASSERT_TRUE(StepsUntil(match, kFrameLimit, [&] { return effectOf() != nullptr && effectOf()->GetGameStartTask() != nullptr; }));
    StepToPlay(match);
    Steps(match, 150);
    KloGumo::P2P::Effect2P* effect = effectOf();
    ASSERT_NE(effect, nullptr);
    const float at[2] = {3.0f, 8.0f};
    auto* notice = dynamic_cast<KloGumo::P2P::ChainEffectTask*>(effect->RequestChainStepEffect(1, at, 2, 1));
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(notice->GetPlayer(), nullptr);
    EXPECT_EQ(notice->GetState(), KloGumo::P2P::ChainEffectTask::kStateIn);
    Steps(match, 20);
    ASSERT_EQ(ChainNoticesOf(match, 1), std::vector<KloGumo::P2P::ChainEffectTask*>{notice});
    EXPECT_EQ(notice->GetState(), KloGumo::P2P::ChainEffectTask::kStateLoop);
    notice->SetChain(12);
    const Orvanite::Cast* chain = notice->GetPlayer()->GetLayer("mix_rensa").FindCast("grfont05_01");
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->GetChildren().size(), 2u);
    EXPECT_EQ(chain->GetChildren()[0]->GetCropIndex(0), 1);
    EXPECT_EQ(chain->GetChildren()[1]->GetCropIndex(0), 2);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_mixed_2p_chain_notice"), "");
    Steps(match, 200);
    ASSERT_EQ(ChainNoticesOf(match, 1).size(), 1u) << "the notice loops until the turn ends";
    notice->Finish();
    int frames = 0;
    while (!ChainNoticesOf(match, 1).empty() && frames < 100) {
        Step(match);
        ++frames;
    }
    EXPECT_TRUE(ChainNoticesOf(match, 1).empty());
    EXPECT_GT(frames, 10) << "it plays out first";
}

// A notice that has played out hides and waits under the rules: the next turn's notice is the
// same one, its scene started again from "in" in the same place with the new counts. One still
// playing out is left to end while the next turn takes another.
TEST_F(MatchLayoutPicture, TheNextTurnsChainNoticeIsTheLastOneStartedAgain) {
    HeadlessMatch* match = StartMatch(Gumo::kKindMixedActive, 2, true);
    StepToPlay(match);
    Steps(match, 150);
    auto* effect = dynamic_cast<KloGumo::P2P::Effect2P*>(match->GetScene()->GetEffectManager());
    ASSERT_NE(effect, nullptr);
    const float at[2] = {3.0f, 8.0f};
    auto* first = dynamic_cast<KloGumo::P2P::ChainEffectTask*>(effect->RequestChainStepEffect(1, at, 2, 1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetPlayer(), nullptr);
    const OrvaniteScenePlayer* scene = first->GetPlayer();
    const float placed[2] = {scene->position[0], scene->position[1]};
    Steps(match, 20);
    first->Finish();
    ASSERT_TRUE(StepsUntil(match, 100, [&] { return first->IsParked(); }));
    EXPECT_TRUE(TaskBase::IsValid(first));
    EXPECT_TRUE(scene->IsHidden());
    EXPECT_TRUE(ChainNoticesOf(match, 1).empty());

    auto* second = dynamic_cast<KloGumo::P2P::ChainEffectTask*>(effect->RequestChainStepEffect(1, at, 15, 13));
    ASSERT_EQ(second, first);
    EXPECT_EQ(second->GetPlayer(), scene) << "no scene made again";
    EXPECT_FALSE(second->IsParked());
    EXPECT_FALSE(second->IsFinished());
    EXPECT_EQ(second->GetState(), KloGumo::P2P::ChainEffectTask::kStateIn);
    EXPECT_FALSE(scene->IsHidden());
    EXPECT_EQ(scene->position[0], placed[0]);
    EXPECT_EQ(scene->position[1], placed[1]);
    EXPECT_EQ(second->GetChain(), 15);
    EXPECT_EQ(second->GetLines(), 13);
    const OrvaniteLayerRef layer = second->GetPlayer()->GetLayer("mix_rensa");
    for (const auto& [cast, ones] : {std::pair{"grfont05_01", 5}, std::pair{"grfont05_02", 3}}) {
        const Orvanite::Cast* count = layer.FindCast(cast);
        ASSERT_NE(count, nullptr) << cast;
        ASSERT_EQ(count->GetChildren().size(), 2u) << cast;
        EXPECT_EQ(count->GetChildren()[0]->GetCropIndex(0), 1) << cast;
        EXPECT_EQ(count->GetChildren()[1]->GetCropIndex(0), ones) << cast;
    }
    Steps(match, 20);
    EXPECT_EQ(second->GetState(), KloGumo::P2P::ChainEffectTask::kStateLoop);

    second->Finish();
    auto* third = dynamic_cast<KloGumo::P2P::ChainEffectTask*>(effect->RequestChainStepEffect(1, at, 1, 1));
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third, second) << "the notice still playing out is not taken";
    EXPECT_EQ(ChainNoticesOf(match, 1).size(), 2u);
}

// The notices asked for in the drawn matches only, over and over, with their layouts: the
// matches play exactly as the same matches with nothing drawn.
class MatchNoticePicture : public MatchCutInPicture {
protected:
    static constexpr int kNoticeEvery = 45;

    void StepDrawn(HeadlessMatch* match) override {
        MatchCutInPicture::StepDrawn(match);
        if (++frame_ % kNoticeEvery != 0) return;
        auto* effect = dynamic_cast<Gumo::Effect::Base*>(match->GetScene()->GetEffectManager());
        if (effect == nullptr) return;
        const auto round = static_cast<uint32_t>(frame_ / kNoticeEvery);
        for (uint8_t p = 0; p < 2; ++p) {
            if (auto* spin = effect->RequestTSpin(p)) spin->Request(round & 1u, round % 4);
            if (auto* backToBack = effect->RequestBackToBack(p)) backToBack->Request(0, 0);
            if (auto* ren = effect->RequestRen(p)) ren->Request(0, round * 7);
            if (round % 3 == 0) effect->RequestPerfectClear(p);
            if (round % 5 == 0) effect->RequestLevelUp(p);
            auto* mixed = dynamic_cast<KloGumo::P2P::Effect2P*>(match->GetScene()->GetEffectManager());
            if (mixed == nullptr) continue;
            for (KloGumo::P2P::ChainEffectTask* chain : ChainNoticesOf(match, p)) chain->Finish();
            const float at[2] = {3.0f, 8.0f};
            static_cast<void>(mixed->RequestChainStepEffect(p, at, static_cast<uint8_t>(round % 20 + 1), 2));
        }
    }

    int frame_ = 0;
};

TEST_F(MatchNoticePicture, DrawingTheNoticesNeverChangesTheMatch) {
    ExpectDrawingNeverChanges(Gumo::kKindGumoVersusKlotan, 2, 900, 0b11);
    ExpectDrawingNeverChanges(Gumo::kKindMixedActive, 2, 900);
}


// --- Big bang ------------------------------------------------------------------------------------

namespace {

BigBang::P2P::BigBangMode2P* DrawnBigBangMode(HeadlessMatch* match) {
    return dynamic_cast<BigBang::P2P::BigBangMode2P*>(match->GetScene()->GetMode());
}

// The hit points of every seat of a big-bang match.
std::vector<int32_t> BigBangHitPoints(HeadlessMatch* match, uint8_t players) {
    std::vector<int32_t> hp;
    Gumo::Manager* manager = match->GetScene()->GetManager();
    for (uint32_t p = 0; manager != nullptr && p < players; ++p) {
        const Gumo::GameMode::BigBang::IBigBangField* field = Gumo::GameMode::BigBang::BigBangFieldOf(manager->GetPlayerRaw(p));
        hp.push_back(field != nullptr ? field->GetHp() : -1);
    }
    return hp;
}

// Steps a big-bang match until its first attack sequence has run and play goes on (false when
// it never did within the frames).
bool StepThroughFirstSequence(HeadlessMatch* match, uint32_t frames) {
    for (uint32_t i = 0; i < frames; ++i) {
        match->Step();
        const auto* mode = dynamic_cast<const Gumo::GameMode::BigBangMode*>(match->GetScene()->GetMode());
        if (mode != nullptr && mode->GetSequenceCount() >= 1 && !mode->IsSequenceActive()) return true;
    }
    return false;
}

}  // namespace

// A two-player big-bang match mid-burst: each field's garbage pieces dropping in rows out of
// its top and spiralling into its middle, more for the player with more attacks, the
// four-block player's as its own garbage icons, under the round's countdown; the hit-point
// gauges under the fields, the second with a loss trailing.
TEST_F(MatchScenePicture, ABigBangMatchMidBurst) {
    HeadlessMatch* match = StartMatch(Gumo::kKindBigBang, 2, true, 0b10);
    StepToPlay(match);
    for (int i = 0; i < 300; ++i) match->Step();
    BigBang::P2P::BigBangMode2P* mode = DrawnBigBangMode(match);
    ASSERT_NE(mode, nullptr);
    ASSERT_NE(mode->GetBurst(0), nullptr);
    ASSERT_NE(mode->GetBurst(1), nullptr);
    ASSERT_NE(mode->GetTimer(), nullptr);
    EXPECT_EQ(mode->GetTimer()->Ring().Ring(), BigBang::P2P::TimerRing::kCounting);
    mode->GetBurst(0)->Burst().Arm(120);
    mode->GetBurst(1)->Burst().Arm(30);
    // Both gauges shown, the second field's with a loss still trailing in red.
    const std::vector<int32_t> hp = BigBangHitPoints(match, 2);
    for (uint32_t p = 0; p < 2; ++p) {
        ASSERT_NE(mode->GetHpGauge(p), nullptr) << p;
        EXPECT_EQ(mode->GetHpGauge(p)->Gauge().MaxHp(), hp[p]) << p;
        mode->SetHpGaugeFlag(p, 1);
    }
    for (int i = 0; i < 60; ++i) match->Step();
    mode->SetHpGaugeValue(1, hp[1] / 2);
    for (int i = 0; i < 4; ++i) match->Step();
    EXPECT_FALSE(mode->AreDisplaysIdle());
    EXPECT_EQ(mode->GetHpGauge(0)->Gauge().Alpha(), BigBang::P2P::FieldHpGauge::kOpaque);
    EXPECT_GT(mode->GetHpGauge(1)->Gauge().TrailHp(), hp[1] / 2);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_bigbang_burst"), "");
}

// The drawn attacks fly one by one, yet a round ends with the hit points the attacks landing
// all at once leave in the same match without displays.
TEST_F(MatchScenePicture, ABigBangRoundsDrawnAttacksLeaveTheHitPointsOfUndrawnOnes) {
    constexpr uint32_t kRoundFrames = 9000;
    HeadlessMatch* blind = StartMatch(Gumo::kKindBigBang, 2, false);
    StepToPlay(blind);
    const std::vector<int32_t> start = BigBangHitPoints(blind, 2);
    ASSERT_TRUE(StepThroughFirstSequence(blind, kRoundFrames));
    const std::vector<int32_t> expected = BigBangHitPoints(blind, 2);
    // The seeded round ends with hits landed, so the drawn attacks have something to match.
    ASSERT_NE(expected, start);
    matches_.clear();
    HeadlessMatch* drawn = StartMatch(Gumo::kKindBigBang, 2, true);
    ASSERT_TRUE(StepThroughFirstSequence(drawn, kRoundFrames));
    ASSERT_NE(DrawnBigBangMode(drawn), nullptr);
    EXPECT_EQ(BigBangHitPoints(drawn, 2), expected);
}

// Each field's gauge is placed under it and follows the hit points the rules give it, through
// the first attack sequence.
TEST_F(MatchScenePicture, ABigBangFieldsGaugeFollowsItsHitPoints) {
    constexpr uint32_t kRoundFrames = 9000;
    HeadlessMatch* match = StartMatch(Gumo::kKindBigBang, 2, true);
    StepToPlay(match);
    const std::vector<int32_t> start = BigBangHitPoints(match, 2);
    ASSERT_TRUE(StepThroughFirstSequence(match, kRoundFrames));
    const std::vector<int32_t> after = BigBangHitPoints(match, 2);
    for (uint32_t p = 0; p < 2; ++p) {
        const BigBang::P2P::cFieldHpObj* gauge = DrawnBigBangMode(match)->GetHpGauge(p);
        ASSERT_NE(gauge, nullptr) << p;
        EXPECT_EQ(gauge->Gauge().Hp(), after[p]) << p;
        EXPECT_EQ(gauge->Gauge().MaxHp(), start[p]) << p;
        EXPECT_TRUE(gauge->Gauge().IsPlaced()) << p;
    }
}

// Four fields mid-burst, each with a burst of its own size, under the smaller countdown.
TEST_F(MatchScenePicture, AFourPlayerBigBangMatchMidBurst) {
    HeadlessMatch* match = StartMatch(Gumo::kKindBigBang, 4, true);
    StepToPlay(match);
    for (int i = 0; i < 300; ++i) match->Step();
    auto* mode = dynamic_cast<BigBang::P8P::BigBangMode8P*>(match->GetScene()->GetMode());
    ASSERT_NE(mode, nullptr);
    const uint32_t units[4] = {150, 60, 20, 0};
    for (uint32_t p = 0; p < 4; ++p) {
        ASSERT_NE(mode->GetBurst(p), nullptr) << p;
        mode->GetBurst(p)->Burst().Arm(units[p]);
    }
    EXPECT_TRUE(mode->IsOjamaDisplayIdle(3));
    for (int i = 0; i < 64; ++i) match->Step();
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_bigbang_4p_burst"), "");
}

// A viewed replay of a versus match with its controls over it: the play time at the top, the
// replay's version, and the playback speed the viewer has just raised.
TEST_F(MatchLayoutPicture, AReplayPlayingShowsItsSpeedOverTheMatch) {
    std::vector<uint8_t> image;
    {
        HeadlessMatch* recorded = StartMatch(Gumo::kKindNormal, 2, false);
        for (uint32_t i = 0; i < 20000 && !recorded->HasLeft(); ++i) {
            recorded->Step();
            Gumo::Manager* manager = recorded->GetScene()->GetManager();
            if (manager != nullptr && manager->IsFinished()) manager->SetEndRequest();
        }
        ASSERT_TRUE(recorded->HasLeft());
        const Gumo::Replay::Record* record = recorded->GetScene()->GetReplayRecord();
        ASSERT_NE(record, nullptr);
        ASSERT_TRUE(record->HasImage());
        const auto* bytes = reinterpret_cast<const uint8_t*>(record->GetImage());
        image.assign(bytes, bytes + sizeof(Gumo::Replay::Image));
        matches_.clear();
    }
    Gumo::P2P::AddReplayOverlays(makers_);
    HeadlessMatch::Setup viewing;
    viewing.replay = image;
    viewing.displays = true;
    viewing.partMakers = makers_;
    matches_.push_back(std::make_unique<HeadlessMatch>(viewing));
    HeadlessMatch* match = matches_.back().get();
    ASSERT_TRUE(match->GetReplayError().empty()) << match->GetReplayError();
    StepToPlay(match);
    auto* overlay = dynamic_cast<Gumo::P2P::ObjReplayPlaybackSpeed*>(match->GetScene()->GetPlaybackSpeed());
    ASSERT_NE(overlay, nullptr);
    Steps(match, 240);
    Gumo::Replay::Player* player = match->GetScene()->GetReplayPlayer();
    ASSERT_NE(player, nullptr);
    player->SetSpeedIndex(5);
    Steps(match, 20);
    EXPECT_EQ(overlay->GetState(), Gumo::P2P::ObjReplayPlaybackSpeed::State::kSpeed);
    EXPECT_EQ(overlay->GetShownSpeedIndex(), 5u);
    EXPECT_TRUE(overlay->IsLayerShown(Gumo::P2P::ObjReplayPlaybackSpeed::kSpeed));
    EXPECT_TRUE(overlay->IsLayerShown(Gumo::P2P::ObjReplayPlaybackSpeed::kTime));
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_2p_replay_speed"), "");
}

// The battle history opened over a viewed replay: the match stands still behind the timeline
// of its events, a row per player, the column nearest the play time selected at the centre,
// and the playback controls show how to close it.
TEST_F(MatchLayoutPicture, AReplaysBattleHistoryOpensOverThePausedMatch) {
    std::vector<uint8_t> image;
    {
        HeadlessMatch* recorded = StartMatch(Gumo::kKindNormal, 2, false);
        for (uint32_t i = 0; i < 20000 && !recorded->HasLeft(); ++i) {
            recorded->Step();
            Gumo::Manager* manager = recorded->GetScene()->GetManager();
            if (manager != nullptr && manager->IsFinished()) manager->SetEndRequest();
        }
        ASSERT_TRUE(recorded->HasLeft());
        const Gumo::Replay::Record* record = recorded->GetScene()->GetReplayRecord();
        ASSERT_NE(record, nullptr);
        ASSERT_TRUE(record->HasImage());
        const auto* bytes = reinterpret_cast<const uint8_t*>(record->GetImage());
        image.assign(bytes, bytes + sizeof(Gumo::Replay::Image));
        matches_.clear();
    }
    Gumo::P2P::AddReplayOverlays(makers_);
    HeadlessMatch::Setup viewing;
    viewing.replay = image;
    viewing.displays = true;
    viewing.partMakers = makers_;
    matches_.push_back(std::make_unique<HeadlessMatch>(viewing));
    HeadlessMatch* match = matches_.back().get();
    ASSERT_TRUE(match->GetReplayError().empty()) << match->GetReplayError();
    StepToPlay(match);
    Steps(match, 1500);
    Gumo::Replay::Player* player = match->GetScene()->GetReplayPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_GT(player->GetActionLogCount(), 0u) << "the recorded game logged its chains";
    Gumo::Replay::PlaybackInput open;
    open.overlay = true;
    player->Step(open);
    Steps(match, 30);
    EXPECT_TRUE(player->IsOverlayShown());
    auto* overlay = dynamic_cast<Gumo::P2P::ObjReplayPlaybackSpeed*>(match->GetScene()->GetPlaybackSpeed());
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->IsHistoryOpen()) << "the history told the controls it opened";
    const uint32_t frames = match->GetScene()->GetManager()->GetPlayFrames();
    Steps(match, 10);
    EXPECT_EQ(match->GetScene()->GetManager()->GetPlayFrames(), frames) << "the match stands still";
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_2p_replay_history"), "");
    Gumo::Replay::PlaybackInput close;
    close.cancel = true;
    player->Step(close);
    Steps(match, 30);
    EXPECT_FALSE(overlay->IsHistoryOpen()) << "cancel closed the history";
    EXPECT_GT(match->GetScene()->GetManager()->GetPlayFrames(), frames) << "and the match plays on";
}

}  // namespace match_scene_picture

namespace match_scene_picture {

bool StoryStageIsTimed() { return true; }

// A story stage ranked by its time: between the fields the plate shows the local player's
// running time instead of the win stars, and the time follows the player's frame count.
TEST_F(MatchLayoutPicture, AStoryStageRankedByTimeShowsTheMatchTime) {
    makers_.timeCount = app::ui::UITimeCount::GetStaticClass();
    makers_.isStoryStageTimed = &StoryStageIsTimed;
    playContext_ = Gumo::kContextStory;
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 2, true);
    StepToPlay(match);
    ASSERT_TRUE(match->GetScene()->HasTimeCount());
    EXPECT_EQ(match->GetScene()->GetWinStars(), nullptr);
    Steps(match, 900);
    const app::ui::UITimeCount* count = nullptr;
    const auto& objects = world_.Game()->GetObjects();
    for (uint64_t i = 0; i < objects.Count() && count == nullptr; ++i) count = dynamic_cast<app::ui::UITimeCount*>(objects[i]);
    ASSERT_NE(count, nullptr);
    const Gumo::Player::GumoPlayerBase* player = match->GetScene()->GetManager()->GetPlayer(0, 2);
    ASSERT_NE(player, nullptr);
    EXPECT_GT(count->GetFrames(), 600u);
    EXPECT_EQ(count->GetFrames(), player->GetFrameCount());
    // The shown text waits for the one before it to be built, so it may be a frame behind.
    const std::string shown(count->GetText());
    const std::string now = app::ui::UITimeCount::FormatFrames(player->GetFrameCount()).data();
    const std::string before = app::ui::UITimeCount::FormatFrames(player->GetFrameCount() - 1).data();
    EXPECT_TRUE(shown == now || shown == before) << shown << " at " << now;
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_2p_story_timer"), "");
}

}  // namespace match_scene_picture

namespace match_scene_picture {

// The story stage being played, which names the background its match opens on.
constexpr uint8_t kStoryStageBackground = 20;
const uint8_t* StoryStageWithBackground() {
    static const auto kStage = [] {
        std::array<uint8_t, StoryStageLayout::kSize> bytes{};
        bytes[StoryStageLayout::kGameKind] = Gumo::kKindGumoVersusKlotan;
        bytes[StoryStageLayout::kMatchBackground] = kStoryStageBackground;
        bytes[StoryStageLayout::kPlayerFallLevel] = 5;
        bytes[StoryStageLayout::kComputerFallLevel] = 5;
        return bytes;
    }();
    return kStage.data();
}

// A story stage's match opens on the background the stage names, not the game kind's own.
TEST_F(MatchScenePicture, AStoryStagePlaysOnItsOwnBackground) {
    const GameStateLinks saved = GetGameStateLinks();
    GameStateLinks links = saved;
    links.currentAdventureStage = &StoryStageWithBackground;
    SetGameStateLinks(links);
    playContext_ = Gumo::kContextStory;
    HeadlessMatch* match = StartMatch(Gumo::kKindGumoVersusKlotan, 2, true);
    StepToPlay(match);
    const Gumo::P2P::Bg2P* background = match->GetContext().stageBackground;
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->GetStageId(), kStoryStageBackground);
    EXPECT_NE(kStoryStageBackground, Gumo::P2P::GameKindToIndexA(Gumo::kKindGumoVersusKlotan));
    ASSERT_NE(background->GetBackground(), nullptr);
    EXPECT_STREQ(background->GetBackground()->GetProjectName(), "ui_ingame_bg_0018");
    matches_.clear();
    SetGameStateLinks(saved);
}

}  // namespace match_scene_picture

