#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "src/graphic/draw_list.h"
#include "src/overlay/academy/guide_grid.h"

class ResTex;

namespace Gumo::P2P {
class cGumoTutorial;
class Field2PBase;
}  // namespace Gumo::P2P

namespace Academy {

class GumoAcademy;

// Draws the lesson director's guides inside the lesson seat's field: the guide mark's targets,
// the guide frame's marked cells and the guide text's panel, with the pictures the lesson
// scene loaded. Nothing is drawn while the pause menu is open, without the scene or its field
// display, or for a guide that is hidden or was never made.
class LessonGuideDraw final : public DrawList::Obj {
public:
    static constexpr uint8_t kPriority = 69;
    using SceneSource = std::function<Gumo::P2P::cGumoTutorial*()>;

    LessonGuideDraw(TaskBase* owner, const GumoAcademy& director, SceneSource scene);

    void Draw(void* context) override;

    // What a frame would draw, by picture: for the tests and the draw itself. The field's cell
    // size and the pictures' sizes are taken from the scene as the draw takes them.
    struct Batch {
        ResTex* texture = nullptr;
        std::vector<GuideSprite> sprites;
        // The cell guides give their y as the negated distance down from the field's top.
        bool rowsUpward = false;
    };
    [[nodiscard]] std::vector<Batch> CollectBatches() const;

private:
    void DrawBatch(const Gumo::P2P::Field2PBase& display, const Batch& batch) const;

    const GumoAcademy& director_;
    SceneSource scene_;
};

}  // namespace Academy
