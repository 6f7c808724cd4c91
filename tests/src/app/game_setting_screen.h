#pragma once
// The pre-game settings screen as the app's tests run it: keys scripted for player 0, and the
// program's services without sounds, fades, music and saves.
#include <cstdint>

#include "src/game/match_setup_presets.h"
#include "src/game/mode/gumo_gumo2klotan_mode.h"
#include "src/game/state/game_state.h"
#include "src/ui/mainmenu/common_input.h"
#include "src/ui/gamesetting/outgameobjgamesetting.h"

namespace app_picture {

class SettingKeys final : public app::ui::CommonInput {
public:
    uint32_t GetTrigger(uint32_t player) override { return player == 0 ? pressed : 0; }
    uint32_t GetRepeat(uint32_t player) override { return player == 0 ? pressed : 0; }
    uint32_t pressed = 0;
};

class QuietSettingServices final : public app::ui::GameSettingServices {
public:
    void PlaySe(const char* /*cue*/) override {}
    float GetBrightness() override { return 0.0f; }
    void SetBrightness(float /*value*/) override {}
    bool StepToNormal(uint16_t /*frames*/) override { return true; }
    bool StepToBlack(uint16_t /*frames*/) override { return true; }
    bool StepToWhite(uint16_t /*frames*/) override { return true; }
    void ChangeScene(uint32_t /*scene*/) override {}
    uint32_t GetPreviousScene() override { return 8; }
    void FadeOutBgm(uint32_t /*frames*/) override {}
    void PlayTune(int32_t /*id*/) override {}
    void StopTune() override {}
    bool WriteMainSave() override { return true; }
    app::ui::CommonInput& Input() override { return input; }

    SettingKeys input;
};

// A two-player versus of blobs against blocks with the rules at their defaults and no
// handicaps; the second player is a computer unless `secondIsPerson`.
inline void SetTwoSettingPlayers(bool secondIsPerson) {
    MatchSetupPresets::SetLocalMatchSetup(1, 2, nullptr);
    Gumo::GameMode::Gumo2KlotanMode::ResetRuleSettings();
    for (uint32_t p = 0; p < 2; ++p) {
        GameState::PlayerSetup* setup = GetPlayerSetup(&p);
        setup->control &= static_cast<uint16_t>(~0x7u);
        if (p == 1 && secondIsPerson) setup->control &= static_cast<uint16_t>(~(0xFu << 3));
    }
}

// A solo versus of blobs against blocks for `players` seats, as the menus set one up: seat 0 a
// person, the others computers, the rules at their defaults.
inline void SetSoloSettingPlayers(uint32_t players) {
    MatchSetupPresets::SetMatchSetupKind1(1, players, players - 1, nullptr);
    Gumo::GameMode::Gumo2KlotanMode::ResetRuleSettings();
}

}  // namespace app_picture
