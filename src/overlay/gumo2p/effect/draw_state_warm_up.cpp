#include "src/overlay/gumo2p/effect/draw_state_warm_up.h"

#include <algorithm>

#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/ui/outgame_context.h"

namespace Gumo::P2P {

namespace {

constexpr uint32_t kEffectBlendModes[] = {kBlendNormal, kBlendAdditive};
// The constant colour mode an effect sprite draws with.
constexpr uint32_t kSpriteColourMode = 0;

}  // namespace

DrawStateWarmUp::DrawStateWarmUp(TaskBase* owner, uint8_t screen, bool drawn)
    : DrawList::Obj(owner, screen), drawn_(drawn) {}

void DrawStateWarmUp::SetTextures(std::span<ResTex* const> textures) {
    textures_ = {};
    std::copy_n(textures.begin(), std::min<size_t>(textures.size(), kMostTextures), textures_.begin());
    warmed_ = std::none_of(textures_.begin(), textures_.end(), [](const ResTex* t) { return t != nullptr; });
}

void DrawStateWarmUp::Draw(void* /*context*/) {
    Graphic* graphic = app::ui::OutgameContext::CurrentGraphic();
    if (graphic == nullptr || !drawn_ || warmed_) return;
    const uint32_t blend = graphic->GetBlendMode();
    const uint32_t colourMode = graphic->GetConstantColorMode();
    graphic->SetConstantColorMode(kSpriteColourMode);
    for (ResTex* warmed : textures_) {
        if (warmed == nullptr) continue;
        graphic->BindTexture(warmed);
        for (uint32_t mode : kEffectBlendModes) {
            graphic->SetBlendMode(mode);
            graphic->DrawTexBox(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        }
    }
    // The texture bound before may be gone already (the graphic keeps the last one bound
    // without a hold on it), so none is bound again.
    graphic->BindTexture(nullptr);
    graphic->SetBlendMode(blend);
    graphic->SetConstantColorMode(colourMode);
    warmed_ = true;
}

}  // namespace Gumo::P2P
