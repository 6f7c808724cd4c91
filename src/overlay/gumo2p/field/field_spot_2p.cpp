#include "src/overlay/gumo2p/field/field_spot_2p.h"

#include <cmath>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/operate_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/overlay/gumo2p/field/match_speed.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/field/scene_port_2p.h"
#include "src/overlay/gumo2p/field/named_texture.h"
#include "src/ui/outgame_context.h"

namespace Gumo::P2P {
namespace {

constexpr const char* kSpotTexture = "spot_light";
constexpr uint32_t kSlotBits[3] = {5, 6, 7};
constexpr float kLightRect[4] = {300, 276, 148, 132};
constexpr float kLightDepth = -5.0f;
constexpr float kBeamApexY = 160.0f;
constexpr float kBeamSpread = 0.6f;
constexpr uint16_t kBeamTurn = 0xE400;
constexpr float kRadiansPerUnit = 6.283185307f / 65536.0f;
constexpr uint32_t kCompareAlways = 1;
constexpr uint32_t kCompareGreaterEqual = 7;
constexpr uint32_t kBlendNone = 0;
constexpr int32_t kFirstVisibleRow = 3;
constexpr int32_t kSpotWallColumns = 1;
constexpr uint32_t kStateErasing = 4;
constexpr uint32_t kStateFalling = 2;
constexpr uint32_t kPieceShown = 1;
constexpr uint32_t kPieceHolding = 3;
constexpr uint32_t kPieceFading = 4;

// Half extents of a light by its size class, in cells; other classes draw nothing.
bool LightExtents(uint32_t sizeClass, Vec2* half) {
    switch (sizeClass) {
        case 1: *half = {1.2f, 1.2f}; return true;
        case 2: *half = {0.8f, 1.6f}; return true;
        case 3:
        case 4: *half = {1.6f, 1.6f}; return true;
        default: return false;
    }
}

}  // namespace

FieldSpot2PBase::FieldSpot2PBase(Field2PBase* display)
    : DrawList::Obj(display, display->GetScreen()),
      display_(display),
      slotMask_(1u << (kSlotBits[display->GetDisplaySlot() % 3] - 1)) {
    texture_ = LoadNamedTexture(display, kSpotTexture);
    SetPriority(kPriority);
    DrawList::Obj::SetVisible(false);
}

void FieldSpot2PBase::SetOn(bool on, bool resetBeam) {
    on_ = on ? 1 : 0;
    if (resetBeam) {
        beamAngle_ = 0;
        beamReturning_ = 0;
    }
    SetVisible(on);
}

void FieldSpot2PBase::SetSpotLight(bool on, int32_t frames) {
    if (on) {
        framesLeft_ = frames;
        if (on_ == 0) timed_ = 1;
    }
    SetOn(on, false);
}

bool FieldSpot2PBase::TickTimer() {
    if (timed_ == 0) return false;
    if (framesLeft_ < 1) {
        SetOn(false, true);
        return true;
    }
    --framesLeft_;
    return false;
}

bool FieldSpot2PBase::IsActive() const {
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    const Manager* manager = Manager::GetCurrent();
    return on_ != 0 && scene != nullptr && !scene->IsPauseMenuShown() && manager != nullptr && manager->IsPlaying();
}

void FieldSpot2PBase::StepBeam(float time) {
    sweepTime_ += time;
    while (sweepTime_ >= 1.0f) {
        sweepTime_ -= 1.0f;
        if (beamReturning_ == 0) {
            beamAngle_ = static_cast<uint16_t>(beamAngle_ + kBeamStep);
            if (beamAngle_ >= kBeamTop) {
                beamAngle_ = kBeamTop;
                beamReturning_ = 1;
            }
        } else {
            beamAngle_ = beamAngle_ > kBeamStep ? static_cast<uint16_t>(beamAngle_ - kBeamStep) : 0;
            if (beamAngle_ == 0) beamReturning_ = 0;
        }
    }
}

bool FieldSpot2PBase::BeginDraw() {
    if (!BeginFieldDrawScaled(*display_, {0.0f, 0.0f})) return false;
    BeginMask();
    return true;
}

void FieldSpot2PBase::BeginMask() {
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.SetBlendMode(kBlendNone);
    g.SetAlpha(1.0f);
    g.SetColor(0.0f, 0.0f, 0.0f);
    g.SetColorMask(false, false, false, false);
    g.SetDepthState(true, true, kCompareAlways);
    g.SetAlphaTest(true, 0);
}

void FieldSpot2PBase::EndDraw() {
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.SetColorMask(true, true, true, true);
    g.SetDepthState(false, false, kCompareAlways);
    g.SetAlphaTest(false, 0);
    g.SetColor(1.0f, 1.0f, 1.0f);
    g.PopMatrix(1);
}

void FieldSpot2PBase::ClearDepth() {
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.SetAlphaTest(false, 0);
    g.BindTexture(nullptr);
    const Vec2& size = display_->GetInnerRect().fieldSize;
    g.DrawRect(0.0f, 0.0f, 0.0f, size.x, size.y);
    g.SetAlphaTest(true, 1);
}

void FieldSpot2PBase::DrawSweepLight(float time) {
    StepBeam(time);
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    const Vec2& size = display_->GetInnerRect().fieldSize;
    const float length = std::sqrt(size.x * size.x + (size.y + kBeamApexY) * (size.y + kBeamApexY));
    g.BindTexture(nullptr);
    g.PushMatrix();
    // The apex stands above the field; the beam points down from it.
    g.Translate(size.x * 0.5f, kBeamApexY, 0.0f);
    g.RotateZ(-static_cast<float>(static_cast<uint16_t>(beamAngle_ + kBeamTurn)) * kRadiansPerUnit);
    g.Begin(0);
    g.Vertex3(0.0f, 0.0f, kLightDepth);
    g.Vertex3(-kBeamSpread * size.x, -length, kLightDepth);
    g.Vertex3(kBeamSpread * size.x, -length, kLightDepth);
    g.End();
    g.PopMatrix(1);
}

void FieldSpot2PBase::DrawDarkness() {
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.SetColorMask(true, true, true, true);
    g.SetDepthState(true, false, kCompareGreaterEqual);
    g.SetAlphaTest(false, 0);
    g.BindTexture(nullptr);
    g.SetColor(0.0f, 0.0f, 0.0f);
    const Vec2& size = display_->GetInnerRect().fieldSize;
    g.DrawRect(0.0f, 0.0f, 0.0f, size.x, size.y);
}

FieldSpot2P::FieldSpot2P(Field2PBase* display) : FieldSpot2PBase(display) { Reset(); }

void FieldSpot2P::Reset() {
    const Player::GumoPlayerBase* player = display_->GetPlayer();
    rules_ = player != nullptr ? player->GetField() : nullptr;
    pieceState_ = 0;
    pieceTimer_ = 0;
    pieceLevel_ = 0.0f;
    ResetAllLights();
}

void FieldSpot2P::ResetAllLights() {
    for (Light& light : lights_) ResetLight(light);
}

const FieldSpot2P::Light* FieldSpot2P::GetLight(int32_t column, int32_t row) const {
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return nullptr;
    return &lights_[static_cast<size_t>(column + row * kColumns)];
}

void FieldSpot2P::SetLight(int32_t column, int32_t row, Vec2 position, uint8_t sizeClass, uint16_t angle,
                           uint32_t kind) {
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return;
    Light& light = lights_[static_cast<size_t>(column + row * kColumns)];
    if (kind == kFadingIn) {
        if (light.state == kFadingIn) return;
        if (light.state == kHolding) {
            light.timer += kFadeFrames;
        } else if (light.state == kFadingOut) {
            light.timer = kFadeFrames - light.timer;
        } else {
            light.timer = kFadeFrames;
            light.level = 0.0f;
        }
        light.state = kFadingIn;
    } else {
        if (light.state != kFree) return;
        if (kind == kReserved) {
            light.timer = 2 * kFadeFrames;
            light.level = 0.0f;
        } else {
            light.level = 1.0f;
            light.timer = kFadeFrames;
        }
        light.state = kind;
    }
    light.sizeClass = sizeClass;
    light.angle = angle;
    light.position = position;
}

void FieldSpot2P::UpdateLights(bool draw) {
    for (Light& light : lights_) {
        switch (light.state) {
            case kReserved:
                if (--light.timer <= 0) ResetLight(light);
                break;
            case kFadingIn:
                --light.timer;
                light.level = 1.0f - static_cast<float>(light.timer) / kFadeFrames;
                if (light.timer <= 0) {
                    light.state = kHolding;
                    light.timer = kFadeFrames;
                }
                break;
            case kHolding:
                if (--light.timer <= 0) {
                    light.state = kFadingOut;
                    light.timer = kFadeFrames;
                }
                break;
            case kFadingOut:
                --light.timer;
                light.level = static_cast<float>(light.timer) / kFadeFrames;
                if (light.timer <= 0) ResetLight(light);
                break;
            default:
                break;
        }
        if (draw && light.state != kFree) DrawLight(light.position, light.sizeClass, light.angle, light.level);
    }
}

void FieldSpot2P::DrawLight(Vec2 position, uint32_t sizeClass, uint16_t angle, float level) {
    Vec2 half;
    if (!LightExtents(sizeClass, &half)) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.PushMatrix();
    g.Translate(position.x * cellSize_.x + cellSize_.x * 0.5f, -(position.y * cellSize_.y + cellSize_.y * 0.5f), 0.0f);
    g.RotateZ(-static_cast<float>(angle) * kRadiansPerUnit);
    if (level != 1.0f) g.Scale(level, level, 1.0f);
    g.BindTexture(texture_);
    const float hx = half.x * cellSize_.x;
    const float hy = half.y * cellSize_.y;
    g.DrawTexBox(-hx, -hy, hx, hy, kLightDepth, kLightRect[0], kLightRect[1], kLightRect[2], kLightRect[3]);
    g.BindTexture(nullptr);
    g.PopMatrix(1);
}

void FieldSpot2P::DrawPieceLight() {
    const Player::GumoPlayerBase* player = display_->GetPlayer();
    Operate::IOperate* operate = player != nullptr ? player->GetOperate() : nullptr;
    if (operate == nullptr || operate->GetPartCount() == 0) return;
    const uint32_t parts = operate->GetPartCount();
    if (operate->IsPieceActive()) {
        Vec2 centre;
        for (uint32_t i = 0; i < parts; ++i) {
            const Gumo::Obj::GumoObjBase* part = operate->GetPart(i);
            if (part == nullptr) continue;
            centre.x += part->GetPosition().x / static_cast<float>(parts);
            centre.y += part->GetPosition().y / static_cast<float>(parts);
        }
        if (pieceState_ == 0) pieceState_ = kPieceShown;
        DrawLight({centre.x, centre.y - kFirstVisibleRow}, parts,
                  static_cast<uint16_t>(operate->GetRotation()), 1.0f);
        return;
    }
    if (pieceState_ == 0) return;
    const Gumo::Obj::GumoObjBase* first = operate->GetPart(0);
    if (first == nullptr || first->GetRow() < kFirstVisibleRow) return;
    if (pieceState_ == kPieceShown) {
        for (uint32_t i = 0; i < parts; ++i) {
            const Gumo::Obj::GumoObjBase* part = operate->GetPart(i);
            if (part == nullptr || part->GetRow() < kFirstVisibleRow) continue;
            const Vec2 p = part->GetPosition();
            SetLight(part->GetColumn() - kSpotWallColumns, part->GetRow() - kFirstVisibleRow,
                     {p.x, p.y - kFirstVisibleRow}, 1, 0, kReserved);
        }
        pieceState_ = kPieceHolding;
        pieceTimer_ = kFadeFrames;
        pieceLevel_ = 1.0f;
    } else if (pieceState_ == kPieceHolding) {
        if (--pieceTimer_ <= 0) {
            pieceState_ = kPieceFading;
            pieceTimer_ = kFadeFrames;
        }
    } else if (pieceState_ == kPieceFading) {
        --pieceTimer_;
        pieceLevel_ = static_cast<float>(pieceTimer_) / kFadeFrames;
        if (pieceTimer_ <= 0) {
            pieceState_ = 0;
            return;
        }
    }
    const Vec2 p = first->GetPosition();
    DrawLight({p.x, p.y - kFirstVisibleRow}, parts, 0, pieceLevel_);
}

void FieldSpot2P::DrawFieldLights() {
    if (rules_ == nullptr) return;
    for (int32_t c = 0; c < static_cast<int32_t>(rules_->GetColumnCount()); ++c) {
        Gumo::Obj::GumoObjBase* const* objects = rules_->GetColumnObjects(c);
        for (uint8_t i = 0; objects != nullptr && i < rules_->GetColumnObjectCount(c); ++i) {
            const Gumo::Obj::GumoObjBase* o = objects[i];
            if (o == nullptr || o->GetRow() < kFirstVisibleRow) continue;
            const int32_t column = o->GetColumn() - kSpotWallColumns;
            const int32_t row = o->GetRow() - kFirstVisibleRow;
            const Vec2 p{o->GetPosition().x, o->GetPosition().y - kFirstVisibleRow};
            if (o->GetState() == kStateErasing && o->GetPrevState() != kStateErasing) {
                SetLight(column, row, p, 1, 0, kFadingIn);
            } else if (o->GetState() == kStateFalling) {
                const Light* reserved = GetLight(column, row);
                float level = 1.0f;
                if (reserved != nullptr && reserved->state == kReserved) {
                    const float d = p.y - reserved->position.y;
                    if (d < 1.0f) level = (d + 1.0f) * 0.5f;
                }
                DrawLight(p, 1, 0, level);
            } else if (o->GetPrevState() == kStateFalling) {
                SetLight(column, row, p, 1, 0, kHolding);
            }
        }
    }
}

void FieldSpot2P::Draw(void* /*context*/) {
    if (!IsActive() || (rules_ != nullptr && rules_->IsEntering()) || !BeginDraw()) return;
    ClearDepth();
    cellSize_ = display_->GetInnerRect().cellSize;
    DrawPieceLight();
    DrawFieldLights();
    UpdateLights(true);
    DrawSweepLight(MatchSpeed());
    DrawDarkness();
    EndDraw();
}

}  // namespace Gumo::P2P
