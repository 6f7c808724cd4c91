#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/effect/effect_2p.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"

namespace Gumo::P2P::effect_fixture {

// A two-player match with its displays on, stepped into play; the tests request effects from its
// manager and field displays and step them by hand.
class EffectMatchFixture : public ::testing::Test {
protected:
    static constexpr uint32_t kFramesToPlay = 400;

    EffectMatchFixture() { GameState::Reset(); }

    void StartInPlay(int32_t gameKind, uint32_t seed) {
        HeadlessMatch::Setup setup;
        setup.gameKind = gameKind;
        setup.seed = seed;
        setup.displays = true;
        // The match before goes first: a match keeps the current scene and manager.
        match_.reset();
        match_ = std::make_unique<HeadlessMatch>(setup);
        for (uint32_t i = 0; i < kFramesToPlay && Scene()->GetState() != Gumo::Main::kStatePlay; ++i) match_->Step();
        ASSERT_EQ(Scene()->GetState(), static_cast<uint32_t>(Gumo::Main::kStatePlay));
        ASSERT_NE(Effect(), nullptr);
        ASSERT_NE(Field(0), nullptr);
        ASSERT_NE(Field(1), nullptr);
    }

    cGumo2P* Scene() const { return match_->GetScene(); }
    Effect2P* Effect() const { return Scene()->GetEffect(); }
    Field2PBase* Field(int32_t p) const { return Scene()->GetField(p); }
    TaskBase* Player(uint32_t p) const { return Scene()->GetManager()->GetPlayer(p, 2); }

    // The living children of a parent task of one class.
    template <typename T>
    static std::vector<T*> Children(TaskBase* parent) {
        std::vector<T*> found;
        for (TaskBase* t = parent != nullptr ? parent->GetFirstChild() : nullptr; t != nullptr; t = t->GetNextSibling()) {
            if (auto* typed = dynamic_cast<T*>(t); typed != nullptr && !t->IsDead()) found.push_back(typed);
        }
        return found;
    }

    // The living children of a parent task of one effect class that play: those kept for
    // reuse and parked wait for a request.
    template <typename T>
    static std::vector<T*> Playing(TaskBase* parent) {
        std::vector<T*> found = Children<T>(parent);
        std::erase_if(found, [](const T* task) { return task->IsParked(); });
        return found;
    }

    // The tasks of the second list the first one lacks.
    template <typename Task>
    static std::vector<Task*> Added(const std::vector<Task*>& before, const std::vector<Task*>& after) {
        std::vector<Task*> added;
        for (Task* t : after) {
            if (std::find(before.begin(), before.end(), t) == before.end()) added.push_back(t);
        }
        return added;
    }

    std::unique_ptr<HeadlessMatch> match_;
};

// Steps until a step answers true; the frames it took (limit + 1 when it never did).
template <typename Step>
int FramesUntil(Step step, int limit = 1000) {
    for (int frame = 1; frame <= limit; ++frame) {
        if (step()) return frame;
    }
    return limit + 1;
}

}  // namespace Gumo::P2P::effect_fixture
