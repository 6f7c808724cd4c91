#include "src/overlay/klotan2p/klotan2p_hard_drop.h"

#include <algorithm>
#include <cmath>

#include "src/overlay/klotan2p/klotan2p_common.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/klotan2p/klotan2p_displays.h"
#include "src/overlay/klotan2p/klotan2p_field.h"
#include "src/ui/outgame_context.h"

namespace Klotan::P2P {
namespace {

constexpr float kFullAlpha = 255.0f;
constexpr float kTextureUnitWidth = 128.0f;
constexpr float kTurnRadians = 6.283185307f / 65536.0f;
constexpr uint32_t kWidths = 5;
constexpr float kLineU[kWidths] = {1, 15, 38, 70, 70};
constexpr float kLineW[kWidths] = {11, 20, 29, 38, 38};
constexpr float kLineV[KloHarddrop_LineEff::kSprites][2] = {{1, 17}, {72, 55}, {20, 50}, {72, 55}};
constexpr Vec2 kLineOffsets[KloHarddrop_LineEff::kSprites] = {{-8, -3}, {-8, 14}, {-8, 0}, {-8, 14}};
constexpr Vec2 kLineScales[KloHarddrop_LineEff::kSprites] = {{2.1f, 2.2f}, {2.1f, 2.4f}, {2.1f, 2.4f}, {2.1f, 2.4f}};
constexpr float kParticleRects[4][4] = {
    {0.56f, 0.43f, 0.36f, 0.36f}, {0.0f, 0.515f, 0.171f, 0.171f}, {0.562f, 0.796f, 0.125f, 0.125f},
    {0.687f, 0.796f, 0.211f, 0.204f}};
constexpr float kDamping = 0.93f;
constexpr uint32_t kLastParticleKind = 2;
constexpr uint32_t kWidePiece = 4;
constexpr uint32_t kWaveCountRange = 2;
constexpr uint32_t kWaveCountMinimum = 1;

float TextureWidth(const ResTex* texture) {
    const float width = texture != nullptr ? static_cast<float>(texture->GetWidth()) : 0.0f;
    return width > 0.0f ? width : kTextureUnitWidth;
}

int32_t ClampAlpha(int32_t alpha) { return std::clamp(alpha, 0, 255); }

}  // namespace

void LightEffDraw_Base::ResetClock(ResTex* texture) {
    texture_ = texture;
    tick_ = 0.0f;
    frame_ = 0;
}

int32_t LightEffDraw_Base::AddTime(float step) {
    tick_ += step;
    frame_ = static_cast<int32_t>(tick_);
    return frame_;
}

KloHarddrop_LineEff::KloHarddrop_LineEff(TaskBase* owner, uint8_t screen, ResTex* texture, float textureWidth,
                                         Vec2 point, Vec2 scale, uint32_t width)
    : LightEffDraw_Base(owner, screen, texture), unit_(textureWidth / kTextureUnitWidth) {
    SetPriority(kPriority);
    Init(point, scale, width);
}

void KloHarddrop_LineEff::Restart(ResTex* texture, float textureWidth, Vec2 point, Vec2 scale, uint32_t width) {
    ResetClock(texture);
    unit_ = textureWidth / kTextureUnitWidth;
    sprites_ = {};
    lastFrame_ = -1;
    Init(point, scale, width);
    SetVisible(true);
    Gumo::P2P::PlaceAsNewest(this);
}

void KloHarddrop_LineEff::Init(Vec2 point, Vec2 scale, uint32_t width) {
    const uint32_t w = std::min(width, kWidths - 1);
    for (uint32_t i = 0; i < kSprites; ++i) {
        SpriteState& s = sprites_[i];
        s.offset = kLineOffsets[i];
        s.u = kLineU[w] * unit_;
        s.w = kLineW[w] * unit_;
        s.v = kLineV[i][0] * unit_;
        s.h = kLineV[i][1] * unit_;
        s.scale = {kLineScales[i].x * scale.x, kLineScales[i].y * scale.y};
        s.at = {point.x + s.offset.x, s.offset.y * 4.5f + point.y - std::floor(s.scale.y * s.h)};
    }
}

uint32_t KloHarddrop_LineEff::CountShown() const {
    return static_cast<uint32_t>(std::count_if(sprites_.begin(), sprites_.end(), [](const SpriteState& s) { return s.shown; }));
}

void KloHarddrop_LineEff::StepSprite(uint32_t index, SpriteState& s) {
    const int32_t f = Frame();
    const auto hide = [&s] {
        s.alpha = 0;
        s.shown = false;
    };
    if (index == 0) {
        if (s.phase == 0) {
            if (f < 3) s.alpha += 73; else { s.alpha = 220; s.phase = 1; }
        } else if (s.phase == 1) {
            if (f < 9) s.alpha -= 2; else { s.alpha = 90; s.phase = 2; }
        } else if (f <= 19) {
            s.alpha -= 7;
        } else {
            hide();
        }
        s.at.y -= 31.5f + 0.9f / unit_;
        s.scale.y += 1.8f / unit_;
    } else if (index == 2) {
        if (s.phase == 0) {
            if (f <= 4) s.alpha += 32; else { s.alpha = 160; s.phase = 1; }
        } else if (f <= 29) {
            s.alpha = std::max(0, s.alpha - 7);
        } else {
            hide();
        }
    } else {
        if (s.phase == 0) {
            if (f < 2) s.alpha += 127; else { s.alpha = 255; s.phase = 1; }
        } else if (s.phase == 1) {
            if (f < 9) s.alpha -= 20; else { s.alpha = 115; s.phase = 2; }
        } else if (f <= 19) {
            s.alpha = std::max(0, s.alpha - 10);
        } else {
            hide();
        }
        s.at.y -= 13.5f;
    }
    s.alpha = ClampAlpha(s.alpha);
}

void KloHarddrop_LineEff::Advance(float step) {
    const int32_t frame = AddTime(step);
    if (frame == lastFrame_) return;
    lastFrame_ = frame;
    for (uint32_t i = 0; i < kSprites; ++i) {
        if (sprites_[i].shown) StepSprite(i, sprites_[i]);
    }
}

void KloHarddrop_LineEff::Draw(void* /*context*/) {
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.SetBlendMode(kBlendAdd);
    g.BindTexture(Texture());
    g.SetColor(1.0f, 1.0f, 1.0f);
    for (const SpriteState& s : sprites_) {
        if (!s.shown || s.alpha == 0) continue;
        g.SetAlpha(static_cast<float>(s.alpha) / kFullAlpha);
        g.DrawTexBox(s.at.x, s.at.y, s.at.x + s.w * s.scale.x, s.at.y + s.h * s.scale.y, 0.0f, s.u, s.v, s.w, s.h);
    }
    g.SetBlendMode(kBlendNormal);
    g.SetAlpha(1.0f);
    g.BindTexture(nullptr);
}

KloHarddrop_ParticleEff::KloHarddrop_ParticleEff(TaskBase* owner, uint8_t screen, ResTex* texture, uint32_t kind,
                                                 Vec2 point, Vec2 scale, KlotanDisplays& random)
    : LightEffDraw_Base(owner, screen, texture), textureWidth_(TextureWidth(texture)), kind_(kind) {
    SetPriority(kPriority);
    Init(point, scale, random);
}

KloHarddrop_ParticleEff::KloHarddrop_ParticleEff(TaskBase* owner, uint8_t screen, ResTex* texture)
    : LightEffDraw_Base(owner, screen, texture),
      textureWidth_(TextureWidth(texture)),
      at_{},
      scale_{},
      speedY_(0.0f),
      angle_(0),
      angleSpeed_(0),
      fadeStep_(0) {
    SetPriority(kPriority);
    SetVisible(false);
}

void KloHarddrop_ParticleEff::Restart(ResTex* texture, uint32_t kind, Vec2 point, Vec2 scale, KlotanDisplays& random) {
    ResetClock(texture);
    textureWidth_ = TextureWidth(texture);
    kind_ = kind;
    alpha_ = 0;
    phase_ = 0;
    ended_ = false;
    Init(point, scale, random);
    SetVisible(true);
    Gumo::P2P::PlaceAsNewest(this);
}

void KloHarddrop_ParticleEff::Init(Vec2 point, Vec2 scale, KlotanDisplays& random) {
    const uint32_t rect = kind_ == 2 ? 1 + random.Random(3) : 0;
    u_ = kParticleRects[rect][0] * textureWidth_;
    v_ = kParticleRects[rect][1] * textureWidth_;
    size_ = kParticleRects[rect][2] * textureWidth_;
    at_ = {point.x + size_ / 4.0f, point.y + size_ / 4.0f};
    speedY_ = -11.25f - static_cast<float>(random.Random(60)) * 0.45f;
    angle_ = angleSpeed_ = static_cast<int32_t>(random.Random(20) + 1) * 1024;
    fadeStep_ = static_cast<int32_t>(random.Random(30)) + 5;
    scale_ = {scale.x * 0.3f, scale.y * 0.3f};
}

bool KloHarddrop_ParticleEff::Fade() {
    if (alpha_ < fadeStep_) {
        alpha_ = 0;
        ended_ = true;
        return true;
    }
    alpha_ -= fadeStep_;
    return false;
}

void KloHarddrop_ParticleEff::StepPhase() {
    const int32_t f = Frame();
    switch (kind_) {
        case 0:
            if (phase_ == 0) { if (f <= 13) alpha_ += 13; else phase_ = 1; }
            else if (phase_ == 1) { if (f >= 24) phase_ = 2; }
            else Fade();
            if (f <= 24) { scale_.x += 0.016f; scale_.y += 0.016f; }
            break;
        case 1:
            if (phase_ == 0) { if (f > 4) phase_ = 1; }
            else if (phase_ == 1) { if (f <= 10) alpha_ += 50; else { alpha_ = 255; phase_ = 2; } }
            else if (phase_ == 2) { if (f <= 21) alpha_ -= 12; else { alpha_ = 0; phase_ = 3; } }
            else if (phase_ == 3) { if (f <= 30) alpha_ += 25; else { alpha_ = 190; phase_ = 4; } }
            else Fade();
            break;
        default:
            if (phase_ == 0) { if (f < 9) alpha_ += 25; else { alpha_ = 190; phase_ = 1; } }
            else if (phase_ == 1) { if (f >= 30) phase_ = 2; }
            else Fade();
            if (f < 23) { scale_.x += 0.0136f; scale_.y += 0.0136f; }
            break;
    }
    // The alpha is a byte: a rise that would pass full stays full instead of wrapping round.
    alpha_ = ClampAlpha(alpha_);
}

void KloHarddrop_ParticleEff::Advance(float step) {
    if (ended_) return;
    AddTime(step);
    StepPhase();
    speedY_ *= kDamping;
    at_.y += speedY_;
    angleSpeed_ = static_cast<int32_t>(static_cast<float>(angleSpeed_) * kDamping);
    angle_ += angleSpeed_;
}

void KloHarddrop_ParticleEff::Draw(void* /*context*/) {
    if (ended_ || alpha_ == 0) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.SetBlendMode(kBlendAdd);
    g.BindTexture(Texture());
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.SetAlpha(static_cast<float>(alpha_) / kFullAlpha);
    const float half = size_ * 0.5f;
    g.PushMatrix();
    g.Translate(at_.x, -at_.y, 0.0f);
    g.RotateZ(static_cast<float>(angle_ & 0xFFFF) * kTurnRadians);
    g.Scale(scale_.x, scale_.y, 1.0f);
    g.DrawTexBox(-half, -half, half, half, 0.0f, u_, v_, size_, size_);
    g.PopMatrix(1);
    g.SetBlendMode(kBlendNormal);
    g.SetAlpha(1.0f);
    g.BindTexture(nullptr);
}

void LightEff_Create::Begin(KlotanDisplays& random) {
    random_ = &random;
    lineCount_ = 0;
    particleCount_ = 0;
}

void LightEff_Create::SetCountRange(uint32_t range, uint32_t minimum) {
    countRange_ = range;
    countMinimum_ = minimum;
}

void LightEff_Create::SetSpawnRect(const float rect[4]) { std::copy(rect, rect + 4, spawnRect_); }

void LightEff_Create::SetSizeRange(uint32_t range, uint32_t base) {
    sizeRange_ = range;
    sizeBase_ = base;
}

void LightEff_Create::CreateLine(ResTex* texture, Vec2 point, Vec2 scale, uint32_t width) {
    if (lineCount_ >= kMaxLines) return;
    const float textureWidth = TextureWidth(texture);
    KloHarddrop_LineEff*& line = lines_[lineCount_++];
    if (line == nullptr) {
        line = new KloHarddrop_LineEff(owner_, screen_, texture, textureWidth, point, scale, width);
    } else {
        line->Restart(texture, textureWidth, point, scale, width);
    }
}

void LightEff_Create::CreateParticles(ResTex* texture, Vec2 point, Vec2 scale, uint32_t kind) {
    if (random_ == nullptr || kind > kLastParticleKind) return;
    KlotanDisplays& random = *random_;
    const float* rect = spawnRect_;
    const uint32_t count = random.Random(static_cast<uint16_t>(countRange_ + 1)) + countMinimum_;
    for (uint32_t i = 0; i < count && particleCount_ < kMaxParticles; ++i) {
        const auto bound = [&random](float limit) {
            return static_cast<float>(random.Random(static_cast<uint16_t>(static_cast<int32_t>(limit) + 1)));
        };
        const Vec2 at = {point.x + bound(rect[2]) - bound(rect[0]), point.y + bound(rect[3]) - bound(rect[1])};
        const float f = (static_cast<float>(random.Random(static_cast<uint16_t>(sizeRange_ + 1))) -
                         static_cast<float>(sizeBase_)) * 0.1f + 1.0f;
        const Vec2 s = {scale.x + scale.x * f, scale.y + scale.x * f};
        if (particleCount_ < particlesMade_ && particles_[particleCount_] != nullptr) {
            particles_[particleCount_]->Restart(texture, kind, at, s, random);
        } else {
            particles_[particleCount_] = new KloHarddrop_ParticleEff(owner_, screen_, texture, kind, at, s, random);
        }
        ++particleCount_;
        particlesMade_ = std::max(particlesMade_, particleCount_);
    }
}

void LightEff_Create::MakeEveryParticle(ResTex* texture) {
    for (; particlesMade_ < kMaxParticles; ++particlesMade_) {
        particles_[particlesMade_] = new KloHarddrop_ParticleEff(owner_, screen_, texture);
    }
}

void LightEff_Create::Advance(float step) {
    for (uint32_t i = 0; i < lineCount_; ++i) {
        if (lines_[i] != nullptr) lines_[i]->Advance(step);
    }
    for (uint32_t i = 0; i < particleCount_; ++i) {
        if (particles_[i] != nullptr) particles_[i]->Advance(step);
    }
}

void LightEff_Create::Hide() {
    for (KloHarddrop_LineEff* line : lines_) {
        if (line != nullptr) line->SetVisible(false);
    }
    for (uint32_t i = 0; i < particlesMade_; ++i) {
        if (particles_[i] != nullptr) particles_[i]->SetVisible(false);
    }
}

KloHarddropEffTask_Light::KloHarddropEffTask_Light(Gumo::P2P::Field2PBase* display, Vec2 cell, uint32_t width)
    : TaskBase(kEffectTaskGroup, display), display_(display), spawner_(this) {
    spawner_.SetScreen(display->GetScreen());
    CreateLights(cell, width);
}

void KloHarddropEffTask_Light::KeepForReuse() {
    keptForReuse_ = true;
    // The particles a later landing may show more of are made now, not at that landing.
    if (const KlotanDisplays* displays = KlotanDisplays::GetCurrent()) {
        spawner_.MakeEveryParticle(displays->GetTexture(KlotanDisplays::kTextureParticle));
    }
}

TaskBase* KloHarddropEffTask_Light::GetParentTask() const { return display_; }

void KloHarddropEffTask_Light::Restart(Vec2 cell, uint32_t width) {
    parked_ = false;
    frames_ = 0;
    CreateLights(cell, width);
}

void KloHarddropEffTask_Light::Park() {
    parked_ = true;
    spawner_.Hide();
}

void KloHarddropEffTask_Light::CreateLights(Vec2 cell, uint32_t width) {
    KlotanDisplays* displays = KlotanDisplays::GetCurrent();
    if (displays == nullptr) return;
    spawner_.Begin(*displays);
    const Vec2 point = CellToScreen(*display_, cell);
    const Vec2& size = display_->GetInnerRect().fieldSize;
    const Vec2 scale = {display_->GetScale().x * size.x / Field2P::kFieldWidth,
                        display_->GetScale().y * size.y / Field2P::kFieldHeight};
    ResTex* lineTexture = displays->GetTexture(KlotanDisplays::kTextureLightLine);
    const float c = BlockSpriteTables::kCellSize;
    if (width == kWidePiece) spawner_.CreateLine(lineTexture, {point.x + scale.x * c * 4.0f, point.y}, scale, width);
    spawner_.CreateLine(lineTexture, point, scale, width);
    const float half = c / 2.0f;
    const float span = static_cast<float>(width) * c;
    const float right = width == 0 ? half + span : span;
    const float wave1[4] = {half, 5 * c, right, 0};
    const float wave2[4] = {half, 3 * c, right, 3 * c};
    const float wave34[4] = {half, 5 * c, width == 0 ? half + span : right, 0};
    ResTex* particleTexture = displays->GetTexture(KlotanDisplays::kTextureParticle);
    struct Wave {
        const float* rect;
        uint32_t sizeRange, sizeBase, kind;
        float lift;
    };
    const Wave waves[kWaves] = {{wave1, 0, 15, 0, 30.0f}, {wave2, 2, 3, 1, 50.0f}, {wave34, 2, 3, 2, 0.0f},
                                {wave34, 2, 3, 2, 0.0f}};
    for (const Wave& wave : waves) {
        spawner_.SetCountRange(kWaveCountRange, kWaveCountMinimum);
        spawner_.SetSpawnRect(wave.rect);
        spawner_.SetSizeRange(wave.sizeRange, wave.sizeBase);
        spawner_.CreateParticles(particleTexture, {point.x, point.y - wave.lift}, scale, wave.kind);
    }
}

void KloHarddropEffTask_Light::Update() {
    if (parked_) return;
    ++frames_;
    if (frames_ > kLifeFrames) {
        if (keptForReuse_) {
            Park();
        } else {
            Kill(this);
        }
        return;
    }
    spawner_.Advance(MatchSpeed());
}

}  // namespace Klotan::P2P
