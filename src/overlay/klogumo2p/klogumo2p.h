#pragma once
#include <cstdint>

#include "src/overlay/gumo2p/gumo_2p.h"

namespace KloGumo::P2P {

// The match scene of the mixed kinds, four-block pieces and blobs in one field: the blob
// scene with the mixed set-up. Its effect manager is the mixed one and every player gets a
// mixed field display; the rest (state machine, results, pause, replays, skins, background,
// next displays) is the blob scene's, which also chooses the mixed rules by the game kind.
class cKloGumo2P : public Gumo::P2P::cGumo2P {
public:
    cKloGumo2P(TaskBase* parent, rk::game::GameManager* gameManager);
    // The current scene when it is a mixed one (null otherwise).
    [[nodiscard]] static cKloGumo2P* GetInstance();

    // A mixed player's field display; a seat without a rules player has none.
    void CreateField(uint32_t player, int32_t value) override;
    [[nodiscard]] Gumo::P2P::Field2PBase* GetPlayerField(uint8_t player) const { return GetField(player); }

protected:
    Gumo::Effect::Base* CreateEffectManager() override;
    // The mixed next display's path and hold box are cut for the two-player mask, so it is that
    // mask whatever the player count.
    void LoadNextMask() override;
    // The four-field scene places its fields four to a screen.
    [[nodiscard]] virtual bool HasFourFields() const { return false; }
};

}  // namespace KloGumo::P2P
