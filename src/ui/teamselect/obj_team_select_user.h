#pragma once
#include <cstdint>
#include <vector>

#include "engine/framework/game/game_object.h"
#include "src/ui/outgameobject/outgame_messages.h"

namespace rk::game {
class GOCInput;
class GameObjectClass;
}  // namespace rk::game

namespace app::ui::teamselect {

class TeamSelectContext;

struct TeamSelectUserSetup {
    TeamSelectContext* context = nullptr;
    int16_t player = 0;
    int32_t device = -1;  // -1: a remote player, no device here
    uint8_t initialTeam = 0;
    uint8_t controlType = 0;
    uint8_t adventureSlot = 0;  // team 10 may be chosen
    uint8_t twoStep = 0;        // a control-type step follows the team
};

struct TeamSelectUserEntry {
    uint32_t team = 0;
    uint32_t controlType = 0;
    uint8_t player = 0;
    uint8_t decided = 0;
    uint8_t controlTypeConfirmed = 0;
};

// The menu actions a user reads in one frame: bit n of a mask is slot n.
struct TeamSelectKeys {
    uint32_t pressed = 0;
    uint32_t repeated = 0;
    uint32_t held = 0;
};

// One human device on a team-select screen: the entries of the players it edits (its own
// and, against a computer, the computer's), the team cursor, decide and withdraw, the
// control-type step, and the requests to leave or to open the team settings. It posts
// events into the screen's input object, which applies them once a frame.
class ObjTeamSelectUser final : public rk::game::GameObject, public ObjFooterTouchListener {
public:
    enum Slot : uint32_t { kAdvance, kBack, kUp, kDown, kRight, kLeft, kTeamSetting, kLeftShoulder, kSlotCount };
    enum class State : uint8_t {
        kIdle,
        kChooseTeam,
        kDecideTeamFirstPad,
        kDecideTeam,
        kChooseControlType,
        kDecideControlType,
        kCancel,
        kCancelFirstPad,
        kWaitOthers,
        kTeamSetting,
        kDone,
        kStopped,
    };
    // Touch bits.
    static constexpr uint32_t kTouchUp = 1u << 0;
    static constexpr uint32_t kTouchDown = 1u << 1;
    static constexpr uint32_t kTouchDecide = 1u << 2;
    static constexpr uint32_t kTouchRight = 1u << 3;
    static constexpr uint32_t kTouchLeft = 1u << 4;
    static constexpr uint32_t kTouchDecideControl = 1u << 5;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjTeamSelectUser(qel::fnd::IAllocator* allocator);
    ~ObjTeamSelectUser() override;

    void Configure(const TeamSelectUserSetup& setup);
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool DispatchMessage(rk::fnd::Message& message) override;
    bool OnFooterButton(uint32_t button) override;
    // One frame of the state machine with the keys of that frame.
    void Step(const TeamSelectKeys& keys);

    void SetActive(bool active) { active_ = active; }
    [[nodiscard]] bool IsActive() const { return active_; }
    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] int16_t GetPlayer() const { return player_; }
    [[nodiscard]] int32_t GetDevice() const { return device_; }
    [[nodiscard]] std::vector<TeamSelectUserEntry>& Entries() { return entries_; }
    [[nodiscard]] const std::vector<TeamSelectUserEntry>& Entries() const { return entries_; }
    [[nodiscard]] TeamSelectUserEntry* CurrentEntry();
    [[nodiscard]] TeamSelectUserEntry* FindEntry(uint32_t player);
    [[nodiscard]] bool HoldsPlayer(uint32_t player) const;
    [[nodiscard]] uint32_t GetChosenTeam() const { return chosenTeam_; }
    [[nodiscard]] uint32_t GetChosenControlType() const { return chosenControlType_; }
    [[nodiscard]] bool AllEntriesDecided() const;
    // Every entry decided (and confirmed in the two-step form) and, online, locked.
    [[nodiscard]] bool IsDone() const;
    [[nodiscard]] bool WantsBack() const { return wantsBack_; }
    [[nodiscard]] bool AskedTeamSetting() const { return teamSettingRequested_; }
    [[nodiscard]] bool IsLocked() const { return locked_; }
    [[nodiscard]] bool IsFirstPad() const;

    // What the input object applies.
    void ApplyDecision(uint32_t player, uint32_t team);
    void ApplyCancel(uint32_t player);
    void ApplyControlType(uint32_t type) { chosenControlType_ = type; }
    void ApplyControlTypeDecision(uint32_t type);
    void ApplyControlTypeCancel();
    void ApplyLock() { locked_ = true; }
    void ApplyTeamSettingAnswer();

private:
    void Enter(State state);
    void Exit(State state);
    void Request(State state) { next_ = state; }
    void StepChooseTeam(const TeamSelectKeys& keys);
    void StepChooseControlType(const TeamSelectKeys& keys);
    void StepAfterDecision();
    void StepAfterCancel();
    void EnterCancel(bool firstPadForm);
    void SelectCurrentEntry();
    [[nodiscard]] bool EverythingDone() const;
    [[nodiscard]] bool IsOnline() const;
    [[nodiscard]] uint32_t TeamCount() const;
    void SendReturnPlay();

    TeamSelectContext* context_ = nullptr;
    int16_t player_ = 0;
    int32_t device_ = -1;
    uint8_t current_ = 0;
    std::vector<TeamSelectUserEntry> entries_;
    uint32_t touch_ = 0;
    uint32_t shownTeam_ = 0;
    uint32_t chosenTeam_ = 0;
    uint32_t shownControlType_ = 0;
    uint32_t chosenControlType_ = 0;
    rk::game::GOCInput* input_ = nullptr;
    bool active_ = false;
    bool wantsBack_ = false;
    bool locked_ = false;
    bool teamSettingRequested_ = false;
    bool twoStep_ = false;
    bool adventureSlot_ = false;
    bool decisionApplied_ = false;
    bool decisionHeard_ = false;
    bool cancelAnswered_ = false;
    bool teamSettingAnswered_ = false;
    bool timeUp_ = false;
    bool backRequested_ = false;
    bool footerListener_ = false;
    State state_ = State::kIdle;
    State next_ = State::kIdle;
};

}  // namespace app::ui::teamselect
