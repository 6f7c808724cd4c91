#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"
#include "src/ui/teamselect/obj_team_select_panel_base.h"

namespace rk::game {
class GameObjectClass;
}

namespace app::ui::teamselect {

class ObjTeamSelectPlayerPlate;
class TeamSelectContext;

struct TournamentPanelSetupDesc {
    TeamSelectContext* context = nullptr;
    rk::ui::GOCUIComposition* composition = nullptr;
    rk::ui::LayerController* plateHolder = nullptr;
    rk::ui::LayerController* mainLayer = nullptr;
    uint8_t entrants = 1;
    uint8_t computers = 0;
    uint16_t referenceBase = 0;
};

// Before a tournament the human entrants choose their teams one after the other on this one
// panel: it draws the team of the entrant whose turn it is and holds a plate per entrant slot,
// eight in all. A decision marks the chooser's plate and passes the turn on; a withdrawal takes
// it back. Computer entrants take no turn.
class ObjTeamSelectTournamentPanel final : public ObjTeamSelectPanelBase {
public:
    enum class State : uint8_t { kHidden, kOpening, kChoosing, kAdvancing, kGoingBack, kAllDecided, kClosing, kClosed };
    static constexpr uint32_t kPlates = 8;
    static constexpr uint32_t kIconCount = 4;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjTeamSelectTournamentPanel(qel::fnd::IAllocator* allocator);
    ~ObjTeamSelectTournamentPanel() override;

    void Configure(const TournamentPanelSetupDesc& desc);
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    void Step();

    void Open() override;
    void Close() override;
    void SetTeam(uint32_t player, uint8_t team) override;
    void Decide(uint32_t player) override;
    void Undecide(uint32_t player, uint8_t team) override;
    [[nodiscard]] bool IsSettled() const override;
    [[nodiscard]] bool IsUndecided(uint32_t player) const override;
    void SetTouchEnabled(uint8_t flag) override;
    void OnTouchPart(uint32_t part) override;
    void RefreshControlType() override;
    [[nodiscard]] rk::ui::LayerController* GetMainLayer() const override { return main_; }

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] uint16_t GetChooser() const { return chooser_; }
    [[nodiscard]] uint8_t GetCurrentTeam() const { return team_; }
    [[nodiscard]] ObjTeamSelectPlayerPlate* GetPlate(uint32_t player) const;

private:
    void Enter(State state);
    void Request(State state) { next_ = state; }
    void DrawTeam();
    void LoadChooserTeam();
    void ShowChooser();
    [[nodiscard]] bool IsHumanEntrant(uint32_t player) const;
    [[nodiscard]] DrawTarget Target() const;

    TeamSelectContext* context_ = nullptr;
    uint8_t entrants_ = 1;
    uint8_t computers_ = 0;
    uint8_t team_ = 0;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* holder_ = nullptr;
    rk::ui::LayerController* main_ = nullptr;
    rk::ui::LayerController* okMark_ = nullptr;
    std::array<rk::ui::LayerController*, 2> arrows_{};
    std::array<rk::ui::LayerController*, kIconCount> icons_{};
    std::array<rk::game::GameObjectHandle, kPlates> plates_{};
    uint16_t referenceId_ = 0;
    uint16_t chooser_ = 0;
    uint16_t lastDecided_ = 0;
    uint16_t lastWithdrawn_ = 0;
    uint8_t decided_ = 0;
    bool openRequested_ = false;
    bool settled_ = true;
    bool advanceRequested_ = false;
    bool goBackRequested_ = false;
    bool refreshRequested_ = false;
    State state_ = State::kHidden;
    State next_ = State::kHidden;
};

}  // namespace app::ui::teamselect
