#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object.h"
#include "src/ui/gamesetting/one_point_tutorial_window.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace rk::game {
class GameObjectClass;
class GOCInput;
}  // namespace rk::game
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class GOCUICollider;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The window that introduces a match rule the first time the player meets it in the story:
// the rule's name, a few words on how it plays and its picture, closed with OK.
class UIOnePointTutorial final : public rk::game::GameObject, public OnePointTutorialWindow {
public:
    static constexpr int32_t kLayer = 3;
    static constexpr uint8_t kDrawPriority = 106;
    static constexpr uint32_t kSlotDecide = 4;
    static constexpr uint32_t kSlotCancel = 5;
    static constexpr uint32_t kShapeOk = 1;
    static constexpr uint32_t kWindow = 0;
    static constexpr uint32_t kOkButton = 1;
    static constexpr uint32_t kLayerCount = 2;
    // The id the window starts with, which has no entry: the caller sets one.
    static constexpr uint32_t kNoEntry = 6;

    struct Entry {
        const char* titleKey;
        const char* messageKey;
        const char* picture;
    };
    enum class State : uint8_t { kLoad, kWait, kOpening, kActive, kPressed, kClosing, kClosed };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static const rk::game::GameObjectClass* GetStaticClass();
    // The entry of a tutorial id; null for an id without one.
    [[nodiscard]] static const Entry* FindEntry(uint32_t id);

    explicit UIOnePointTutorial(qel::fnd::IAllocator* allocator);
    ~UIOnePointTutorial() override;

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool DispatchMessage(rk::fnd::Message& message) override;

    void SetTutorialId(uint32_t id) override { tutorialId_ = id; }
    void RequestOpen() override;
    [[nodiscard]] bool IsClosed() const override { return closed_ != 0; }
    [[nodiscard]] uint32_t GetTutorialId() const override { return tutorialId_; }

    // One frame's newly pressed actions, bit n for slot n; decide or cancel confirms while the
    // request is open.
    void HandleInput(uint32_t pressedSlots);
    // A pointer message of the collision world on a hit shape; a click on OK confirms while
    // the window is active.
    void HandlePointer(uint32_t messageId, uint32_t shape);
    void Step();

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] bool IsConfirmed() const { return confirmed_ != 0; }
    [[nodiscard]] const MenuSoundCounts& GetSounds() const { return sounds_; }
    [[nodiscard]] rk::ui::LayerController* GetLayer(uint32_t index) const {
        return index < kLayerCount ? layers_[index] : nullptr;
    }

private:
    void Enter(State state);
    void BuildLayout();
    void ShowEntry();
    void SetListening(bool on);

    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    std::array<rk::ui::LayerController*, kLayerCount> layers_{};
    MenuSoundCounts sounds_;
    State state_ = State::kLoad;
    bool listening_ = false;
    uint32_t tutorialId_ = kNoEntry;
    uint8_t openRequest_ = 0;
    uint8_t confirmed_ = 0;
    uint8_t closed_ = 1;
};

}  // namespace app::ui
