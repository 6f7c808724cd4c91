#pragma once
#include <cstdint>

#include "src/game/klogumo_match/operate/klogumo_operate_network.h"

namespace KloGumo::Operate {

// The mixed network operation's relay port over the match's online relay: every call goes to
// the relay of the running match (none, and the port answers as an offline one would), so
// two matches in one process each reach their own.
class NetPlayRelayPort final : public IRelayPort {
public:
    [[nodiscard]] bool IsOnlineMatch() const override;
    [[nodiscard]] bool IsRemotePlayer(uint32_t player) const override;
    void PushInput(uint32_t player, uint8_t operation) override;
    bool PopInput(uint32_t player, uint8_t* operation) override;
    void NotifyPieceLanded(uint32_t player) override;
    [[nodiscard]] int32_t GetStallLimit() const override;
    void NotifyTimeout(uint32_t player) override;
    bool SendPieceState(uint32_t player, const uint8_t* record) override;
    bool TakePieceState(uint32_t player, uint8_t* record) override;
};

}  // namespace KloGumo::Operate
