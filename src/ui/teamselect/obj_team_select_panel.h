#pragma once
#include <array>
#include <cstdint>

#include "src/ui/teamselect/obj_team_select_panel_base.h"

namespace rk::game {
class GameObjectClass;
}

namespace app::ui::teamselect {

// The standard panel: one side of the one-player screen (the person's team on the left, the
// computer's on the right, which the same person edits) and of the story's screen. It shows a
// saved team (or the story's own, team 10), its arrows while its player chooses, and its ok
// mark once decided; the decide voice plays as the mark comes in.
class ObjTeamSelectPanel : public ObjTeamSelectPanelBase {
public:
    enum class State : uint8_t { kHidden, kOpening, kShown, kDeciding, kDecided, kUndeciding, kClosing, kClosed };
    // Reference layers the panel binds: four icons, two arrows, three key patterns, the ok mark.
    static constexpr uint16_t kReferenceCount = 10;
    static constexpr uint32_t kIconCount = 4;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjTeamSelectPanel(qel::fnd::IAllocator* allocator);
    ~ObjTeamSelectPanel() override;

    void Configure(const PanelSetupDesc& desc);
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool DispatchMessage(rk::fnd::Message& message) override;
    // One step of the state machine.
    void Step();

    void Open() override;
    void Close() override;
    void ShowArrows(uint32_t player) override;
    void HideArrows(uint32_t player) override;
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

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] uint8_t GetTeam() const { return team_; }
    [[nodiscard]] bool AreArrowsShown() const { return arrowsShown_; }
    [[nodiscard]] bool IsArrowsOutRequested() const { return arrowsOutRequested_; }
    [[nodiscard]] uint32_t GetDrawCount() const { return drawCount_; }
    [[nodiscard]] uint32_t GetVoiceCount() const { return voiceCount_; }

private:
    void Enter(State state);
    void Request(State state) { next_ = state; }
    void StepShown();
    void Refresh();
    void DrawTeam(const TeamData& team);
    void BringArrowsIn();
    void SendArrowsOut();
    [[nodiscard]] bool ReadTeam(TeamData* out) const;
    [[nodiscard]] DrawTarget Target() const;

    uint32_t side_ = 0;
    uint8_t player_ = 0;
    uint8_t team_ = 0;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    KeyPatternLayers keyPatterns_{};
    rk::ui::LayerController* layer_ = nullptr;
    rk::ui::LayerController* okMark_ = nullptr;
    std::array<rk::ui::LayerController*, 2> arrows_{};
    std::array<rk::ui::LayerController*, kIconCount> icons_{};
    uint32_t controlType_ = 0;
    uint16_t referenceId_ = 0;
    bool openRequested_ = false;
    bool settled_ = false;
    bool computer_ = false;
    bool decided_ = false;
    bool refreshRequested_ = false;
    bool arrowsShown_ = false;
    bool arrowsInRequested_ = false;
    bool arrowsOutRequested_ = false;
    State state_ = State::kHidden;
    State next_ = State::kHidden;
    uint32_t drawCount_ = 0;
    uint32_t voiceCount_ = 0;
};

}  // namespace app::ui::teamselect
