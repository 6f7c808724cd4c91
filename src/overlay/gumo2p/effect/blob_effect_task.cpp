#include "src/overlay/gumo2p/effect/blob_effect_task.h"

#include <algorithm>
#include <cmath>

#include "src/game/gumo/gumo_sprite_table.h"
#include "src/graphic/graphic.h"
#include "src/graphic/sprite.h"
#include "src/overlay/gumo2p/effect/effect_2p.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/field/scene_port_2p.h"
#include "src/ui/outgame_context.h"

namespace Gumo::P2P {
namespace {

constexpr float kEraseGrowth = 0.1f;
constexpr float kEraseFade = 21.25f;
constexpr float kHajikeSpeedX = 0.4f;
constexpr float kHajikeGravity = 1.3333334f;
constexpr float kHajikeDrag = 0.9765625f;
constexpr float kHajikeGrowFrames = 8.0f;
constexpr float kHajikeDepthFrames = 16.0f;
constexpr float kHajikeMinScale = 0.5f;
constexpr uint32_t kMaxStreaks = GumoFallEffDraw::kRecords - 1;
constexpr uint32_t kStreakAlphaTop = 232;
constexpr uint32_t kStreakAlphaSpan = 224;
constexpr uint8_t kVisibleAlpha = 8;

}  // namespace

GumoEraseEffTask::GumoEraseEffTask(Field2PBase* display, Vec2 cell, uint32_t groupSize, ResTex* texture)
    : EffectTask(display), display_(display), displayScale_(display->GetScale()), groupSize_(std::min(groupSize, kMaxGroup)) {
    Start(cell, texture);
}

GumoEraseEffTask* GumoEraseEffTask::MakeParkedGlow(Field2PBase* display, ResTex* texture) {
    auto* glow = new GumoEraseEffTask(display, {}, 0, texture);
    if (glow != nullptr) glow->ParkUnused();
    return glow;
}

void GumoEraseEffTask::Restart(Vec2 cell, uint32_t groupSize, ResTex* texture) {
    Unpark();
    scale_ = 0.0f;
    displayScale_ = display_->GetScale();
    groupSize_ = std::min(groupSize, kMaxGroup);
    alpha_ = 255.0f;
    Start(cell, texture);
}

void GumoEraseEffTask::Start(Vec2 cell, ResTex* texture) {
    const float* rect = GetEffectRect(kEffectRectErase).values;
    const Vec2 at = display_->CellToScreen(cell);
    if (sprite_ == nullptr) {
        sprite_ = MakeEffectSprite(this, texture, kPriority, rect, at, kBlendAdditive);
    } else {
        RemakeEffectSprite(sprite_, texture, kPriority, rect, at, kBlendAdditive);
    }
    ScaleSprite(sprite_, 0.0f, 0.0f);
}

void GumoEraseEffTask::Park() {
    if (sprite_ != nullptr) sprite_->SetVisible(false);
}

float GumoEraseEffTask::GetMaxScale() const { return static_cast<float>(groupSize_ + 8) * 0.1f; }

bool GumoEraseEffTask::Step(float s) {
    const float top = GetMaxScale();
    scale_ = std::min(scale_ + kEraseGrowth * s, top);
    if (scale_ >= top * 0.5f) {
        if (alpha_ <= kEraseFade * s) return true;
        alpha_ -= kEraseFade * s;
    }
    if (sprite_ != nullptr) {
        sprite_->SetAlpha(static_cast<uint8_t>(alpha_));
        ScaleSprite(sprite_, scale_ * displayScale_.x, scale_ * displayScale_.y);
    }
    return false;
}

GumoHajikeEffTask::GumoHajikeEffTask(Field2PBase* display, uint8_t player, float delay)
    : EffectTask(display), display_(display), clock_(delay), player_(player) {}

GumoHajikeEffTask::~GumoHajikeEffTask() {
    if (countedDown_) return;
    if (Effect::Base* effect = Effect::Base::GetCurrent()) effect->CountDownA(player_);
}

GumoHajikeEffTask* GumoHajikeEffTask::MakeParkedPiece(Field2PBase* display, uint8_t player, ResTex* texture) {
    auto* task = new GumoHajikeEffTask(display, player, 0.0f);
    if (task == nullptr) return nullptr;
    // A restart draws the sprite anew in place, so any cell serves until then.
    constexpr float kNoCell[6] = {};
    task->sprite_ = MakeEffectSprite(task, texture, kPriority, kNoCell, {}, kBlendNormal);
    if (task->sprite_ != nullptr) task->sprite_->SetVisible(false);
    task->countedDown_ = true;
    task->MakeParked();
    return task;
}

void GumoHajikeEffTask::Restart(float delay) {
    Unpark();
    countedDown_ = false;
    phase_ = 0;
    clock_ = delay;
    velocity_ = {};
    gravity_ = 0.0f;
    scale_ = kHajikeMinScale;
    depth_ = 0.0f;
    depthChange_ = 0.0f;
}

void GumoHajikeEffTask::Park() {
    if (sprite_ != nullptr) sprite_->SetVisible(false);
    countedDown_ = true;
    if (Effect2PBase* effect = Effect2PBase::GetInstance()) {
        effect->CountDownPopAtNextTimers(player_);
    } else if (Effect::Base* current = Effect::Base::GetCurrent()) {
        current->CountDownA(player_);
    }
}

void GumoHajikeEffTask::Setup(Vec2 position, ResTex* texture, const CellRect& cell, bool mirror) {
    displayScale_ = display_->GetScale();
    position_ = position;
    depth_ = DrawList::GetPriorityDepth(54) - DrawList::GetPriorityDepth(kPriority);
    depthChange_ = DrawList::GetPriorityDepth(82) - DrawList::GetPriorityDepth(54);
    const float rect[6] = {cell.u, cell.v, cell.width, cell.height, cell.width * 0.5f, cell.height * 0.5f};
    if (sprite_ == nullptr) {
        sprite_ = MakeEffectSprite(this, texture, kPriority, rect, position_, kBlendNormal);
    } else {
        RemakeEffectSprite(sprite_, texture, kPriority, rect, position_, kBlendNormal);
    }
    if (sprite_ != nullptr) {
        sprite_->SetDepth(depth_);
        sprite_->SetVisible(false);
    }
    ScaleSprite(sprite_, scale_ * displayScale_.x, scale_ * displayScale_.y);
    velocity_.x = static_cast<float>(EffectRandom(8) + 15) * displayScale_.x * kHajikeSpeedX;
    if (mirror) velocity_.x = -velocity_.x;
    velocity_.y = displayScale_.y * (-38.0f - static_cast<float>(EffectRandom(5))) * kHajikeSpeedX;
    gravity_ = displayScale_.y * kHajikeGravity;
}

bool GumoHajikeEffTask::Step(float s) {
    if (phase_ == 0) {
        if (clock_ > 0.0f) {
            clock_ -= s;
            return false;
        }
        if (sprite_ != nullptr) sprite_->SetVisible(true);
        phase_ = 1;
        clock_ = 0.0f;
    }
    velocity_.y += gravity_ * s;
    position_.x += velocity_.x * std::pow(kHajikeDrag, clock_) * s;
    position_.y += velocity_.y * s;
    if (clock_ < kHajikeDepthFrames) depth_ += depthChange_ * 0.0625f * s;
    if (clock_ < kHajikeGrowFrames) {
        scale_ += 0.125f * s;
    } else {
        scale_ = std::max(scale_ - s / 6.0f, kHajikeMinScale);
    }
    clock_ += s;
    if (clock_ >= kLifeFrames) return true;
    if (sprite_ != nullptr) {
        PlaceSprite(sprite_, position_);
        sprite_->SetDepth(depth_);
        ScaleSprite(sprite_, scale_ * displayScale_.x, scale_ * displayScale_.y);
    }
    return false;
}

GumoFallEffDraw::GumoFallEffDraw(TaskBase* owner, Field2PBase* display, uint32_t kind, Vec2 cell, int32_t topRow,
                                 uint8_t frames)
    : DrawList::Obj(owner, display->GetScreen()), display_(display), kind_(kind) {
    SetPriority(kPriority);
    Build(cell, topRow, frames);
}

void GumoFallEffDraw::Renew(uint32_t kind, Vec2 cell, int32_t topRow, uint8_t frames) {
    kind_ = kind;
    active_ = 1;
    Build(cell, topRow, frames);
}

void GumoFallEffDraw::Build(Vec2 cell, int32_t topRow, uint8_t frames) {
    streaks_ = {};
    const float top = static_cast<float>(std::max(topRow, 0));
    const auto steps = static_cast<int32_t>((cell.y - top) * 2.0f);
    const uint32_t n = steps > 0 ? std::min(static_cast<uint32_t>(steps), kMaxStreaks) : 0;
    if (n == 0) {
        active_ = 0;
        return;
    }
    const Vec2 size = display_->GetInnerRect().cellSize;
    columnX_ = size.x * cell.x;
    const float bottom = (cell.y - 1.0f) * size.y;
    const float step = (bottom - top * size.y) / static_cast<float>(n);
    for (uint32_t k = 0; k < n; ++k) {
        Streak& r = streaks_[k];
        r.alpha = static_cast<uint8_t>(kStreakAlphaTop - k * kStreakAlphaSpan / n);
        if (r.alpha < kVisibleAlpha) break;
        r.frames = frames;
        r.offset = -step * static_cast<float>(k + 1);
        r.speed = frames != 0 ? r.offset / static_cast<float>(frames) : 0.0f;
        r.baseY = bottom - 4.0f;
    }
}

uint32_t GumoFallEffDraw::GetStreakCount() const {
    return static_cast<uint32_t>(std::count_if(streaks_.begin(), streaks_.end(), [](const Streak& r) { return r.frames != 0; }));
}

uint32_t GumoFallEffDraw::GetStreakCell(uint32_t kind) {
    return std::min<uint32_t>(GetObjSpriteCell(static_cast<int32_t>(kind)) + kStreakCell, kCellTableSize - 1);
}

void GumoFallEffDraw::Draw(void* /*context*/) {
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    if (scene == nullptr || !BeginFieldDrawScaledNoCheck(*display_, {0.0f, 0.0f})) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.BindTexture(scene->GetSkinTexture());
    const CellRect& cell = GetCellTableNormal(scene->GetSkinState().GetSkin())[GetStreakCell(kind_)];
    const float cellWidth = display_->GetInnerRect().cellSize.x;
    const float boxHeight = cell.width > 0.0f ? cell.height * cellWidth / cell.width : 0.0f;
    active_ = 0;
    for (uint32_t k = kRecords; k-- > 0;) {
        Streak& r = streaks_[k];
        if (r.frames == 0) continue;
        --r.frames;
        active_ = 1;
        if ((r.alpha >> 3) != 0) {
            g.SetAlpha(static_cast<float>(r.alpha) / 255.0f);
            const float y = r.baseY + r.offset;
            g.DrawTexBox(columnX_, y, columnX_ + cellWidth, y + boxHeight, 0.0f, cell.u, cell.v, cell.width, cell.height);
        }
        r.offset -= r.speed;
    }
    g.SetAlpha(1.0f);
    g.PopMatrix(1);
}

GumoFallEffTask::GumoFallEffTask(Field2PBase* display, uint8_t player, uint32_t startTick, uint32_t kind, Vec2 cell,
                                 int32_t topRow, uint8_t frames)
    : TaskBase(kTaskGroup, display), display_(display), player_(player), startTick_(startTick) {
    draw_ = new GumoFallEffDraw(this, display, kind, cell, topRow, frames);
}

bool GumoFallEffTask::Renew(Field2PBase* display, uint32_t startTick, uint32_t kind, Vec2 cell, int32_t topRow,
                            uint8_t frames) {
    if (display != display_ || draw_ == nullptr) return false;
    startTick_ = startTick;
    draw_->Renew(kind, cell, topRow, frames);
    return true;
}

bool GumoFallEffTask::Restart(Field2PBase* display, uint32_t startTick, uint32_t kind, Vec2 cell, int32_t topRow,
                              uint8_t frames) {
    if (!Renew(display, startTick, kind, cell, topRow, frames)) return false;
    parked_ = false;
    draw_->SetVisible(true);
    PlaceAsNewest(draw_);
    return true;
}

bool GumoFallEffTask::IsEnding(uint32_t playerWord) const {
    return playerWord != startTick_ || draw_ == nullptr || !draw_->IsActive();
}

void GumoFallEffTask::Update() {
    if (parked_) return;
    Effect::Base* effect = Effect::Base::GetCurrent();
    if (effect != nullptr && !IsEnding(effect->GetPlayerWord(player_))) return;
    if (!keptForReuse_ || effect == nullptr || draw_ == nullptr) {
        TaskBase::Kill(this);
        return;
    }
    parked_ = true;
    draw_->SetVisible(false);
}

}  // namespace Gumo::P2P
