#pragma once
#include "src/network/matching/base_matching.h"

namespace app::net {

// The local-wireless matching object: this platform has no local wireless play, so it has
// no members and every send succeeds without sending.
class MatchingLocal_Win final : public BaseMatching {
public:
    [[nodiscard]] bool IsBusy() const override { return false; }
    [[nodiscard]] uint8_t GetStatusFlag() const override { return 1; }
    void Start() override {}
    void Stop() override {}
    void Update() override {}
    [[nodiscard]] bool IsLocal() const override { return true; }
    [[nodiscard]] int32_t GetOwnPlayerNo() const override { return 0; }
    [[nodiscard]] int32_t GetHostPlayerNo() const override { return 0; }
    [[nodiscard]] bool IsHost() const override { return false; }
    [[nodiscard]] bool IsInLobby() const override { return false; }
    [[nodiscard]] bool GetMemberData(int32_t, UserRecord*) const override { return false; }
    [[nodiscard]] uint64_t GetMemberPlatformId(int32_t) const override { return 0; }
    bool SendReliable(int32_t, const uint8_t*, uint32_t) override { return true; }
    bool SendUnreliable(int32_t, const uint8_t*, uint32_t) override { return true; }
};

}  // namespace app::net
