#include "src/game/gumo/obj/gumo_obj_base.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_sprite_table.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/system/param_edit.h"

namespace Gumo::Obj {
namespace {

// Sine by a Taylor series evaluated at compile time, so the table is fixed data.
constexpr double ConstSin(double x) {
    constexpr double kPi = 3.14159265358979323846;
    while (x > kPi) x -= 2 * kPi;
    while (x < -kPi) x += 2 * kPi;
    double term = x;
    double sum = x;
    for (int n = 1; n < 12; ++n) {
        term *= -x * x / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

constexpr std::array<float, 4096> MakeSineTable() {
    std::array<float, 4096> table{};
    for (int i = 0; i < 4096; ++i) {
        const double v = ConstSin(i * 2 * 3.14159265358979323846 / 4096);
        const long rounded = static_cast<long>(v * 1000 + (v >= 0 ? 0.5 : -0.5));
        table[i] = static_cast<float>(rounded) / 1000.0f;
    }
    return table;
}

constexpr std::array<float, 4096> kSineTable = MakeSineTable();

}  // namespace

float WobbleSine(uint16_t angle) { return kSineTable[angle >> 4]; }

float ReadRealTunable(const char* name, float fallback) {
    ParamEdit::Entry* entry = ParamEdit::FindParameter(ParamEdit::GetParameterList(),
                                                       HashTunableName(name), ParamEdit::kTypeReal);
    return entry ? entry->value->real : fallback;
}

int32_t ReadIntTunable(const char* name, int32_t fallback) {
    ParamEdit::Entry* entry = ParamEdit::FindParameter(ParamEdit::GetParameterList(),
                                                       HashTunableName(name), ParamEdit::kTypeInteger);
    return entry ? entry->value->integer : fallback;
}

GumoObjBase::GumoObjBase(Field::GumoFieldBase* field, int32_t column, int32_t row, int32_t tallField)
    : row_(static_cast<int8_t>(row)),
      field_(field),
      column_(static_cast<int8_t>(column)),
      firstVisibleRow_(tallField ? 4 : 3) {
    x_ = static_cast<float>(column - 1);
    y_ = static_cast<float>(row - firstVisibleRow_);
    drawX_ = x_;
    drawY_ = y_;
    ChooseStepFunctions(false);
    eraseSpeedRatio_ = ReadRealTunable("GumoEraseSpeedRatio", eraseSpeedRatio_);
    ojamaEraseSpeedRatio_ = ReadRealTunable("OjamaGumoEraseSpeedRatio", ojamaEraseSpeedRatio_);
    groundAnimSpeedRatio_ = ReadRealTunable("GroundAnimSpeedRatio", groundAnimSpeedRatio_);
}

float GumoObjBase::NormalSpeed() const { return field_ ? field_->GetNormalSpeed() : 1.0f; }

float GumoObjBase::GetEraseSpeed() const { return NormalSpeed() * eraseSpeedRatio_; }

float GumoObjBase::GetGroundAnimSpeed() const { return NormalSpeed() * groundAnimSpeedRatio_; }

void GumoObjBase::ChooseStepFunctions(bool classic) {
    Disturb();
    if (classic) {
        lookStep_ = LookStep::kReset;
    } else {
        const bool squash = field_ && field_->GetLookStepIndex() == 1;
        lookStep_ = squash ? LookStep::kSquash : LookStep::kWobble;
    }
    const Player::GumoPlayerBase* player = field_ ? field_->GetPlayer() : nullptr;
    const bool stackRule = player && player->GetRuleBlock()->Has(kRuleStackSquash);
    if (stackRule) {
        stackStep_ = classic ? StackStep::kClassic : StackStep::kStack;
    } else {
        stackStep_ = StackStep::kReset;
    }
}

bool GumoObjBase::Update() { return RunBaseUpdate(); }

std::array<uint32_t, 29> GumoObjBase::UpdateWrites() const {
    const auto bits = [](float value) { return std::bit_cast<uint32_t>(value); };
    return {state_, prevState_, stateChanged_, settled_, spriteCell_, objFlags_,
            static_cast<uint32_t>(column_), static_cast<uint32_t>(row_), bits(fallGlow_), bits(x_), bits(y_),
            bits(drawX_), bits(drawY_), bits(scaleX_), bits(scaleY_), bits(drawScaleX_), bits(drawScaleY_),
            bits(stackSquash_), bits(stretch_), bits(stretchFloor_), bits(bounce_), bits(wobbleAmp_),
            bits(wobbleOffset_), wobblePhase_, squashRest_.stamp, squashRest_.columnStamp, bits(squashRest_.squash),
            static_cast<uint32_t>(static_cast<uint8_t>(squashRest_.column)) |
                static_cast<uint32_t>(static_cast<uint8_t>(squashRest_.row)) << 8,
            bits(timer_)};
}

std::array<uint32_t, 29> GumoObjBase::UpdateWritesFaded() const {
    constexpr size_t kGlowWord = 8;
    std::array<uint32_t, 29> writes = UpdateWrites();
    const float faded = fallGlow_ > 0.0f ? fallGlow_ - kFallGlowFade : fallGlow_;
    writes[kGlowWord] = std::bit_cast<uint32_t>(faded);
    return writes;
}

void GumoObjBase::SetNoLink(uint16_t value) {
    noLink_ = value;
    if (field_) field_->NoteObjectChanged();
}

void GumoObjBase::SetSettledFlag(bool settled) {
    Disturb();
    settled_ = settled ? 1 : 0;
    if (field_) field_->NoteObjectChanged();
}

void GumoObjBase::SetState(uint32_t state) {
    Disturb();
    prevState_ = state_;
    stateChanged_ = 1;
    if (stepFn_ && state_ == state) return;
    // A falling object weighs on nothing below it: the stacks under it change.
    if (field_ && IsFalling() != (state == kObjFalling || state == kObjFalling2)) field_->NoteFallStateChangedOf(*this);
    const bool wasStanding = IsStanding();
    const uint8_t wasSettled = settled_;
    state_ = state;
    switch (state) {
        case kObjIdle:
            settled_ = 1;
            stepFn_ = nullptr;
            OnEnterIdle();
            break;
        case kObjLanding:
            settled_ = 1;
            stepFn_ = &GumoObjBase::StepLanding;
            OnLand();
            break;
        case kObjFalling:
            settled_ = 0;
            stepFn_ = &GumoObjBase::StepFall;
            OnFall();
            break;
        case kObjErasing:
            settled_ = 0;
            stepFn_ = &GumoObjBase::StepErase;
            OnErase();
            break;
        case kObjFlyingOff:
            settled_ = 0;
            stepFn_ = &GumoObjBase::StepFlyOff;
            OnFlyOff();
            break;
        case kObjGone:
        case kObjGoneKept:
            settled_ = 0;
            stepFn_ = nullptr;
            break;
        default:
            break;
    }
    if (field_ && (wasSettled != settled_ || wasStanding != IsStanding())) field_->NoteObjectChanged();
}

void GumoObjBase::Squash(float amount) {
    Disturb();
    if (NormalSpeed() > 0.0f) stretch_ = std::max(stretch_ - amount, 0.02f);
    else stretchFloor_ = std::max(stretchFloor_ - amount, 0.02f);
}

void GumoObjBase::RaiseWobble(float value) {
    Disturb();
    wobbleAmp_ = std::max(wobbleAmp_, value);
}

void GumoObjBase::DisturbResting() {
    rest_ = 0;
    NoteRestingTouched();
}

void GumoObjBase::NoteRestingTouched() {
    if (field_) field_->NoteCellTouched(column_, row_);
}

void GumoObjBase::SetPieceColor(uint32_t kind) {
    TouchRestingColumn();  // a blinking object at rest takes the field's sprite cell each frame
    kind_ = kind;
    spriteCell_ = GetObjSpriteCell(static_cast<int32_t>(kind));
}

void GumoObjBase::OnFall() {
    field_->Unlink(this);
    OnFallStart();
    fallGlow_ = 1.0f;
    fallSpeed_ = field_->GetFallStartSpeed();
    fallAccel_ = field_->GetFallAcceleration();
    timer_ = 0.0f;
    animCounter_ = 0.0f;
    MarkFallStart();
    if (NormalSpeed() >= 0.0f) targetY_ = y_;
}

void GumoObjBase::StepFall() {
    field_->RemoveObject(this);
    const float s = NormalSpeed();
    if (s < 0.0f) {
        StepToTargetHeight();
        return;
    }
    if (delay_ > 0.0f) {
        delay_ -= s;
    } else {
        y_ += fallSpeed_ * s;
        fallSpeed_ = std::min(fallSpeed_ + fallAccel_ * s, 0.5f);
    }
    field_->PlaceObject(this);
    if (field_->IsSupported(this)) SetState(kObjLanding);
}

void GumoObjBase::StepToTargetHeight() {
    const float s = NormalSpeed();
    y_ = std::max(y_ + s * fallSpeed_, targetY_);
    field_->SettleObject(this);
    if (y_ <= targetY_) {
        SetState(kObjIdle);
        field_->LinkWithNeighbours(this);
    }
}

void GumoObjBase::OnLand() {
    if (row_ >= field_->GetFloatCheckRow() && IsVisible()) {
        field_->LinkWithNeighbours(this);
        y_ = static_cast<float>(row_ - firstVisibleRow_);
        if (NormalSpeed() > 0.0f) {
            field_->PlayCueOnce(column_, row_, 1.0f, landingCue_);
            timer_ = 0.0f;
        } else {
            phase_ = 0;
            timer_ = 10.0f;
        }
        return;
    }
    SetState(kObjGone);
}

void GumoObjBase::StepLanding() {
    const float s = GetGroundAnimSpeed();
    if (s < 0.0f) {
        ReverseLanding();
        return;
    }
    timer_ += s;
    if (timer_ < 5.0f) {
        bounce_ = std::max(bounce_ - s * 0.1f, 0.5f);
    } else if (timer_ < 10.0f) {
        bounce_ = std::min(bounce_ + s * 0.16f, 1.3f);
    } else {
        bounce_ -= s * 0.075f;
        if (bounce_ <= 1.0f) {
            bounce_ = 1.0f;
            SetState(kObjIdle);
        }
    }
}

void GumoObjBase::ReverseLanding() {
    const float s = GetGroundAnimSpeed();
    if (phase_ == 0) {
        if (delay_ > 0.0f) {
            delay_ += s;
            if (delay_ > 0.0f) return;
        }
        field_->PlayCueOnce(column_, row_, 1.0f, landingCue_);
        phase_ = 1;
    }
    if (timer_ < 10.0f) {
        timer_ += s;
        if (timer_ < 5.0f) {
            bounce_ -= s * 0.1f;
            if (bounce_ > 1.0f) {
                bounce_ = 1.0f;
                field_->Unlink(this);
                SetState(kObjFalling);
            }
        } else {
            bounce_ = std::max(bounce_ + s * 0.16f, 0.5f);
        }
    } else {
        bounce_ -= s * 0.075f;
        if (bounce_ > 1.3f) {
            bounce_ = 1.3f;
            timer_ = 9.0f;
        }
    }
}

void GumoObjBase::OnErase() {
    spriteCell_ = GetObjSpriteCellSet2(static_cast<int32_t>(kind_));
    field_->Unlink(this);
    pivotX_ = scaleX_ / 2;
    pivotY_ = scaleY_ / 2;
    x_ += pivotX_;
    y_ += pivotY_;
    if (NormalSpeed() >= 0.0f) {
        timer_ = 0.0f;
        phase_ = 0;
    } else {
        phase_ = 1;
        scaleX_ = scaleY_ = 0.5f;
        timer_ = delay_ + 12.0f;
        pivotX_ = scaleX_ / 2;
        pivotY_ = scaleY_ / 2;
    }
}

void GumoObjBase::StepErase() {
    const float s = GetEraseSpeed();
    if (s < 0.0f) {
        ReverseErase();
        return;
    }
    if (phase_ == 0) {
        timer_ += s;
        if (timer_ >= 12.0f) {
            timer_ = 0.0f;
            phase_ = 1;
        }
        return;
    }
    if (phase_ != 1) return;
    if (timer_ < 4.0f) {
        timer_ += s;
        scaleX_ = std::min(scaleX_ + s * 0.0625f, 1.25f);
        scaleY_ = scaleX_;
    } else {
        scaleX_ = std::max(scaleX_ - s * 0.09375f, 0.5f);
        scaleY_ = scaleX_;
        timer_ += s;
        if (timer_ >= delay_ + 12.0f) {
            pivotX_ = scaleX_ * 0.5f;
            pivotY_ = scaleY_ * 0.5f;
            field_->ReportEffect(this);
            SetState(kObjGone);
            return;
        }
    }
    pivotX_ = scaleX_ * 0.5f;
    pivotY_ = scaleY_ * 0.5f;
}

void GumoObjBase::ReverseErase() {
    const float s = NormalSpeed();
    if (phase_ == 1) {
        timer_ += s;
        if (timer_ >= 4.0f) {
            scaleX_ = std::min(scaleX_ - s * 0.09375f, 1.25f);
        } else {
            scaleX_ = std::max(scaleX_ + s * 0.0625f, 1.0f);
            if (timer_ <= 0.0f) {
                phase_ = 0;
                timer_ = 12.0f;
            }
        }
        scaleY_ = scaleX_;
        pivotX_ = scaleX_ * 0.5f;
        pivotY_ = scaleY_ * 0.5f;
        return;
    }
    timer_ += s;
    if (timer_ <= 0.0f) {
        x_ -= pivotX_;
        y_ -= pivotY_;
        pivotX_ = pivotY_ = 0.0f;
        spriteCell_ = GetObjSpriteCell(static_cast<int32_t>(kind_));
        SetState(kObjIdle);
        field_->LinkWithNeighbours(this);
    }
}

namespace {
int32_t CeilDiv(float a, float r) { return static_cast<int32_t>((a + r - 1.0f) / r); }
}  // namespace

int32_t GumoObjBase::GetEraseFramesLeft() {
    const float r = GetEraseSpeed();
    if (r <= 0.0f) return 0;
    if (phase_ == 0) {
        const int32_t first = timer_ < 12.0f ? CeilDiv(12.0f - timer_, r) : 0;
        return first + CeilDiv(delay_ + 12.0f, r);
    }
    if (phase_ == 1) {
        const float left = delay_ + 12.0f - timer_;
        return left > 0.0f ? CeilDiv(left, r) : 0;
    }
    return 0;
}

int32_t GumoObjBase::GetFallFrames(float rows, float wait) {
    const float s = NormalSpeed();
    if (s <= 0.0f) return 0;
    float speed = field_->GetFallStartSpeed();
    const float accel = field_->GetFallAcceleration();
    float y = y_;
    const float end = y_ + rows + 1.0f;
    int32_t steps = 0;
    while (y + scaleY_ < end && steps < 100000) {
        ++steps;
        if (wait > 0.0f) {
            wait -= s;
            continue;
        }
        y += speed * s;
        speed = std::min(speed + accel * s, 0.5f);
    }
    return steps;
}

int32_t GumoObjBase::GetLandingFrames() {
    const float s = GetGroundAnimSpeed();
    if (s <= 0.0f) return 0;
    float timer = 0.0f;
    float bounce = bounce_;
    int32_t steps = 0;
    while (steps < 100000) {
        ++steps;
        timer += s;
        if (timer < 5.0f) {
            bounce = std::max(bounce - s * 0.1f, 0.5f);
        } else if (timer < 10.0f) {
            bounce = std::min(bounce + s * 0.16f, 1.3f);
        } else {
            bounce -= s * 0.075f;
            if (bounce <= 1.0f) break;
        }
    }
    return steps;
}

void GumoObjBase::OnFlyOff() {
    field_->Unlink(this);
    spriteCell_ = GetObjSpriteCellSet2(static_cast<int32_t>(kind_));
    pivotX_ = scaleX_ / 2;
    pivotY_ = scaleY_ / 2;
    x_ += pivotX_;
    y_ += pivotY_;
    const int32_t h = (static_cast<int32_t>(field_->GetColumnCount()) - 2) / 2;
    const int32_t spread = static_cast<int32_t>(field_->Random(static_cast<uint32_t>(2 * h))) - h;
    vx_ = (static_cast<float>(2 * (column_ - h) - 1) - static_cast<float>(spread) / 3.0f) / 16.0f;
    vy_ = static_cast<float>(field_->Random(40)) * -0.01f;
    vr_ = static_cast<float>(field_->Random(20)) * 0.01f;
    int32_t spin = static_cast<int32_t>(field_->Random(4096)) + 4096;
    if (vx_ > 0.0f) spin = -spin;
    spinSpeed_ = static_cast<int16_t>(spin);
    spinRate_ = static_cast<float>(field_->Random(40) + 20) * 0.1f;
}

void GumoObjBase::StepFlyOff() {
    x_ += vx_;
    y_ += vy_;
    vy_ += 1.0f / 15.0f;
    scaleX_ = std::min(scaleX_ + spinRate_ * 0.02f, 1.2f);
    scaleY_ = scaleX_;
    angle_ = static_cast<uint16_t>(angle_ + spinSpeed_);
    spinAngle_ -= spinRate_;
    const float maxX = static_cast<float>(field_->GetColumnCount()) - 1.0f;
    const float maxY = static_cast<float>(field_->GetRowCount()) - 4.5f;
    if (x_ >= 0.0f && x_ <= maxX && y_ >= 0.0f && y_ <= maxY) return;
    if (alpha_ < 32) SetState(kObjGone);
    else alpha_ = static_cast<uint8_t>(alpha_ - 31);
}

void GumoObjBase::StepSquash() {
    if (NormalSpeed() > 0.0f) {
        EaseStretch();
        stretchFloor_ = stretch_;
    } else if (std::fabs(stretchFloor_ - 1.0f) <= 1.1920929e-7f) {
        stretch_ = 1.0f;
    } else {
        const float t = stretch_ * 0.80078125f - 0.2f;
        if (t <= stretchFloor_) {
            stretch_ = 1.0f;
            stretchFloor_ = 1.0f;
        } else {
            stretch_ = t * 0.80078125f - 0.2f;
            if (stretch_ <= stretchFloor_) {
                stretch_ = stretchFloor_;
                stretchFloor_ = 1.0f;
            }
        }
    }
    ApplyWobbleAndScales();
}

void GumoObjBase::StepStackSquash() { field_->UpdateStackSquash(this); }

}  // namespace Gumo::Obj
