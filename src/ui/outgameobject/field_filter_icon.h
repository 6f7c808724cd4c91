#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object.h"

namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

// The colour filter's indicator: one icon per player showing whether the filter is on for
// that player, and the hint of the button combination that toggles it. The colour manager
// decides what it shows; the indicator only plays it.
class FieldFilterIcon final : public rk::game::GameObject {
public:
    static constexpr uint32_t kIconCount = 4;
    static constexpr uint8_t kDrawPriority = 108;
    static constexpr int32_t kObjectLayer = 3;
    static constexpr const char* kProject = "ui_color_icon";
    enum ShownState : uint8_t { kShown = 1, kHidden = 2 };
    enum CommandState : uint8_t { kCommandHidden = 0, kCommandShown = 1, kCommandHiding = 2 };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    explicit FieldFilterIcon(qel::fnd::IAllocator* allocator);

    void OnAddedToGame(rk::game::GameManager* manager) override;
    // A hiding command hint counts as hidden once its "out" has ended.
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;

    // Shows the icons of `layout` (0: two players, 1: three, 2: four) lit by the target bits
    // (bit p: player p), with or without the toggle hint.
    void ShowIcons(int32_t layout, uint8_t targetBits, bool hint);
    // Hides the icons and lets a shown hint go out.
    void HideIcons();
    void PlayIconState(uint32_t icon, bool on);

    [[nodiscard]] uint8_t GetShownState() const { return shown_; }
    [[nodiscard]] uint8_t GetCommandState() const { return command_; }
    [[nodiscard]] rk::ui::LayerController* GetMainLayer() const { return main_; }
    [[nodiscard]] rk::ui::LayerController* GetIconLayer(uint32_t icon) const;
    [[nodiscard]] rk::ui::LayerController* GetCommandLayer() const { return commandLayer_; }

private:
    void ApplyLayout(int32_t layout, uint8_t targetBits, bool hint);

    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* main_ = nullptr;
    std::array<rk::ui::LayerController*, kIconCount> icons_{};
    rk::ui::LayerController* commandLayer_ = nullptr;
    uint8_t shown_ = kHidden;
    uint8_t command_ = kCommandHidden;
};
