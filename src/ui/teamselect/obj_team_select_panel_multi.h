#pragma once
#include <array>
#include <cstdint>

#include "src/ui/teamselect/obj_team_select_panel_base.h"

namespace rk::game {
class GameObjectClass;
}

namespace app::ui::teamselect {

// One side of two people at this machine: the team as the standard panel draws it, then a
// second step once the team is decided, the control type, picked with left and right and
// confirmed. The player at the first active pad keeps the saved control type and skips that
// step, except in an internet game.
class ObjTeamSelectPanelMulti final : public ObjTeamSelectPanelBase {
public:
    enum class State : uint8_t {
        kHidden,
        kOpening,
        kChoosing,
        kControlTypeIn,
        kControlType,
        kConfirming,
        kDeciding,
        kDecided,
        kReselecting,
        kUndeciding,
        kClosing,
        kClosed,
    };
    static constexpr uint16_t kReferenceCount = 10;
    static constexpr uint32_t kIconCount = 4;
    static constexpr uint32_t kPartRight = 3;
    static constexpr uint32_t kPartLeft = 4;
    static constexpr uint32_t kPartControlType = 5;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjTeamSelectPanelMulti(qel::fnd::IAllocator* allocator);
    ~ObjTeamSelectPanelMulti() override;

    void Configure(const PanelSetupDesc& desc);
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool DispatchMessage(rk::fnd::Message& message) override;
    void Step();

    void Open() override;
    void Close() override;
    void SetTeam(uint32_t player, uint8_t team) override;
    void Decide(uint32_t player) override;
    void Undecide(uint32_t player, uint8_t team) override;
    void SelectControlType(uint32_t player, uint32_t type, uint8_t right) override;
    void ConfirmControlType(uint32_t player) override;
    void CancelControlType(uint32_t player) override;
    void ResetDecision(uint32_t player) override;
    [[nodiscard]] bool IsSettled() const override { return settled_; }
    [[nodiscard]] bool IsUndecided(uint32_t player) const override;
    [[nodiscard]] bool IsControlTypeUnconfirmed(uint32_t player) const override;
    [[nodiscard]] uint8_t GetPlayerIndex() const override { return player_; }
    void SetTouchEnabled(uint8_t flag) override;
    void OnTouchPart(uint32_t part) override;
    void RefreshControlType() override;

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] uint32_t GetControlType() const { return controlType_; }
    [[nodiscard]] const char* GetLastPress() const { return lastPress_; }
    [[nodiscard]] const char* GetDevicePattern() const { return devicePattern_; }
    // Whether taps on the team choice's parts (0 to 2) and the control type's (3 to 5) count.
    [[nodiscard]] bool AreTeamPartsOn() const { return teamParts_; }
    [[nodiscard]] bool AreControlPartsOn() const { return controlParts_; }
    // The device kind a device change shows: the input-manager value wins over the message.
    [[nodiscard]] static uint32_t DeviceKindOf(uint32_t deviceKind, uint32_t playerValue);

private:
    void Enter(State state);
    void Exit(State state);
    void Request(State state) { next_ = state; }
    void Refresh();
    [[nodiscard]] bool IsFirstPadPlayer() const;
    [[nodiscard]] DrawTarget Target() const;
    void BringArrowsIn();
    void SendArrowsOut();
    void ShowDevice(uint32_t kind);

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
    bool settled_ = true;
    bool decided_ = false;
    bool confirmed_ = false;
    bool refreshRequested_ = false;
    bool pressedRight_ = false;
    bool voicePending_ = false;
    bool teamParts_ = false;
    bool controlParts_ = false;
    const char* lastPress_ = "";
    const char* devicePattern_ = "";
    State state_ = State::kHidden;
    State next_ = State::kHidden;
};

}  // namespace app::ui::teamselect
