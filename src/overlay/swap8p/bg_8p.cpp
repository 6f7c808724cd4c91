#include "src/overlay/swap8p/bg_8p.h"

#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/ui/outgame_context.h"

namespace Swap::P8P {
namespace {

// Depth compare "always": the stages under the fields neither test nor write depth.
constexpr uint32_t kBgDepthAlways = 1;
constexpr float kBgFullAlpha = 1.0f;
// The stages stand on the first screen.
constexpr uint8_t kBgScreen = 0;

}  // namespace

// The match's own stage is not loaded: the two sides' stages take its place.
void Bg8P::Setup() {
    if (Preload(kBlobStage, kBlobStageId)) ShowStage(kBlobStage);
    klotanStageMade_ = Preload(kKlotanStage, kKlotanStageId);
    shown_ = kBlobStage;
    new cBgBase(this);
}

// The stage out of sight waits in the second ready slot, so showing either stage is an exchange
// of the one shown with that slot.
void Bg8P::ShowSwapStage(Stage stage) {
    if (stage == shown_ || !klotanStageMade_) return;
    ShowStage(kKlotanStage);
    shown_ = stage;
}

Bg8P* Bg8P::GetCurrent() { return dynamic_cast<Bg8P*>(Gumo::P2P::Bg2P::GetCurrent()); }

cBgBase::cBgBase(Bg8P* owner) : DrawList::Obj(owner, kBgScreen) { SetPriority(kPriority); }

void cBgBase::Draw(void* /*context*/) {
    Graphic* g = app::ui::OutgameContext::CurrentGraphic();
    if (g == nullptr) return;
    g->SetDepthState(false, false, kBgDepthAlways);
    g->SetBlendMode(Gumo::P2P::kBlendNormal);
    g->SetAlpha(kBgFullAlpha);
    g->SetColor(1.0f, 1.0f, 1.0f);
    g->PushMatrix();
    if (DualScreen::IsSwappedFrom(kBgScreen)) {
        const float* offset = DualScreen::GetScreenOffset();
        g->Translate(offset[0], -offset[1], 0.0f);
    }
    g->PopMatrix(1);
}

Gumo::P2P::Bg2P* MakeSwapBackground8P(TaskBase* scene, Gumo::P2P::StagePackSource* stagePacks) {
    return new Bg8P(scene, stagePacks);
}

}  // namespace Swap::P8P
