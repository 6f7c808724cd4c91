#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/object/referenced_object.h"
#include "engine/framework/game/game_object.h"

namespace rk::ui {
class GOCSprite;
class LayerController;
class ResOrvaniteProject;
class UITextElement;
}  // namespace rk::ui

namespace app::ui {

// A row of button hints along the bottom of a menu, an icon and a label each, laid out from
// the right end of the anchor cast to the left, each entry as wide as its icon and label.
class ButtonGuide final : public rk::game::GameObject {
public:
    static constexpr float kEntryGap = 24.0f;
    static constexpr int32_t kLayer = 3;

    // What the row is laid out from: the anchor cast's world position, size and rotation
    // about z (radians).
    struct Anchor {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        float rotation = 0.0f;
    };
    struct EntryWidths {
        float icon = 0.0f;
        float label = 0.0f;
    };

    class GuideItem final : public rk::fnd::ReferencedObject {
    public:
        GuideItem(rk::ui::LayerController* controller, rk::ui::UITextElement* label, float iconWidth)
            : controller(controller), label(label), iconWidth(iconWidth) {}
        ~GuideItem() override = default;
        rk::ui::LayerController* controller;
        rk::ui::UITextElement* label;
        std::array<float, 4> position{};
        float iconWidth;
        // 0 until the label's text is ready and measured; kept afterwards.
        float labelWidth = 0.0f;
    };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    // Where each entry goes, in entry order.
    [[nodiscard]] static std::vector<std::array<float, 2>> PlaceEntries(const Anchor& anchor,
                                                                        const std::vector<EntryWidths>& entries);

    explicit ButtonGuide(qel::fnd::IAllocator* allocator);
    ~ButtonGuide() override;

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;

    void SetEntryCount(uint32_t count) { entryCount_ = count; }
    void SetProject(rk::ui::ResOrvaniteProject* project) { project_ = project; }
    // The row follows this controller's anchor cast instead of the main layout's.
    void SetPlacementController(rk::ui::LayerController* controller) { placement_ = controller; }
    [[nodiscard]] const std::vector<GuideItem*>& GetEntries() const { return entries_; }

private:
    void LayOut();

    uint32_t renderFlags_ = 7;
    uint8_t drawPriority_ = 35;
    uint32_t entryCount_ = 1;
    rk::ui::LayerController* main_ = nullptr;
    std::vector<GuideItem*> entries_;
    rk::ui::LayerController* placement_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::ResOrvaniteProject* project_ = nullptr;
    qel::fnd::IAllocator* allocator_;
};

}  // namespace app::ui
