#include "src/overlay/gumo2p/effect/all_clear_font_swap_task.h"

#include "src/graphic/sprite.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"

namespace Gumo::P2P {
namespace {

// The phases in which the lettering rests on the field.
constexpr uint32_t kLastFollowingPhase = 1;

}  // namespace

AllClearFontSwapTask::AllClearFontSwapTask(TaskBase* player, Field2PBase* display, ResTex* texture)
    : AllClearFontClassicTask(player, display, texture) {}

Vec2 AllClearFontSwapTask::LayoutScale() const {
    const Vec2& scale = display_->GetScale();
    const Vec2& layout = display_->GetInnerRect().cellScale;
    return {scale.x * layout.x, scale.y * layout.y};
}

bool AllClearFontSwapTask::Step(float dt) {
    if (phase_ <= kLastFollowingPhase) FollowField();
    return AllClearFontClassicTask::Step(dt);
}

void AllClearFontSwapTask::FollowField() {
    const Vec2 scale = LayoutScale();
    const FieldDrawFrame& frame = display_->GetInnerRect();
    const Vec2& position = display_->GetPosition();
    position_ = {position.x + frame.origin.x + frame.fieldSize.x * scale.x * 0.5f,
                 position.y + frame.origin.y + frame.fieldSize.y * kFieldDrop * scale.y};
    if (sprite_ == nullptr) return;
    if (const DrawList::Obj* part = display_->GetPart()) sprite_->SetPriority(static_cast<uint8_t>(part->GetPriority() + kAbovePart));
}

}  // namespace Gumo::P2P
