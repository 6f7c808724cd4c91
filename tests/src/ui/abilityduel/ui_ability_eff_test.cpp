#include "src/ui/abilityduel/ui_ability_eff.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/resource/load/load_packfile_now.h"
#include "engine/resource/pack/packfile.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/state/game_state.h"
#include "src/ui/abilityduel/ability_duel_status.h"
#include "src/ui/abilityduel/ability_eff_view.h"
#include "tests/engine/resource/load/pack_folder_test_support.h"
#include "tests/src/app/screen_game.h"
#include "tools/game_data/pack_sources.h"

namespace {

using app::ui::UIAbilityEff;

constexpr float kEffFrame = 1.0f / 60.0f;

// A skill battle of two players, as the effects' per-frame work asks for one.
class BattleStatus final : public app::ui::AbilityDuelStatusSource {
public:
    bool Read(uint8_t, app::ui::AbilityDuelPlayerStatus*) const override { return true; }
    uint32_t PlayerCount() const override { return 2; }
    bool IsPlayEnded() const override { return false; }
    float GetReplaySpeed() const override { return replaySpeed; }
    float replaySpeed = 0.0f;
};

class CueCount final : public app::ui::AbilityDuelCues {
public:
    void Play(const char* cue) override { cues.emplace_back(cue); }
    std::vector<std::string> cues;
};

// The effects' three projects built from the game data into one pack.
class UIAbilityEffTest : public test::PackFolderTest {
protected:
    void SetUp() override {
        PackFolderTest::SetUp();
        GameState::Reset();
        world_.Create(&heap_, true);
        if (HasFatalFailure()) return;
        const std::filesystem::path data = std::filesystem::path(FALLBLOCK_SOURCE_DIR) / "data";
        const std::vector<std::string> sources = {(data / "ui/ui_ability_duel/ui_ability_eff.layout.yaml").string(),
                                                  (data / "ui/ingame_effect/ui_ability_buff.layout.yaml").string(),
                                                  (data / "ui/ingame_effect/ui_cutin_2p_pos.layout.yaml").string()};
        std::error_code made;
        std::filesystem::create_directories(folder_ / "root/ui", made);
        game_data::SourceError error;
        ASSERT_TRUE(game_data::BuildPack(folder_ / "root/ui/ui_ability_eff.pac", (data / "palette.yaml").string(),
                                         sources, &error))
            << error.ToString();
        rk::fnd::ManagedResource* loaded = rk::fnd::LoadPackfileNow(&heap_, "ui/ui_ability_eff.pac", "ui_ability_eff",
                                                                    rk::fnd::Packfile::GetTypeInfo());
        ASSERT_NE(loaded, nullptr);
        loaded->AddRef();
        pack_ = static_cast<rk::fnd::Packfile*>(loaded);
        manager_->AddResource(pack_, rk::fnd::Packfile::GetTypeInfo());
    }

    void TearDown() override {
        world_.Destroy();
        if (pack_ != nullptr) {
            pack_->OnUnload(pack_->GetData(), pack_->GetSize());
            pack_->Release();
        }
        PackFolderTest::TearDown();
    }

    UIAbilityEff* AddEffect(uint8_t player) {
        auto* effect = static_cast<UIAbilityEff*>(UIAbilityEff::Create(world_.Game()->GetAllocator()));
        effect->StoreSetupByte(player);
        effect->SetCues(&cues_);
        effect->SetStatusSource(&status_);
        world_.Game()->AddGameObject(effect);
        return effect;
    }

    // One frame of the effect and of its layers.
    void Step(UIAbilityEff* effect) {
        const rk::game::StepTiming timing{kEffFrame};
        effect->Update(timing, 0);
        for (rk::game::GOComponent* component : effect->GetComponentList()) {
            if (auto* sprite = dynamic_cast<rk::ui::GOCSprite*>(component)) sprite->Step(kEffFrame);
        }
    }

    app_picture::ScreenGame world_;
    rk::fnd::Packfile* pack_ = nullptr;
    BattleStatus status_;
    CueCount cues_;
};

// Every effect layer is made hidden: the fifty colour changes, the small effects, the lock-on
// with its marks, the support with its parts, the templates, the buff badges; the buff places
// come from the position project.
TEST_F(UIAbilityEffTest, EveryEffectLayerIsMadeHiddenAndTheBuffPlacesAreRead) {
    UIAbilityEff* effect = AddEffect(0);
    for (uint16_t id = 0; id <= UIAbilityEff::kAlignmentTemplate; ++id) {
        rk::ui::LayerController* layer = effect->GetEffectLayer(id);
        ASSERT_NE(layer, nullptr) << id;
        const bool part = id > UIAbilityEff::kSupport && id <= UIAbilityEff::kSupportErase;
        if (!part) {
            EXPECT_FALSE(layer->IsVisible()) << id;
        }
    }
    ASSERT_NE(effect->GetEffectLayer(UIAbilityEff::kGarbageTemplate), nullptr);
    for (uint16_t i = 0; i < UIAbilityEff::kLockOnParts; ++i) {
        EXPECT_NE(effect->GetEffectLayer(static_cast<uint16_t>(UIAbilityEff::kLockOnPartsFirst + i)), nullptr) << i;
    }
    EXPECT_EQ(effect->GetEffectLayer(UIAbilityEff::kAlignmentFirst), nullptr) << "alignment cells are made on demand";
    for (uint32_t id = 0; id < UIAbilityEff::kBuffControllers; ++id) {
        ASSERT_NE(effect->GetBuffLayer(id), nullptr) << id;
        EXPECT_FALSE(effect->GetBuffLayer(id)->IsVisible()) << id;
    }
    EXPECT_NE(effect->GetBuffPosition(0)[0], effect->GetBuffPosition(1)[0]) << "left and right places differ";
}

// A lock-on of 5 lines takes the four-line pattern and cues at frames 5 and 9 of the first
// mark; marks reached in the same frame give one cue.
TEST_F(UIAbilityEffTest, ALockOnCuesAtItsRecordsFramesOnceAFrame) {
    UIAbilityEff* effect = AddEffect(0);
    effect->SetLockOnPattern(5);
    rk::ui::LayerController* lockOn = effect->GetEffectLayer(UIAbilityEff::kLockOn);
    ASSERT_NE(lockOn, nullptr);
    EXPECT_TRUE(lockOn->IsVisible());
    EXPECT_TRUE(lockOn->IsCurrentAnimation("typ_klot4"));
    EXPECT_TRUE(effect->GetLockOnRecord(0).active);
    EXPECT_TRUE(effect->GetLockOnRecord(1).active);
    EXPECT_FALSE(effect->GetLockOnRecord(2).active);
    EXPECT_FLOAT_EQ(effect->GetLockOnRecord(1).frame, 9.0f);
    std::vector<int> cuedAt;
    const rk::ui::LayerController* mark = effect->GetEffectLayer(UIAbilityEff::kLockOnPartsFirst);
    ASSERT_NE(mark, nullptr);
    for (int f = 0; f < 20; ++f) {
        const size_t before = cues_.cues.size();
        Step(effect);
        if (cues_.cues.size() != before) cuedAt.push_back(static_cast<int>(mark->GetFrame()));
    }
    ASSERT_EQ(cuedAt.size(), 2u);
    EXPECT_EQ(cues_.cues.front(), "se_skillbat17_lockon");
    EXPECT_GE(cuedAt[0], 5);
    EXPECT_LT(cuedAt[0], 9);
    EXPECT_GE(cuedAt[1], 9);

    // Eight lines: all four records; jumped past them in one frame, one cue.
    cues_.cues.clear();
    effect->SetLockOnPattern(8);
    EXPECT_TRUE(lockOn->IsCurrentAnimation("typ_klot8"));
    effect->GetEffectLayer(UIAbilityEff::kLockOnPartsFirst)->SetFrame(20.0f);
    Step(effect);
    EXPECT_EQ(cues_.cues.size(), 1u);
    for (uint32_t r = 0; r < UIAbilityEff::kLockOnRecords; ++r) EXPECT_FALSE(effect->GetLockOnRecord(r).active) << r;
}

// A debuff (kind 29) of the left player shows at the right place, a buff at its own side; the
// boss flag takes the boss badge and the blob flag the blob pair of places.
TEST_F(UIAbilityEffTest, BuffsShowOverTheirUsersFieldAndDebuffsOverTheOpponents) {
    struct Case {
        uint32_t kind;
        bool blob;
        uint32_t side;
        uint32_t position;
    };
    const Case cases[] = {
        {29, true, 0, 1}, {29, false, 0, 3}, {29, true, 1, 0}, {25, true, 0, 0},
        {25, false, 1, 3}, {31, true, 1, 1}, {40, true, 1, 0}, {36, false, 0, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UIAbilityEff::BuffPositionOf(c.kind, c.blob, c.side), c.position) << c.kind << " " << c.side;
    }
    EXPECT_EQ(UIAbilityEff::BuffPlayOf(29, false).controller, 7u);
    EXPECT_STREQ(UIAbilityEff::BuffPlayOf(29, false).animation, "debuff_in");
    EXPECT_EQ(UIAbilityEff::BuffPlayOf(26, true).controller, 3u);
    EXPECT_STREQ(UIAbilityEff::BuffPlayOf(31, true).animation, "in");
    EXPECT_EQ(UIAbilityEff::BuffPlayOf(12, false).animation, nullptr);
    EXPECT_STREQ(UIAbilityEff::BuffColourPattern(9), "red");

    UIAbilityEff* effect = AddEffect(0);
    effect->PlayBuff(29, true, false, 2);
    rk::ui::LayerController* debuff = effect->GetBuffLayer(7);
    EXPECT_TRUE(debuff->IsVisible());
    EXPECT_TRUE(debuff->IsCurrentAnimation("debuff_in"));
    EXPECT_FALSE(effect->GetBuffLayer(0)->IsVisible()) << "the copy of the attack badge shows the debuff";
}

// The patterns of the operations' arguments; arguments out of range do nothing.
TEST_F(UIAbilityEffTest, OutOfRangeArgumentsDoNothingAndResetTouchesOnlyColourChanges) {
    EXPECT_STREQ(UIAbilityEff::ColourPattern(1), "typ_red");
    EXPECT_STREQ(UIAbilityEff::ColourPattern(5), "typ_purple");
    EXPECT_EQ(UIAbilityEff::ColourPattern(0), nullptr);
    EXPECT_EQ(UIAbilityEff::ColourPattern(6), nullptr);
    EXPECT_STREQ(UIAbilityEff::PiecePattern(6), "typ_i");
    EXPECT_EQ(UIAbilityEff::PiecePattern(7), nullptr);
    EXPECT_STREQ(UIAbilityEff::LockOnPattern(3), "typ_klot2");
    EXPECT_STREQ(UIAbilityEff::LockOnPattern(6), "typ_klot6");
    EXPECT_STREQ(UIAbilityEff::SupportPattern(13), "PRM_T_Spin_single");
    EXPECT_EQ(UIAbilityEff::SupportPattern(11), nullptr);
    EXPECT_EQ(UIAbilityEff::SupportPattern(16), nullptr);

    UIAbilityEff* effect = AddEffect(1);
    effect->SetColorTypePattern(2, 50, 10.0f, 10.0f);
    effect->SetColorTypePattern2(2, 4, 10.0f, 10.0f);
    effect->SetColorTypePattern3(2, 4, 10.0f, 10.0f);
    effect->SetPieceTypePattern(7, 10.0f, 10.0f);
    effect->PlaySupportEffect(16, 10.0f, 10.0f);
    for (uint16_t id = 0; id < UIAbilityEff::kLockOn; ++id) EXPECT_FALSE(effect->GetEffectLayer(id)->IsVisible()) << id;
    EXPECT_FALSE(effect->GetEffectLayer(UIAbilityEff::kSupport)->IsVisible());

    effect->SetColorTypePattern(3, 49, 10.0f, 10.0f);
    effect->SetColorTypePattern3(1, 0, 10.0f, 10.0f);
    EXPECT_TRUE(effect->GetEffectLayer(49)->IsVisible());
    EXPECT_TRUE(effect->GetEffectLayer(49)->IsCurrentAnimation("in"));
    EXPECT_TRUE(effect->GetEffectLayer(UIAbilityEff::kSingleDeleteFirst)->IsVisible());
    effect->ResetAllEffects();
    EXPECT_FALSE(effect->GetEffectLayer(49)->IsVisible());
    EXPECT_TRUE(effect->GetEffectLayer(UIAbilityEff::kSingleDeleteFirst)->IsVisible()) << "not a colour change";
}

// The support plays its parts in the kind's pattern and comes in; a piece's delete takes the
// piece's pattern.
TEST_F(UIAbilityEffTest, TheSupportAndAPiecesDeleteComeIn) {
    UIAbilityEff* effect = AddEffect(0);
    effect->PlaySupportEffect(14, 20.0f, 30.0f);
    rk::ui::LayerController* support = effect->GetEffectLayer(UIAbilityEff::kSupport);
    EXPECT_TRUE(support->IsVisible());
    EXPECT_TRUE(support->IsCurrentAnimation("in"));
    for (uint16_t id = UIAbilityEff::kSupportPartsFirst; id <= UIAbilityEff::kSupportErase; ++id) {
        EXPECT_TRUE(effect->GetEffectLayer(id)->IsCurrentAnimation("PRM_T_Spin_double")) << id;
    }
    effect->SetPieceTypePattern(4, 20.0f, 30.0f);
    EXPECT_TRUE(effect->GetEffectLayer(UIAbilityEff::kPieceDelete)->IsVisible());
    EXPECT_TRUE(effect->GetEffectLayer(UIAbilityEff::kPieceDelete)->IsCurrentAnimation("in"));
}

// While a replay is viewed at twice the speed, the effects play twice as fast.
TEST_F(UIAbilityEffTest, AViewedReplaysSpeedReachesEveryEffect) {
    UIAbilityEff* effect = AddEffect(0);
    effect->SetColorTypePattern(1, 0, 0.0f, 0.0f);
    status_.replaySpeed = 2.0f;
    for (int f = 0; f < 5; ++f) Step(effect);
    EXPECT_NEAR(effect->GetEffectLayer(0)->GetFrame(), 10.0f, 0.5f);
    status_.replaySpeed = 0.0f;
    Step(effect);
    EXPECT_NEAR(effect->GetEffectLayer(0)->GetFrame(), 11.0f, 0.5f) << "back at the normal speed";
}

// A colour change goes once its "in" has played.
TEST_F(UIAbilityEffTest, AColourChangeHidesWhenItsAnimationEnds) {
    UIAbilityEff* effect = AddEffect(0);
    effect->SetColorTypePattern(4, 0, 0.0f, 0.0f);
    rk::ui::LayerController* layer = effect->GetEffectLayer(0);
    ASSERT_TRUE(layer->IsVisible());
    for (int f = 0; f < 60 && layer->IsVisible(); ++f) Step(effect);
    EXPECT_FALSE(layer->IsVisible());
}

// Re-aligned cells each take a clone of the template; the counter starts again once one has
// played, and past 256 waiting cells the rest are not shown. The cue plays once, at frame 5.
TEST_F(UIAbilityEffTest, AlignmentCellsCloneTheTemplateUpToTheirLimit) {
    UIAbilityEff* effect = AddEffect(0);
    effect->OnCellMoved(3, 4);
    effect->OnCellMoved(4, 4);
    EXPECT_EQ(effect->GetAlignmentCount(), 2u);
    ASSERT_NE(effect->GetEffectLayer(UIAbilityEff::kAlignmentFirst), nullptr);
    ASSERT_NE(effect->GetEffectLayer(UIAbilityEff::kAlignmentFirst + 1), nullptr);
    EXPECT_TRUE(effect->GetEffectLayer(UIAbilityEff::kAlignmentFirst)->IsVisible());
    EXPECT_TRUE(effect->GetAlignmentRecord().active);
    for (int f = 0; f < 8; ++f) Step(effect);
    EXPECT_EQ(cues_.cues, std::vector<std::string>{"se_skillbat18_alignment"});
    EXPECT_FALSE(effect->GetAlignmentRecord().active);
    for (int f = 0; f < 40 && effect->GetAlignmentCount() != 0; ++f) Step(effect);
    EXPECT_EQ(effect->GetAlignmentCount(), 0u) << "a finished cell lets the counter start again";

    for (int32_t i = 0; i < 300; ++i) effect->OnCellMoved(i % 10, i / 10 % 20);
    EXPECT_EQ(effect->GetAlignmentCount(), UIAbilityEff::kAlignmentCells);
    EXPECT_NE(effect->GetEffectLayer(UIAbilityEff::kAlignmentFirst + UIAbilityEff::kAlignmentCells - 1), nullptr);
    EXPECT_EQ(effect->GetEffectLayer(UIAbilityEff::kAlignmentFirst + UIAbilityEff::kAlignmentCells), nullptr);
}

// The skill rules' showings reach the effect object's layers: each of them shows the layer of
// its operation (the buff badges without the boss flag); once the object is gone nothing is
// shown and the alignment has no listener.
TEST_F(UIAbilityEffTest, TheSkillRulesShowingsReachTheirLayersWhileTheEffectLives) {
    UIAbilityEff* effect = AddEffect(0);
    app::ui::AbilityEffView view(effect);
    ASSERT_EQ(view.GetEffect(), effect);
    view.ShowColourChange(2, 7, {1.5f, 3.5f});
    view.ShowPairPartColour(3, 1, {2.5f, 0.5f});
    view.ShowObjectErase(4, 2, {2.5f, 0.5f});
    view.ShowPiece(3, {4.0f, 18.0f});
    view.ShowSupport(12, {5.0f, 19.0f});
    view.ShowLockOn(6);
    view.ShowBuff(26, false, 1);
    EXPECT_TRUE(effect->GetEffectLayer(UIAbilityEff::kColorChangeFirst + 7)->IsVisible());
    EXPECT_TRUE(effect->GetEffectLayer(UIAbilityEff::kOperationChangeFirst + 1)->IsVisible());
    EXPECT_TRUE(effect->GetEffectLayer(UIAbilityEff::kSingleDeleteFirst + 2)->IsVisible());
    EXPECT_TRUE(effect->GetEffectLayer(UIAbilityEff::kPieceDelete)->IsVisible());
    EXPECT_TRUE(effect->GetEffectLayer(UIAbilityEff::kSupport)->IsVisible());
    EXPECT_TRUE(effect->GetEffectLayer(UIAbilityEff::kLockOn)->IsCurrentAnimation("typ_klot6"));
    EXPECT_TRUE(effect->GetBuffLayer(0)->IsVisible()) << "a player's buff, not the boss's badge";
    EXPECT_FALSE(effect->GetBuffLayer(3)->IsVisible());
    ASSERT_EQ(view.GetAlignmentListener(), static_cast<Klotan::SlideListener*>(effect));
    view.GetAlignmentListener()->OnCellMoved(2, 0);
    EXPECT_EQ(effect->GetAlignmentCount(), 1u);
    view.ClearColourChanges();
    EXPECT_FALSE(effect->GetEffectLayer(UIAbilityEff::kColorChangeFirst + 7)->IsVisible());
    EXPECT_TRUE(effect->GetEffectLayer(UIAbilityEff::kSingleDeleteFirst + 2)->IsVisible());

    effect->Kill();
    EXPECT_EQ(view.GetEffect(), nullptr);
    EXPECT_EQ(view.GetAlignmentListener(), nullptr);
    view.ShowColourChange(2, 0, {0.5f, 0.5f});
    view.ShowLockOn(2);
    view.ShowGarbageClear();
    view.ShowBuff(25, true, 0);
}

}  // namespace
