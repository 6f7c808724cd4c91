#include "src/game/color_universal_manager.h"

#include "src/game/state/game_state.h"
#include "src/graphic/tarvenol/color_filter_bridge.h"
#include "src/ui/outgame_context.h"
#include "tests/src/system/input_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingDisplay final : public ColorUniversalFilterChangeListener {
public:
    void OnColorFilter(uint32_t player, bool on) override { calls.push_back({player, on}); }
    std::vector<std::pair<uint32_t, bool>> calls;
};

class ColorUniversalManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager_ = ColorUniversalManager::Create();
        manager_->SetSettings(true, 1, 10);
        manager_->Refresh();
    }
    void TearDown() override { ColorUniversalManager::Destroy(); }
    // Holds the buttons for `frames` frames, pressing them on the first.
    void Hold(uint32_t buttons, int frames) {
        for (int i = 0; i < frames; ++i) {
            ColorFilterToggleInput input;
            input.padPressed = i == 0 ? buttons : 0;
            input.padHeld = buttons;
            manager_->Update(input);
        }
    }
    void Release() { manager_->Update(ColorFilterToggleInput{}); }

    ColorUniversalManager* manager_ = nullptr;
};

constexpr uint32_t kShoulders = ColorUniversalManager::kLeftShoulder | ColorUniversalManager::kRightShoulder;
constexpr uint32_t kAll = kShoulders | ColorUniversalManager::kLeftTrigger | ColorUniversalManager::kRightTrigger;

TEST_F(ColorUniversalManagerTest, NeutralContextFiltersNothing) {
    manager_->SetNeutralContext();
    manager_->Update({});
    EXPECT_FALSE(manager_->IsFilterActiveForAnyPlayer());
    EXPECT_FALSE(manager_->IsTargetOn(0));
    EXPECT_FALSE(manager_->AreIconsOn());
    EXPECT_EQ(manager_->GetRenderValues().strength, 0.0f);
}

TEST_F(ColorUniversalManagerTest, StrengthZeroRendersOffAndTypeFourReportsInactive) {
    manager_->SetOffContext();
    manager_->SetSettings(true, 2, 0);
    manager_->Update({});
    EXPECT_TRUE(manager_->IsFilterActiveForAnyPlayer());
    EXPECT_EQ(manager_->GetRenderValues().strength, 0.0f);

    manager_->SetSettings(true, 4, 10);
    manager_->Update({});
    EXPECT_FALSE(manager_->IsFilterActiveForAnyPlayer());
    EXPECT_FALSE(manager_->IsFilterActiveForPlayer(0));
    const ColorFilterValues values = manager_->GetRenderValues();
    EXPECT_EQ(values.strength, 1.0f);
    EXPECT_EQ(values.channelRow[0], 1.0f);  // the type-1 row
}

TEST_F(ColorUniversalManagerTest, ShouldersHeldHalfASecondToggleTheFirstPlayerOnce) {
    manager_->SetContext(0, 1, 0);
    ASSERT_TRUE(manager_->IsTargetOn(0));
    Hold(kShoulders, 29);
    EXPECT_TRUE(manager_->IsTargetOn(0));
    Hold(kShoulders, 1);
    // The thirtieth frame reaches half a second.
    ColorFilterToggleInput held;
    held.padHeld = kShoulders;
    manager_->Update(held);
    EXPECT_FALSE(manager_->IsTargetOn(0));
    for (int i = 0; i < 60; ++i) manager_->Update(held);
    EXPECT_FALSE(manager_->IsTargetOn(0));
    EXPECT_TRUE(manager_->IsTargetOn(1));
}

TEST_F(ColorUniversalManagerTest, AllFourButtonsToggleAllAndClearTheWholeWord) {
    manager_->SetContext(0, 1, 0);
    manager_->SetForcedOn(2);
    manager_->SetForcedOff(3);
    ColorFilterToggleInput first;
    first.padPressed = kShoulders;
    first.padHeld = kShoulders;
    manager_->Update(first);
    ColorFilterToggleInput rest;
    rest.padPressed = kAll & ~kShoulders;
    rest.padHeld = kAll;
    manager_->Update(rest);
    EXPECT_EQ(manager_->GetSettingsWord(), 0);  // all four were on: everything cleared
}

TEST_F(ColorUniversalManagerTest, TogglesNeedTheContextToAllowThemAndKeysIgnoreLocks) {
    manager_->SetOffContext();
    Hold(kShoulders, 40);
    EXPECT_TRUE(manager_->IsTargetOn(0));
    ColorFilterToggleInput key;
    key.keyPressed[2] = true;
    manager_->SetContext(1, 1, 0);
    manager_->SetMatchContext(4);
    manager_->SetTypeAndStrength(1, 0);
    manager_->EnableAllTargets();
    manager_->Update(key);
    EXPECT_FALSE(manager_->IsTargetOn(2));
}

TEST_F(ColorUniversalManagerTest, MatchRegionsLeaveOutThePlayersThatAreOn) {
    int mask = 0;
    manager_->SetMaskTexture(4, &mask);
    manager_->SetSettings(true, 1, 10);
    manager_->Refresh();
    manager_->SetForcedOff(0);
    manager_->SetMatchContext(4);
    manager_->Update({});
    // Players 0..3 are on: every region bit is clear, and bit 1 (the second scale) too.
    EXPECT_EQ(manager_->GetDrawParam().flags & 0xF2u, 0u);
    manager_->SetForcedOn(1);
    manager_->SetMatchContext(4);
    EXPECT_EQ(manager_->GetDrawParam().flags & 0xF0u, 1u << 5);
    EXPECT_EQ(manager_->GetRenderValues().texture, &mask);
}

TEST_F(ColorUniversalManagerTest, DisplaysHearEachPlayerAndLeaveCleanly) {
    RecordingDisplay display;
    RecordingDisplay absent;
    manager_->SetOffContext();
    manager_->AddDisplay(&display);
    manager_->RemoveDisplay(&absent);
    manager_->ApplyToDisplays();
    EXPECT_EQ(display.calls.size(), 4u);
    manager_->RemoveDisplay(&display);
    manager_->ApplyToDisplays();
    EXPECT_EQ(display.calls.size(), 4u);
}

TEST_F(ColorUniversalManagerTest, AMatchWithItsOwnScreenSetDoesNotSeeTheProgramsFilter) {
    app::ui::ScreenSet match;
    {
        app::ui::ScreenSetScope scope(&match);
        EXPECT_EQ(ColorUniversalManager::GetInstance(), nullptr);
        EXPECT_FALSE(ColorUniversalManager::IsFilterActive());
        ColorUniversalManager* own = ColorUniversalManager::Create();
        EXPECT_NE(own, manager_);
        ColorUniversalManager::Destroy();
    }
    EXPECT_EQ(ColorUniversalManager::GetInstance(), manager_);
}

// The renderer's side of the filter: every block and mask it was handed.
class RecordingFilterBridge final : public Tarvenol::ColorFilterBridge {
public:
    RecordingFilterBridge() { Tarvenol::SetColorFilterBridge(this); }
    ~RecordingFilterBridge() override { Tarvenol::SetColorFilterBridge(nullptr); }
    void SetColorAccessibilityFilter(const Tarvenol::ColorAccessibilityBlock& block, void* texture) override {
        blocks.push_back(block);
        textures.push_back(texture);
    }
    std::vector<Tarvenol::ColorAccessibilityBlock> blocks;
    std::vector<void*> textures;
};

struct BlockCase {
    const char* name;
    uint32_t type;
    int32_t strength;
    bool enable;
    float factors[4];  // protanopia, deuteranopia, tritanopia, strength
};

// Each frame hands the renderer one block: the type picks its colour-vision factor, the
// strength its intensity, and the menus' mask takes only the second scale.
TEST_F(ColorUniversalManagerTest, EveryFrameHandsTheRendererTheFiltersBlock) {
    const BlockCase cases[] = {
        {"red at full strength", 1, 10, true, {1.0f, 0.0f, 0.0f, 1.0f}},
        {"green at half strength", 2, 5, true, {0.0f, 1.0f, 0.0f, 0.60f}},
        {"blue at the first step", 3, 1, true, {0.0f, 0.0f, 1.0f, 0.28f}},
        {"type four renders as red", 4, 10, true, {1.0f, 0.0f, 0.0f, 1.0f}},
        {"strength zero is off", 2, 0, false, {0.0f, 1.0f, 0.0f, 0.0f}},
        {"type zero is no filter", 0, 10, false, {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    int mask = 0;
    manager_->SetMaskTexture(0, &mask);
    for (const BlockCase& test : cases) {
        SCOPED_TRACE(test.name);
        RecordingFilterBridge bridge;
        manager_->SetSettings(true, test.type, test.strength);
        manager_->SetOffContext();
        manager_->Update({});
        manager_->Update({});
        ASSERT_EQ(bridge.blocks.size(), 2u);
        const Tarvenol::ColorAccessibilityBlock& block = bridge.blocks.back();
        EXPECT_EQ(block.enable, test.enable);
        EXPECT_FLOAT_EQ(block.protanopiaFactor, test.factors[0]);
        EXPECT_FLOAT_EQ(block.deuteranopiaFactor, test.factors[1]);
        EXPECT_FLOAT_EQ(block.tritanopiaFactor, test.factors[2]);
        EXPECT_FLOAT_EQ(block.daltonizeFactor, test.factors[3]);
        EXPECT_EQ(block.brightness, 0.0f);
        EXPECT_EQ(block.contrast, 0.0f);
        EXPECT_EQ(block.simulationType, 0);
        const bool filtered = test.type != 0;
        EXPECT_EQ(bridge.textures.back(), filtered ? static_cast<void*>(&mask) : nullptr);
        EXPECT_EQ(block.maskIntensity[0], filtered ? 1.0f : 0.0f);
        for (uint32_t region = 1; region < 5; ++region) EXPECT_EQ(block.maskIntensity[region], 0.0f);
    }
}

// In a match the mask's regions carry the players the filter leaves out: here a forced one.
TEST_F(ColorUniversalManagerTest, AMatchHandsTheRegionWeightsOfItsPlayers) {
    RecordingFilterBridge bridge;
    int mask = 0;
    manager_->SetMaskTexture(4, &mask);
    manager_->SetForcedOn(1);
    manager_->SetMatchContext(4);
    manager_->Update({});
    ASSERT_EQ(bridge.blocks.size(), 1u);
    const float expected[5] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(bridge.blocks[0].maskIntensity[i], expected[i]) << i;
    EXPECT_EQ(bridge.textures[0], &mask);
}

// Without a loaded image the masks stay empty and the filter runs without one; the names are
// the ones the image provides.
TEST_F(ColorUniversalManagerTest, MasksAreFoundByTheirNames) {
    manager_->LoadTextures();
    manager_->SetMatchContext(5);
    EXPECT_EQ(manager_->GetRenderValues().texture, nullptr);
    EXPECT_STREQ(ColorUniversalManager::GetMaskTextureName(0), "color_icon_mask_2p");
    EXPECT_STREQ(ColorUniversalManager::GetMaskTextureName(5), "color_mask_4p");
    EXPECT_EQ(ColorUniversalManager::GetMaskTextureName(6), nullptr);
    EXPECT_EQ(manager_->GetIndicator(), nullptr);
}

struct SavedCase {
    const char* name;
    uint8_t on;
    int8_t type;
    int8_t strength;
    bool targetOn;  // the first player's bit in a menu
    uint32_t expectedType;
    int32_t expectedStrength;
};

// The settings come from the primary user's main record: a saved strength 0 stands for full,
// a type 0 clears every player's bit, and a filter saved off stays off whatever its type.
TEST_F(ColorUniversalManagerTest, SavedSettingsComeFromTheMainRecord) {
    const SavedCase cases[] = {
        {"on, red, full", 1, 1, 10, true, 1, 10},
        {"strength 0 is full", 1, 2, 0, true, 2, 10},
        {"a middle strength stays", 1, 3, 4, true, 3, 4},
        {"saved off", 0, 1, 10, false, 1, 10},
        {"type 0 clears the players", 1, 0, 10, false, 0, 10},
        {"any non-zero on byte is on", 0x80, 1, 10, true, 1, 10},
    };
    SaveMainBlock* main = GetPrimarySaveMain();
    ASSERT_NE(main, nullptr);
    const SaveMainBlock kept = *main;
    manager_->SetOffContext();
    for (const SavedCase& test : cases) {
        SCOPED_TRACE(test.name);
        main->colorFilterOn = test.on;
        main->colorFilterType = test.type;
        main->colorFilterStrength = test.strength;
        ColorUniversalManager::ApplySavedSettings();
        manager_->Update({});
        EXPECT_EQ(manager_->IsTargetOn(0), test.targetOn);
        EXPECT_EQ(manager_->GetFilterType(), test.expectedType);
        EXPECT_EQ(manager_->GetDrawParam().strength, test.expectedStrength);
    }
    *main = kept;
}

// The program hands the manager the first pad's toggle buttons and the four player keys; a
// key then toggles its player's bit in a menu that lets players toggle.
TEST_F(ColorUniversalManagerTest, TheProgramsPadAndKeysReachTheToggles) {
    GameState::Reset();
    EXPECT_EQ(ColorUniversalManager::ReadToggleInput().keyPressed, (std::array<bool, 4>{}));
    test::AppInputFixture input;
    manager_->SetContext(0, 1, 0);
    for (uint32_t player = 0; player < ColorUniversalManager::kPlayerCount; ++player) {
        SCOPED_TRACE(player);
        input.hid.backend.SetKey(ColorUniversalManager::kToggleKeys[player], true);
        input.Frame();
        const ColorFilterToggleInput pressed = ColorUniversalManager::ReadToggleInput();
        for (uint32_t key = 0; key < ColorUniversalManager::kPlayerCount; ++key) {
            EXPECT_EQ(pressed.keyPressed[key], key == player) << key;
        }
        manager_->Update(pressed);
        EXPECT_FALSE(manager_->IsTargetOn(player));
        input.hid.backend.SetKey(ColorUniversalManager::kToggleKeys[player], false);
        input.Frame();
        EXPECT_FALSE(ColorUniversalManager::ReadToggleInput().keyPressed[player]);
    }
    platform::input::PadState shoulders;
    shoulders.buttons = static_cast<uint16_t>(platform::input::kPadLeftShoulder | platform::input::kPadRightShoulder);
    input.hid.backend.SetPadState(0, shoulders);
    input.Frame();
    const ColorFilterToggleInput pad = ColorUniversalManager::ReadToggleInput();
    constexpr uint32_t kBoth = ColorUniversalManager::kLeftShoulder | ColorUniversalManager::kRightShoulder;
    EXPECT_EQ(pad.padHeld & kBoth, kBoth);
    EXPECT_EQ(pad.padPressed & kBoth, kBoth);
    GameState::Reset();
}

TEST(ColorFilterModes, IconLayoutByPlayerCount) {
    EXPECT_EQ(GetColorFilterIconLayout(3), 1);
    EXPECT_EQ(GetColorFilterIconLayout(4), 2);
    EXPECT_EQ(GetColorFilterIconLayout(2), 0);
    EXPECT_FALSE(ColorUniversalManager::IsFilterActive() && ColorUniversalManager::GetInstance() == nullptr);
}

}  // namespace
