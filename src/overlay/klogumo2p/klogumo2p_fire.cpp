#include "src/overlay/klogumo2p/klogumo2p_fire.h"

#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/effect/effect_2p_base.h"
#include "src/ui/outgame_context.h"

namespace KloGumo::P2P {
namespace {

using Gumo::P2P::TrailPoint;

constexpr uint32_t kOriginalSheet = Gumo::P2P::Effect2PBase::kEffectTexture;
constexpr float kRibbonTexelInset = 0.5f;
constexpr float kOpaqueHead = 255.0f;

}  // namespace

TailEffectMixTask::TailEffectMixTask(TaskBase* parent, uint8_t playerIndex, uint32_t counter)
    : TailEffectGumoTask(parent, kMixedTrail, playerIndex, counter) {}

Gumo::P2P::CellRect TailEffectMixTask::BodyCell(bool /*bodyFlag*/) const { return Gumo::P2P::GetDefaultSkinTable()[0]; }

TailEffectOriginalDraw::TailEffectOriginalDraw(TailEffectOriginalTask* owner, uint32_t cellRow, float widthScale)
    : DrawList::Obj(owner, DualScreen::GetCurrentScreen()), owner_(owner), cellRow_(cellRow), widthScale_(widthScale) {}

void TailEffectOriginalDraw::Restart(uint32_t cellRow, float widthScale) {
    cellRow_ = cellRow;
    widthScale_ = widthScale;
    SetVisible(true);
}

void TailEffectOriginalDraw::Draw(void* /*context*/) {
    const uint32_t n = owner_->GetActiveCount();
    Graphic* g = app::ui::OutgameContext::CurrentGraphic();
    if (n == 0 || g == nullptr) return;
    const float* cell = Gumo::P2P::GetEffectRect(cellRow_).values;
    const float u0 = cell[0] + kRibbonTexelInset;
    const float u1 = cell[0] + cell[2] - kRibbonTexelInset;
    const float dv = (cell[3] - 1.0f) / static_cast<float>(n);
    const float halfWidth = cell[2] * 0.5f * widthScale_;
    g->BindTexture(Gumo::P2P::EffectTexture(kOriginalSheet));
    g->SetBlendMode(Gumo::P2P::kBlendAdditive);
    g->SetAlpha(static_cast<float>(owner_->GetHeadAlpha()) / kOpaqueHead);
    g->SetColor(1.0f, 1.0f, 1.0f);
    bool begun = false;
    Gumo::P2P::WalkTrail(*owner_, [&](const TrailPoint& p, uint32_t k) {
        if (!begun) g->Begin(0);
        begun = true;
        const float s = Gumo::P2P::Sin16(p.angle);
        const float c = Gumo::P2P::Cos16(p.angle);
        const float v = cell[1] + dv * static_cast<float>(k);
        g->TexCoordTexels(u0, v);
        g->Vertex3(p.x + halfWidth * s, -(p.y - halfWidth * c), p.z);
        g->TexCoordTexels(u1, v);
        g->Vertex3(p.x - halfWidth * s, -(p.y + halfWidth * c), p.z);
    });
    if (begun) g->End();
    g->SetAlpha(1.0f);
}

TailEffectOriginalTask::TailEffectOriginalTask(TaskBase* parent, uint8_t playerIndex, uint32_t counter)
    : FireEffectTask(parent, kMixedTrail, playerIndex, counter) {}

void TailEffectOriginalTask::CreateDraw(const Gumo::P2P::TailLaunch& launch) {
    SetUpPath(launch);
    headAlpha_ = static_cast<uint8_t>(kOpaqueHead);
    const uint32_t trailRow = kTrailRow + GetColour();
    if (ribbon_ == nullptr) {
        ribbon_ = new TailEffectOriginalDraw(this, trailRow, size_);
    } else {
        ribbon_->Restart(trailRow, size_);
        Gumo::P2P::PlaceAsNewest(ribbon_);
    }
    if (ribbon_ != nullptr) ribbon_->SetPriority(launch.priorities[0]);
    MakeHead(Gumo::P2P::EffectTexture(kOriginalSheet), launch.priorities[0],
             Gumo::P2P::GetEffectRect(kHeadRow + GetColour()).values, Gumo::P2P::kBlendAdditive);
    Gumo::P2P::ScaleSprite(head_, size_, size_);
}

void TailEffectOriginalTask::Park() {
    FireEffectTask::Park();
    if (ribbon_ != nullptr) ribbon_->SetVisible(false);
}

SquashFireEffectTask::SquashFireEffectTask(TaskBase* parent, uint8_t playerIndex, const Gumo::P2P::TailLaunch& launch)
    : TailEffectOriginalTask(parent, playerIndex, launch.colour) {
    CreateDraw(launch);
}

bool SquashFireEffectTask::StepPath(float s) {
    if (TailEffectTask::StepPath(s)) return true;
    const TrailPoint& head = points_[0];
    const auto f = static_cast<float>(flightTime_);
    if (head.t > f) return false;
    const float half = f * 0.5f;
    headAlpha_ = head.t < half ? static_cast<uint8_t>(kOpaqueHead)
                               : static_cast<uint8_t>(kOpaqueHead * (1.0f - (head.t - half) / (f - half)));
    if (head_ != nullptr) head_->SetAlpha(headAlpha_);
    return false;
}

}  // namespace KloGumo::P2P
