#include "src/game/mode/swap_notices.h"

#include <cstdio>
#include <initializer_list>

namespace Gumo::GameMode::Swap {
namespace {

constexpr const char* kNoticeProject = "ui_swap_notice";
constexpr const char* kComboProject = "ui_klotan_notice";
constexpr const char* kNoticeShowAnimation = "Animation_0001";
constexpr const char* kComboIn = "in";
constexpr const char* kComboLoop = "loop";
constexpr const char* kComboOut = "out";
constexpr const char* kCountEffectLoop = "loop";
constexpr const char* kCountEffectStop = "stop";
constexpr uint32_t kNoticePriority = 73;
constexpr uint32_t kCountEffectPriority = 9;
constexpr float kCountEffectScaleMany = 0.7f;

// The placement scenes and the slots' cast groups for two players or for more.
struct NoticeSlotPlacement {
    const char* noticeScene;
    const char* comboScene;
    const char* comboLayout;
    const char* groups[NoticeDisplays::kSlots];
};

constexpr NoticeSlotPlacement kNoticeFewPlayers = {
    "ui_swap_notice_layout_swap_2p",
    "Layout_swap_2p",
    "combo_2p",
    {"swap_2p_1p", "swap_2p_2p", "swap_2p_1p", "swap_2p_2p"}};
constexpr NoticeSlotPlacement kNoticeManyPlayers = {
    "ui_swap_notice_layout_swap_4p",
    "Layout_swap_4p",
    "combo_4p",
    {"swap_4p_1p", "swap_4p_2p", "swap_4p_3p", "swap_4p_4p"}};

Notice NoticeOfShuffleSide(uint32_t side) { return side == 1 ? Notice::kShuffleKlotan : Notice::kShuffleBlob; }

}  // namespace

void NoticeDisplays::Attach(NoticeHost* host, uint32_t playerCount) {
    Release();
    host_ = host;
    for (uint32_t& state : comboState_) state = kComboNeverShown;
    countEffectLooping_ = false;
    fewPlayers_ = playerCount < 3;
    if (host_) CreateLayouts(playerCount);
}

void NoticeDisplays::Release() {
    if (host_) host_->ReleaseNotices();
    host_ = nullptr;
}

void NoticeDisplays::CreateLayouts(uint32_t playerCount) {
    const NoticeSlotPlacement& placement = playerCount < 3 ? kNoticeFewPlayers : kNoticeManyPlayers;
    for (uint32_t slot = 0; slot < kSlots; ++slot) {
        NoticeLayout layout;
        layout.slot = slot;
        layout.project = kNoticeProject;
        layout.placementScene = placement.noticeScene;
        layout.group = placement.groups[slot];
        layout.priority = kNoticePriority;
        layout.notice = Notice::kWarning;
        layout.scene = "ui_swap_notice_warning";
        layout.cast = "warning";
        host_->CreateNotice(layout);
        layout.notice = Notice::kCountdown;
        layout.scene = "ui_swap_notice_countdown";
        layout.cast = "countdown";
        host_->CreateNotice(layout);
        layout.notice = Notice::kCombo;
        layout.project = kComboProject;
        layout.scene = placement.comboLayout;
        layout.placementScene = placement.comboScene;
        layout.cast = "combo";
        layout.textCast = "combo_txt";
        host_->CreateNotice(layout);
    }
    NoticeLayout shuffle;
    shuffle.project = kNoticeProject;
    shuffle.placementScene = placement.noticeScene;
    shuffle.priority = kNoticePriority;
    shuffle.notice = Notice::kShuffleBlob;
    shuffle.scene = "ui_swap_notice_shuffle_gumo";
    shuffle.cast = "shuffle_gumo";
    host_->CreateNotice(shuffle);
    shuffle.notice = Notice::kShuffleKlotan;
    shuffle.scene = "ui_swap_notice_shuffle_klot";
    shuffle.cast = "shuffle_klot";
    host_->CreateNotice(shuffle);

    NoticeLayout effect;
    effect.notice = Notice::kCountEffect;
    effect.project = kNoticeProject;
    effect.scene = "ui_swap_notice_counteffect";
    effect.placementScene = placement.noticeScene;
    effect.group = "all";
    effect.cast = "counteffect";
    effect.priority = kCountEffectPriority;
    effect.scale = playerCount > 2 ? kCountEffectScaleMany : 1.0f;
    effect.visible = true;
    effect.animation = kCountEffectStop;
    host_->CreateNotice(effect);
}

bool NoticeDisplays::IsVisible(Notice notice, uint32_t slot) const {
    return host_ && host_->IsNoticeVisible(notice, slot);
}

bool NoticeDisplays::IsFinished(Notice notice, uint32_t slot) const {
    return !host_ || host_->IsNoticeFinished(notice, slot);
}

void NoticeDisplays::ShowWarning(uint32_t slot, bool show) {
    if (!host_ || slot >= kSlots) return;
    host_->SetNoticeVisible(Notice::kWarning, slot, show);
    if (show) host_->PlayNotice(Notice::kWarning, slot, kNoticeShowAnimation);
}

void NoticeDisplays::HideSlot(uint32_t slot) {
    if (!host_ || slot >= kSlots) return;
    host_->SetNoticeVisible(Notice::kWarning, slot, false);
    host_->SetNoticeVisible(Notice::kCountdown, slot, false);
    host_->SetNoticeVisible(Notice::kCombo, slot, false);
}

void NoticeDisplays::StartCountdown(uint32_t slotCount) {
    if (!host_) return;
    for (uint32_t slot = 0; slot < slotCount && slot < kSlots; ++slot) {
        host_->SetNoticeVisible(Notice::kCountdown, slot, true);
        host_->PlayNotice(Notice::kCountdown, slot, kNoticeShowAnimation);
    }
}

void NoticeDisplays::ShowCombo(uint32_t slot, uint32_t multiplier, uint32_t count) {
    if (!host_ || slot >= kSlots) return;
    // The counter enters with the combo's first scaled attack and stays while it runs.
    if (multiplier == 1 && comboState_[slot] != kComboEntering) {
        host_->SetNoticeVisible(Notice::kCombo, slot, true);
        host_->PlayNotice(Notice::kCombo, slot, kComboIn);
        comboState_[slot] = kComboEntering;
    }
    char text[12];
    std::snprintf(text, sizeof(text), "%u", count);
    host_->SetNoticeText(Notice::kCombo, slot, fewPlayers_ ? "grfont_02" : "grfont_03", text);
}

void NoticeDisplays::LeaveShownCombo(uint32_t slot) {
    if (!IsVisible(Notice::kCombo, slot)) return;
    host_->PlayNotice(Notice::kCombo, slot, kComboOut);
    comboState_[slot] = kComboLeaving;
}

void NoticeDisplays::EndCombo(uint32_t slot) {
    if (!host_ || slot >= kSlots) return;
    host_->PlayNotice(Notice::kCombo, slot, kComboOut);
    comboState_[slot] = kComboLeaving;
}

void NoticeDisplays::PlayShuffle(uint32_t side) {
    if (!host_) return;
    host_->PlayNotice(NoticeOfShuffleSide(side), 0, kNoticeShowAnimation);
    host_->SetNoticeVisible(NoticeOfShuffleSide(side), 0, true);
}

void NoticeDisplays::HideShuffle(uint32_t side) {
    if (host_) host_->SetNoticeVisible(NoticeOfShuffleSide(side), 0, false);
}

bool NoticeDisplays::IsShuffleShown(uint32_t side) const { return IsVisible(NoticeOfShuffleSide(side), 0); }

bool NoticeDisplays::IsShuffleFinished(uint32_t side) const { return IsFinished(NoticeOfShuffleSide(side), 0); }

float NoticeDisplays::GetShuffleTime(uint32_t side) const {
    return host_ ? host_->GetNoticeTime(NoticeOfShuffleSide(side), 0) : 0.0f;
}

void NoticeDisplays::UpdateSlot(uint32_t slot) {
    for (Notice notice : {Notice::kWarning, Notice::kCountdown}) {
        if (!IsVisible(notice, slot)) continue;
        if (IsFinished(notice, slot)) host_->SetNoticeVisible(notice, slot, false);
        else host_->StepNotice(notice, slot);
    }
    if (!IsVisible(Notice::kCombo, slot)) return;
    const bool finished = IsFinished(Notice::kCombo, slot);
    if (comboState_[slot] == kComboLeaving && finished) {
        host_->SetNoticeVisible(Notice::kCombo, slot, false);
    } else if (comboState_[slot] == kComboEntering && finished) {
        host_->PlayNotice(Notice::kCombo, slot, kComboLoop);
        comboState_[slot] = kComboLooping;
    } else {
        host_->StepNotice(Notice::kCombo, slot);
    }
}

void NoticeDisplays::Update(bool playing) {
    if (!host_) return;
    for (uint32_t slot = 0; slot < kSlots; ++slot) UpdateSlot(slot);
    for (uint32_t side = 0; side < 2; ++side) {
        if (!IsShuffleFinished(side)) host_->StepNotice(NoticeOfShuffleSide(side), 0);
    }
    if (playing && !countEffectLooping_) {
        host_->PlayNotice(Notice::kCountEffect, 0, kCountEffectLoop);
        countEffectLooping_ = true;
    } else if (!playing && countEffectLooping_) {
        host_->PlayNotice(Notice::kCountEffect, 0, kCountEffectStop);
        countEffectLooping_ = false;
    }
    host_->StepNotice(Notice::kCountEffect, 0);
}

}  // namespace Gumo::GameMode::Swap
