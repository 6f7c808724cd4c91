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
class GOCUICollider;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The header of the story map: the area the player is in and, beside it, the areas the area
// keys lead to, with the hints of those keys. The map tells it the three areas; the header
// shows a change of the middle area once its opening has played.
class UIAdventureIndex final : public rk::game::GameObject {
public:
    static constexpr int32_t kAreaCount = 6;
    static constexpr int32_t kNoArea = -1;
    enum Slot : uint32_t { kMiddle = 0, kLeft = 1, kRight = 2, kSlotCount = 3 };
    // The layers: the header band, the area slots' row and the three slots.
    static constexpr uint32_t kIndexLayer = 0;
    static constexpr uint32_t kSubIndexLayer = 1;
    static constexpr uint32_t kFirstSlotLayer = 2;
    static constexpr uint32_t kLayerCount = 5;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static const rk::game::GameObjectClass* GetStaticClass();
    // The look of an area: its colour pattern, its name and the text element of each slot
    // (null for an area outside 0 to 5).
    struct AreaLook {
        const char* pattern;
        const char* nameKey;
        const char* slotText[kSlotCount];
    };
    [[nodiscard]] static const AreaLook* FindAreaLook(int32_t area);
    // The key hint texts of the left and right slots for a device (keyboard or pad).
    [[nodiscard]] static const char* KeyHintKey(Slot slot, bool keyboard);

    explicit UIAdventureIndex(qel::fnd::IAllocator* allocator);
    ~UIAdventureIndex() override;

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool DispatchMessage(rk::fnd::Message& message) override;

    void SetAreas(int32_t middle, int32_t left, int32_t right);
    void Show();
    void HideSubIndex();
    [[nodiscard]] bool IsSubIndexAnimationEnded() const;
    // Button shapes on the left and right key hints in the map's collider: the first id for
    // the left one, the next for the right one; the last id used.
    uint32_t AddKeyHitShapes(rk::ui::GOCUICollider* collider, uint32_t firstId);
    void SetKeyboardHints(bool keyboard);
    // One frame of the header: a new middle area is shown once the band is still.
    void Step();

    [[nodiscard]] int32_t GetShownArea(Slot slot) const { return shown_[slot]; }
    [[nodiscard]] bool IsShown() const { return shownFlag_ != 0; }
    // The slot pattern last applied: "PRM_sub1" or "PRM_sub3" ("" before any).
    [[nodiscard]] const char* GetSlotPattern() const { return slotPattern_; }
    [[nodiscard]] bool IsKeyboardHints() const { return keyboardHints_; }
    [[nodiscard]] rk::ui::LayerController* GetLayer(uint32_t index) const {
        return index < kLayerCount ? layers_[index] : nullptr;
    }

private:
    void ShowRequestedAreas();
    void ShowSlot(Slot slot, int32_t area);

    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    std::array<rk::ui::LayerController*, kLayerCount> layers_{};
    std::array<int32_t, kSlotCount> shown_{kNoArea, kNoArea, kNoArea};
    std::array<int32_t, kSlotCount> requested_{kNoArea, kNoArea, kNoArea};
    const char* slotPattern_ = "";
    bool keyboardHints_ = false;
    uint8_t shownFlag_ = 0;
};

}  // namespace app::ui
