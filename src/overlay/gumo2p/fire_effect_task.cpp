#include "src/overlay/gumo2p/fire_effect_task.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "src/game/gumo/gumo_sprite_table.h"
#include "src/graphic/graphic.h"
#include "src/graphic/sprite.h"
#include "src/overlay/gumo2p/effect_2p.h"
#include "src/overlay/gumo2p/effect_common.h"
#include "src/overlay/gumo2p/gumo2p_field.h"
#include "src/overlay/gumo2p/gumo_2p.h"

namespace Gumo::P2P {
namespace {

constexpr float kTrailAlpha = 1.0f;
constexpr float kTrailHalfWidth = 128.0f;
constexpr float kTrailU = 256.0f;
constexpr float kTrailUSpan = 255.0f;
constexpr float kTrailV = 256.0f;
constexpr float kDegreesToAngle = 182.04445f;
constexpr float kSquash = 0.3f;
constexpr float kStretch = 0.5f;

// A sprite of the burst: it lives for its duration after its delay, moving between its offsets
// and growing and turning between its values; its alpha moves from the fade start on.
struct HitRow {
    float duration;
    uint32_t rect;
    Vec2 endOffset;
    float rotation[2];
    float scale[2];
    float fadeStart;
};
constexpr HitRow kHitRows[FireHitEffectBaseTask::kRows] = {
    {40, 2, {0, 0}, {0, 180}, {0.1f, 2.5f}, 10}, {30, 5, {-43, -76}, {0, 0}, {0, 1}, 10},
    {30, 6, {-74, -62}, {0, 0}, {0, 1}, 10},     {30, 4, {-75, 32}, {0, 0}, {0, 1}, 10},
    {30, 6, {0, 70}, {0, 0}, {0, 1}, 10},        {30, 5, {76, 30}, {0, 0}, {0, 1}, 10},
    {30, 5, {83, -58}, {0, 0}, {0, 1}, 10},      {30, 4, {0, 0}, {0, 0}, {0, 1}, 10},
    {30, 3, {0, -55}, {0, 0}, {0, 1.5f}, 10},    {30, 0, {0, 0}, {0, 720}, {0.5f, 1.5f}, 10},
    {40, 0, {0, 0}, {0, 360}, {1, 1.2f}, 15},
};
constexpr uint32_t kProjectileTexture = 6;
constexpr uint32_t kMixedProjectileTexture = 8;
constexpr uint8_t kHitAlphaStart = 255;

void SetColour(Graphic& g, uint16_t colour) {
    const auto channel = [&](uint32_t shift) { return static_cast<float>((colour >> shift) & 0x1F) / 31.0f; };
    g.SetColor(channel(0), channel(5), channel(10));
}

void EmitEdge(Graphic& g, const TrailPoint& p, float halfWidth, float u) {
    const float s = Sin16(p.angle);
    const float c = Cos16(p.angle);
    g.TexCoordTexels(u, 0.0f);
    g.Vertex3(p.x + halfWidth * s, -(p.y - halfWidth * c), p.z);
    g.TexCoordTexels(u, kTrailV);
    g.Vertex3(p.x - halfWidth * s, -(p.y + halfWidth * c), p.z);
}

}  // namespace

TailEffectDraw::TailEffectDraw(TailEffectTask* owner, uint32_t colour, float size, ResTex* texture)
    : DrawList::Obj(owner, DualScreen::GetCurrentScreen()), owner_(owner), colour_(colour), size_(size), texture_(texture) {}

void TailEffectDraw::Restart(uint32_t colour, float size, ResTex* texture) {
    colour_ = colour;
    size_ = size;
    texture_ = texture;
    SetVisible(true);
}

void TailEffectDraw::Draw(void* /*context*/) {
    const uint32_t n = owner_->GetActiveCount();
    Graphic* g = Graphic::GetInstance();
    if (n == 0 || g == nullptr) return;
    g->BindTexture(texture_);
    g->SetBlendMode(kBlendAdditive);
    g->SetAlpha(kTrailAlpha);
    SetColour(*g, ChainColour(colour_));
    const float halfWidth = size_ * kTrailHalfWidth;
    const float du = kTrailUSpan / static_cast<float>(n);
    // The strip runs from the head's point through every active point behind it; a point that
    // has not moved keeps the direction it had.
    TrailPoint previous = owner_->GetPoint(0);
    bool begun = false;
    for (uint32_t k = 1; k < owner_->GetPointCount(); ++k) {
        TrailPoint point = owner_->GetPoint(k);
        if (point.active == 0) continue;
        if (std::fabs(previous.x - point.x) > FLT_EPSILON || std::fabs(previous.y - point.y) > FLT_EPSILON) {
            point.angle = DirectionAngle(previous.x - point.x, previous.y - point.y);
        }
        if (!begun) {
            g->Begin(0);
            TrailPoint first = owner_->GetPoint(0);
            first.angle = point.angle;
            EmitEdge(*g, first, halfWidth, kTrailU + du * static_cast<float>(k - 1));
            begun = true;
        }
        EmitEdge(*g, point, halfWidth, kTrailU + du * static_cast<float>(k));
        previous = point;
    }
    if (begun) g->End();
    g->SetColor(1.0f, 1.0f, 1.0f);
}

TailEffectTask::TailEffectTask(TaskBase* parent, int32_t kind) : EffectTask(parent), kind_(kind) {}

void TailEffectTask::Relaunch() {
    Unpark();
    activeCount_ = 0;
}

void TailEffectTask::Park() {
    if (head_ != nullptr) head_->SetVisible(false);
    if (trail_ != nullptr) trail_->SetVisible(false);
}

void TailEffectTask::InitVelocity(Vec2* velocity, Vec2* acceleration, Vec2 start, Vec2 target, uint16_t angle,
                                  float n) {
    Vec2 v{kLaunchSpeed * Cos16(angle), kLaunchSpeed * Sin16(angle)};
    if (target.y > start.y) v.y = -v.y;
    *velocity = v;
    const float n2 = n * n;
    *acceleration = {2.0f * ((target.x - start.x) - v.x * n) / n2, 2.0f * ((target.y - start.y) - v.y * n) / n2};
}

void TailEffectTask::CreateDraw(const TailLaunch& launch) {
    start_ = launch.start;
    target_ = launch.target;
    flightTime_ = std::max<uint8_t>(launch.flightTime, 1);
    size_ = launch.size;
    pointCount_ = static_cast<uint8_t>(std::min(launch.level, kMaxLevel) + 1);
    const auto n = static_cast<float>(flightTime_);
    InitVelocity(&velocity_, &acceleration_, start_, target_, launch.angle, n);
    const float d0 = DrawList::GetPriorityDepth(launch.priorities[0]);
    const float d1 = DrawList::GetPriorityDepth(launch.priorities[1]);
    const float d2 = DrawList::GetPriorityDepth(launch.priorities[2]);
    landedDepth_ = d1 - d0;
    const float rise = d2 - d1;
    depthVelocity_ = 4.0f * rise / n;
    depthAcceleration_ = -8.0f * rise / (n * n);
    for (uint32_t i = 0; i < kMaxPoints; ++i) {
        points_[i] = TrailPoint{};
        points_[i].x = start_.x;
        points_[i].y = start_.y;
        points_[i].t = -static_cast<float>(i);
    }
    ResTex* texture = EffectTexture(HeadTexture(kind_));
    if (launch.drawTrail) {
        if (trail_ == nullptr) {
            trail_ = new TailEffectDraw(this, launch.colour, size_, texture);
            if (trail_ != nullptr) trail_->SetPriority(launch.priorities[0]);
        } else {
            trail_->Restart(launch.colour, size_, texture);
            trail_->SetPriority(launch.priorities[0]);
            PlaceAsNewest(trail_);
        }
    } else if (trail_ != nullptr) {
        trail_->SetVisible(false);
    }
    const float* headRect = GetEffectRect(kEffectRectProjectileHead).values;
    if (head_ == nullptr) {
        head_ = MakeEffectSprite(this, texture, launch.priorities[0], headRect, start_, kBlendAdditive);
    } else {
        RemakeEffectSprite(head_, texture, launch.priorities[0], headRect, start_, kBlendAdditive);
    }
    ScaleSprite(head_, size_, size_);
    if (head_ != nullptr) head_->SetColor555(ChainColour(launch.colour));
}

uint32_t TailEffectTask::HeadTexture(int32_t kind) {
    return kind == kMixedTrail ? kMixedProjectileTexture : kProjectileTexture;
}

bool TailEffectTask::StepPath(float s) {
    const TrailPoint before = points_[0];
    const auto n = static_cast<float>(flightTime_);
    uint32_t active = 0;
    uint32_t landed = 0;
    for (uint32_t i = 0; i < pointCount_; ++i) {
        TrailPoint& p = points_[i];
        p.t += s;
        if (p.t <= 0.0f) continue;
        if (p.t < n) {
            p.active = 1;
            p.x = start_.x + velocity_.x * p.t + acceleration_.x * p.t * p.t * 0.5f;
            p.y = start_.y + velocity_.y * p.t + acceleration_.y * p.t * p.t * 0.5f;
            p.z = depthVelocity_ * p.t + depthAcceleration_ * p.t * p.t * 0.5f;
        } else {
            ++landed;
            p.active = p.t == n ? 1 : 0;
            p.x = target_.x;
            p.y = target_.y;
            p.z = landedDepth_;
        }
        active += p.active;
    }
    activeCount_ = static_cast<uint8_t>(active);
    if (landed == pointCount_) return true;
    TrailPoint& head = points_[0];
    if (n < head.t) {
        if (head_ != nullptr) head_->SetVisible(false);
        return false;
    }
    head.angle = DirectionAngle(before.x - head.x, before.y - head.y);
    if (head_ != nullptr) {
        PlaceSprite(head_, {head.x, head.y});
        head_->SetDepth(head.z);
        head_->SetRotation(head.angle);
    }
    if (activeCount_ > 0) --activeCount_;
    return false;
}

FireEffectGumoTask::FireEffectGumoTask(TaskBase* parent, uint8_t playerIndex, uint32_t colour)
    : TailEffectTask(parent, 0), playerIndex_(playerIndex), colour_(colour) {}

FireEffectGumoTask::~FireEffectGumoTask() {
    if (countedDown_) return;
    if (Effect::Base* effect = Effect::Base::GetCurrent()) effect->CountDownIndexed(playerIndex_, static_cast<int32_t>(colour_));
}

void FireEffectGumoTask::RelaunchInColour(uint32_t colour) {
    TailEffectTask::Relaunch();
    colour_ = colour;
    growth_ = 0;
    countedDown_ = false;
}

void FireEffectGumoTask::Park() {
    TailEffectTask::Park();
    if (body_ != nullptr) body_->SetVisible(false);
    countedDown_ = true;
    if (Effect2PBase* effect = Effect2PBase::GetInstance()) {
        effect->CountDownFireAtNextTimers(playerIndex_, colour_);
    } else if (Effect::Base* current = Effect::Base::GetCurrent()) {
        current->CountDownIndexed(playerIndex_, static_cast<int32_t>(colour_));
    }
}

void FireEffectGumoTask::CreateDraw(const TailLaunch& launch) {
    TailEffectTask::CreateDraw(launch);
    const cGumo2P* scene = cGumo2P::GetInstance();
    if (scene == nullptr) return;
    const CellRect& cell = GetCellTableNormal(scene->GetSkinState().GetSkin())[GetObjSpriteCell(static_cast<int32_t>(colour_))];
    const float rect[6] = {cell.u, cell.v, cell.width, cell.height, cell.width * 0.5f, cell.height * 0.5f};
    if (body_ == nullptr) {
        body_ = MakeEffectSprite(this, scene->GetSkinTexture(), launch.priorities[0], rect, start_, kBlendNormal);
    } else {
        RemakeEffectSprite(body_, scene->GetSkinTexture(), launch.priorities[0], rect, start_, kBlendNormal);
    }
    ScaleSprite(body_, 0.0f, size_);
}

bool FireEffectGumoTask::StepPath(float s) {
    if (TailEffectTask::StepPath(s)) return true;
    growth_ = std::min(growth_ + 1, kGrowthFrames);
    if (body_ == nullptr) return false;
    const TrailPoint& head = points_[0];
    if (head.t > static_cast<float>(flightTime_)) {
        body_->SetVisible(false);
        return false;
    }
    PlaceSprite(body_, {head.x, head.y});
    body_->SetDepth(head.z);
    body_->SetRotation(static_cast<uint16_t>(head.angle - kQuarterTurn));
    const float w = Sin16(static_cast<uint16_t>(16384 * growth_ / kGrowthFrames));
    ScaleSprite(body_, size_ - kSquash * w, size_ + kStretch * w);
    return false;
}

FireHitEffectBaseTask::FireHitEffectBaseTask(Field2PBase* display, Vec2 position, uint32_t colour)
    : EffectTask(display), display_(display), scale_(display->GetOffset()), position_(position) {
    StartSprites(colour);
}

void FireHitEffectBaseTask::Restart(Vec2 position, uint32_t colour) {
    Unpark();
    scale_ = display_->GetOffset();
    position_ = position;
    elapsed_ = 0.0f;
    StartSprites(colour);
}

void FireHitEffectBaseTask::Park() {
    for (Sprite* sprite : sprites_) {
        if (sprite != nullptr) sprite->SetVisible(false);
    }
}

void FireHitEffectBaseTask::StartSprites(uint32_t colour) {
    ResTex* texture = EffectTexture(kProjectileTexture);
    for (uint32_t i = 0; i < kRows; ++i) {
        const HitRow& row = kHitRows[i];
        const float* rect = GetEffectRect(row.rect).values;
        if (sprites_[i] == nullptr) {
            sprites_[i] = MakeEffectSprite(this, texture, kPriority, rect, position_, kBlendAdditive);
        } else {
            RemakeEffectSprite(sprites_[i], texture, kPriority, rect, position_, kBlendAdditive);
        }
        if (sprites_[i] == nullptr) continue;
        sprites_[i]->SetRotation(static_cast<uint16_t>(row.rotation[0] * kDegreesToAngle));
        ScaleSprite(sprites_[i], 0.0f, 0.0f);
        sprites_[i]->SetColor555(ChainColour(colour));
        sprites_[i]->SetAlpha(0);
    }
}

bool FireHitEffectBaseTask::Step(float s) {
    elapsed_ += s;
    bool done = true;
    for (uint32_t i = 0; i < kRows; ++i) {
        Sprite* sprite = sprites_[i];
        if (sprite == nullptr || sprite->IsHidden()) continue;
        const HitRow& row = kHitRows[i];
        const float local = elapsed_;
        if (local >= row.duration) {
            sprite->SetVisible(false);
            continue;
        }
        done = false;
        const float p = local / row.duration;
        PlaceSprite(sprite, {position_.x + row.endOffset.x * p, position_.y + row.endOffset.y * p});
        sprite->SetRotation(static_cast<uint16_t>(static_cast<int32_t>(
            (row.rotation[0] + (row.rotation[1] - row.rotation[0]) * p) * kDegreesToAngle)));
        const float scale = row.scale[0] + (row.scale[1] - row.scale[0]) * p;
        ScaleSprite(sprite, scale * scale_.x, scale * scale_.y);
        if (local >= row.fadeStart) {
            const float f = (local - row.fadeStart) / (row.duration - row.fadeStart);
            sprite->SetAlpha(static_cast<uint8_t>(static_cast<float>(kHitAlphaStart) * (1.0f - f)));
        }
    }
    return done;
}

TailLaunch TailLaunch::WithTrail(Vec2 start, Vec2 target, uint32_t level, uint32_t flight, float size,
                                 uint32_t colour) {
    constexpr uint16_t kColourStep = 4096;
    TailLaunch launch;
    launch.start = start;
    launch.target = target;
    launch.level = static_cast<uint8_t>(level);
    launch.flightTime = static_cast<uint8_t>(std::min<uint32_t>(flight, 255));
    launch.size = size;
    launch.colour = colour;
    launch.angle = static_cast<uint16_t>((colour + 1) * kColourStep);
    return launch;
}

TailLaunch TailLaunch::ForAttack(Vec2 start, Vec2 target, uint32_t power, uint32_t flight, float size,
                                 uint32_t colour) {
    constexpr uint32_t kMaxLevel = 10;
    constexpr uint32_t kLevelBase = 4;
    return WithTrail(start, target, std::min(power + kLevelBase, kMaxLevel), flight, size, colour);
}

}  // namespace Gumo::P2P
