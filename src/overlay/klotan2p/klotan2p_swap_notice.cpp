#include "src/overlay/klotan2p/klotan2p_swap_notice.h"

#include "src/game/mode/swap_mode.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/klotan2p/klotan2p_effect.h"

namespace Klotan::P2P {

SwapNoticeHost::~SwapNoticeHost() {
    // The mode lets go of its host, which releases the notices here.
    if (mode_ != nullptr) mode_->SetNoticeHost(nullptr);
    ReleaseNotices();
}

void SwapNoticeHost::AttachToCurrentMode() {
    Gumo::GameMode::SwapMode* mode = Gumo::GameMode::SwapMode::GetCurrent();
    if (mode == nullptr || mode == mode_) return;
    mode->SetNoticeHost(this);
    mode_ = mode;
}

SwapNoticeHost::Combo* SwapNoticeHost::Find(Notice notice, uint32_t slot) {
    if (notice != Notice::kCombo || slot >= kSlots || combos_[slot].layout.GetPlayer() == nullptr) return nullptr;
    return &combos_[slot];
}

const SwapNoticeHost::Combo* SwapNoticeHost::Find(Notice notice, uint32_t slot) const {
    return const_cast<SwapNoticeHost*>(this)->Find(notice, slot);
}

OrvaniteScenePlayer* SwapNoticeHost::GetComboPlayer(uint32_t slot) const {
    const Combo* combo = Find(Notice::kCombo, slot);
    return combo != nullptr ? combo->layout.GetPlayer() : nullptr;
}

void SwapNoticeHost::CreateNotice(const Gumo::GameMode::Swap::NoticeLayout& layout) {
    if (layout.notice != Notice::kCombo || layout.slot >= kSlots) return;
    Combo& combo = combos_[layout.slot];
    combo.layout.Release();
    if (!combo.layout.Create(owner_, Gumo::P2P::CurrentMatchPartMakers().uiGame, layout.project, layout.scene)) return;
    OrvaniteScenePlayer* player = combo.layout.GetPlayer();
    if (player->GetScene() == nullptr) {
        combo.layout.Release();
        return;
    }
    combo.scene = layout.scene;
    combo.time = 0.0f;
    const Gumo::Vec2 at = NoticeEffTask::FindPlacingPoint(combo.layout.GetProject(), layout.placementScene,
                                                            layout.group != nullptr ? layout.group : "", layout.cast);
    // Where the full-sized layout puts it, scaled about the screen's centre.
    PlaceLayoutScene(player, at.x * layout.scale, -at.y * layout.scale, layout.scale, layout.scale);
    player->SetPriority(static_cast<uint8_t>(layout.priority));
    // The mode steps its notices itself.
    player->flags |= OrvanitePlayerBase::kPaused;
    player->GetLayer(layout.scene).SetVisible(true);
    // The swap placing scenes place the notices without their scene offset.
    constexpr float kNoOffset[3] = {0.0f, 0.0f, 0.0f};
    player->SetSceneOffset(kNoOffset);
    combo.layout.ApplyWordPattern(layout.scene);
    if (layout.animation != nullptr) player->PlayAnimationAllByName(layout.animation, true);
    player->SetVisible(layout.visible);
}

void SwapNoticeHost::ReleaseNotices() {
    for (Combo& combo : combos_) {
        combo.layout.Release();
        combo.scene = nullptr;
    }
    mode_ = nullptr;
}

void SwapNoticeHost::SetNoticeVisible(Notice notice, uint32_t slot, bool visible) {
    if (Combo* combo = Find(notice, slot)) combo->layout.GetPlayer()->SetVisible(visible);
}

bool SwapNoticeHost::IsNoticeVisible(Notice notice, uint32_t slot) const {
    const Combo* combo = Find(notice, slot);
    return combo != nullptr && (combo->layout.GetPlayer()->flags & OrvanitePlayerBase::kHidden) == 0;
}

void SwapNoticeHost::PlayNotice(Notice notice, uint32_t slot, const char* animation) {
    Combo* combo = Find(notice, slot);
    if (combo == nullptr || animation == nullptr) return;
    combo->layout.GetPlayer()->PlayAnimationAllByName(animation, true);
    combo->time = 0.0f;
}

bool SwapNoticeHost::IsNoticeFinished(Notice notice, uint32_t slot) const {
    const Combo* combo = Find(notice, slot);
    return combo == nullptr || combo->layout.GetPlayer()->AreAnimationsEnded();
}

float SwapNoticeHost::GetNoticeTime(Notice notice, uint32_t slot) const {
    const Combo* combo = Find(notice, slot);
    return combo != nullptr ? combo->time : 0.0f;
}

void SwapNoticeHost::StepNotice(Notice notice, uint32_t slot) {
    Combo* combo = Find(notice, slot);
    if (combo == nullptr) return;
    combo->layout.GetPlayer()->Update();
    combo->time += 1.0f;
}

void SwapNoticeHost::SetNoticeText(Notice notice, uint32_t slot, const char* font, const char* text) {
    Combo* combo = Find(notice, slot);
    if (combo == nullptr || font == nullptr || text == nullptr) return;
    combo->layout.GetPlayer()->GetLayer(combo->scene).GetCast(font).SetText(text);
}

}  // namespace Klotan::P2P
