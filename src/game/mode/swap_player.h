#pragma once
#include <cstdint>

#include "src/game/gumo/player/gumo_player.h"
#include "src/game/klotan/player/klotan_player.h"

namespace Gumo::GameMode::Swap {

class SwapFieldManager;

// The message that tells the swap field layout of the scene's layer 3 which of a slot's fields
// shows in front (payload: player index, kind).
constexpr uint32_t kSwapFieldLayoutLayer = 3;
enum SwapLayoutKind : uint32_t {
    kLayoutTurnToKlotan = 0,
    kLayoutKlotanInFront = 2,
    kLayoutTurnToBlob = 3,
    kLayoutBlobInFront = 5,
};
// Sends the swap field layout message of a slot.
void SendSwapLayout(uint32_t playerIndex, SwapLayoutKind kind);

// The blob side of a swap slot (side 0). A side sends garbage under its own number (2 x slot
// + side), holds it back in both sides of a target slot while it chains, and runs its margin
// time on its own rule set's table.
class SwapGumoPlayer final : public Player::GumoPlayer {
public:
    using GumoPlayer::GumoPlayer;
    uint32_t GetGaugeSender() const override;
    void HoldOjamaAtTarget(uint32_t seat) override;
    void ReleaseOjamaAtTarget(uint32_t seat) override;
    uint32_t GetMarginRatio(int32_t level) const override;
    bool IsEndStepAllowed() const override;
    bool IsFieldIdle() const override;
    void OnFieldFinished() override;
    void StateZeroHook() override;
    // The side's own idle test, which the pair combines.
    [[nodiscard]] bool IsOwnFieldIdle() const { return GumoPlayer::IsFieldIdle(); }
};

// The four-block side of a swap slot (side 1).
class SwapKlotanPlayer final : public ::Klotan::Player::KlotanPlayer {
public:
    using KlotanPlayer::KlotanPlayer;
    uint32_t GetGaugeSender() const override;
    void HoldOjamaAtTarget(uint32_t seat) override;
    void ReleaseOjamaAtTarget(uint32_t seat) override;
    uint32_t GetMarginRatio(int32_t level) const override;
    bool IsEndStepAllowed() const override;
    bool IsFieldIdle() const override;
    void OnFieldFinished() override;
    void StateZeroHook() override;
    [[nodiscard]] bool IsOwnFieldIdle() const { return KlotanPlayer::IsFieldIdle(); }
};

// The player the manager sees for a swap slot: it owns the blob side and the four-block side,
// steps both and answers for the slot (either side over is the slot over, the frame is the
// front side's). The pad or brain input sits on one side at a time and moves at every swap.
class SwapPlayers final : public Player::GumoPlayer {
public:
    static constexpr uint32_t kBlobSide = 0;
    static constexpr uint32_t kKlotanSide = 1;

    SwapPlayers(TaskBase* parent, uint8_t playerIndex, uint8_t teamArg, uint8_t character);

    // Builds both sides with their fields, queues, gauges and the shared score, and the pair's
    // own field over the two.
    void CreateSides();
    [[nodiscard]] SwapGumoPlayer* GetBlobSide() const { return blobSide_; }
    [[nodiscard]] SwapKlotanPlayer* GetKlotanSide() const { return klotanSide_; }
    [[nodiscard]] Player::GumoPlayerBase* GetSide(uint32_t side) const;
    [[nodiscard]] Player::GumoPlayerBase* GetFrontSide() const;
    [[nodiscard]] bool IsInputOnBlobSide() const { return inputOnBlobSide_ != 0; }

    // Both inner fields get a swap request and the layout starts turning from the side that
    // holds the input.
    void RequestSwap();
    // The display's turn of the fields ended: the layout shows the new front side, inputs and
    // garbage move to it.
    void CompleteSwap();
    // The start on the four-block side without a turn.
    void SwitchNow();
    void ExchangeInputs();
    // Both sides' own idle tests hold.
    [[nodiscard]] bool AreSidesIdle() const;

    // --- The pair towards the manager ----------------------------------------------------
    void SetupFromMode() override;
    void ApplyPlayerSettings(uint32_t handicap, bool apply) override;
    void SetRandomState(uint32_t state) override;
    void Start() override;
    void StartWin() override;
    bool IsFinished() const override;
    bool IsFieldStopped() const override;
    bool IsFieldOver() const override;
    bool IsFieldFinished() const override;
    bool IsFieldIdle() const override { return AreSidesIdle(); }
    void SetDisplayPosition(uint8_t position) override;
    void SetFrozen(uint8_t on) override;
    void SetActive(uint8_t on) override;
    uint32_t GetFrameCount() const override;
    // The front side's: online the manager steps the sides, never the pair.
    uint32_t GetInputFrame() const override;
    uint32_t GetLoseFrame() const override;
    void MarkLoseFrame() override;
    uint32_t GetWinFrame() const override;
    void MarkWinFrame() override;
    uint32_t GetOjamaState() const override;
    uint32_t GetOjamaTotal() const override;
    bool HasThink() const override;
    bool Step() override;

private:
    SwapGumoPlayer* blobSide_ = nullptr;
    SwapKlotanPlayer* klotanSide_ = nullptr;
    uint8_t inputOnBlobSide_ = 1;
};

// The pair of a side player (through the manager's raw player of its slot), or null.
[[nodiscard]] SwapPlayers* PairOf(const Player::GumoPlayerBase* sidePlayer);

}  // namespace Gumo::GameMode::Swap
