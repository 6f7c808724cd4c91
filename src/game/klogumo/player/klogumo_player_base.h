#pragma once
#include <cstdint>

#include "src/game/gumo/player/gumo_player.h"

namespace KloGumo::Player {

// The player of the mixed rules: the blob player whose garbage rate follows the mixed
// margin table and, in four-player matches, the players left; whose chain power and piece
// ring come from the mixed rules; and whose dropped-garbage cues add up to its big-chain
// marks.
class KloGumoPlayerBase : public Gumo::Player::GumoPlayer {
public:
    static constexpr uint32_t kFirstBigChainTotal = 128;
    static constexpr uint32_t kSecondBigChainTotal = 256;

    KloGumoPlayerBase(TaskBase* parent, uint8_t playerIndex, uint8_t teamArg, uint8_t character);

    void SetupFromMode() override;
    uint32_t GetOjamaRate() const override;
    void UpdateOjamaRate() override;
    void PlayChainCue(uint32_t value) override;

    [[nodiscard]] uint32_t GetChainCueTotal() const { return chainCueTotal_; }

private:
    uint32_t chainCueTotal_ = 0;
};

}  // namespace KloGumo::Player
