#pragma once
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"
#include "src/ui/teamselect/obj_team_select.h"

namespace app::ui::teamselect {

class ObjTeamSelectBossPanel;
class ObjTeamSelectTimer;

// The online boss battle's team select: one boss-battle panel with the other players' plates,
// the countdown, and a user per player (this machine's with its device). Once everyone has
// decided, the machines agree on the battle's random value and the room owner's boss list.
class ObjTeamSelectBoss final : public ObjTeamSelectBase {
public:
    enum class State : uint8_t {
        kWaitStart,
        kWaitPanel,
        kFadeIn,
        kSelect,
        kAllDecided,
        kAgree,
        kWaitAgreed,
        kWaitVoice,
        kFadeOut,
        kEnd,
    };
    static constexpr const char* kProject = "ui_team_select_boss";

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjTeamSelectBoss(qel::fnd::IAllocator* allocator);
    ~ObjTeamSelectBoss() override;

    void Configure(const TeamSelectSetup& setup);
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    void Step();

    void SetHoldFlag() override { hold_ = 1; }
    void ClearHoldFlag() override { hold_ = secondHold_ = 0; }
    [[nodiscard]] bool GetHoldState() const override { return secondHold_ != 0; }
    [[nodiscard]] bool IsFinished() const override { return finished_; }
    [[nodiscard]] uint32_t GetResult() const override { return result_; }
    void Close() override;

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] TeamSelectContext& GetContext() { return context_; }
    [[nodiscard]] ObjTeamSelectBossPanel* GetPanel() const;

private:
    void Enter(State state);
    void Request(State state) { next_ = state; }
    void SetUsersActive(bool active);
    [[nodiscard]] bool PanelSettled() const;
    [[nodiscard]] ObjTeamSelectTimer* GetTimer() const;
    [[nodiscard]] bool StepAgreement();

    TeamSelectContext context_;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* teamSelect_ = nullptr;
    rk::ui::LayerController* own_ = nullptr;
    rk::ui::LayerController* timerLayer_ = nullptr;
    rk::game::GameObjectHandle panel_;
    rk::game::GameObjectHandle timer_;
    uint32_t result_ = kResultBack;
    uint16_t referenceId_ = 0;
    uint8_t localPlayer_ = 0;
    uint8_t playerCount_ = 1;
    uint8_t firstTeam_ = 0;
    uint8_t hold_ = 0;
    uint8_t secondHold_ = 0;
    bool finished_ = false;
    State state_ = State::kWaitStart;
    State next_ = State::kWaitStart;
};

}  // namespace app::ui::teamselect
