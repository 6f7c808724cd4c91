#pragma once
#include <cstdint>

#include "src/overlay/toko/gumo2p_toko.h"

namespace Gumo::P8P {

// The endless scene of three or four players sharing the screen: the four small fields and the
// background of the four-player scene, one list for every player rebuilt with each game, the
// endless records of each person (the bests stored only when three or more took part and the
// save was asked for) and the fever rule that hides a player's score when that player loses.
// It has no winning streak and no stage cycle.
class cGumoToko8P final : public P2P::cGumoToko {
public:
    cGumoToko8P(TaskBase* parent, rk::game::GameManager* gameManager, const Toko::EndlessHud& hud);

    void BeginGame() override;
    void Restart() override;
    void CreateField(uint32_t player, int32_t value) override;
    // Four-field matches show the link level in room matches too.
    [[nodiscard]] bool ShowsLinkLevel(int32_t link) const override;

protected:
    [[nodiscard]] P2P::Bg2P* MakeBackground() override;
    [[nodiscard]] GameMode::Base* MakeFeverDisplays() override;
    [[nodiscard]] bool PlaysStreak() const override { return false; }
};

}  // namespace Gumo::P8P
