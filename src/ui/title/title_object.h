#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"
#include "src/system/task_ref.h"
#include "src/ui/outgameobject/outgame_object.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace rk::ui {
class GOCUICollider;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

class MenuSketch;
class ObjTitleQuitPopup;

// The title screen: four buttons in a row (from the left a quick endless blob game, the main
// menu, a quick four-block marathon, exit; the cursor starts on the main menu), the exit
// question, and the demo when nobody touches anything.
class TitleObject final : public OutgameObject {
public:
    static constexpr int32_t kLayer = 3;
    static constexpr int32_t kButtonCount = 4;
    static constexpr int32_t kButtonMainMenu = 0;
    static constexpr int32_t kButtonBlob = 1;
    static constexpr int32_t kButtonFourBlock = 2;
    static constexpr int32_t kButtonQuit = 3;
    static constexpr float kIdleSecondsToDemo = 20.0f;
    static constexpr uint32_t kStateLoading = 1;
    static constexpr int32_t kHitCodeFirstButton = 7;
    static constexpr uint32_t kAnyButton = 0xFFFFFFFF;
    static constexpr uint32_t kEscapeKey = 1;
    static constexpr uint8_t kDrawPriority = 105;
    static constexpr std::array<const char*, kButtonCount> kButtonNames = {"btn_mainmenu", "btn_gumo", "btn_klo",
                                                                           "btn_quit"};

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit TitleObject(qel::fnd::IAllocator* allocator);
    ~TitleObject() override;

    void OnAddedToGame(rk::game::GameManager* manager) override;
    bool DispatchMessage(rk::fnd::Message& message) override;
    void UpdateScreen(float dt) override;
    [[nodiscard]] int32_t HitTestItem(uint32_t x, uint32_t y) override;
    void OnDecide(int32_t button) override;
    [[nodiscard]] bool CanLeave() override { return true; }

    // A pointer message of the collision world on a button's hit shape (its index).
    void HandlePointer(uint32_t messageId, uint32_t button);
    // The input device changed: 1 is the keyboard.
    void ShowInputType(uint32_t kind);
    void OpenQuitPopup();

    [[nodiscard]] float GetIdleSeconds() const { return idleSeconds_; }
    [[nodiscard]] bool IsMenuEnabled() const { return menuEnabled_; }
    [[nodiscard]] bool IsQuitPopupOpen() const { return quitPopupOpen_; }
    [[nodiscard]] ObjTitleQuitPopup* GetQuitPopup() const;
    // The notice a quick game shows while the scene it plays on is still to be built.
    [[nodiscard]] rk::game::GameObject* GetLaterNotice() const;
    [[nodiscard]] const MenuSoundCounts& GetSounds() const { return sounds_; }

private:
    [[nodiscard]] bool StepQuitAnswer();
    [[nodiscard]] bool StepMenu();
    void StepDecided();
    void StepTail(float dt);
    void StartQuickGame(int32_t button);
    void ShowLaterNotice();
    [[nodiscard]] bool StepLaterNotice();
    void FollowCursor();
    [[nodiscard]] bool IsButtonEnded(int32_t button) const;
    void PlayButton(int32_t button, const char* animation);
    void KillQuitPopup();
    void EnableMenu();
    [[nodiscard]] bool EscapePressed() const;
    void BuildSketch();
    void ShowSketchCursor();
    [[nodiscard]] int32_t HitTestSketch(uint32_t x, uint32_t y) const;

    std::array<rk::ui::LayerController*, kButtonCount> buttons_{};
    rk::ui::LayerController* menuLayer_ = nullptr;
    rk::ui::LayerController* pressStart_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    rk::game::GameObjectHandle quitPopup_;
    rk::game::GameObjectHandle laterNotice_;
    float idleSeconds_ = 0.0f;
    uint32_t decideSound_ = 0;
    bool menuEnabled_ = false;
    bool quitPopupOpen_ = false;
    bool laterNoticeOpen_ = false;
    bool voiceStarted_ = false;
    bool animationChangePending_ = false;
    MenuSoundCounts sounds_;
    // Drawn in place of the layout when its project is not in the image.
    // The sketch is a task of the legacy tree, which may be torn down before this object: the
    // reference empties itself when the task is killed.
    [[nodiscard]] MenuSketch* Sketch() const;
    TaskRef sketch_;
    std::array<int32_t, kButtonCount> sketchButtons_{};
    int32_t sketchCursor_ = -1;
};

}  // namespace app::ui
