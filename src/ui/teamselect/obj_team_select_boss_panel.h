#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"
#include "src/ui/teamselect/obj_team_select_panel_base.h"

namespace rk::game {
class GameObjectClass;
}

namespace app::ui::teamselect {

class ObjTeamSelectOnlinePlayerPlate;

struct BossPanelSetupDesc {
    rk::ui::GOCUIComposition* composition = nullptr;
    rk::ui::LayerController* plateHolder = nullptr;
    rk::ui::LayerController* mainLayer = nullptr;
    uint8_t humanCount = 1;
    uint8_t ownPlayer = 0;
    uint8_t ownTeam = 0;
    uint16_t referenceBase = 0;
};

// The online boss battle's panel: the local player's own team drawn in full, and a plate for
// each of the other three player slots, which shows that player's team once it has come. It
// tracks the four players' decisions, hands other players' decisions and redraws to their
// plates and is settled only when its plates are.
class ObjTeamSelectBossPanel final : public ObjTeamSelectPanelBase {
public:
    enum class State : uint8_t { kHidden, kOpening, kShown, kDeciding, kDecided, kUndeciding, kClosing, kClosed };
    static constexpr uint32_t kPlayers = 4;
    static constexpr uint32_t kIconCount = 4;
    static constexpr uint16_t kReferenceCount = 10;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjTeamSelectBossPanel(qel::fnd::IAllocator* allocator);
    ~ObjTeamSelectBossPanel() override;

    void Configure(const BossPanelSetupDesc& desc);
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    void Step();
    // Kills every plate, then the panel.
    void KillWithPlates();

    void Open() override;
    void Close() override;
    void SetTeam(uint32_t player, uint8_t team) override;
    void Decide(uint32_t player) override;
    void Undecide(uint32_t player, uint8_t team) override;
    [[nodiscard]] bool IsSettled() const override;
    [[nodiscard]] bool IsVoiceFinished() const override;
    [[nodiscard]] bool IsUndecided(uint32_t player) const override;
    void SetTouchEnabled(uint8_t flag) override;
    void OnTouchPart(uint32_t part) override;
    void RefreshControlType() override;
    [[nodiscard]] rk::ui::LayerController* GetMainLayer() const override { return main_; }

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] ObjTeamSelectOnlinePlayerPlate* GetPlate(uint32_t slot) const;
    [[nodiscard]] ObjTeamSelectOnlinePlayerPlate* FindPlate(uint32_t player) const;
    [[nodiscard]] uint8_t GetDecidedPlayers() const { return decided_; }
    [[nodiscard]] uint32_t GetOwnDrawCount() const { return ownDraws_; }

private:
    void Enter(State state);
    void Request(State state) { next_ = state; }
    void RunPendingRedraws();
    void DrawOwnTeam();
    [[nodiscard]] DrawTarget Target() const;

    uint8_t ownPlayer_ = 0;
    uint8_t humanCount_ = 1;
    uint8_t ownTeam_ = 0;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    KeyPatternLayers keyPatterns_{};
    rk::ui::LayerController* holder_ = nullptr;
    rk::ui::LayerController* main_ = nullptr;
    rk::ui::LayerController* okMark_ = nullptr;
    std::array<rk::ui::LayerController*, 2> arrows_{};
    std::array<rk::ui::LayerController*, kIconCount> icons_{};
    std::array<rk::game::GameObjectHandle, kPlayers - 1> plates_{};
    uint16_t referenceId_ = 0;
    uint8_t decided_ = 0;
    bool ownDecided_ = false;
    bool openRequested_ = false;
    bool settled_ = true;
    std::array<bool, kPlayers> redrawPending_{};
    uint32_t ownDraws_ = 0;
    State state_ = State::kHidden;
    State next_ = State::kHidden;
};

}  // namespace app::ui::teamselect
