#pragma once
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"
#include "src/ui/teamselect/obj_team_select.h"

namespace app::ui::teamselect {

class ObjTeamSelectTournamentPanel;

// What the task hands the tournament's screen: the entrants and how many are computers.
struct TeamSelectTournamentSetup {
    uint8_t playerCount = 2;
    uint8_t computerCount = 0;
};

// The tournament's team select: one panel whose entrants choose in turn, and one user (the
// first device) that edits every human entrant's team, the computers' included.
class ObjTeamSelectTournament final : public ObjTeamSelectBase {
public:
    enum class State : uint8_t { kWaitPanels, kFadeIn, kSelect, kAllDecided, kWaitVoices, kFadeOut, kEnd };
    static constexpr const char* kProject = "ui_team_select_8p";

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjTeamSelectTournament(qel::fnd::IAllocator* allocator);
    ~ObjTeamSelectTournament() override;

    void Configure(const TeamSelectTournamentSetup& setup);
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool DispatchMessage(rk::fnd::Message& message) override;
    void Step();

    void SetHoldFlag() override { hold_ = 1; }
    void ClearHoldFlag() override { hold_ = secondHold_ = 0; }
    [[nodiscard]] bool GetHoldState() const override { return secondHold_ != 0; }
    [[nodiscard]] bool IsFinished() const override { return finished_; }
    [[nodiscard]] uint32_t GetResult() const override { return result_; }
    void Close() override;

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] TeamSelectContext& GetContext() { return context_; }
    [[nodiscard]] ObjTeamSelectTournamentPanel* GetPanel() const;

private:
    void Enter(State state);
    void Request(State state) { next_ = state; }
    void SendReturnInput(bool on);
    [[nodiscard]] bool PanelSettled() const;

    TeamSelectContext context_;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* teamSelect_ = nullptr;
    rk::game::GameObjectHandle panel_;
    uint32_t result_ = kResultBack;
    uint16_t referenceId_ = 0;
    uint8_t playerCount_ = 2;
    uint8_t computerCount_ = 0;
    uint8_t hold_ = 0;
    uint8_t secondHold_ = 0;
    bool finished_ = false;
    State state_ = State::kWaitPanels;
    State next_ = State::kWaitPanels;
};

}  // namespace app::ui::teamselect
