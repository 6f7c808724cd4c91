#pragma once
#include <cstdint>
#include <string>

#include "engine/framework/game/game_object.h"
#include "engine/ui/collision/ui_collision_world.h"

namespace rk::game {
class GameObjectClass;
}

namespace rk::ui {

class GOCSprite;
class LayerController;
class ResOrvaniteProject;

// The object through which the layout viewer shows a layout project: made from its class
// record, given the project, then added to a game, where it becomes a UI object with the
// project's sprite and a composition of its elements. Each frame, a press of its sixth input
// action selects the next top-level element that has an active child.
class OrvaniteViewerControl final : public rk::game::GameObject {
public:
    static constexpr const char* kClassName = "OrvaniteViewerControl";
    // The input action slot that steps the selection.
    static constexpr int32_t kCycleActionSlot = 5;

    [[nodiscard]] static const rk::game::GameObjectClass* GetStaticClass();
    // The class record's factory: null when the allocation fails.
    [[nodiscard]] static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);

    explicit OrvaniteViewerControl(qel::fnd::IAllocator* allocator);
    ~OrvaniteViewerControl() override;

    // The project to show; stored before the object is added to a game.
    void SetProject(ResOrvaniteProject* project) { project_ = project; }
    [[nodiscard]] ResOrvaniteProject* GetProject() const { return project_; }
    [[nodiscard]] GOCSprite* GetSprite() const { return sprite_; }
    [[nodiscard]] const UIObjectDataRef& GetUIObjectData() const { return uiData_; }
    [[nodiscard]] const std::string& GetText() const { return text_; }
    [[nodiscard]] LayerController* GetShownLayer() const { return shownLayer_; }
    void SetShownLayer(LayerController* layer) { shownLayer_ = layer; }
    [[nodiscard]] uint8_t GetDrawPriority() const { return drawPriority_; }
    // Clamped to 0..255 and handed to the sprite when there is one.
    void SetDrawPriority(int32_t priority);

    // Sets itself up as a UI object of its project.
    void OnAddedToGame(rk::game::GameManager* manager) override;
    // The selection step, before the object's own update.
    void EarlyUpdate(const rk::game::StepTiming& timing) override;
    void Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) override {}

    // Selects the next top-level element after the selected one (wrapping, the selected one
    // last) that has an active child, when the cycle action was just pressed.
    void CycleSelection();

private:
    UIObjectDataRef uiData_;
    GOCSprite* sprite_ = nullptr;
    ResOrvaniteProject* project_ = nullptr;
    std::string text_;
    LayerController* shownLayer_ = nullptr;
    uint8_t drawPriority_ = 0;
};

}  // namespace rk::ui
