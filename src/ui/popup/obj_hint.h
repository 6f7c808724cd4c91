#pragma once
#include <cstdint>

#include "engine/framework/game/game_object.h"

namespace rk::ui {
class GOCSprite;
class LayerController;
class ResOrvaniteProject;
}  // namespace rk::ui

namespace app::ui {

// A one-shot hint window for one of the game modes: header, message and an OK button that
// the pointer presses; it plays "in" then "loop", "press" on the tap, "out", and goes.
class ObjHint final : public rk::game::GameObject {
public:
    static constexpr uint32_t kHintCount = 12;
    static constexpr uint32_t kUnset = 0xFFFFFFFFu;
    static constexpr int32_t kLayer = 3;

    struct HintParams {
        uint32_t colorIndex;
        uint32_t hintIndex;
    };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjHint(qel::fnd::IAllocator* allocator);

    // False, and nothing stored, for a hint index outside the table: the window would name
    // texts and pictures that do not exist.
    bool SetHintParams(const HintParams& params);
    void SetProject(rk::ui::ResOrvaniteProject* project) { project_ = project; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    bool DispatchMessage(rk::fnd::Message& message) override;

    // The OK button pressed, as the pointer's tap or the owning screen's key does: "press",
    // then "out", then the window goes. Once only.
    void PressOk();

    [[nodiscard]] bool IsPressed() const { return pressed_; }
    [[nodiscard]] uint32_t GetHintIndex() const { return hintIndex_; }
    [[nodiscard]] uint32_t GetColorIndex() const { return colorIndex_; }
    // The layer the window's reference cast shows as its OK button; null before set-up.
    [[nodiscard]] rk::ui::LayerController* GetOkButton() const { return okButton_; }

private:

    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::LayerController* window_ = nullptr;
    rk::ui::LayerController* okButton_ = nullptr;
    rk::ui::ResOrvaniteProject* project_ = nullptr;
    uint32_t colorIndex_ = kUnset;
    uint32_t hintIndex_ = kUnset;
    bool pressed_ = false;
};

}  // namespace app::ui
