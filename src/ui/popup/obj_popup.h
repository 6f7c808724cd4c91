#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/framework/game/game_object.h"
#include "engine/framework/game/input_manager.h"
#include "src/ui/outgameobject/popup_scroll_range.h"

namespace rk::game {
class GOCInput;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class GOCUICollider;
class LayerController;
class ResOrvaniteProject;
}  // namespace rk::ui

namespace app::ui {

// A one-button message window that needs no owner: it opens with "in" then "loop", takes
// one press of the button (decide, back or a click), plays "press", closes with "out" and
// kills itself.
class ObjPopup final : public rk::game::GameObject {
public:
    static constexpr int32_t kLayer = 3;
    static constexpr const char* kDefaultHelpKey = "error_account_NX01";

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjPopup(qel::fnd::IAllocator* allocator);

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void OnRemovedFromGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool DispatchMessage(rk::fnd::Message& message) override;

    // Creation parameters, set before the object is added.
    void SetHelpText(const char* key) { helpKey_ = key; }
    void SetHelpKind(int32_t kind) { helpKind_ = kind; }
    void SetInputSlot(int32_t slot) { inputSlot_ = slot; }
    void SetInputSuspended(bool suspended) { inputSuspended_ = suspended; }
    // The project to show; without one it is looked up by its name.
    void SetProject(rk::ui::ResOrvaniteProject* project) { project_ = project; }
    [[nodiscard]] std::string GetProjectName() const;

    [[nodiscard]] bool IsDecided() const { return decided_; }
    [[nodiscard]] bool IsOpen() const { return open_; }

private:
    void OnPressEnded();
    void OnWindowOutEnded();

    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::LayerController* window_ = nullptr;
    rk::ui::LayerController* button_ = nullptr;
    rk::ui::ResOrvaniteProject* project_ = nullptr;
    bool decided_ = false;
    bool open_ = false;
    bool touchDecided_ = false;
    int32_t projectWordA_ = 0;
    int32_t projectWordB_ = 0;
    int32_t helpKind_ = 0;
    int32_t inputSlot_ = 8;
    const char* helpKey_ = nullptr;
    bool inputSuspended_ = false;
};

// A window with a long message that scrolls, a scroll bar and an OK button. The creator
// fills the lines, the size, the range and the step and asks it to start; it reports that it
// has finished and stays until the creator removes it.
class ObjPopupScroll final : public rk::game::GameObject, public rk::game::InputListener {
public:
    static constexpr int32_t kLayer = 3;
    static constexpr size_t kLineBytes = 8192;
    static constexpr float kDecideDelaySeconds = 0.5f;
    enum Request : uint8_t {
        kRequestStart = 1,
        kRequestClose = 2,
        kRequestScrollUp = 4,
        kRequestScrollDown = 8,
        kRequestFinished = 16,
    };
    enum class Phase : uint8_t { kIdle, kOpening, kInput, kPress, kClosing, kFinished };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjPopupScroll(qel::fnd::IAllocator* allocator);

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool DispatchMessage(rk::fnd::Message& message) override;
    void OnAction(const rk::game::InputActionEvent& event) override;
    void OnAxis(const rk::game::InputAxisEvent& event) override;

    void AddLine(const char* key) { lines_.emplace_back(key); }
    void SetBig(bool big) { big_ = big; }
    // An empty or negative range has nothing to scroll.
    void SetRange(float range, float step) { scroll_ = PopupScrollRange(range, step); }
    void SetProject(rk::ui::ResOrvaniteProject* project) { project_ = project; }
    void Request(uint8_t flags) { requests_ |= flags; }

    [[nodiscard]] bool IsFinished() const { return (requests_ & kRequestFinished) != 0; }
    [[nodiscard]] Phase GetPhase() const { return phase_; }
    [[nodiscard]] float GetPosition() const { return scroll_.GetPosition(); }
    [[nodiscard]] float GetOpenTime() const { return openTime_; }
    [[nodiscard]] const std::string& GetMessage() const { return message_; }
    // Cursor sounds played by scrolling (the ends play none).
    [[nodiscard]] uint32_t GetScrollSoundCount() const { return scrollSounds_; }

private:
    void BuildMessage();
    void Enter(Phase phase);
    void StepInput(float dt);
    void ApplyPosition();
    void PlayOnAll(const char* animation);
    [[nodiscard]] bool AllEnded() const;

    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    rk::ui::LayerController* layers_[3] = {};
    rk::ui::ResOrvaniteProject* project_ = nullptr;
    std::vector<std::string> lines_;
    std::string message_;
    PopupScrollRange scroll_{0.0f, 0.0f};
    float openTime_ = 0.0f;
    uint8_t requests_ = 0;
    bool big_ = false;
    Phase phase_ = Phase::kIdle;
    uint32_t scrollSounds_ = 0;
};

}  // namespace app::ui
