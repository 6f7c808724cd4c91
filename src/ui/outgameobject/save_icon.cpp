#include "src/ui/outgameobject/save_icon.h"

#include "src/graphic/res_tex.h"
#include "src/graphic/sprite.h"
#include "src/system/save/storage.h"
#include "src/system/sub_thread_main_loop.h"
#include "src/ui/outgameobject/resource_lookup.h"

namespace {

constexpr float kRingRect[4] = {0.0f, 0.0f, 64.0f, 64.0f};
constexpr float kLabelRect[4] = {64.0f, 0.0f, 192.0f, 64.0f};
constexpr float kRingPivot[2] = {32.0f, 32.0f};
constexpr float kPartOffset = 64.0f;

SaveIcon* g_saveIcon = nullptr;

bool IsSaveIconShown() { return g_saveIcon != nullptr && g_saveIcon->IsShown(); }

}  // namespace

SaveIcon* SaveIcon::Create(WriteCounter counter) {
    if (g_saveIcon != nullptr) return g_saveIcon;
    g_saveIcon = new SaveIcon(counter != nullptr ? counter : &Storage::GetWriteCount);
    if (g_saveIcon != nullptr) SubThreadMainLoop::SetSaveIconQuery(&IsSaveIconShown);
    return g_saveIcon;
}

void SaveIcon::Destroy() {
    if (g_saveIcon == nullptr) return;
    SubThreadMainLoop::SetSaveIconQuery(nullptr);
    TaskBase::Kill(g_saveIcon);
    g_saveIcon = nullptr;
}

SaveIcon* SaveIcon::Get() { return g_saveIcon; }

SaveIcon::SaveIcon(WriteCounter counter) : SaveIconBase(kGroup, nullptr), counter_(counter) {
    texture_ = app::ui::MakeTaskTexture(this, kTexture);
    ring_ = new Sprite(this, texture_);
    label_ = new Sprite(this, texture_);
    for (Sprite* sprite : {ring_, label_}) {
        if (sprite == nullptr) continue;
        sprite->SetPriority(kDrawPriority);
        sprite->SetVisible(false);
    }
    if (label_ != nullptr) label_->SetRectv(kLabelRect);
    if (ring_ != nullptr) ring_->SetOrigin(kRingPivot);
    lastWriteCount_ = counter_ != nullptr ? counter_() : 0;
}

SaveIcon::~SaveIcon() {
    if (g_saveIcon == this) {
        SubThreadMainLoop::SetSaveIconQuery(nullptr);
        g_saveIcon = nullptr;
    }
}

void SaveIcon::Update() {
    const uint32_t writes = counter_ != nullptr ? counter_() : 0;
    if (shown_ == 0) {
        const bool wanted = forced_ != 0 || (watch_ & kWatchWhileSet) != 0 ||
                            ((watch_ & kWatchWrites) != 0 && writes != lastWriteCount_);
        if (wanted) Show();
        return;
    }
    if ((watch_ & kWatchWhileSet) == 0 && frames_ >= kShownFrames && forced_ == 0) {
        Hide();
        lastWriteCount_ = writes;
        return;
    }
    ++frames_;
    angle_ = static_cast<uint16_t>(angle_ + kAngleStep);
    if (ring_ != nullptr) ring_->SetRotation(angle_);
    Place();
}

void SaveIcon::Show() {
    frames_ = 0;
    angle_ = 0;
    if (ring_ != nullptr) {
        ring_->SetRectv(kRingRect);
        ring_->SetRotation(0);
    }
    Place();
    const bool drawable = texture_ != nullptr && texture_->GetNativeTexture() != nullptr;
    for (Sprite* sprite : {ring_, label_}) {
        if (sprite != nullptr) sprite->SetVisible(drawable);
    }
    shown_ = 1;
}

void SaveIcon::Hide() {
    for (Sprite* sprite : {ring_, label_}) {
        if (sprite != nullptr) sprite->SetVisible(false);
    }
    shown_ = 0;
}

void SaveIcon::Place() {
    const float label[2] = {base_[0] + kPartOffset, base_[1]};
    const float ring[2] = {base_[0] + kPartOffset, base_[1] + kPartOffset};
    if (label_ != nullptr) label_->SetPosition(label);
    if (ring_ != nullptr) ring_->SetPosition(ring);
}
