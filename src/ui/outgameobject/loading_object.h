#pragma once
#include <cstdint>

#include "engine/framework/game/game_object.h"

namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class GOCSprite;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The indicator a screen shows while resident resources load: it comes in, loops, and goes
// out when closed. Without its layout it runs its rules with nothing to show.
class LoadingObject final : public rk::game::GameObject {
public:
    static constexpr uint8_t kDrawPriority = 108;

    [[nodiscard]] static const rk::game::GameObjectClass* GetStaticClass();
    [[nodiscard]] static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);

    explicit LoadingObject(qel::fnd::IAllocator* allocator);

    // Shows the indicator as soon as it is set up; set before the object is added.
    void SetShowAtOnce(bool showAtOnce) { showAtOnce_ = showAtOnce; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;

    // Comes in and loops; only once set up and while hidden.
    void Show();
    // Goes out and then hides; only while shown.
    void Close();
    // Hides at once, as the end of the going out does.
    void HideNow();
    // The indicator came in and loops: what it shows is ready.
    [[nodiscard]] bool IsLooping() const;
    [[nodiscard]] bool IsShown() const { return shown_; }
    [[nodiscard]] bool IsSetUp() const { return setUp_; }

private:
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::LayerController* layer_ = nullptr;
    bool showAtOnce_ = false;
    bool shown_ = false;
    bool setUp_ = false;
    bool closing_ = false;
};

}  // namespace app::ui
