#pragma once
#include <array>
#include <cstdint>

#include "src/overlay/toko/toko_rules.h"
#include "src/system/task_base.h"

namespace Gumo::Player {
class GumoPlayerBase;
}

namespace Gumo::P2P {

class cGumo2P;
class Field2PBase;

// The winning streak's opponents, one after another in the opponent's seat while the match
// runs: the next one is drawn by the streak's weights, the beaten one goes, the new one's
// player and field are made and slid in from the right, and each beaten opponent counts a win
// that is reported to the scene. It steps once a frame: choose, swap out (once the match runs
// unpaused), enter (once the match plays), battle, aftermath, release; then the next opponent.
// Every step waits on the match's own state only, so a streak plays the same on every run and
// in its replay.
class TokoPlayerLoadAsync final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 2;
    using WinsCallback = void (*)(int32_t wins, void* context);
    enum class State : uint8_t { kChoose, kSwapOut, kEnter, kBattle, kAftermath, kRelease };

    // Chooses the first opponent at once and stores it in the opponent's set-up.
    TokoPlayerLoadAsync(cGumo2P* scene, uint32_t opponent);

    void SetCallback(WinsCallback callback, void* context) {
        callback_ = callback;
        context_ = context;
    }
    // Each entering opponent falls at the speed band of the wins so far (the blob streak's
    // rule; the mixed streak speeds up the local player alone).
    void SetBandForOpponents(bool on) { bandForOpponents_ = on; }
    [[nodiscard]] int32_t GetWins() const { return Toko::CapShownWins(wins_); }
    // The opponent is in its seat (the scene's opponent wait).
    [[nodiscard]] bool IsReady() const { return state_ >= State::kEnter; }
    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] const std::array<uint8_t, Toko::kRecentCount>& GetRecent() const { return recent_; }

    void Update() override;

private:
    // One step of the state machine; true when the next one runs in the same frame.
    bool Step();
    void Choose();
    bool SwapOut();
    bool Enter();
    bool Battle();
    [[nodiscard]] bool IsReleaseHeld() const;
    [[nodiscard]] uint8_t DrawCharacter();
    void StoreOpponentSetup(uint8_t character);

    cGumo2P* scene_;
    uint32_t opponent_;
    WinsCallback callback_ = nullptr;
    void* context_ = nullptr;
    State state_ = State::kChoose;
    int32_t wins_ = 0;
    std::array<uint8_t, Toko::kRecentCount> recent_{Toko::kNoCharacter, Toko::kNoCharacter, Toko::kNoCharacter};
    uint32_t nextRecent_ = 0;
    uint8_t character_ = Toko::kNoCharacter;
    bool firstOpponent_ = true;
    bool keptPick_ = true;
    bool bandForOpponents_ = false;
};

// The slide of an entering opponent's field: from 800 to the right of its place to its place
// in 30 frames, slowing to a stop, then 16 frames of settling before its player starts, on the
// local player's frame count.
class TokoPlayerAppear final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 6;
    static constexpr float kStartX = 800.0f;
    static constexpr uint32_t kSlideFrames = 30;
    static constexpr uint32_t kSettleFrames = 16;

    // `fallLevel`: the level the player falls at once started (-1: the rules' own).
    TokoPlayerAppear(Field2PBase* field, cGumo2P* scene, int32_t fallLevel);

    void Update() override;
    [[nodiscard]] float GetX() const { return x_; }
    [[nodiscard]] bool IsSliding() const { return sliding_; }

private:
    void Finish();

    Field2PBase* field_;
    cGumo2P* scene_;
    float restX_ = 0.0f;
    float restY_ = 0.0f;
    float x_ = kStartX;
    float velocity_ = 0.0f;
    float acceleration_ = 0.0f;
    uint32_t framesLeft_ = kSlideFrames;
    uint32_t settleLeft_ = kSettleFrames;
    int32_t fallLevel_ = -1;
    bool sliding_ = true;
};


// The start speed and the constant deceleration that carry a slide over `distance` to a stop
// in `frames` frames: speed 2 x distance / frames, slowing by speed / frames each frame.
struct DecelerationMotion {
    float velocity = 0.0f;
    float acceleration = 0.0f;
};
[[nodiscard]] DecelerationMotion ComputeDecelerationMotion(float from, float to, uint32_t frames);

// Starts an entering opponent, then sets its fall level when one is given (not negative).
void StartEnteringPlayer(Player::GumoPlayerBase* player, int32_t fallLevel);

}  // namespace Gumo::P2P
