#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/screen_input.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/overlay/toko/gumo2p_toko.h"

namespace Gumo::P2P::streak_displays_test {

constexpr uint32_t kDisplayFrameLimit = 1200;
constexpr uint32_t kDecideButton = 0x1;

// A pad whose decide button is pressed while `pressed` is set.
class DecidePad final : public ScreenInput {
public:
    bool pressed = false;
    [[nodiscard]] uint32_t GetPadHold(uint32_t /*pad*/) const override { return 0; }
    [[nodiscard]] bool IsPadRepeat(uint32_t /*pad*/, uint32_t mask) const override { return pressed && (mask & kDecideButton) != 0; }
    [[nodiscard]] bool IsKeyPressed(uint32_t /*key*/) const override { return false; }
};

inline cGumo2P* MakeUndrawnRecordScene(int32_t /*gameKind*/, uint8_t /*playerCount*/) {
    return new cGumoToko(nullptr, nullptr, {});
}

// A streak's game, undrawn: its displays have no layouts, so their animations end at once.
class StreakDisplaysTest : public ::testing::Test {
protected:
    void TearDown() override { match_.reset(); }

    cGumoToko* Start(int32_t gameKind) {
        record_ = MakeMatchRecord();
        HeadlessMatch::Setup setup;
        setup.gameKind = gameKind;
        setup.playContext = kContextTeamBattle;
        setup.playerCount = 2;
        setup.gameState = record_.get();
        setup.endless = true;
        setup.partMakers.endlessScene = &MakeUndrawnRecordScene;
        setup.people = &pad_;
        match_ = std::make_unique<HeadlessMatch>(setup);
        return dynamic_cast<cGumoToko*>(match_->GetScene());
    }

    void Steps(uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) match_->Step();
    }

    DecidePad pad_;
    std::unique_ptr<GameState> record_;
    std::unique_ptr<HeadlessMatch> match_;
};

}  // namespace Gumo::P2P::streak_displays_test
