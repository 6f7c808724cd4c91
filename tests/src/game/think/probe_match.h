#pragma once
// A match (a versus match unless told otherwise) of two top-level blob seats on the headless match scene whose first seat's
// brain is a probe of the test's own class, stepped until that brain is made.
#include <cstdint>
#include <memory>

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/mode_context.h"
#include "src/game/state/game_state.h"
#include "src/game/think/gumo_think_base.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"

namespace ThinkTest {

template <typename Probe>
class ProbeMatch {
public:
    // A versus match unless the game kind says otherwise.
    explicit ProbeMatch(int32_t gameKind = 1) : record_(Gumo::MakeMatchRecord()) {
        for (uint32_t p = 0; p < 2; ++p) {
            GameState::PlayerSetup* seat = &record_->playerSetups[p];
            seat->control = static_cast<uint16_t>((p + 1) << 3);
            seat->gumoLevel = static_cast<uint16_t>(11 << 2);
        }
        modes_.thinkMakers.makeBlob = &Make;
        modes_.thinkMakers.context = &brain_;
        Gumo::P2P::HeadlessMatch::Setup setup;
        setup.gameKind = gameKind;
        setup.playContext = 0;
        setup.gameState = record_.get();
        setup.modeSettings = &modes_;
        match_ = std::make_unique<Gumo::P2P::HeadlessMatch>(setup);
        for (int frame = 0; frame < 2000 && brain_ == nullptr; ++frame) match_->Step();
    }

    // Null when the match never made the first seat's brain. A work of its player.
    [[nodiscard]] Probe* Brain() const { return brain_; }
    [[nodiscard]] Gumo::Player::GumoPlayerBase* FirstPlayer() const {
        Gumo::Manager* manager = match_->GetScene()->GetManager();
        return manager ? manager->GetPlayerRaw(0) : nullptr;
    }

private:
    static Gumo::Think::IBase* Make(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::ThinkParams& params,
                                    uint32_t seed, void* context) {
        auto* made = static_cast<Probe**>(context);
        auto* brain = new Probe(player, params, seed);
        if (player->GetPlayerIndex() == 0) *made = brain;
        return brain;
    }

    std::unique_ptr<GameState> record_;
    Gumo::ModeContext modes_;
    Probe* brain_ = nullptr;
    // Last, so that it goes first: its players own the brains.
    std::unique_ptr<Gumo::P2P::HeadlessMatch> match_;
};

}  // namespace ThinkTest
