#pragma once
#include <cstdint>

#include "src/graphic/draw_list.h"
#include "src/system/task_base.h"

class ResTex;

namespace app::ui {

// Where the pointer is and whether it shows, as the cursor reads it once a frame.
struct CursorPointer {
    bool visible = false;
    // While set (the input layer's match mode) the cursor stays where it is.
    bool holdPosition = false;
    float x = 0.0f;  // virtual-screen pixels
    float y = 0.0f;
};
// The program's pointer: shown while the game's own mouse is enabled and the mouse is the
// device in use, at the input layer's cursor.
[[nodiscard]] CursorPointer ReadSystemPointer();

// The mouse pointer drawn over everything: it fades in while the pointer shows and out when
// it does not, and follows the pointer unless told to hold its place.
class CursorObj final : public DrawList::Obj {
public:
    static constexpr uint8_t kPriority = 109;
    static constexpr float kFadeStep = 0.1f;
    static constexpr float kSide = 80.0f;
    using PointerReader = CursorPointer (*)();

    CursorObj(TaskBase* owner, ResTex* texture);

    // Once a frame, before the frame is drawn.
    void Step(const CursorPointer& pointer);
    void Draw(void* context) override;

    [[nodiscard]] float GetOpacity() const { return opacity_; }
    [[nodiscard]] float GetX() const { return x_; }
    [[nodiscard]] float GetY() const { return y_; }

private:
    ResTex* texture_;  // a work of the owner
    float opacity_ = 0.0f;
    float x_ = 0.0f;
    float y_ = 0.0f;
};

// The task that owns the cursor and steps it once a frame with what the pointer reader gives.
class MouseCursorTask final : public TaskBase {
public:
    static constexpr uint16_t kGroup = 1;

    explicit MouseCursorTask(CursorObj::PointerReader reader = &ReadSystemPointer);
    void Update() override;

    [[nodiscard]] CursorObj* GetCursor() const { return cursor_; }

private:
    CursorObj::PointerReader reader_;
    CursorObj* cursor_ = nullptr;  // a work of this task
};

}  // namespace app::ui
