#include "src/ui/abilityduel/ui_ability_duel_boss_hp.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/ui/gumo2pwindialogue/result_window_layout.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr uint8_t kBossHpUpdatePhase = 0x1;
constexpr const char* kBossHpColourPatterns[UIAbilityDuelBossBattleHP::kEntries] = {"PRM_color_1p", "PRM_color_2p",
                                                                                  "PRM_color_3p", "PRM_color_4p"};
constexpr const char* kBossHpGaugeSize = "PRM_gauge_size_100f";

const rk::game::GameObjectClass kBossBattleHpClass("UIAbilityDuelBossBattleHP", sizeof(UIAbilityDuelBossBattleHP),
                                                   &UIAbilityDuelBossBattleHP::Create);

std::string BossHpName(const char* format, uint32_t number) {
    char name[40];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

}  // namespace

rk::game::GameObject* UIAbilityDuelBossBattleHP::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UIAbilityDuelBossBattleHP(allocator);
}

const rk::game::GameObjectClass* UIAbilityDuelBossBattleHP::GetStaticClass() { return &kBossBattleHpClass; }

UIAbilityDuelBossBattleHP::UIAbilityDuelBossBattleHP(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    SetLayer(kObjectLayer);
    SetOwnPhaseMask(kBossHpUpdatePhase);
}

int32_t UIAbilityDuelBossBattleHP::GaugeFrame(uint32_t value, uint32_t maximum) {
    if (maximum == 0) return kGaugeEmpty;
    const auto frame = static_cast<int32_t>(kGaugeEmpty - static_cast<float>(value) / static_cast<float>(maximum) * 100.0f);
    return std::clamp(frame, 0, kGaugeEmpty);
}

uint32_t UIAbilityDuelBossBattleHP::MemberSlot(uint8_t player) const {
    for (uint32_t slot = 0; slot < kPanels; ++slot) {
        if (setup_.members[slot] != kNoMember && setup_.members[slot] == player) return slot;
    }
    return kPanels;
}

uint32_t UIAbilityDuelBossBattleHP::MemberCount() const {
    uint32_t count = 0;
    for (uint32_t slot = 0; slot < kPanels; ++slot) count += setup_.members[slot] != kNoMember ? 1 : 0;
    return count;
}

void UIAbilityDuelBossBattleHP::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, kProject, kDrawPriority);
    team_ = layers::MakeLayer(sprite_, kProject, "lay_team_member", NextId(), true);
    count_ = layers::MakeLayer(sprite_, kProject, "lay_count", NextId(), true);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    for (uint32_t slot = 0; slot < kPanels; ++slot) BuildMember(slot);
    // The player's own countdowns belong to the revival count of the local player.
    for (const char* own : {"ref_count_player_gumo", "ref_count_player_klot"}) {
        layers::SetVisible(layers::MakeRefCastLayer(sprite_, count_, own, NextId()), false);
    }
}

void UIAbilityDuelBossBattleHP::BuildMember(uint32_t slot) {
    const std::string memberCast = BossHpName("ref_team_member_%u", slot + 1);
    const std::string countCast = BossHpName("ref_count_member_%u", slot + 1);
    const uint8_t player = setup_.members[slot];
    if (player == kNoMember || player >= kEntries) {
        SetCastTreeVisible(team_, memberCast.c_str(), false);
        SetCastTreeVisible(count_, countCast.c_str(), false);
        return;
    }
    rk::ui::LayerController* member = layers::MakeRefCastLayer(sprite_, team_, memberCast.c_str(), NextId());
    members_[slot] = member;
    layers::SetVisible(member, true);
    layers::ApplyPattern(member, kBossHpColourPatterns[player]);
    layers::Play(member, "in");
    hpGauges_[slot] = layers::MakeRefCastLayer(sprite_, member, "ref_team_member_gauge_1", NextId());
    layers::ApplyPattern(hpGauges_[slot], "PRM_hp_gauge");
    mpGauges_[slot] = layers::MakeRefCastLayer(sprite_, member, "ref_team_member_gauge_2", NextId());
    layers::ApplyPattern(mpGauges_[slot], "PRM_mp_gauge");
    // A member without a name of its own keeps the layout's word for a member.
    if (!setup_.names[player].empty()) {
        layers::SetLiteralPreferIn(composition_, memberCast, "sysf_username", setup_.names[player]);
    }
    shown_[slot] = Shown{};
    ShowStatus(slot, setup_.hp[player], setup_.mp[player]);
    counts_[slot] = layers::MakeRefCastLayer(sprite_, count_, countCast.c_str(), NextId());
    // Shown by the member's first countdown.
    layers::SetVisible(counts_[slot], false);
}

void UIAbilityDuelBossBattleHP::ShowGauge(rk::ui::LayerController* gauge, const char* group, const char* frameText,
                                          const char* bodyText, uint32_t value, uint32_t maximum, int32_t* frame) {
    *frame = GaugeFrame(value, maximum);
    if (gauge != nullptr) (void)gauge->ApplyAnimationAtIntFrame(kBossHpGaugeSize, static_cast<uint32_t>(*frame));
    const std::string number = std::to_string(maximum == 0 ? 0 : value);
    for (const char* text : {frameText, bodyText}) layers::SetLiteralPreferIn(composition_, group, text, number);
}

// A member of no maximum HP or MP shows both gauges empty and 0, instead of dividing by zero.
void UIAbilityDuelBossBattleHP::ShowStatus(uint32_t slot, uint32_t hp, uint32_t mp) {
    const uint8_t player = setup_.members[slot];
    const bool known = setup_.maxHp[player] != 0 && setup_.maxMp[player] != 0;
    const uint32_t maxHp = known ? setup_.maxHp[player] : 0;
    const uint32_t maxMp = known ? setup_.maxMp[player] : 0;
    Shown& shown = shown_[slot];
    shown.hp = known ? hp : 0;
    shown.mp = known ? mp : 0;
    const std::string group = BossHpName("ref_team_member_%u", slot + 1);
    ShowGauge(hpGauges_[slot], group.c_str(), "sysf_hp_num_frame", "sysf_hp_num_body", hp, maxHp, &shown.hpFrame);
    ShowGauge(mpGauges_[slot], group.c_str(), "sysf_mp_num_frame", "sysf_mp_num_body", mp, maxMp, &shown.mpFrame);
}

void UIAbilityDuelBossBattleHP::OnChangeStatus(uint8_t player, uint32_t hp, uint32_t mp) {
    const uint32_t slot = MemberSlot(player);
    if (slot >= kPanels) return;
    ShowStatus(slot, hp, mp);
}

void UIAbilityDuelBossBattleHP::OnRevivalTime(uint8_t player, int32_t seconds) {
    const uint32_t slot = MemberSlot(player);
    if (player == localPlayer_ || slot >= kPanels) return;
    Shown& shown = shown_[slot];
    rk::ui::LayerController* count = counts_[slot];
    shown.seconds = seconds;
    if (!shown.countShown) {
        shown.countShown = true;
        layers::SetVisible(count, true);
        layers::Play(count, "in");
    } else if (layers::IsEnded(count)) {
        layers::Play(count, "loop");
    }
    layers::SetLiteralPreferIn(composition_, BossHpName("ref_count_member_%u", slot + 1), "sysf_count",
                               std::to_string(std::max(seconds, 0)));
    if (seconds < 1) {
        layers::Play(count, "out");
        shown.countShown = false;
    }
}

// A count taken down is hidden once its "out" has played.
void UIAbilityDuelBossBattleHP::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    for (uint32_t slot = 0; slot < kPanels; ++slot) {
        if (!shown_[slot].countShown && layers::IsVisible(counts_[slot]) && layers::IsEnded(counts_[slot])) {
            layers::SetVisible(counts_[slot], false);
        }
    }
}

}  // namespace app::ui
