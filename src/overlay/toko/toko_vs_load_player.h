#pragma once
#include <array>
#include <cstdint>

#include "src/overlay/gumo2p/gumo2p_sub_battle.h"
#include "src/overlay/toko/toko_rules.h"
#include "src/system/task_base.h"
#include "src/system/task_ref.h"

class Sprite;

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
    bool Aftermath();
    bool StartSwapEntry(Player::GumoPlayerBase* entering, int32_t fallLevel);
    [[nodiscard]] bool IsReleaseHeld() const;
    void HoldLocalAttackAgainst(uint32_t entering) const;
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

// The sub-battle display of a winning streak's scene: the local player's cut-in from the
// start, each opponent's as the loader brings it in; it goes with the streak's game.
class StreakSubBattle {
public:
    StreakSubBattle() = default;
    StreakSubBattle(const StreakSubBattle&) = delete;
    StreakSubBattle& operator=(const StreakSubBattle&) = delete;
    ~StreakSubBattle() { display_.KillAndReset(); }

    // A new display under the scene, with the local player's cut-in.
    void Make(TaskBase* scene);
    // The opponent's cut-in goes, then the display.
    void Release(uint32_t opponent);
    [[nodiscard]] SubBattle2P* Get() const { return static_cast<SubBattle2P*>(display_.Get()); }

private:
    ManagerSubBattleMatch match_;
    TaskRef display_;
};

// The entry of an opponent's field: it slides in from 800 to the right of its place in 30
// frames, slowing to a stop, its rows leaning in a wave and smoke puffing behind it; then the
// wave settles over 16 frames and the player starts, on the local player's frame count.
class TokoPlayerAppear : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 6;
    static constexpr float kStartX = 800.0f;
    static constexpr uint32_t kSlideFrames = 30;
    static constexpr uint32_t kSettleFrames = 16;
    // A smoke puff starts every third frame of the slide.
    static constexpr uint32_t kFramesPerPuff = 3;

    // `fallLevel`: the level the player falls at once started (-1: the rules' own).
    TokoPlayerAppear(Field2PBase* field, cGumo2P* scene, int32_t fallLevel);

    void Update() override;
    [[nodiscard]] float GetX() const { return sides_[0].x; }
    [[nodiscard]] bool IsSliding() const { return sliding_; }
    // The wave's strength (1 while sliding, down to 0 as it settles) and its angle.
    [[nodiscard]] float GetAmplitude() const { return amplitude_; }
    [[nodiscard]] uint16_t GetWaveAngle() const { return angle_; }
    [[nodiscard]] uint32_t GetPuffCount() const { return puffs_; }

protected:
    // One display that slides in and the player whose rows wave with it.
    struct Side {
        Field2PBase* display = nullptr;
        Player::GumoPlayerBase* player = nullptr;
        float restX = 0.0f;
        float restY = 0.0f;
        float x = kStartX;
        float velocity = 0.0f;
        float acceleration = 0.0f;
    };
    static constexpr uint32_t kMostSides = 2;

    // For a subclass that fills its own sides.
    TokoPlayerAppear(TaskBase* parent, cGumo2P* scene, int32_t fallLevel);
    // Places the side at 800 to the right of its place and starts its slide.
    void AddSide(Field2PBase* display, Player::GumoPlayerBase* player);
    void SetStartingPlayer(Player::GumoPlayerBase* player) { starting_ = player; }
    // The wave's cosine (the swap entry reads a coarser table).
    [[nodiscard]] virtual float WaveCosine(uint16_t angle) const;

private:
    void Slide();
    void Settle();
    void PlaceSides() const;
    void ApplyWave(float wave) const;
    void Finish();

    cGumo2P* scene_;
    std::array<Side, kMostSides> sides_{};
    uint32_t sideCount_ = 0;
    Player::GumoPlayerBase* starting_ = nullptr;
    uint32_t framesLeft_ = kSlideFrames;
    int32_t fallLevel_ = -1;
    float amplitude_ = 1.0f;
    uint16_t angle_ = 0;
    uint32_t puffs_ = 0;
    bool sliding_ = true;
};

// The entry of an opponent of the swap kind: both sides' displays slide in together, and the
// rows of both sides' players wave.
class SwapTokoPlayerAppear final : public TokoPlayerAppear {
public:
    // `active`: the display of the side in front, `other` the one behind; `starting` the
    // seat's player.
    SwapTokoPlayerAppear(Field2PBase* active, Player::GumoPlayerBase* activePlayer, Field2PBase* other,
                         Player::GumoPlayerBase* otherPlayer, Player::GumoPlayerBase* starting, cGumo2P* scene,
                         int32_t fallLevel);

protected:
    [[nodiscard]] float WaveCosine(uint16_t angle) const override;
};

// A puff of smoke behind a sliding field: it holds its first look for 7 frames, then plays
// eight looks over 31 frames and ends.
class FieldMoveSmokeEff final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 6;
    static constexpr uint8_t kPriority = 78;
    static constexpr uint32_t kHoldFrames = 7;
    static constexpr uint32_t kLastCount = 32;
    static constexpr uint32_t kFirstRow = 44;
    static constexpr uint32_t kCountsPerRow = 4;

    explicit FieldMoveSmokeEff(Field2PBase* display);
    void Update() override;
    // The effect table row shown once the hold is over and the count is at `count`.
    [[nodiscard]] static uint32_t RowOfCount(uint32_t count) { return kFirstRow + count / kCountsPerRow; }
    [[nodiscard]] uint32_t GetRow() const { return row_; }
    [[nodiscard]] bool HasSprite() const { return sprite_ != nullptr; }

private:
    Sprite* sprite_ = nullptr;
    uint32_t hold_ = 0;
    uint32_t count_ = 0;
    uint32_t row_ = kFirstRow;
};

// The sideways shift of a row of an entering field, in cells: the wave at its strongest in the
// top row and fading to nothing at the bottom, `row` counted from 1 of `rows`.
[[nodiscard]] float EntryRowOffset(float wave, uint32_t row, uint32_t rows);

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
