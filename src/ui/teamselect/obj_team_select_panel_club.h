#pragma once
#include <array>
#include <cstdint>

#include "src/ui/teamselect/obj_team_select_panel_base.h"

namespace rk::game {
class GameObjectClass;
}

namespace app::ui::teamselect {

// A side of the online team select of two users, one of them at this machine: the own panel
// shows the saved team its user chooses, the other user's panel only that user's name and a
// message until the match; both carry their user's name plate.
class ObjTeamSelectPanelClub final : public ObjTeamSelectPanelBase {
public:
    enum class State : uint8_t { kHidden, kOpening, kShown, kDeciding, kDecided, kUndeciding, kClosing, kClosed };
    static constexpr uint16_t kReferenceCount = 11;
    static constexpr uint32_t kIconCount = 4;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjTeamSelectPanelClub(qel::fnd::IAllocator* allocator);
    ~ObjTeamSelectPanelClub() override;

    // The record's computer flag says that the panel's user is at this machine.
    void Configure(const PanelSetupDesc& desc);
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    void Step();

    void Open() override;
    void Close() override;
    void SetTeam(uint32_t player, uint8_t team) override;
    void Decide(uint32_t player) override;
    void Undecide(uint32_t player, uint8_t team) override;
    void ResetDecision(uint32_t player) override;
    [[nodiscard]] bool IsSettled() const override { return settled_; }
    [[nodiscard]] bool IsUndecided(uint32_t player) const override;
    [[nodiscard]] uint8_t GetPlayerIndex() const override { return player_; }
    void SetTouchEnabled(uint8_t flag) override;
    void OnTouchPart(uint32_t part) override;
    void RefreshControlType() override;
    [[nodiscard]] rk::ui::LayerController* GetMainLayer() const override { return layer_; }

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] bool IsOwn() const { return own_; }
    [[nodiscard]] uint8_t GetTeam() const { return team_; }
    [[nodiscard]] uint32_t GetDrawCount() const { return draws_; }
    [[nodiscard]] uint32_t GetVoiceCount() const { return voices_; }

private:
    void Enter(State state);
    void Request(State state) { next_ = state; }
    void Refresh();
    [[nodiscard]] DrawTarget Target() const;

    uint32_t side_ = 0;
    uint8_t player_ = 0;
    uint8_t team_ = 0;
    bool own_ = false;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    KeyPatternLayers keyPatterns_{};
    rk::ui::LayerController* layer_ = nullptr;
    rk::ui::LayerController* okMark_ = nullptr;
    rk::ui::LayerController* userName_ = nullptr;
    std::array<rk::ui::LayerController*, 2> arrows_{};
    std::array<rk::ui::LayerController*, kIconCount> icons_{};
    uint32_t controlType_ = 0;
    uint16_t referenceId_ = 0;
    bool openRequested_ = false;
    bool settled_ = true;
    bool decided_ = false;
    bool refreshRequested_ = false;
    uint32_t draws_ = 0;
    uint32_t voices_ = 0;
    State state_ = State::kHidden;
    State next_ = State::kHidden;
};

}  // namespace app::ui::teamselect
