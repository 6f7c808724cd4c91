#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_object_handle.h"
#include "src/ui/teamselect/team_select_context.h"

namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui::teamselect {

class ObjTeamSelectPanelBase;
class ObjTeamSelectTimer;

// The screen object a team-select task makes and waits on.
class ObjTeamSelectBase : public rk::game::GameObject {
public:
    enum Result : uint32_t { kResultDecided = 0, kResultBack = 1, kResultTeamSetting = 2 };

    explicit ObjTeamSelectBase(qel::fnd::IAllocator* allocator) : GameObject(allocator) {}

    virtual void SetHoldFlag() {}
    virtual void ClearHoldFlag() {}
    [[nodiscard]] virtual bool GetHoldState() const { return false; }
    [[nodiscard]] virtual bool IsFinished() const { return false; }
    [[nodiscard]] virtual uint32_t GetResult() const { return kResultBack; }
    // Kills the object and what it made.
    virtual void Close() {}
};

// What the task hands the normal and online screens.
struct TeamSelectSetup {
    TeamSelectKind kind = TeamSelectKind::kNormal;
    uint8_t localPlayer = 0;
    uint8_t playerCount = 1;
    uint8_t computerCount = 0;
};

// The team select of the normal and online kinds: a panel per side, the online countdown,
// one input object and a user per person. It runs until every user has decided (result 0),
// one of them leaves (1) or asks for the team settings (2), then writes the teams into the
// players' set-ups.
class ObjTeamSelect final : public ObjTeamSelectBase {
public:
    enum class State : uint8_t {
        kWaitStart,
        kWaitPanels,
        kFadeIn,
        kSelect,
        kAllDecided,
        kExchange,
        kWaitExchange,
        kWaitVoices,
        kFadeOut,
        kEnd,
    };
    static constexpr const char* kProject = "ui_team_select_1p2p";

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjTeamSelect(qel::fnd::IAllocator* allocator);
    ~ObjTeamSelect() override;

    void Configure(const TeamSelectSetup& setup);
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool DispatchMessage(rk::fnd::Message& message) override;
    // One step of the screen's state machine.
    void Step();

    void SetHoldFlag() override;
    void ClearHoldFlag() override;
    [[nodiscard]] bool GetHoldState() const override;
    [[nodiscard]] bool IsFinished() const override { return finished_; }
    [[nodiscard]] uint32_t GetResult() const override { return result_; }
    void Close() override;

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] TeamSelectContext& GetContext() { return context_; }
    [[nodiscard]] ObjTeamSelectPanelBase* GetPanel(uint32_t side) const;
    [[nodiscard]] ObjTeamSelectTimer* GetTimer() const;
    [[nodiscard]] int32_t GetFooterLabel() const { return footerLabel_; }

private:
    void BuildLayout();
    void MakePanels();
    void MakeTimer();
    void MakeInputAndUsers();
    void Enter(State state);
    void Request(State state) { next_ = state; }
    void SetUsersActive(bool active);
    void SetPanelsTouch(bool on);
    void SendReturnInput(bool on);
    void RememberTeams();
    [[nodiscard]] bool PanelsSettled() const;
    [[nodiscard]] bool PanelsVoiceFinished() const;
    [[nodiscard]] bool PassedSync(uint8_t code) const;
    [[nodiscard]] bool ExchangeDone() const;
    void SendTeamRecords();
    void ClearSharedSlot() const;
    [[nodiscard]] uint16_t NextReference() { return referenceId_++; }

    TeamSelectContext context_;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* teamSelect_ = nullptr;
    std::array<rk::ui::LayerController*, 2> sides_{};
    rk::ui::LayerController* timerHolder_ = nullptr;
    rk::ui::LayerController* timerLayer_ = nullptr;
    std::array<rk::game::GameObjectHandle, 2> panels_{};
    rk::game::GameObjectHandle timer_;
    rk::game::GameObjectHandle input_;
    uint32_t result_ = kResultBack;
    TeamSelectKind kind_ = TeamSelectKind::kNormal;
    uint16_t referenceId_ = 0;
    uint8_t localPlayer_ = 0;
    uint8_t playerCount_ = 1;
    uint8_t computerCount_ = 0;
    uint8_t firstTeam_ = 0;
    uint8_t secondTeam_ = 0;
    uint8_t hold_ = 0;
    uint8_t secondHold_ = 0;
    bool finished_ = false;
    int32_t footerLabel_ = -1;
    State state_ = State::kWaitStart;
    State next_ = State::kWaitStart;
};

}  // namespace app::ui::teamselect
