#include "src/ui/mouse/mouse_cursor_task.h"

#include <algorithm>

#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/system/win/input_win.h"
#include "src/ui/outgame_context.h"
#include "src/ui/outgameobject/resource_lookup.h"

namespace app::ui {
namespace {

constexpr const char* kCursorTexture = "mouse";
// The input layer's mode in which the cursor keeps its place.
constexpr uint32_t kHoldPositionMode = 1;
constexpr uint32_t kAlphaBlend = 0;

bool HasPicture(const ResTex* texture) {
    return texture != nullptr && texture->GetNativeTexture() != nullptr && texture->GetWidth() != 0 &&
           texture->GetHeight() != 0;
}

}  // namespace

CursorPointer ReadSystemPointer() {
    CursorPointer pointer;
    const Input::InputPf* input = Input::InputPf::GetPlatformInstance();
    if (input == nullptr) return pointer;
    pointer.visible = input->IsGameMouseEnabled() && input->IsMouseInUse();
    pointer.holdPosition = input->GetInputMode() == kHoldPositionMode;
    pointer.x = static_cast<float>(static_cast<int32_t>(input->GetCursorX() * Graphic::kVirtualWidth));
    pointer.y = static_cast<float>(static_cast<int32_t>(input->GetCursorY() * Graphic::kVirtualHeight));
    return pointer;
}

CursorObj::CursorObj(TaskBase* owner, ResTex* texture) : DrawList::Obj(owner, 0), texture_(texture) {
    SetPriority(kPriority);
}

void CursorObj::Step(const CursorPointer& pointer) {
    opacity_ = std::clamp(opacity_ + (pointer.visible ? kFadeStep : -kFadeStep), 0.0f, 1.0f);
    if (!pointer.holdPosition) {
        x_ = pointer.x;
        y_ = pointer.y;
    }
}

void CursorObj::Draw(void* context) {
    (void)context;
    Graphic* graphic = OutgameContext::CurrentGraphic();
    if (opacity_ <= 0.0f || graphic == nullptr || !HasPicture(texture_)) return;
    graphic->BindTexture(texture_);
    graphic->EnableBlend(true);
    graphic->SetBlendMode(kAlphaBlend);
    graphic->SetAlpha(opacity_);
    graphic->SetColor(1.0f, 1.0f, 1.0f);
    graphic->DrawTexBoxNormalized(x_, y_, x_ + kSide, y_ + kSide, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f);
}

MouseCursorTask::MouseCursorTask(CursorObj::PointerReader reader) : TaskBase(kGroup, nullptr), reader_(reader) {
    cursor_ = new CursorObj(this, MakeTaskTexture(this, kCursorTexture));
}

void MouseCursorTask::Update() {
    if (cursor_ != nullptr && reader_ != nullptr) cursor_->Step(reader_());
}

}  // namespace app::ui
