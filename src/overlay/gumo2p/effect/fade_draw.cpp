#include "src/overlay/gumo2p/effect/fade_draw.h"

#include "src/graphic/graphic.h"
#include "src/graphic/tarvenol/display.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/ui/outgame_context.h"

namespace Gumo::P2P {
namespace {
// An alpha whose five-bit form is 0 shows nothing.
constexpr uint32_t kFadeFiveBitShift = 3;
constexpr float kFadeFullAlpha = 255.0f;
}  // namespace

FadeDraw::FadeDraw(TaskBase* owner, uint8_t screen, bool drawn) : DrawList::Obj(owner, screen), drawn_(drawn) {
    SetPriority(kStartPriority);
}

void FadeDraw::Draw(void* /*context*/) {
    Graphic* g = app::ui::OutgameContext::CurrentGraphic();
    if (g == nullptr || (alpha_ >> kFadeFiveBitShift) == 0) return;
    g->SetAlpha(static_cast<float>(alpha_) / kFadeFullAlpha);
    g->SetColor(0.0f, 0.0f, 0.0f);
    g->SetBlendMode(kBlendNormal);
    g->BindTexture(nullptr);
    g->PushMatrix();
    g->LoadIdentity();
    const Display* display = g->GetCurrentDisplay();
    const float* origin = display != nullptr ? display->GetOffset() : nullptr;
    const float ox = origin != nullptr ? origin[0] : 0.0f;
    const float oy = origin != nullptr ? origin[1] : 0.0f;
    // Twice the screen's width from half a width left of its origin, whatever the view shows.
    constexpr float kWidth = kVirtualPictureWidth;
    g->DrawRect(-ox - kWidth * 0.5f, -oy, 0.0f, kWidth * 2.0f, kVirtualPictureHeight);
    g->PopMatrix(1);
    g->SetColor(1.0f, 1.0f, 1.0f);
    g->SetAlpha(1.0f);
}

}  // namespace Gumo::P2P
