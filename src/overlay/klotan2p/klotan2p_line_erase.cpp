#include "src/overlay/klotan2p/klotan2p_line_erase.h"

#include <algorithm>
#include <cmath>

#include "src/overlay/klotan2p/klotan2p_common.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/klotan2p/klotan2p_displays.h"
#include "src/overlay/klotan2p/klotan2p_field.h"
#include "src/ui/outgame_context.h"

namespace Klotan::P2P {
namespace {

constexpr uint8_t kPriority = 73;
constexpr float kFull = 31.0f;
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;
constexpr float kHalfField = 180.0f;
constexpr uint32_t kTableCount = 9;

// Sparkle layers, one key per table (every mode uses its table's key; the modes' choice of
// tables is the difference between them).
constexpr LineEraseKey kLayers[kTableCount] = {
    // A: a wide soft band over the rows.
    {1, 0, 40, 0, 0, 0.0f, 0.0f, 0, 20, 40, 0.0f, 0.0f, 0.0f, -4.0f, -8.0f, 0, 30, 1.0f, 1.3f, 0, 6, 24, 40,
     0.0f, 0.8f, 0.6f, 0.0f, -190.0f, -30.0f, 190.0f, 30.0f, 4.0f, 96.0f, 376.0f, 36.0f},
    // B: a ring of sparks rising on the left.
    {1, 8, 60, 8, 60, 0.0f, -90.0f, 8, 30, 60, 60.0f, 40.0f, 0.0f, -40.0f, -70.0f, 8, 60, 0.6f, 1.0f, 8, 14, 44, 60,
     0.0f, 1.0f, 0.8f, 0.0f, -48.0f, -48.0f, 48.0f, 48.0f, 416.0f, 48.0f, 96.0f, 96.0f},
    // C: the same on the right.
    {1, 8, 60, 8, 60, 0.0f, 90.0f, 8, 30, 60, 300.0f, 320.0f, 0.0f, -40.0f, -70.0f, 8, 60, 0.6f, 1.0f, 8, 14, 44, 60,
     0.0f, 1.0f, 0.8f, 0.0f, -48.0f, -48.0f, 48.0f, 48.0f, 416.0f, 48.0f, 96.0f, 96.0f},
    // D: a larger star in the middle.
    {1, 11, 67, 1, 61, 0.0f, -120.0f, 11, 30, 67, 180.0f, 180.0f, 0.0f, -30.0f, -50.0f, 11, 67, 0.8f, 1.2f, 1, 9, 52, 61,
     0.0f, 0.2307692f, 1.0f, 0.0f, -48.0f, -48.0f, 48.0f, 48.0f, 416.0f, 48.0f, 96.0f, 96.0f},
    // E: small sparks.
    {1, 10, 74, 10, 74, 0.0f, 180.0f, 10, 40, 74, 90.0f, 120.0f, 0.0f, -20.0f, -36.0f, 10, 74, 1.0f, 0.6f, 10, 16, 60, 74,
     0.0f, 1.0f, 0.7f, 0.0f, -10.0f, -10.0f, 10.0f, 10.0f, 368.0f, 0.0f, 20.0f, 20.0f},
    // F
    {1, 6, 70, 6, 70, 0.0f, -180.0f, 6, 36, 70, 250.0f, 220.0f, 0.0f, -24.0f, -40.0f, 6, 70, 1.0f, 0.6f, 6, 12, 56, 70,
     0.0f, 1.0f, 0.7f, 0.0f, -10.0f, -10.0f, 10.0f, 10.0f, 368.0f, 0.0f, 20.0f, 20.0f},
    // G
    {1, 4, 64, 4, 64, 0.0f, 120.0f, 4, 30, 64, 160.0f, 200.0f, 0.0f, -28.0f, -44.0f, 4, 64, 1.2f, 0.8f, 4, 10, 50, 64,
     0.0f, 1.0f, 0.6f, 0.0f, -10.0f, -10.0f, 10.0f, 10.0f, 368.0f, 0.0f, 20.0f, 20.0f},
    // H: the large clear's outer sparks.
    {1, 12, 80, 12, 80, 0.0f, 240.0f, 12, 40, 80, 20.0f, -20.0f, 0.0f, -60.0f, -90.0f, 12, 80, 1.0f, 1.4f, 12, 20, 64, 80,
     0.0f, 1.0f, 0.8f, 0.0f, -48.0f, -48.0f, 48.0f, 48.0f, 416.0f, 48.0f, 96.0f, 96.0f},
    // I
    {1, 12, 80, 12, 80, 0.0f, -240.0f, 12, 40, 80, 340.0f, 380.0f, 0.0f, -60.0f, -90.0f, 12, 80, 1.0f, 1.4f, 12, 20, 64,
     80, 0.0f, 1.0f, 0.8f, 0.0f, -48.0f, -48.0f, 48.0f, 48.0f, 416.0f, 48.0f, 96.0f, 96.0f},
};

// The ring's and the beams' per-mode values.
constexpr float kRingOffset[KloLineEraseEffTaskLight::kModes] = {14, 40, 51, 71, 17};
constexpr float kSecondBeamOffset[KloLineEraseEffTaskLight::kModes] = {34, 60, 71, 71, 17};
constexpr float kRingScale[KloLineEraseEffTaskLight::kModes][2] = {
    {0.046875f, 1.15625f}, {-0.1875f, 1.3125f}, {0.015625f, 1.515625f}, {0.5f, 2.0f}, {0.5f, 2.0f}};
constexpr float kBeamScale[KloLineEraseEffTaskLight::kModes][2] = {
    {0.15625f, 0.609375f}, {-0.078125f, 0.765625f}, {-0.25f, 1.25f}, {0.5f, 2.0f}, {0.5f, 2.0f}};

struct SpriteLook {
    float x, y, degrees, sx, sy, alpha;
    float x0, y0, x1, y1;
    float u, v, w, h;
};

void DrawSprite(Graphic& g, Vec2 at, Vec2 drawScale, const SpriteLook& s) {
    if (s.alpha <= 0.0f) return;
    g.SetBlendMode(kBlendAdd);
    g.PushMatrix();
    g.Translate(at.x + s.x, -(at.y + s.y), 0.0f);
    g.RotateZ(s.degrees * kDegreesToRadians);
    g.Scale(s.sx, s.sy, 1.0f);
    g.SetAlpha(std::min(s.alpha, 1.0f));
    g.DrawTexBox(s.x0 * drawScale.x, s.y0 * drawScale.y, s.x1 * drawScale.x, s.y1 * drawScale.y, 0.0f, s.u, s.v, s.w,
                 s.h);
    g.PopMatrix(1);
}

}  // namespace

float KloLineEraseEffTaskLight::Linear(float t, float start, float end, float from, float to) {
    if (t <= start || end <= start) return t <= start ? from : to;
    if (t >= end) return to;
    return from + (to - from) * (t - start) / (end - start);
}

float KloLineEraseEffTaskLight::Eased(float t, float start, float end, float from, float to) {
    if (t <= start || end <= start) return t <= start ? from : to;
    if (t >= end) return to;
    const float k = (to - from) / ((end - start) * (end - start));
    if (to > from) return to - k * (end - t) * (end - t);
    return from + k * (t - start) * (t - start);
}

Vec2 KloLineEraseEffTaskLight::FlashScale(float t) {
    constexpr float kWideStart = 15.0f;
    constexpr float kShrinkStart = 16.0f;
    if (t <= kWideStart) return {1.0f, 1.0f};
    if (t < kShrinkStart) return {1.5f, 0.5f};
    return {1.5f - (t - kShrinkStart) / 7.0f, std::max(0.0f, 0.5f - (t - kShrinkStart) / 14.0f)};
}

int32_t KloLineEraseEffTaskLight::FlashAlpha(float t) {
    constexpr float kFadeStart = 18.0f;
    if (t < kFadeStart) return static_cast<int32_t>(kFull);
    return std::max(0, static_cast<int32_t>(kFull - (t - kFadeStart) * 6.2f));
}

uint32_t KloLineEraseEffTaskLight::FramesAtSpeed(float speed) {
    if (speed <= 0.0f) return 0;
    uint32_t frames = 0;
    for (float tick = 0.0f; tick <= kLastTick; tick += speed) ++frames;
    return frames + 1;  // the frame that finds the tick past the end kills the task
}

std::span<const KloLineEraseEffTaskLight::Table> KloLineEraseEffTaskLight::TablesOf(uint32_t mode) {
    // Every mode draws the back of one order; each larger mode adds layers at its front.
    static constexpr Table kDrawOrder[] = {kTableI, kTableH, kTableD, kTableB, kTableC,
                                           kTableG, kTableF, kTableE, kTableA};
    static constexpr size_t kLayersOfMode[] = {4, 5, 7};
    const size_t count = mode < std::size(kLayersOfMode) ? kLayersOfMode[mode] : std::size(kDrawOrder);
    return std::span<const Table>(kDrawOrder).last(count);
}

class KloLineEraseEffTaskLight::KloLineEraseDrawObj final : public DrawList::Obj {
public:
    KloLineEraseDrawObj(TaskBase* owner, Gumo::P2P::Field2PBase* display)
        : DrawList::Obj(owner, display->GetScreen()), display_(display) {
        SetPriority(kPriority);
    }

    // A clear of `lines` lines drawn at `at` from tick 0.
    void Start(uint32_t lines, Vec2 at, Vec2 drawScale, ResTex* texture) {
        texture_ = texture;
        at_ = at;
        drawScale_ = drawScale;
        lines_ = lines == 0 ? 1 : lines;
        mode_ = ModeOf(lines);
        tick_ = 0.0f;
    }

    void SetTick(float tick) { tick_ = tick; }

    void Draw(void* /*context*/) override {
        Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
        g.BindTexture(texture_);
        g.SetColor(1.0f, 1.0f, 1.0f);
        if (HasGlow(mode_)) DrawGlow(g);
        DrawRingAndBeams(g);
        DrawFlash(g);
        for (Table table : TablesOf(mode_)) DrawLayer(g, kLayers[table]);
        g.SetBlendMode(kBlendNormal);
        g.SetAlpha(1.0f);
        g.BindTexture(nullptr);
    }

private:
    [[nodiscard]] float BandHalf() const {
        return std::floor(static_cast<float>(lines_ - 1) * display_->GetInnerRect().cellSize.y * 0.5f);
    }

    void DrawGlow(Graphic& g) const {
        const float t = tick_;
        if (t > kLastTick) return;
        const float s = t < 5.0f ? 1.0f : (t <= 80.0f ? 1.0f + (t - 5.0f) * 0.0026666673f : 1.2f);
        const float a = t <= 5.0f ? t * 0.2f : (t <= 70.0f ? 1.0f : std::max(0.0f, 1.0f - (t - 70.0f) * 0.05f));
        g.SetBlendMode(kBlendNormal);
        g.SetAlpha(std::floor(a * kFull) / kFull);
        g.PushMatrix();
        g.Translate(at_.x + kHalfField * drawScale_.x, -(at_.y + (BandHalf() + 24.0f) * drawScale_.y), 0.0f);
        g.Scale(s, s, 1.0f);
        g.DrawTexBox(-182.0f * drawScale_.x, -34.0f * drawScale_.y, 182.0f * drawScale_.x, 34.0f * drawScale_.y, 0.0f,
                     0.0f, 0.0f, 364.0f, 68.0f);
        g.PopMatrix(1);
    }

    void DrawRingAndBeams(Graphic& g) const {
        const float t = tick_;
        const float sweep = t < 8.0f ? 0.0f : (t <= 19.0f ? (t - 8.0f) * 24.636364f : 271.0f);
        const float extra = mode_ == 4 ? static_cast<float>(lines_ - 1) * display_->GetInnerRect().cellSize.y / 2.0f : 0.0f;
        const float rise = t < 10.0f ? (t - 6.0f) / 4.0f : 1.0f;
        if (t >= 6.0f && t <= 25.0f) {
            const float alpha = t <= 22.0f ? rise : 1.0f - (t - 22.0f) / 3.0f;
            const float s = Linear(t, 5.0f, 25.0f, kRingScale[mode_][0], kRingScale[mode_][1]);
            const float degrees = t <= 22.0f ? -6.5757594f * t : -144.6667f;
            DrawSprite(g, at_, drawScale_,
                       {sweep * drawScale_.x, (kRingOffset[mode_] + extra) * drawScale_.y, degrees, s, s, alpha, -320,
                        -320, 320, 320, 252, 260, 252, 252});
        }
        if (t >= 6.0f && t <= 30.0f) {
            const float alpha = t <= 22.0f ? rise : 1.0f - (t - 22.0f) * 0.125f;
            const float sx = Linear(t, 5.0f, 25.0f, kBeamScale[mode_][0], kBeamScale[mode_][1]);
            const float sy = mode_ == 4 ? sx * ((static_cast<float>(lines_ - 1) - 3.0f) * 0.1f + 1.0f) : sx;
            DrawSprite(g, at_, drawScale_,
                       {0.0f, (kRingOffset[mode_] + extra) * drawScale_.y, 0.0f, sx, sy, alpha, -252, -126, 252, 126, 0,
                        260, 252, 252});
        }
        if (t >= 6.0f && t <= 31.0f) {
            const float alpha = t <= 27.0f ? rise : 1.0f - (t - 27.0f) * 0.25f;
            const float sx = t <= 18.0f ? Linear(t, 10.0f, 18.0f, 0.21875f, 0.81875f) : Linear(t, 18.0f, 31.0f, 0.81875f, 1.65f);
            const float sy = Linear(t, 10.0f, 31.0f, -0.1875f, -1.4625f);
            DrawSprite(g, at_, drawScale_,
                       {0.0f, (kSecondBeamOffset[mode_] + extra) * drawScale_.y, 0.0f, sx, sy, alpha, -252, -126, 252,
                        126, 0, 260, 252, 252});
        }
    }

    void DrawFlash(Graphic& g) const {
        const float t = tick_;
        if (t > 23.0f) return;
        const float k = BandHalf();
        const Vec2 s = FlashScale(t);
        g.SetBlendMode(kBlendNormal);
        g.SetAlpha(static_cast<float>(FlashAlpha(t)) / kFull);
        g.PushMatrix();
        g.Translate(at_.x + kHalfField * drawScale_.x, -(at_.y + (k + 16.0f) * drawScale_.y), 0.0f);
        g.Scale(s.x, s.y, 1.0f);
        const auto away = [k](float y) { return y < 0.0f ? y - k : y + k; };
        const float boxes[3][6] = {{-26, -18, 4, 88, 376, 8}, {-18, 18, 4, 96, 376, 36}, {18, 26, 4, 132, 376, 8}};
        for (const auto& b : boxes) {
            g.DrawTexBox(-188.0f * drawScale_.x, away(b[0]) * drawScale_.y, 188.0f * drawScale_.x,
                         away(b[1]) * drawScale_.y, 0.0f, b[2], b[3], b[4], b[5]);
        }
        g.PopMatrix(1);
    }

    void DrawLayer(Graphic& g, const LineEraseKey& key) const {
        const float t = tick_;
        if (key.enabled == 0 || t < static_cast<float>(key.firstTick) || t > static_cast<float>(key.lastTick)) return;
        const float degrees = t > static_cast<float>(key.rotStart)
                                  ? std::floor(Linear(t, static_cast<float>(key.rotStart), static_cast<float>(key.rotEnd),
                                                      key.rotFrom, key.rotTo))
                                  : key.rotFrom;
        float s = Linear(t, static_cast<float>(key.scaleStart), static_cast<float>(key.scaleEnd), key.scaleFrom,
                         key.scaleTo);
        if (mode_ == 4) s *= 1.5f;
        const float x = Linear(t, static_cast<float>(key.t0), static_cast<float>(key.t2), key.xFrom, key.xTo) * drawScale_.x;
        float y = t <= static_cast<float>(key.t1)
                      ? Eased(t, static_cast<float>(key.t0), static_cast<float>(key.t1), key.y0, key.y1)
                      : Eased(t, static_cast<float>(key.t1), static_cast<float>(key.t2), key.y1, key.y2);
        y = -y * drawScale_.y;
        float alpha = key.alpha0;
        if (t <= static_cast<float>(key.a1)) {
            alpha = Linear(t, static_cast<float>(key.a0), static_cast<float>(key.a1), key.alpha0, key.alpha1);
        } else if (t <= static_cast<float>(key.a2)) {
            alpha = Linear(t, static_cast<float>(key.a1), static_cast<float>(key.a2), key.alpha1, key.alpha2);
        } else {
            alpha = Linear(t, static_cast<float>(key.a2), static_cast<float>(key.a3), key.alpha2, key.alpha3);
        }
        DrawSprite(g, at_, drawScale_,
                   {x, y, degrees, s, s, alpha, key.x0, key.y0Box, key.x1, key.y1Box, key.u, key.v, key.width, key.height});
    }

    Gumo::P2P::Field2PBase* display_;
    ResTex* texture_ = nullptr;
    Vec2 at_{};
    Vec2 drawScale_{};
    uint32_t lines_ = 1;
    uint32_t mode_ = 0;
    float tick_ = 0.0f;
};

KloLineEraseEffTaskLight::KloLineEraseEffTaskLight(Gumo::P2P::Field2PBase* display)
    : TaskBase(kEffectTaskGroup, display), display_(display), draw_(new KloLineEraseDrawObj(this, display)) {}

KloLineEraseEffTaskLight::KloLineEraseEffTaskLight(Gumo::P2P::Field2PBase* display, uint32_t lines, Vec2 cell)
    : KloLineEraseEffTaskLight(display) {
    Start(lines, cell);
}

KloLineEraseEffTaskLight* KloLineEraseEffTaskLight::MakeParked(Gumo::P2P::Field2PBase* display) {
    auto* light = new KloLineEraseEffTaskLight(display);
    if (light == nullptr) return nullptr;
    light->KeepForReuse();
    light->Park();
    return light;
}

void KloLineEraseEffTaskLight::Start(uint32_t lines, Vec2 cell) {
    const KlotanDisplays* displays = KlotanDisplays::GetCurrent();
    const Vec2 at = CellToScreen(*display_, {cell.x, cell.y + 1.0f});
    const Vec2& size = display_->GetInnerRect().fieldSize;
    const Vec2 drawScale = {size.x / Field2P::kFieldWidth * display_->GetScale().x,
                            size.y / Field2P::kFieldHeight * display_->GetScale().y};
    ResTex* texture = displays == nullptr ? nullptr
                      : UsesLargeTexture(lines) ? displays->GetTexture(KlotanDisplays::kTextureLineLarge)
                                                : displays->GetTexture(KlotanDisplays::kTextureLine);
    tick_ = 0.0f;
    if (draw_ != nullptr) draw_->Start(lines, at, drawScale, texture);
}

void KloLineEraseEffTaskLight::Restart(uint32_t lines, Vec2 cell) {
    Start(lines, cell);
    parked_ = false;
    if (draw_ != nullptr) {
        draw_->SetVisible(true);
        Gumo::P2P::PlaceAsNewest(draw_);
    }
    TaskBase::MoveToGroupTail(this);
}

void KloLineEraseEffTaskLight::Park() {
    parked_ = true;
    if (draw_ != nullptr) draw_->SetVisible(false);
}

TaskBase* KloLineEraseEffTaskLight::GetParentTask() const { return display_; }

bool KloLineEraseEffTaskLight::IsDrawn() const { return draw_ != nullptr && !draw_->IsHidden(); }

void KloLineEraseEffTaskLight::Update() {
    if (parked_) return;
    if (tick_ > kLastTick) {
        if (keptForReuse_) {
            Park();
        } else {
            Kill(this);
        }
        return;
    }
    if (draw_ != nullptr) draw_->SetTick(tick_);
    tick_ += MatchSpeed();
}

}  // namespace Klotan::P2P
