#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"
#include "src/ui/topmenu/panel_menu_rules.h"
#include "src/ui/topmenu/top_menu_screen.h"

namespace rk::game {
class GOCInput;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class GOCUICollider;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

class ObjHint;
class ObjPopupMultiDevice;
class PersonComDialog;

// The menus under the top main menu: panels of rules in two rows, a two-option popup for the
// way to play, and the match set-up written before the scene changes. The solo and together
// menus list the seven rule panels (the last opens the endless menu); the endless menu lists
// the six endless rules and is told where it was opened from.
class PanelMenu : public TopMenuScreen {
public:
    static constexpr uint8_t kMaxPanels = panel_menu::kRulePanelCount;

    enum class Kind : uint8_t { kSolo, kTogether, kEndless };
    enum class State : uint8_t {
        kOpening,
        kSelection,
        kPopup,
        kDialogWait,
        kCountWait,
        kFadeStart,
        kToEndless,
        kOnlineRule,
        kNotice,
        kHint,
        kIdle
    };
    // The count dialog of the solo menu's one play: from two to four people, of whom one to
    // three are computers (the people's row follows the computers' and cannot be chosen).
    static constexpr int8_t kSoloFewestPeople = 2;
    static constexpr int8_t kSoloMostPeople = 4;
    static constexpr int8_t kSoloFewestComputers = 1;
    static constexpr int8_t kSoloMostComputers = 3;
    static constexpr int8_t kTournamentFewestEntrants = 3;
    static constexpr int8_t kTournamentMostEntrants = 8;
    static constexpr uint8_t kDialogPriority = 75;

    PanelMenu(qel::fnd::IAllocator* allocator, Kind kind);
    ~PanelMenu() override;

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;

    // One frame with the actions pressed in it (bit n for slot n, the menus' slots).
    void Step(uint32_t pressedSlots);
    void HandlePointer(uint32_t messageId, uint32_t shape) override;

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] uint8_t GetCurrentPanel() const { return current_; }
    [[nodiscard]] uint8_t GetOption() const { return option_; }
    [[nodiscard]] panel_menu::EndlessOrigin GetOrigin() const { return origin_; }
    // The computers of the next match (the count dialog's choice in the solo menu).
    [[nodiscard]] uint32_t GetComputers() const { return computers_; }
    // The solo menu's count dialog, a child made with the menu; null in the other menus.
    [[nodiscard]] PersonComDialog* GetCountDialog() const;
    // The device window of a versus match while it is open; null otherwise.
    [[nodiscard]] ObjPopupMultiDevice* GetDevicePopup() const;
    // The hint window of the current panel while it shows; null otherwise.
    [[nodiscard]] ObjHint* GetHint() const;
    // The hint window's colour: the solo menu's, the together menu's, or the endless menu's
    // by where it was opened from.
    [[nodiscard]] uint32_t HintColour() const;
    // The rule an online room was given (0 before one was chosen).
    [[nodiscard]] uint32_t GetRoomRule() const { return roomRule_; }
    // The panel a direction leads to.
    [[nodiscard]] uint8_t Neighbour(uint8_t panel, uint32_t slot) const;

protected:
    // The set-up value taken apart: whether the menu is come back to, where the endless menu
    // was opened from (the other menus have none) and the panel under the cursor first.
    void TakeSetup(bool returning, uint32_t origin, uint8_t panel);

private:
    void Enter(State state);
    void StepSelection(uint32_t pressedSlots);
    void OpenHint();
    void StepHint(uint32_t pressedSlots);
    [[nodiscard]] int32_t HintIndex(uint8_t panel) const;
    void StepPopup(uint32_t pressedSlots);
    void Decide();
    void Back();
    void MoveTo(uint8_t panel);
    void SetOption(uint8_t option);
    void ChooseOption();
    void CancelPopup();
    void OpenCountDialog();
    void OpenTournamentDialog();
    void StepDialogWait();
    void OpenDevicePopup();
    void StepCountWait();
    void StartGame();
    void ShowLaterNotice();
    void FinishBack();
    [[nodiscard]] const char* NoteKey(uint8_t panel) const;
    [[nodiscard]] const char* PanelCast(uint8_t panel) const;
    [[nodiscard]] bool IsEndlessPanel(uint8_t panel) const;
    [[nodiscard]] bool IsChosenPanelReady() const;

    const Kind kind_;
    panel_menu::EndlessOrigin origin_ = panel_menu::EndlessOrigin::kSolo;
    uint8_t panelCount_;
    uint8_t current_ = 0;
    uint8_t option_ = 0;
    bool returning_ = false;
    uint32_t players_ = 1;
    uint32_t computers_ = 0;
    uint32_t entrants_ = 0;
    uint32_t roomRule_ = 0;
    State state_ = State::kOpening;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCSprite* popupSprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::GOCUIComposition* popupComposition_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    rk::ui::LayerController* top_ = nullptr;
    rk::ui::LayerController* notePanel_ = nullptr;
    std::array<rk::ui::LayerController*, kMaxPanels> panels_{};
    std::array<rk::ui::LayerController*, 3> popupLayers_{};
    rk::game::GameObjectHandle countDialog_;
    rk::game::GameObjectHandle devicePopup_;
    rk::game::GameObjectHandle hint_;
    bool backing_ = false;
};

// The one-player menu (menu id 3).
class ObjHitorideMenu final : public PanelMenu {
public:
    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    explicit ObjHitorideMenu(qel::fnd::IAllocator* allocator) : PanelMenu(allocator, Kind::kSolo) {}
    // Byte 0: the returning flag; byte 1: the first panel.
    void StoreSetupU16(uint16_t setup) { TakeSetup((setup & 0xFF) != 0, 0, static_cast<uint8_t>(setup >> 8)); }
};

// The local multiplayer menu (menu id 5).
class ObjMinnadeMenu final : public PanelMenu {
public:
    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    explicit ObjMinnadeMenu(qel::fnd::IAllocator* allocator) : PanelMenu(allocator, Kind::kTogether) {}
    // Byte 0: the returning flag; byte 1: the first panel.
    void StoreSetupU16(uint16_t setup) { TakeSetup((setup & 0xFF) != 0, 0, static_cast<uint8_t>(setup >> 8)); }
};

// The endless rules (menu ids 4, 6 and 30, by origin).
class ObjTokotonMenu final : public PanelMenu {
public:
    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    explicit ObjTokotonMenu(qel::fnd::IAllocator* allocator) : PanelMenu(allocator, Kind::kEndless) {}
    static constexpr uint32_t kReturningShift = 32;
    static constexpr uint32_t kPanelShift = 40;
    // Bytes 0 to 3: the origin (0 solo, 1 together, 2 online); byte 4: the returning flag;
    // byte 5: the first panel.
    void StoreSetupQword(uint64_t setup) {
        TakeSetup(((setup >> kReturningShift) & 0xFF) != 0, static_cast<uint32_t>(setup),
                  static_cast<uint8_t>(setup >> kPanelShift));
    }
};

}  // namespace app::ui
