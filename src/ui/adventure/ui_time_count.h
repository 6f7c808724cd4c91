#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/framework/game/game_object.h"

namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The elapsed match time of the local player, as minutes, seconds and hundredths, on the
// plate between the two fields. A timed story stage's match scene makes it in place of the
// win stars. The time is read every frame from the running match; without one the last
// text stays.
class UITimeCount final : public rk::game::GameObject {
public:
    static constexpr int32_t kLayer = 3;
    static constexpr uint8_t kDrawPriority = 58;
    // From this many frames on the count stands still at its largest text.
    static constexpr uint32_t kLastFrames = 360000;
    // "mm:ss.hh" and its end.
    using Text = std::array<char, 12>;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static const rk::game::GameObjectClass* GetStaticClass();
    // The text of a time in frames at 60 frames a second.
    [[nodiscard]] static Text FormatFrames(uint32_t frames);

    explicit UITimeCount(qel::fnd::IAllocator* allocator);
    ~UITimeCount() override;

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;

    [[nodiscard]] uint32_t GetFrames() const { return frames_; }
    // The text shown: the frames' text once the one before it has been built.
    [[nodiscard]] std::string_view GetText() const { return text_.data(); }
    [[nodiscard]] rk::ui::LayerController* GetBase() const { return base_; }

private:
    void ReadMatchTime();
    void ShowFrames(uint32_t frames);

    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* base_ = nullptr;
    uint32_t frames_ = 0;
    Text text_{};
};

}  // namespace app::ui
