#include "src/overlay/gumo2p/effect/gumo2p_fever_mode.h"

#include <cmath>

#include "src/game/gumo/field/gumo_field_rush.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/graphic/sprite.h"
#include "src/overlay/gumo2p/effect/effect_2p.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/field/scene_port_2p.h"
#include "src/overlay/gumo2p/field/named_texture.h"
#include "src/system/table_sin_cos.h"
#include "src/ui/outgame_context.h"

namespace Gumo::P2P {
namespace {

constexpr const char* kFeverTextures[FeverMode2P::kColours] = {"gumo2p_bg_sp00_b", "gumo2p_bg_sp00_r", "gumo2p_bg_sp00_g",
                                                               "gumo2p_bg_sp00_y", "gumo2p_bg_sp00_p"};
constexpr uint8_t kFeverTints[FeverMode2P::kColours][3] = {
    {160, 160, 255}, {255, 160, 160}, {160, 255, 160}, {255, 255, 160}, {255, 160, 255}};
constexpr float kHalfWidth = 200.0f;
constexpr float kHalfHeight = 362.5f;
constexpr float kOuterReach = 1.5f;
constexpr float kInnerReach = 0.25f;
constexpr float kLaunchSpeed = 3.0f;
constexpr uint32_t kScrollScale = 4096;
constexpr uint16_t kRingStep = 65536 / 16;

// The field of a player in fever time (null when the player is not).
const Field::RushField* FeverField(const Field2PBase& display) {
    const Player::GumoPlayerBase* player = display.GetPlayer();
    const auto* field = player != nullptr ? dynamic_cast<const Field::RushField*>(player->GetField()) : nullptr;
    return field != nullptr && field->IsRushActive() ? field : nullptr;
}

uint32_t PlayerFrame(TaskBase* player) {
    const auto* rules = static_cast<const Player::GumoPlayerBase*>(player);
    return rules != nullptr ? rules->GetFrameCount() : 0;
}

}  // namespace

FeverTimeAddEffTask::FeverTimeAddEffTask(TaskBase* target, Field2PBase* from, Field2PBase* to, float frames)
    : TaskBase(kTaskGroup, target), targetPlayer_(target) {
    const float n = frames > 0.0f ? frames : 1.0f;
    endTime_ = static_cast<float>(PlayerFrame(target)) + n;
    start_ = from->GetAnchor();
    position_ = start_;
    target_ = {to->GetReferencePoint().x, to->GetReferencePoint().y};
    const Vec2& scale = from->GetScale();
    velocity_ = {((to->GetDisplaySlot() & 1u) != 0 ? kLaunchSpeed : -kLaunchSpeed) * scale.x, -kLaunchSpeed * scale.y};
    acceleration_ = {2.0f * ((target_.x - start_.x) - velocity_.x * n) / (n * n),
                     2.0f * ((target_.y - start_.y) - velocity_.y * n) / (n * n)};
    sprite_ = MakeEffectSprite(this, EffectTexture(Effect2PBase::kEffectTexture), kPriority, GetEffectRect(kOrbRect).values,
                               start_, kBlendAdditive);
    ScaleSprite(sprite_, scale.x, scale.y);
}

void FeverTimeAddEffTask::Update() {
    if (Step(MatchSpeed(), PlayerFrame(targetPlayer_))) TaskBase::Kill(this);
}

bool FeverTimeAddEffTask::Step(float s, uint32_t targetFrame) {
    if (static_cast<float>(targetFrame) >= endTime_) return true;
    elapsed_ += s;
    const float t = elapsed_;
    position_ = {start_.x + velocity_.x * t + acceleration_.x * t * t * 0.5f,
                 start_.y + velocity_.y * t + acceleration_.y * t * t * 0.5f};
    PlaceSprite(sprite_, position_);
    return false;
}

FeverBackgroundDraw::FeverBackgroundDraw(FeverMode2P* owner)
    : DrawList::Obj(owner, DualScreen::GetCurrentScreen()), mode_(owner) {
    SetPriority(kPriority);
}

void FeverBackgroundDraw::Draw(void* /*context*/) {
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    if (scene == nullptr) return;
    for (uint32_t p = 0; p < ScenePort2P::kMaxFields; ++p) {
        const Field2PBase* display = scene->GetField(static_cast<int32_t>(p));
        if (display != nullptr) mode_->DrawFeverBackground(*display);
    }
}

FeverMode2P::FeverMode2P(TaskBase* scene) : FeverMode2P(scene, TunnelDraw::kOwnDrawObject) {}

FeverMode2P::FeverMode2P(TaskBase* scene, TunnelDraw tunnel) : FeverMode(scene), scene_(scene) {
    ReloadTextures();
    if (tunnel == TunnelDraw::kOwnDrawObject) new FeverBackgroundDraw(this);
}

FeverMode2P::~FeverMode2P() {
    for (ResTex*& texture : textures_) {
        delete texture;
        texture = nullptr;
    }
}

void FeverMode2P::ReloadTextures() {
    for (uint32_t i = 0; i < kColours; ++i) {
        delete textures_[i];
        textures_[i] = LoadNamedTexture(this, kFeverTextures[i]);
    }
}

void FeverMode2P::GetFeverColour(uint32_t index, float rgb[3]) {
    const uint8_t* tint = kFeverTints[index % kColours];
    for (uint32_t c = 0; c < 3; ++c) rgb[c] = static_cast<float>(tint[c]) / 255.0f;
}

void FeverMode2P::ShowFeverBonusTime(uint32_t fromPlayer, uint32_t toPlayer, float frames) {
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    Manager* manager = Manager::GetCurrent();
    if (scene == nullptr || manager == nullptr) return;
    Field2PBase* from = scene->GetField(static_cast<int32_t>(fromPlayer));
    Field2PBase* to = scene->GetField(static_cast<int32_t>(toPlayer));
    TaskBase* target = manager->GetPlayer(toPlayer, kRulesPlayerSelector);
    if (from != nullptr && to != nullptr && target != nullptr) new FeverTimeAddEffTask(target, from, to, frames);
}

void FeverMode2P::OnFeverTimeAdded(uint32_t playerIndex, uint32_t /*frames*/) {
    if (Effect::Base* effect = Effect::Base::GetCurrent()) effect->RequestFeverTimeAdd(static_cast<uint8_t>(playerIndex), {});
}

void FeverMode2P::BuildRings(RingBuffer& rings, float width, uint32_t scrollU, uint32_t scrollV, Vec2 centre,
                             Vec2 cellSize) {
    const auto w = static_cast<uint64_t>(width > 1.0f ? width : 1.0f);
    const auto uOffset = static_cast<float>(static_cast<uint64_t>(scrollU) * kScrollScale % w);
    const auto vOffset = static_cast<float>(static_cast<uint64_t>(scrollV) * kScrollScale % w);
    for (uint32_t k = 0; k < kRingPoints; ++k) {
        const auto angle = static_cast<uint16_t>(k * kRingStep);
        const float c = Platform::TableCos(angle);
        const float s = Platform::TableSin(angle);
        const Vec2 outer{kHalfWidth - c * kHalfWidth * kOuterReach, kHalfHeight - s * kHalfHeight * kOuterReach};
        const Vec2 inner{centre.x * cellSize.x + kHalfWidth - c * kHalfWidth * kInnerReach,
                         centre.y * cellSize.y + kHalfHeight - s * kHalfHeight * kInnerReach};
        const float u = static_cast<float>(k) * width / 4.0f + uOffset;
        for (uint32_t r = 0; r < kRings; ++r) {
            const float f = static_cast<float>(r) / 3.0f;
            RingVertex& vertex = rings[r * kRingPoints + k];
            vertex = {outer.x + (inner.x - outer.x) * f, outer.y + (inner.y - outer.y) * f, 0.0f, u,
                      f * 3.0f * width + vOffset, 1.0f - static_cast<float>(r * r) / 9.0f};
        }
    }
}

void FeverMode2P::DrawFeverBackground(const Field2PBase& display) {
    if (FeverField(display) == nullptr || !BeginFieldDrawScaled(display, {0.0f, 0.0f})) return;
    DrawFeverTunnel(display);
    app::ui::OutgameContext::CurrentGraphic()->PopMatrix(1);
}

void FeverMode2P::DrawFeverTunnel(const Field2PBase& display) {
    const Field::RushField* field = FeverField(display);
    if (field == nullptr) return;
    const uint32_t colour = field->GetCurrentPattern() % kColours;
    ResTex* texture = textures_[colour];
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    float rgb[3];
    GetFeverColour(colour, rgb);
    const FieldDrawFrame& frame = display.GetInnerRect();
    g.BindTexture(nullptr);
    g.SetColor(rgb[0], rgb[1], rgb[2]);
    g.SetAlpha(1.0f);
    g.DrawRect(0.0f, 0.0f, 0.0f, frame.fieldSize.x, frame.fieldSize.y);
    if (texture != nullptr && texture->GetNativeTexture() != nullptr) {
        // The rules keep no centre of their own: the tunnel closes on the middle of the field.
        BuildRings(rings_, static_cast<float>(texture->GetWidth()), field->GetScrollPos1(), field->GetScrollPos2(), {},
                   frame.cellSize);
        g.BindTexture(texture);
        for (uint32_t r = 0; r + 1 < kRings; ++r) {
            g.Begin(0);
            for (uint32_t k = 0; k < kRingPoints; ++k) {
                for (uint32_t side = 0; side < 2; ++side) {
                    const RingVertex& v = rings_[(r + side) * kRingPoints + k];
                    g.SetAlpha(v.alpha);
                    g.TexCoordTexels(v.u, v.v);
                    g.Vertex3(v.x, -v.y, v.z);
                }
            }
            g.End();
        }
        g.BindTexture(nullptr);
    }
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.SetAlpha(1.0f);
}

}  // namespace Gumo::P2P
