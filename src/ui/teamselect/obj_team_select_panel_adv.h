#pragma once
#include <array>
#include <cstdint>

#include "src/ui/teamselect/obj_team_select_panel_base.h"

namespace rk::game {
class GameObjectClass;
}

namespace app::ui::teamselect {

// The story's opponent on the right of the story's team select: the opponent's team of the
// team table (its extra record 10), shown and never chosen.
class ObjTeamSelectPanelAdv final : public ObjTeamSelectPanelBase {
public:
    enum class State : uint8_t { kHidden, kOpening, kShown, kClosing, kClosed };
    static constexpr uint16_t kReferenceCount = 7;
    static constexpr uint32_t kIconCount = 4;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjTeamSelectPanelAdv(qel::fnd::IAllocator* allocator);
    ~ObjTeamSelectPanelAdv() override;

    void Configure(const PanelSetupDesc& desc);
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    void Step();

    void Open() override;
    void Close() override;
    [[nodiscard]] bool IsSettled() const override { return settled_; }
    [[nodiscard]] uint8_t GetPlayerIndex() const override { return 1; }

    [[nodiscard]] State GetState() const { return state_; }
    // At most one of the opponent's three characters is a character: a lone boss.
    [[nodiscard]] bool IsSingleOpponent() const { return single_; }

private:
    void Enter(State state);
    void Request(State state) { next_ = state; }
    void Draw();

    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* layer_ = nullptr;
    std::array<rk::ui::LayerController*, kIconCount> icons_{};
    uint16_t referenceId_ = 0;
    bool single_ = false;
    bool openRequested_ = false;
    bool settled_ = true;
    State state_ = State::kHidden;
    State next_ = State::kHidden;
};

}  // namespace app::ui::teamselect
