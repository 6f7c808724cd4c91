#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/input/scripted_operation.h"
#include "src/game/mode/think_factory.h"

namespace gumo2p_test {

// Computer seats driven by operation scripts, made afresh for every game's players: the brain
// maker a match's mode context calls parses the script the test gives for the seat. Without
// scripts (a viewed replay) the operations hand out nothing, so only the replay drives the
// seats.
struct ScriptedBrains {
    explicit ScriptedBrains(std::function<std::string(uint32_t seat)> scriptOfSeat)
        : scriptOf(std::move(scriptOfSeat)) {}

    Gumo::Think::IBase* Make(Gumo::Player::GumoPlayerBase* player) {
        Gumo::Input::OperationScript script;
        std::string error;
        if (scripted) {
            EXPECT_TRUE(Gumo::Input::ParseOperationScript(scriptOf(player->GetPlayerIndex()), &script, &error))
                << error;
        }
        made.push_back(std::make_unique<Gumo::Input::ScriptedOperation>(std::move(script)));
        made.back()->Attach(player);
        return made.back().get();
    }
    // The brain maker; `context` is the ScriptedBrains.
    static Gumo::Think::IBase* MakeScripted(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::ThinkParams&,
                                            uint32_t, void* context) {
        return static_cast<ScriptedBrains*>(context)->Make(player);
    }

    std::function<std::string(uint32_t seat)> scriptOf;
    bool scripted = true;
    std::vector<std::unique_ptr<Gumo::Input::ScriptedOperation>> made;
};

}  // namespace gumo2p_test
