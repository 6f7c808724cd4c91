#include "src/overlay/gumo2p/effect/fire_effect_task.h"

#include <algorithm>

#include "src/game/gumo/gumo_sprite_table.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/effect/effect_2p_base.h"
#include "src/overlay/gumo2p/field/scene_port_2p.h"
#include "src/overlay/gumo2p/field/klotan_scene_displays.h"
#include "src/ui/outgame_context.h"

namespace Gumo::P2P {
namespace {

constexpr float kTrailAlpha = 1.0f;
constexpr float kTrailHalfWidth = 128.0f;
constexpr float kTrailU = 256.0f;
constexpr float kTrailUSpan = 255.0f;
constexpr float kTrailV = 256.0f;
constexpr float kSquash = 0.3f;
constexpr float kStretch = 0.5f;
constexpr uint32_t kProjectileTexture = 6;
constexpr uint32_t kMixedProjectileTexture = 8;
constexpr uint8_t kFireOpaque = 255;
constexpr float kFadeFrom = 0.5f;
constexpr uint8_t kBigBangLevel = 4;
// The big-bang colour of each sender.
constexpr uint32_t kBigBangColours[4] = {3, 1, 2, 4};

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

// A body sprite of an attack: a skin cell centred on the start, made or remade as new.
void MakeBody(TaskBase* owner, Sprite*& body, ResTex* texture, uint8_t priority, const CellRect& cell, Vec2 start,
              Vec2 origin) {
    const float rect[6] = {cell.u, cell.v, cell.width, cell.height, origin.x, origin.y};
    if (body == nullptr) {
        body = MakeEffectSprite(owner, texture, priority, rect, start, kBlendNormal);
    } else {
        RemakeEffectSprite(body, texture, priority, rect, start, kBlendNormal);
    }
}

void HideSprite(Sprite* sprite) {
    if (sprite != nullptr) sprite->SetVisible(false);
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
    Graphic* g = app::ui::OutgameContext::CurrentGraphic();
    if (n == 0 || g == nullptr) return;
    g->BindTexture(texture_);
    g->SetBlendMode(kBlendAdditive);
    g->SetAlpha(kTrailAlpha);
    SetColour(*g, ChainColour(colour_));
    const float halfWidth = size_ * kTrailHalfWidth;
    const float du = kTrailUSpan / static_cast<float>(n);
    bool begun = false;
    WalkTrail(*owner_, [&](const TrailPoint& point, uint32_t k) {
        if (!begun) g->Begin(0);
        begun = true;
        EmitEdge(*g, point, halfWidth, kTrailU + du * static_cast<float>(k));
    });
    if (begun) g->End();
    g->SetColor(1.0f, 1.0f, 1.0f);
}

TailEffectTask::TailEffectTask(TaskBase* parent, int32_t kind) : EffectTask(parent), kind_(kind) {}

void TailEffectTask::Relaunch() {
    Unpark();
    activeCount_ = 0;
}

void TailEffectTask::Park() {
    HideSprite(head_);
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

float TailEffectTask::InitDepth(uint8_t priority0, uint8_t priority1, uint8_t priority2) {
    const auto n = static_cast<float>(flightTime_);
    const float d1 = DrawList::GetPriorityDepth(priority1);
    landedDepth_ = d1 - DrawList::GetPriorityDepth(priority0);
    const float rise = DrawList::GetPriorityDepth(priority2) - d1;
    depthVelocity_ = 4.0f * rise / n;
    depthAcceleration_ = -8.0f * rise / (n * n);
    return depthVelocity_;
}

void TailEffectTask::SetUpPath(const TailLaunch& launch) {
    start_ = launch.start;
    target_ = launch.target;
    flightTime_ = std::max<uint8_t>(launch.flightTime, 1);
    size_ = launch.size;
    pointCount_ = static_cast<uint8_t>(std::min(launch.level, kMaxLevel) + 1);
    InitVelocity(&velocity_, &acceleration_, start_, target_, launch.angle, static_cast<float>(flightTime_));
    InitDepth(launch.priorities[0], launch.priorities[1], launch.priorities[2]);
    for (uint32_t i = 0; i < kMaxPoints; ++i) {
        points_[i] = TrailPoint{};
        points_[i].x = start_.x;
        points_[i].y = start_.y;
        points_[i].t = -static_cast<float>(i);
    }
}

void TailEffectTask::MakeHead(ResTex* texture, uint8_t priority, const float rect[6], uint32_t blend) {
    if (head_ == nullptr) {
        head_ = MakeEffectSprite(this, texture, priority, rect, start_, blend);
    } else {
        RemakeEffectSprite(head_, texture, priority, rect, start_, blend);
    }
}

void TailEffectTask::CreateDraw(const TailLaunch& launch) {
    SetUpPath(launch);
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
    MakeHead(texture, launch.priorities[0], GetEffectRect(kEffectRectProjectileHead).values, kBlendAdditive);
    ScaleSprite(head_, size_, size_);
    if (head_ != nullptr) head_->SetColor555(ChainColour(launch.colour));
}

uint32_t TailEffectTask::HeadTexture(int32_t kind) {
    return kind == kMixedTrail ? kMixedProjectileTexture : kProjectileTexture;
}

Vec2 TailEffectTask::CurveAt(float t) const {
    return {start_.x + velocity_.x * t + acceleration_.x * t * t * 0.5f,
            start_.y + velocity_.y * t + acceleration_.y * t * t * 0.5f};
}

bool TailEffectTask::StepPath(float s) {
    return StepPoints(s, [this](TrailPoint& p) {
        const Vec2 at = CurveAt(p.t);
        p.x = at.x;
        p.y = at.y;
    });
}

// --- Counted attacks ------------------------------------------------------------------------

FireEffectTask::FireEffectTask(TaskBase* parent, int32_t kind, uint8_t playerIndex, uint32_t colour)
    : TailEffectTask(parent, kind), playerIndex_(playerIndex), colour_(colour) {}

FireEffectTask::~FireEffectTask() {
    if (countedDown_) return;
    if (Effect::Base* effect = Effect::Base::GetCurrent()) effect->CountDownIndexed(playerIndex_, static_cast<int32_t>(colour_));
}

void FireEffectTask::RelaunchInColour(uint32_t colour) {
    TailEffectTask::Relaunch();
    colour_ = colour;
    countedDown_ = false;
}

void FireEffectTask::ParkUnusedFlight() {
    // A flight never launched has no count to lower.
    countedDown_ = true;
    CreateDraw(TailLaunch{});
    ParkUnused();
}

void FireEffectTask::Park() {
    TailEffectTask::Park();
    if (countedDown_) return;
    countedDown_ = true;
    if (Effect2PBase* effect = Effect2PBase::GetInstance()) {
        effect->CountDownFireAtNextTimers(playerIndex_, colour_);
    } else if (Effect::Base* current = Effect::Base::GetCurrent()) {
        current->CountDownIndexed(playerIndex_, static_cast<int32_t>(colour_));
    }
}

uint32_t FireEffectTask::BigBangColour(uint8_t playerIndex) { return kBigBangColours[playerIndex & 3u]; }

void FireEffectTask::LaunchBigBang(Vec2 start, const Vec2* target, uint8_t flight, float startSize, float endSize,
                                   bool pointBack) {
    bigBang_ = {target, startSize, endSize, 0.0f};
    TailLaunch launch;
    launch.start = start;
    launch.target = target != nullptr ? *target : start;
    launch.level = kBigBangLevel;
    launch.flightTime = flight;
    launch.size = startSize;
    launch.colour = colour_;
    const Vec2 from = pointBack ? launch.target : start;
    const Vec2 to = pointBack ? start : launch.target;
    launch.angle = DirectionAngle(to.x - from.x, to.y - from.y);
    launch.drawTrail = false;
    CreateDraw(launch);
}

bool FireEffectTask::StepBigBang(float s, bool clampSize, float* size, uint8_t* alpha) {
    BigBang& flight = bigBang_;
    flight.elapsed += s;
    const float p = std::min(flight.elapsed / static_cast<float>(flightTime_), 1.0f);
    float now = flight.startSize + (flight.endSize - flight.startSize) * p;
    if (clampSize) now = std::max(now, 0.0f);
    const float fade = p < kFadeFrom ? 0.0f : p;
    const auto opacity = static_cast<uint8_t>((1.0f - fade) * static_cast<float>(kFireOpaque));
    ScaleSprite(head_, now, now);
    if (head_ != nullptr) head_->SetAlpha(opacity);
    *size = now;
    *alpha = opacity;
    if (flight.target != nullptr) target_ = *flight.target;
    const Vec2 at{start_.x + (target_.x - start_.x) * p, start_.y + (target_.y - start_.y) * p};
    return StepPoints(s, [at](TrailPoint& point) {
        point.x = at.x;
        point.y = at.y;
    });
}

// --- Bodied attacks -------------------------------------------------------------------------

void TailEffectGumoTask::CreateDraw(const TailLaunch& launch) {
    TailEffectTask::CreateDraw(launch);
    growth_ = 0;
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    if (scene == nullptr) return;
    const CellRect cell = BodyCell(launch.bodyFlag);
    MakeBody(this, body_, scene->GetSkinTexture(), launch.priorities[0], cell, start_,
             {cell.width * 0.5f, cell.height * 0.5f});
    ScaleSprite(body_, 0.0f, size_);
}

bool TailEffectGumoTask::StepPath(float s) {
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
    ScaleSprite(body_, BodyScale() - kSquash * w, BodyScale() + kStretch * w);
    return false;
}

void TailEffectGumoTask::Park() {
    FireEffectTask::Park();
    HideSprite(body_);
}

void TailEffectGumoTask::PlaceBodyStraight(float scale, uint8_t alpha) {
    growth_ = std::min(growth_ + 1, kGrowthFrames);
    if (body_ == nullptr) return;
    const TrailPoint& head = points_[0];
    if (head.t > static_cast<float>(flightTime_)) {
        body_->SetVisible(false);
        return;
    }
    PlaceSprite(body_, {head.x, head.y});
    body_->SetDepth(head.z);
    body_->SetRotation(0);
    ScaleSprite(body_, scale, scale);
    body_->SetAlpha(alpha);
}

void TailEffectKlotTask::CreateDraw(const TailLaunch& launch) {
    TailEffectTask::CreateDraw(launch);
    growth_ = 0;
    spin_ = 0;
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    const KlotanSceneDisplays* displays = scene != nullptr ? scene->GetKlotanDisplays() : nullptr;
    if (displays == nullptr) return;
    const CellRect cell = displays->GetBlockCell(launch.bodyFlag ? 2 : 1);
    MakeBody(this, body_, displays->GetBlockSkinTexture(), launch.priorities[0], cell, start_,
             {std::floor(cell.width / 2.0f), std::floor(cell.height / 2.0f)});
    ScaleSprite(body_, size_, size_);
    if (body_ != nullptr) body_->SetRotation(0);
}

bool TailEffectKlotTask::StepPath(float s) {
    if (TailEffectTask::StepPath(s)) return true;
    growth_ = std::min(growth_ + 1, kGrowthFrames);
    TurnAndPlaceBody(kSpin, static_cast<float>(growth_) / static_cast<float>(kGrowthFrames) * size_, kFireOpaque);
    return false;
}

void TailEffectKlotTask::Park() {
    FireEffectTask::Park();
    HideSprite(body_);
}

void TailEffectKlotTask::TurnAndPlaceBody(uint16_t spin, float scale, uint8_t alpha) {
    spin_ = static_cast<uint16_t>(spin_ + spin);
    if (body_ == nullptr) return;
    const TrailPoint& head = points_[0];
    if (head.t > static_cast<float>(flightTime_)) {
        body_->SetVisible(false);
        return;
    }
    body_->SetRotation(spin_);
    PlaceSprite(body_, {head.x, head.y});
    body_->SetDepth(head.z);
    ScaleSprite(body_, scale, scale);
    body_->SetAlpha(alpha);
}

FireEffectGumoTask::FireEffectGumoTask(TaskBase* parent, uint8_t playerIndex, uint32_t colour, int32_t kind)
    : TailEffectGumoTask(parent, kind, playerIndex, colour) {}

CellRect FireEffectGumoTask::BodyCell(bool /*bodyFlag*/) const {
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    const int32_t skin = scene != nullptr ? scene->GetSkinState().GetSkin() : 0;
    return GetCellTableNormal(skin)[GetObjSpriteCell(static_cast<int32_t>(GetColour()))];
}

FireEffectKlotTask::FireEffectKlotTask(TaskBase* parent, uint8_t playerIndex, uint32_t colour, int32_t kind)
    : TailEffectKlotTask(parent, kind, playerIndex, colour) {}

// --- Big-bang attacks -----------------------------------------------------------------------

FireEffectBigBangGumoTask::FireEffectBigBangGumoTask(TaskBase* parent, uint8_t playerIndex, Vec2 start,
                                                     const Vec2* target, uint8_t flight, float startSize,
                                                     float endSize)
    : FireEffectGumoTask(parent, playerIndex, BigBangColour(playerIndex)) {
    LaunchBigBang(start, target, flight, startSize, endSize, false);
}

bool FireEffectBigBangGumoTask::StepPath(float s) {
    float size = 0.0f;
    uint8_t alpha = 0;
    if (StepBigBang(s, true, &size, &alpha)) return true;
    PlaceBodyStraight(size, alpha);
    return false;
}

FireEffectBigBangKlotTask::FireEffectBigBangKlotTask(TaskBase* parent, uint8_t playerIndex, Vec2 start,
                                                     const Vec2* target, uint8_t flight, float startSize,
                                                     float endSize)
    : FireEffectKlotTask(parent, playerIndex, BigBangColour(playerIndex)) {
    LaunchBigBang(start, target, flight, startSize, endSize, true);
}

bool FireEffectBigBangKlotTask::StepPath(float s) {
    float size = 0.0f;
    uint8_t alpha = 0;
    if (StepBigBang(s, false, &size, &alpha)) return true;
    growth_ = std::min(growth_ + 1, kGrowthFrames);
    TurnAndPlaceBody(kSpin, size, alpha);
    return false;
}

// --- Launches -------------------------------------------------------------------------------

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
    constexpr uint32_t kLevelBase = 4;
    return WithTrail(start, target, std::min<uint32_t>(power + kLevelBase, TailEffectTask::kMaxLevel), flight, size,
                     colour);
}

}  // namespace Gumo::P2P
