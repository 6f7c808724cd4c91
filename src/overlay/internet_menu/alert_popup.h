#pragma once
#include <cstdint>
#include <string>

#include "engine/framework/game/game_object.h"

namespace rk::game {
class GameObjectClass;
}  // namespace rk::game
namespace rk::ui {
class GOCSprite;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The online screens' notice that takes no answer: the message on a plain window, which comes
// in, stays and goes only when its owner closes it (keys and the pointer do nothing to it). The
// owner polls it and reads that it has closed; the pop-up never kills itself.
class AlertPopup final : public rk::game::GameObject {
public:
    enum class Phase : uint8_t { kOpening, kOpen, kClosing, kClosed };
    static constexpr const char* kProject = "ui_int_window00_popup";
    static constexpr const char* kScene = "ui_int_window00_popup";
    static constexpr const char* kWindowLayer = "window_popup_bg";
    static constexpr uint8_t kDrawPriority = 60;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator, const char* textKey);
    static const rk::game::GameObjectClass* GetStaticClass();

    AlertPopup(qel::fnd::IAllocator* allocator, const char* textKey);

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // One frame: the window's "in" leads to its loop, its "out" to the end.
    void Step();
    // The window goes out; a pop-up closing or closed stays as it is.
    void Close();

    [[nodiscard]] Phase GetPhase() const { return phase_; }
    [[nodiscard]] bool IsOpen() const { return phase_ == Phase::kOpening || phase_ == Phase::kOpen; }
    [[nodiscard]] bool IsClosed() const { return phase_ == Phase::kClosed; }
    [[nodiscard]] const std::string& GetTextKey() const { return textKey_; }

private:
    std::string textKey_;
    Phase phase_ = Phase::kOpening;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::LayerController* window_ = nullptr;
};

}  // namespace app::ui
