#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/framework/game/game_object.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/lesson/lesson_select_rules.h"

namespace rk::game {
class GOCInput;
class GameObjectClass;
}  // namespace rk::game
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class GOCUICollider;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The lesson screen: four categories side by side (blob game, mixed game, four-block game,
// skill battle), each with its completion stamp, and a note about the chosen one. Decide opens
// the category's levels in a pop-up (three, or four with the try problems); a level fades the
// screen to white and starts that lesson, the try problems open their menu, back returns to
// the main menu.
class LessonObject final : public rk::game::GameObject {
public:
    static constexpr uint32_t kMenuId = 14;
    static constexpr uint32_t kLessonMatchScreen = 16;
    static constexpr uint32_t kTryMenuScreen = 15;
    static constexpr int32_t kLayer = 3;

    enum class State : uint8_t { kOpening, kCategory, kPopup, kWaiting, kLevelChosen, kLeft };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit LessonObject(qel::fnd::IAllocator* allocator);
    ~LessonObject() override;

    // Non-zero: the screen opens with "back" instead of "in" (coming back to it).
    void SetSetup(uint8_t setup) { setup_ = setup; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool DispatchMessage(rk::fnd::Message& message) override;
    // One frame with the actions pressed in it (bit n for slot n, the menus' slots).
    void Step(uint32_t pressedSlots);
    // A pointer message of the collision world on the hit shape whose user value is `shape`:
    // the category panels are shapes 0 to 3, the four level buttons 10 to 13, the three
    // level buttons 20 to 22, the pop-up's window 5 and the dimmed outside 6.
    void HandlePointer(uint32_t messageId, uint32_t shape);
    static constexpr uint32_t kFirstPanelShape = 0;
    static constexpr uint32_t kPopupBodyShape = 5;
    static constexpr uint32_t kOutsideShape = 6;
    static constexpr uint32_t kFirstButtonShape = 10;

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] int32_t GetCategory() const { return category_; }
    [[nodiscard]] int32_t GetPopupCursor() const { return popupCursor_; }
    [[nodiscard]] const MenuSoundCounts& GetSounds() const { return sounds_; }
    // The text key the category note shows.
    [[nodiscard]] const std::string& GetNoteKey() const { return noteKey_; }

private:
    // What the screen waits for in its waiting state.
    enum class Pending : uint8_t { kNone, kCategoryPage, kPopup, kMainMenu, kTryMenu };

    void Open();
    void ActivateCategoryPage();
    void OpenPopup();
    void StepCategory(uint32_t pressedSlots, bool decide, bool back);
    void StepPopup(uint32_t pressedSlots, bool decide, bool back);
    void StepLevelChosen();
    void SelectCategory(int32_t category);
    void PressCategory();
    void CancelPopup();
    void SelectButton(int32_t button);
    void ChooseLevel();
    void Wait(rk::ui::LayerController* layer, Pending pending);
    void FinishWait();
    void WriteNote(bool keyboard);
    void HideAll();
    void SendToLayer(rk::fnd::Message& message);
    [[nodiscard]] rk::ui::LayerController* Button(int32_t button) const;
    [[nodiscard]] bool UsesKeyboard() const;

    uint8_t setup_ = 0;
    State state_ = State::kOpening;
    Pending pending_ = Pending::kNone;
    rk::ui::LayerController* waited_ = nullptr;
    int32_t category_ = 0;
    int32_t popupCursor_ = 0;
    bool opened_ = false;
    bool stampShown_ = false;
    bool closingPopup_ = false;
    bool returnTouched_ = false;
    MenuSoundCounts sounds_;
    std::string noteKey_;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    rk::ui::LayerController* panelLayer_ = nullptr;
    rk::ui::LayerController* messageLayer_ = nullptr;
    rk::ui::LayerController* popupLayer_ = nullptr;
    std::array<rk::ui::LayerController*, lesson_select::kCategoryCount> panels_{};
    std::array<rk::ui::LayerController*, 7> buttons_{};
};

// Registers the lesson screen with the main-menu sequence (menu id 14).
void RegisterLessonScreens();

}  // namespace app::ui
