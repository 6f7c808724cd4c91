#include "src/game/blob_rules/replay/replay_info_panel.h"

#include <algorithm>

#include "src/game/state/game_state.h"
#include "src/game/gumo/game_mode_interface.h"

namespace Gumo::Replay {
namespace {

constexpr const char* kScene = "ui_replay_4p";
constexpr const char* kObjectName = "ObjReplayInfo";
constexpr uint32_t kSpriteSetup[5] = {7, 102, 2, 5, 2};
constexpr const char* kCountAnimations[4] = {"PRM_1p", "PRM_2p", "PRM_3p", "PRM_4p"};
constexpr const char* kPanels[4] = {"ref_infopanel_1p", "ref_infopanel_2p", "ref_infopanel_3p", "ref_infopanel_4p"};
constexpr const char* kMeters[10] = {"keikou_meter0", "keikou_meter1", "keikou_meter2", "keikou_meter3",
                                     "keikou_meter4", "keikou_meter5", "keikou_meter6", "keikou_meter7",
                                     "keikou_meter8", "keikou_meter9"};
constexpr const char* kBlank = "common_blank_text";

// Where each mode keeps the byte that swaps the first two panels, by game kind.
struct SwapByte {
    int32_t gameKind;
    uint32_t offset;
};
constexpr SwapByte kSwapBytes[] = {{1, 35}, {2, 20}, {3, 14}, {4, 9}, {5, 10}, {9, 38}};

bool IsComputerSeat(uint32_t seat) {
    const GameState::PlayerSetup* setup = ::GetPlayerSetup(&seat);
    return setup && ((setup->control >> 3) & 0xF) != 0;
}

}  // namespace

void ReplayInfoPanel::SetReplayHeader(const uint8_t* header) {
    header_ = header;
    if (!header_) return;
    playerCount_ = std::min<uint32_t>(header_[kPlayerCountOffset], kPanelCount);
    if (header_[kGameKindOffset] == kNoPagingGameKind) pagingEnabled_ = 0;
}

void ReplayInfoPanel::SetPageIfEnabled(bool on) {
    if (pagingEnabled_) shown_ = on ? 1 : 0;
}

uint32_t ReplayInfoPanel::NameIndex(uint32_t slot) const {
    if (swapFirstTwo_ && slot < 2) return 1 - slot;
    return slot;
}

void ReplayInfoPanel::BuildLayout() {
    if (!host_) return;
    host_->AddSprite(kObjectName, kScene, kSpriteSetup, 5);
    swapFirstTwo_ = 0;
    const int32_t gameKind = GetGameState()->gameKind;
    const GameMode::IMode* mode = GameMode::IMode::GetCurrent();
    const uint8_t* settings = mode ? mode->GetRuleSettings(gameKind) : nullptr;
    for (const SwapByte& entry : kSwapBytes) {
        if (entry.gameKind == gameKind && settings) swapFirstTwo_ = settings[entry.offset];
    }
    if (!host_->HasInfoLayer()) return;
    host_->PlayInfoAnimation("loop");
    const uint32_t count = playerCount_ >= 1 && playerCount_ <= 4 ? playerCount_ : 1;
    host_->PlayInfoAnimation(kCountAnimations[count - 1]);
    host_->SetInfoVisible(false);
    for (uint32_t slot = 0; slot < kPanelCount; ++slot) {
        const uint32_t name = NameIndex(slot);
        panelFound_[slot] = host_->FindPanel(slot, kPanels[name], slot + 1);
        if (!panelFound_[slot]) continue;
        host_->PlayPanelAnimation(slot, kCountAnimations[name]);
        host_->SetPanelVisible(slot, false);
    }
}

void ReplayInfoPanel::FillPanel(uint32_t slot, uint32_t seat) {
    const bool hidden = IsComputerSeat(seat);
    const RankSummary summary = ReadSummary(header_, seat);
    using Value = ReplayInfoHost::Value;
    auto row = [&](const char* group, const char* variable, Value kind, const char* tag, bool showValue) {
        if (showValue) host_->SetPanelValue(slot, group, variable, kind, summary);
        host_->SetPanelTagKey(slot, group, showValue ? tag : kBlank);
    };
    row("sysf_rank_info", "user_grade", Value::kGrade, "User_info_grade_tag", !hidden);
    row("sysf_rate_info", "user_rate", Value::kRate, "User_info_rate_tag", !hidden);
    row("sysf_origin_info", "user_division", Value::kDivision, "User_info_division_tag", !hidden);
    row("sysf_league_info", "user_league", Value::kLeague, "User_info_league_tag", !hidden && summary.worldRank > 0);
    if (!hidden && summary.worldRank > 0) {
        host_->SetPanelValue(slot, "sysf_zenkoku_info", "user_rank_world", Value::kWorldRank, summary);
    } else {
        host_->SetPanelValueKey(slot, "sysf_zenkoku_info", "user_rank_world", kBlank);
    }
    host_->SetPanelTagKey(slot, "sysf_zenkoku_info", "User_info_rank_world_all");
    const uint32_t level = hidden ? kHiddenMeterLevel : host_->GetMeterLevel(summary);
    for (uint32_t k = 0; k < kMeterSegments; ++k) host_->SetMeterCrop(slot, kMeters[k], k < level ? 0 : 1);
}

void ReplayInfoPanel::FillPanels() {
    if (!host_ || !header_) return;
    for (uint32_t seat = 0; seat < playerCount_ && seat < kPanelCount; ++seat) {
        if (panelFound_[seat]) FillPanel(seat, seat);
    }
}

void ReplayInfoPanel::CheckToggle() {
    if (host_ && host_->IsTogglePressed() && pagingEnabled_) shown_ = shown_ ? 0 : 1;
}

void ReplayInfoPanel::SetAllPanelsVisible(bool visible) {
    for (uint32_t slot = 0; slot < kPanelCount; ++slot) {
        if (panelFound_[slot]) host_->SetPanelVisible(slot, visible);
    }
}

void ReplayInfoPanel::Step() {
    switch (state_) {
        case State::kWaitForReady:
            if (!ready_) return;
            BuildLayout();
            FillPanels();
            state_ = State::kHidden;
            return;
        case State::kHidden:
            CheckToggle();
            if (!shown_) return;
            state_ = State::kShowing;
            if (host_ && host_->HasInfoLayer()) {
                host_->SetInfoVisible(true);
                host_->RestartInfoLayer();
                host_->PlayInfoAnimation("in");
                host_->QueueInfoAnimation("loop");
            }
            if (host_) SetAllPanelsVisible(true);
            return;
        case State::kShowing:
            if (host_ && host_->HasInfoLayer() && !host_->IsInfoPlaying("loop")) return;
            state_ = State::kVisible;
            return;
        case State::kVisible:
            CheckToggle();
            if (shown_) return;
            state_ = State::kHiding;
            if (host_ && host_->HasInfoLayer()) host_->PlayInfoAnimation("out");
            return;
        case State::kHiding:
            if (host_ && host_->HasInfoLayer() && !host_->HasInfoAnimationEnded()) return;
            if (host_) SetAllPanelsVisible(false);
            state_ = State::kHidden;
            return;
    }
}

}  // namespace Gumo::Replay
