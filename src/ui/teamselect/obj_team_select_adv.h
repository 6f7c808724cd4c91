#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"
#include "src/ui/teamselect/obj_team_select.h"

namespace app::ui::teamselect {

// The story's team select: the player's panel on the left, which offers the story's own team
// (team 10) beside the saved ones, and the story opponent's panel on the right.
class ObjTeamSelectAdv final : public ObjTeamSelectBase {
public:
    enum class State : uint8_t { kWaitPanels, kFadeIn, kSelect, kWaitVoices, kFadeOut, kEnd };
    static constexpr const char* kProject = "ui_team_select_1p2p";

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjTeamSelectAdv(qel::fnd::IAllocator* allocator);
    ~ObjTeamSelectAdv() override;

    // The story's screen reads nothing of the task's record.
    void Configure();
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
    [[nodiscard]] ObjTeamSelectPanelBase* GetPanel(uint32_t side) const;

private:
    void Enter(State state);
    void Request(State state) { next_ = state; }
    void SetTouch(bool on);
    [[nodiscard]] bool PanelsSettled() const;
    [[nodiscard]] bool PanelsVoiceFinished() const;

    TeamSelectContext context_;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* teamSelect_ = nullptr;
    std::array<rk::game::GameObjectHandle, 2> panels_{};
    uint32_t result_ = kResultBack;
    uint16_t referenceId_ = 0;
    uint8_t hold_ = 0;
    uint8_t secondHold_ = 0;
    bool finished_ = false;
    State state_ = State::kWaitPanels;
    State next_ = State::kWaitPanels;
};

}  // namespace app::ui::teamselect
