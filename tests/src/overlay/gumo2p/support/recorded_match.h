#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/replay/replay_body.h"
#include "src/game/match/replay/replay_record.h"
#include "src/game/mode/mode_context.h"
#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "tests/src/overlay/gumo2p/support/scripted_brains.h"

namespace gumo2p_test {

// What the first game of a match came to: its winning team as the manager first says it, and
// each seat's score, frames of play and whether its field went over. (The manager's own ticks
// also count the waits before play, such as the screen fading in, which are no part of the game.)
struct GameEnd {
    int32_t winner = -1;
    uint32_t score[2] = {};
    uint32_t frames[2] = {};
    bool fieldOver[2] = {};
    bool operator==(const GameEnd&) const = default;
};

inline GameEnd ReadGameEnd(const Gumo::Manager& manager) {
    GameEnd end{manager.GetWinner()};
    for (uint32_t p = 0; p < 2; ++p) {
        const Gumo::Player::GumoPlayerBase* player = manager.GetPlayerRaw(p);
        if (player == nullptr) continue;
        end.score[p] = player->GetScore() != nullptr ? player->GetScore()->GetScore() : 0;
        end.frames[p] = player->GetFrameCount();
        end.fieldOver[p] = player->IsFieldOver();
    }
    return end;
}

// The first game of a match, read at the frame its manager decides it; false until then.
class GameEndWatch {
public:
    bool Step(Gumo::P2P::HeadlessMatch* match, const std::function<void()>& step, GameEnd* end) {
        step();
        const Gumo::P2P::cGumo2P* scene = match != nullptr ? match->GetScene() : nullptr;
        const Gumo::Manager* manager = scene != nullptr ? scene->GetManager() : nullptr;
        if (read_ || manager == nullptr || !manager->IsFinished()) return read_;
        *end = ReadGameEnd(*manager);
        read_ = true;
        return read_;
    }

private:
    bool read_ = false;
};

// A seeded blob versus of two scripted computers (one lets its pieces fall, the other drops
// them at once and goes over first), ended after its first game, and the replay it recorded
// (empty when it recorded none).
struct RecordedMatch {
    std::vector<uint8_t> image;
    GameEnd end;
};

inline RecordedMatch RecordSeededMatch(uint32_t seed) {
    const char* const scripts[2] = {"stream\n0x00*4000", "stream\n0x04*4000"};
    ScriptedBrains brains{[&](uint32_t seat) { return std::string(scripts[seat % 2]); }};
    Gumo::ModeContext modes;
    modes.thinkMakers.makeBlob = &ScriptedBrains::MakeScripted;
    modes.thinkMakers.context = &brains;
    std::unique_ptr<GameState> record = Gumo::MakeMatchRecord();
    for (uint32_t p = 0; p < 2; ++p) {
        GameState::PlayerSetup& setup = record->playerSetups[p];
        setup.control = static_cast<uint16_t>((setup.control & ~0x78u) | ((p + 1) << 3));
    }
    Gumo::P2P::HeadlessMatch::Setup setup;
    setup.gameState = record.get();
    setup.modeSettings = &modes;
    setup.gameKind = Gumo::kKindNormal;
    setup.playContext = Gumo::kContextVersus;
    setup.seed = seed;
    RecordedMatch recorded;
    Gumo::P2P::HeadlessMatch match(setup);
    GameEndWatch watch;
    bool decided = false;
    while (!match.HasLeft() && match.GetFrames() < 12000) {
        decided = watch.Step(&match, [&match] {
            match.Step();
            // The match ends with its first game.
            Gumo::Manager* manager = match.GetScene()->GetManager();
            if (manager != nullptr && manager->IsFinished()) manager->SetEndRequest();
        }, &recorded.end);
    }
    const Gumo::Replay::Record* replay = match.GetScene()->GetReplayRecord();
    if (!decided || replay == nullptr || !replay->HasImage()) return recorded;
    const auto* bytes = reinterpret_cast<const uint8_t*>(replay->GetImage());
    recorded.image.assign(bytes, bytes + sizeof(Gumo::Replay::Image));
    return recorded;
}

}  // namespace gumo2p_test
