#include "src/ui/abilityduel/ui_ability_duel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/param/ui_ability_duel_param.h"
#include "src/ui/abilityduel/ability_duel_hud_rules.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/outgameobject/screen_widgets.h"
#include "src/ui/fieldlayout/field_layout_rules.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr uint8_t kMainDrawPriority = 50;
constexpr uint8_t kBuffDrawPriority = 59;
constexpr uint8_t kBalloonDrawPriority = 61;
constexpr uint8_t kUpdatePhase = 0x1;
constexpr int32_t kDefaultTrailStartFrame = 30;
constexpr uint32_t kFixedLayerCount = 12;
constexpr float kFramesPerSecond = 60.0f;

// Layer ids: a base plus the player's side.
constexpr uint32_t kItemSetLayer = 0;
constexpr uint32_t kCharaSetLayer = 2;
constexpr uint32_t kCoolDownLayer = 4;
constexpr uint32_t kMpLayer = 6;
constexpr uint32_t kHpLayer = 8;
constexpr uint32_t kHpRecoveryLayer = 10;
constexpr const char* kFixedLayerNames[kFixedLayerCount] = {
    "item_set_l", "item_set_r", "chara_set_l", "chara_set_r", "cool_down_l",   "cool_down_r",
    "mp_l",       "mp_r",       "hp_l",        "hp_r",        "hp_l_recovery", "hp_r_recovery"};
constexpr const char* kBuffLayerNames[2] = {"skill_icon_l", "skill_icon_r"};
constexpr const char* kBalloonLayerNames[2] = {"hp_damage_l", "hp_damage_r"};
// With one player only the left side shows, and the left cool-down set goes too.
constexpr uint32_t kSinglePlayerHiddenMask = 0xABA;

// Every player number the two sides' number casts are made for.
constexpr uint8_t kSideNumbers[] = {1, 2, 8};

constexpr const char* kAnimRecovery = "hp_recovery";
constexpr const char* kAnimLoop = "loop";
constexpr const char* kAnimIn = "in";
constexpr const char* kAnimOut = "out";
constexpr const char* kAnimBlank = "blank";

const rk::game::GameObjectClass kAbilityDuelClass("UIAbilityDuel", sizeof(UIAbilityDuel), &UIAbilityDuel::Create);

// A number spelt in the digit crops of a cast's image children, in order; digits past the
// number are hidden, and a child named "..._sign" (the "+" of a regained amount) is left as
// it is.
void SpellHudNumber(rk::ui::LayerController* layer, std::string_view cast, int32_t value) {
    Orvanite::Cast* found = layer != nullptr ? layer->FindCastDeep(cast) : nullptr;
    if (found == nullptr) return;
    char digits[16];
    const int length = std::snprintf(digits, sizeof(digits), "%d", std::max(value, 0));
    int at = 0;
    for (Orvanite::Cast* child : found->GetChildren()) {
        if (child == nullptr || child->GetKind() != Orvanite::kCastKindImage) continue;
        if (child->GetName().ends_with("_sign")) continue;
        const bool shown = at < length;
        child->SetHidden(!shown);
        if (shown) (void)child->SetCropIndex(digits[at] - '0');
        ++at;
    }
}

void SetNumberText(rk::ui::LayerController* layer, const char* castFormat, uint8_t number, int32_t value) {
    char cast[32];
    std::snprintf(cast, sizeof(cast), castFormat, number);
    SpellHudNumber(layer, cast, value);
}

void ApplyPlayerPattern(rk::ui::LayerController* layer, uint8_t number) {
    if (layer == nullptr) return;
    char pattern[16];
    std::snprintf(pattern, sizeof(pattern), "typ_%up", number);
    layers::ApplyPattern(layer, pattern);
}

}  // namespace

// --- Buff icons -------------------------------------------------------------------------------------

UIAbilityDuel::BuffIconState::BuffIconState(qel::fnd::IAllocator* allocator) : queued(allocator), merged(allocator) {
    if (queued.Capacity() < kQueuedReserve) {
        (void)queued.Reserve(std::max<uint64_t>(kQueuedReserve, queued.Capacity() * 2));
    }
}

void UIAbilityDuel::BuffIconState::Queue(const Update* pairs, uint32_t count) {
    qel::ut::Array<Update> list(merged.GetAllocator());
    for (uint32_t i = 0; i < count; ++i) {
        if (pairs[i].kind != kEmpty) (void)list.PushBack(pairs[i]);
    }
    (void)queued.PushBack(std::move(list));
}

void UIAbilityDuel::BuffIconState::Merge() {
    merged.Clear();
    for (const auto& list : queued) {
        for (const Update& change : list) {
            auto found = std::find_if(merged.begin(), merged.end(), [&](const Update& u) { return u.kind == change.kind; });
            if (found != merged.end()) {
                found->value = change.value;
            } else {
                (void)merged.PushBack(change);
            }
        }
    }
    queued.Clear();
    for (const Update& change : merged) {
        if (change.value != kRemove) continue;
        for (Slot& slot : slots) {
            if (slot.kind != change.kind || slot.direction == kEmpty) continue;
            slot.leaving = 1;
            layers::Play(slot.iconLayer, kAnimOut);
        }
    }
}

bool UIAbilityDuel::BuffIconState::SettleLeaving() {
    bool stillLeaving = false;
    for (Slot& slot : slots) {
        if (slot.leaving == 0) continue;
        if (slot.iconLayer == nullptr || layers::IsEnded(slot.iconLayer)) {
            slot.kind = kEmpty;
            slot.direction = kEmpty;
            slot.leaving = 0;
            if (slot.iconLayer != nullptr) slot.iconLayer->SetVisible(false);
        } else {
            stillLeaving = true;
        }
    }
    return !stillLeaving;
}

void UIAbilityDuel::BuffIconState::Place() {
    for (const Update& change : merged) {
        if (change.value == kRemove) continue;
        Slot* target = nullptr;
        for (Slot& slot : slots) {
            if (slot.kind == change.kind) target = &slot;
        }
        if (target != nullptr) {
            target->direction = change.value;
            continue;
        }
        for (Slot& slot : slots) {
            if (slot.kind != kEmpty) continue;
            slot.kind = change.kind;
            slot.direction = change.value;
            slot.isNew = 1;
            break;
        }
    }
}

void UIAbilityDuel::BuffIconState::SortByKind() {
    // Contents move between the fixed icon controllers; a controller keeps showing when what it
    // now holds was on screen.
    for (uint8_t kind = 0; kind < kSlotCount; ++kind) {
        for (uint32_t holder = 0; holder < kSlotCount; ++holder) {
            if (slots[holder].kind != kind) continue;
            for (uint32_t earlier = 0; earlier < holder; ++earlier) {
                Slot& a = slots[earlier];
                Slot& b = slots[holder];
                if (a.kind != kEmpty && a.kind <= kind) continue;
                const bool aShown = a.kind != kEmpty && a.isNew == 0;
                const bool bShown = b.kind != kEmpty && b.isNew == 0;
                std::swap(a.kind, b.kind);
                std::swap(a.direction, b.direction);
                std::swap(a.isNew, b.isNew);
                layers::SetVisible(a.iconLayer, bShown);
                if (bShown) layers::Play(a.iconLayer, kAnimLoop);
                layers::SetVisible(b.iconLayer, aShown);
                if (aShown) layers::Play(b.iconLayer, kAnimLoop);
                break;
            }
            break;
        }
    }
}

void UIAbilityDuel::BuffIconState::Present() {
    for (Slot& slot : slots) {
        if (slot.kind == kEmpty) continue;
        if (slot.iconLayer != nullptr) {
            (void)slot.iconLayer->SetCastCropIndex("icon", 0, slot.kind);
            layers::ApplyPattern(slot.iconLayer, slot.direction != 0 ? "PRM_down" : "PRM_up");
        }
        if (slot.isNew != 0) {
            layers::SetVisible(slot.iconLayer, true);
            layers::PlaySequence(slot.iconLayer, kAnimIn, kAnimLoop);
            slot.isNew = 0;
        }
    }
}

uint32_t UIAbilityDuel::BuffIconState::Advance() {
    if (step == 0) {
        if (queued.Count() == 0) return 0;
        Merge();
        step = 1;
    }
    if (!SettleLeaving()) return 0;
    Place();
    SortByKind();
    Present();
    step = 0;
    uint32_t occupied = 0;
    for (const Slot& slot : slots) occupied += slot.kind != kEmpty ? 1 : 0;
    return occupied;
}

// --- The object -------------------------------------------------------------------------------------

rk::game::GameObject* UIAbilityDuel::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UIAbilityDuel(allocator);
}

const rk::game::GameObjectClass* UIAbilityDuel::GetStaticClass() { return &kAbilityDuelClass; }

UIAbilityDuel::UIAbilityDuel(qel::fnd::IAllocator* allocator)
    : rk::game::GameObject(allocator), players_{PlayerState(allocator), PlayerState(allocator)} {
    SetLayer(kObjectLayer);
    SetOwnPhaseMask(kUpdatePhase);
}

rk::ui::LayerController* UIAbilityDuel::SideLayer(uint32_t baseId, uint8_t player) const {
    return layers_[baseId + sides_[player]];
}

// The number the field layout gives the player names its casts and patterns ("count_2p").
uint8_t UIAbilityDuel::PlayerNumber(uint8_t player) { return fieldlayout::GetPlayerNumber(player); }

// A side's layers carry the number casts of every player that side may show (the right one 2
// and 8); those of other players go.
void UIAbilityDuel::HideOtherNumbers(uint8_t player) {
    const uint8_t own = PlayerNumber(player);
    for (const uint32_t base : {kHpLayer, kMpLayer, kHpRecoveryLayer}) {
        rk::ui::LayerController* layer = SideLayer(base, player);
        if (layer == nullptr) continue;
        for (const uint8_t number : kSideNumbers) {
            if (number == own) continue;
            for (const char* format : {"count_%up", "recovery_%up"}) {
                char cast[16];
                std::snprintf(cast, sizeof(cast), format, number);
                (void)layer->SetCastVisible(cast, false);
            }
        }
    }
}

const UIAbilityDuel::PlayerState* UIAbilityDuel::GetPlayer(uint8_t player) const {
    return player < ability_duel::kHudPlayerCount ? &players_[player] : nullptr;
}

void UIAbilityDuel::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    BuildLayers();
    const uint32_t count = std::min<uint32_t>(status_->PlayerCount(), ability_duel::kHudPlayerCount);
    for (uint8_t player = 0; player < std::max<uint32_t>(count, 1); ++player) InitPlayerGauges(player);
    if (count <= 1) {
        for (uint32_t id = 0; id < kFixedLayerCount; ++id) {
            if ((kSinglePlayerHiddenMask >> id) & 1u) layers::SetVisible(layers_[id], false);
        }
    }
    built_ = true;
}

void UIAbilityDuel::BuildLayers() {
    sprite_ = layers::MakeSprite(this, kProject, kMainDrawPriority);
    for (uint32_t id = 0; id < kFixedLayerCount; ++id) {
        layers_[id] = layers::MakeLayer(sprite_, kProject, kFixedLayerNames[id], NextId(), true);
    }
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    buffSprite_ = layers::MakeSprite(this, kProject, kBuffDrawPriority);
    balloonSprite_ = layers::MakeSprite(this, kProject, kBalloonDrawPriority);
    for (uint16_t side = 0; side < 2; ++side) {
        buffLayers_[side] = layers::MakeLayer(buffSprite_, kProject, kBuffLayerNames[side], side, true);
        balloonLayers_[side] = layers::MakeLayer(balloonSprite_, kProject, kBalloonLayerNames[side], side, true);
    }
}

void UIAbilityDuel::InitPlayerGauges(uint8_t player) {
    PlayerState& state = players_[player];
    const uint8_t number = PlayerNumber(player);
    const SideSetup& side = setup_.sides[player];
    rk::ui::LayerController* hp = SideLayer(kHpLayer, player);
    ApplyPlayerPattern(hp, number);
    state.hpGauge.bars[AbilityDuelHpGauge::kTrail] =
        AbilityDuelGauge(layers::MakeRefCastLayer(sprite_, hp, "damage_gauge", NextId()), nullptr);
    state.hpGauge.bars[AbilityDuelHpGauge::kNotice] =
        AbilityDuelGauge(layers::MakeRefCastLayer(sprite_, hp, "notice_gauge", NextId()), nullptr);
    state.hpGauge.bars[AbilityDuelHpGauge::kHp] =
        AbilityDuelGauge(layers::MakeRefCastLayer(sprite_, hp, "hp_gauge", NextId()),
                         layers::MakeRefCastLayer(sprite_, hp, "ho_eff01", NextId()));
    for (AbilityDuelGauge& bar : state.hpGauge.bars) {
        bar.FreezeLayers();
        bar.Jump(1.0f);
    }
    AbilityDuelPlayerStatus status;
    float start = 1.0f;
    if (status_->Read(player, &status) && status.maxHp > 0 && status.hp != status.maxHp) {
        start = static_cast<float>(status.hp) / static_cast<float>(status.maxHp);
    }
    SetHpRatio(player, start, false, true);

    // The regained amounts rest where "in" leaves them, out of sight, until one comes.
    rk::ui::LayerController* hpRecovery = SideLayer(kHpRecoveryLayer, player);
    ApplyPlayerPattern(hpRecovery, number);
    rk::ui::LayerController* mp = SideLayer(kMpLayer, player);
    ApplyPlayerPattern(mp, number);
    for (rk::ui::LayerController* layer : {hpRecovery, mp}) {
        if (layer != nullptr) (void)layer->ApplyAnimationAtRatio(kAnimIn, 1.0f);
    }
    HideOtherNumbers(player);
    state.mpGauge = AbilityDuelGauge(layers::MakeRefCastLayer(sprite_, mp, "mp_gauge", NextId()), nullptr);
    state.mpGauge.FreezeLayers();
    state.mpGauge.Jump(1.0f);

    rk::ui::LayerController* coolDown = SideLayer(kCoolDownLayer, player);
    for (uint32_t slot = 0; slot < ability_duel::kSkillSlotCount; ++slot) {
        char cast[16];
        std::snprintf(cast, sizeof(cast), "cool_down%02u", slot + 1);
        state.coolDown[slot] = layers::MakeRefCastLayer(sprite_, coolDown, cast, NextId());
        ApplyPlayerPattern(state.coolDown[slot], number);
        state.cost[slot] = status.cost[slot];
        state.usable[slot] = status.skillUsable[slot] ? 1 : 0;
        if (side.skillLess != 0 || state.usable[slot] != 0) {
            layers::SetVisible(state.coolDown[slot], false);
        } else {
            layers::Play(state.coolDown[slot], kAnimBlank);
        }
    }
    state.balloon = layers::MakeRefCastLayer(balloonSprite_, balloonLayers_[sides_[player]], "damage", NextId());
    layers::SetVisible(state.balloon, false);
    ApplyPlayerPattern(SideLayer(kItemSetLayer, player), number);
    for (uint32_t slot = 0; slot < BuffIconState::kSlotCount; ++slot) {
        char cast[16];
        std::snprintf(cast, sizeof(cast), "icon%02u", slot + 1);
        state.buffs.slots[slot].iconLayer =
            layers::MakeRefCastLayer(buffSprite_, buffLayers_[sides_[player]], cast, NextId());
        layers::SetVisible(state.buffs.slots[slot].iconLayer, false);
    }
    rk::ui::LayerController* charaSet = SideLayer(kCharaSetLayer, player);
    for (uint32_t slot = 0; slot < ability_duel::kSkillSlotCount; ++slot) {
        char cast[16];
        std::snprintf(cast, sizeof(cast), "chara%02u", slot + 1);
        state.skillPlates[slot] = layers::MakeRefCastLayer(sprite_, charaSet, cast, NextId());
    }
    ShowSkillKeys(player, nullptr);
}

// A person's skill plates name the key of each skill: on a pad its button's picture, on the
// keyboard the keyboard's look (the plates have no room for the keys' labels). A side nobody
// plays here, or one set to show no keys, shows none. `device` is a device just changed to,
// else the one the person's pad reports.
void UIAbilityDuel::ShowSkillKeys(uint8_t player, const uint32_t* device) {
    PlayerState& state = players_[player];
    AbilityDuelSkillKeys keys;
    const bool person = setup_.sides[player].keyIcons != 0 && status_->ReadSkillKeys(player, &keys);
    if (person && device != nullptr) keys.keyboard = *device == screen_widgets::kKeyboardDevice;
    const bool pictures = person && !keys.keyboard;
    if (person) {
        layers::Play(SideLayer(kCharaSetLayer, player),
                     GetInputDevicePatternName(keys.keyboard ? screen_widgets::kKeyboardDevice : screen_widgets::kPadDevice));
    }
    for (uint32_t slot = 0; slot < ability_duel::kSkillSlotCount; ++slot) {
        rk::ui::LayerController* plate = state.skillPlates[slot];
        if (plate == nullptr) continue;
        char cast[16];
        std::snprintf(cast, sizeof(cast), "key%02u", slot + 1);
        if (pictures) {
            const uint8_t icon = ability_duel::GetSkillKeyIconIndex(keys.padType, keys.configuration,
                                                                   static_cast<int32_t>(slot), keys.storyPlay);
            (void)plate->SetCastCropIndex(cast, 0, icon);
        }
        layers::SetCastVisible(plate, cast, pictures);
    }
}

bool UIAbilityDuel::DispatchMessage(rk::fnd::Message& message) {
    uint32_t device = 0;
    if (!built_ || !screen_widgets::ReadInputDeviceChange(message, &device)) return GameObject::DispatchMessage(message);
    for (uint8_t player = 0; player < ability_duel::kHudPlayerCount; ++player) ShowSkillKeys(player, &device);
    return true;
}

// --- Gauges and alerts ------------------------------------------------------------------------------

void UIAbilityDuel::SetHpRatio(uint8_t player, float fraction, bool recovery, bool immediate) {
    if (player >= ability_duel::kHudPlayerCount) return;
    PlayerState& state = players_[player];
    state.hpGauge.SetRatio(fraction, immediate);
    UpdateAlert(player, recovery);
}

void UIAbilityDuel::SendAlert(uint8_t player, int32_t level) {
    if (alertSink_ != nullptr) alertSink_->OnAlertLevel(player, level);
}

void UIAbilityDuel::UpdateAlert(uint8_t player, bool recovery) {
    PlayerState& state = players_[player];
    AbilityDuelPlayerStatus status;
    float fraction = 1.0f;
    if (status_->Read(player, &status)) {
        fraction = std::fabs(status.hpRateAfterPending) <= 1e-6f ? 0.0f : status.hpRate;
    }
    rk::ui::LayerController* hp = SideLayer(kHpLayer, player);
    if (recovery) {
        if (hp != nullptr) {
            (void)hp->PlayAnimationWithCallback(kAnimRecovery, [this, player](rk::ui::LayerController*, const char*) {
                StopAlert(player, true);
                UpdateAlert(player, false);
            });
        }
        state.alertLevel = ability_duel::kNoAlertLevel;
        SendAlert(player, ability_duel::kNoAlertLevel);
        return;
    }
    int32_t level = ability_duel::kNoAlertLevel;
    const char* animation = ability_duel::FindAlertLevel(&level, setup_.param, fraction);
    if (level != ability_duel::kNoAlertLevel) {
        if (level == state.alertLevel) return;
        if (hp != nullptr) {
            hp->SetFrame(0.0f);
            hp->StopAnimation();
            (void)hp->PlayAnimation(animation);
        }
        state.alertTimer = setup_.param->alertParams[level].playSeIntervalSec * 0.5f;
        state.alertLevel = level;
        SendAlert(player, level);
        return;
    }
    if (layers::IsCurrent(hp, kAnimRecovery) && !layers::IsEnded(hp)) return;
    StopAlert(player, false);
}

void UIAbilityDuel::StopAlert(uint8_t player, bool force) {
    PlayerState& state = players_[player];
    if (!force && state.alertLevel == ability_duel::kNoAlertLevel) return;
    state.alertLevel = ability_duel::kNoAlertLevel;
    rk::ui::LayerController* hp = SideLayer(kHpLayer, player);
    if (hp != nullptr) {
        hp->SetFrame(0.0f);
        hp->StopAnimation();
    }
    SendAlert(player, ability_duel::kNoAlertLevel);
}

// --- Announcements ----------------------------------------------------------------------------------

void UIAbilityDuel::OnNotice(const Ability::GameMode::AbilityNotice& notice) {
    const uint8_t player = notice.player;
    if (player >= ability_duel::kHudPlayerCount) return;
    PlayerState& state = players_[player];
    const auto& v = notice.values;
    switch (notice.id) {
        case Ability::GameMode::kNoticeHpChange: {
            const float fraction = v[0] > 0 ? static_cast<float>(v[1]) / static_cast<float>(v[0]) : 0.0f;
            SetHpRatio(player, fraction, v[2] != 0, false);
            if (v[3] >= 1) {
                rk::ui::LayerController* layer = SideLayer(kHpRecoveryLayer, player);
                SetNumberText(layer, "recovery_%up", PlayerNumber(player), v[3]);
                layers::Play(layer, kAnimIn);
            }
            break;
        }
        case Ability::GameMode::kNoticeMpRecovered: {
            rk::ui::LayerController* layer = SideLayer(kMpLayer, player);
            SetNumberText(layer, "recovery_%up", PlayerNumber(player), v[0]);
            layers::Play(layer, kAnimIn);
            break;
        }
        case Ability::GameMode::kNoticeDamage:
            ShowDamageBalloon(player, static_cast<uint32_t>(std::max(v[0], 0)), v[2] != 0);
            break;
        case Ability::GameMode::kNoticeBuf: {
            BuffIconState::Update pairs[3];
            for (uint32_t i = 0; i < 3; ++i) {
                pairs[i] = {static_cast<uint8_t>(v[i * 2]), static_cast<uint8_t>(v[i * 2 + 1])};
            }
            state.buffs.Queue(pairs, 3);
            break;
        }
        case Ability::GameMode::kNoticePlayAbilityAnim:
            if (setup_.sides[player].skillLess == 0 && v[1] == 1 && v[0] >= 0 && v[0] < 3) {
                char cast[16];
                std::snprintf(cast, sizeof(cast), "chara%02d", v[0] + 1);
                layers::Play(layers::MakeRefCastLayer(sprite_, SideLayer(kCharaSetLayer, player), cast, NextId()),
                             "skill");
            }
            break;
        default: break;
    }
}

void UIAbilityDuel::ShowDamageBalloon(uint8_t player, uint32_t damage, bool modified) {
    PlayerState& state = players_[player];
    if (state.balloon == nullptr) return;
    state.balloon->SetVisible(true);
    SpellHudNumber(state.balloon, "count01", static_cast<int32_t>(damage));
    if (!modified) {
        layers::ApplyPattern(state.balloon, "PRM_buff_off");
    } else {
        AbilityDuelPlayerStatus receiver;
        AbilityDuelPlayerStatus attacker;
        if (status_->Read(player, &receiver) && status_->Read(static_cast<uint8_t>(1 - player), &attacker)) {
            const ability_duel::BalloonModifier choice =
                ability_duel::ChooseBalloonModifier(attacker.attackLevel, receiver.defenceLevel);
            if (!choice.unchanged) {
                layers::ApplyPattern(state.balloon, choice.buffOn ? "PRM_buff_on" : "PRM_buff_off");
                (void)state.balloon->SetCastCropIndex("icon", 0, choice.defenceIcon ? 1 : 0);
                (void)state.balloon->SetCastVisible("arrow_up", choice.arrowUp);
                (void)state.balloon->SetCastVisible("arrow_down", !choice.arrowUp);
            }
        }
    }
    layers::Play(state.balloon, kAnimIn);
    state.balloonTimer = 0.0f;
    state.balloonAge = 0.0f;
    state.balloonActive = true;
    if (setup_.param != nullptr) PlayCue(setup_.param->damageSeName);
}

// --- Every frame ------------------------------------------------------------------------------------

void UIAbilityDuel::Update(const rk::game::StepTiming& timing, uint32_t /*phase*/) {
    StepFrame(timing.deltaTime);
}

bool UIAbilityDuel::MayTrailMove(const PlayerState& state) const {
    if (state.balloon == nullptr || !layers::IsVisible(state.balloon) || layers::IsEnded(state.balloon)) return true;
    const int32_t startFrame = setup_.param != nullptr ? setup_.param->gaugeChangeStartFrame : kDefaultTrailStartFrame;
    return state.balloonAge * kFramesPerSecond >= static_cast<float>(startFrame);
}

void UIAbilityDuel::PlayCue(const qel::ut::DynamicString& cue) {
    if (cues_ != nullptr && !cue.IsEmpty()) cues_->Play(cue.GetCString());
}

// Once a frame; while a replay is viewed, as many steps as the playback speed adds up to (the
// fraction carries over), and every layer runs its animations at that speed.
uint32_t UIAbilityDuel::TakeStepCount() {
    const float speed = status_->GetReplaySpeed();
    if (speed <= 0.0f) return 1;
    stepFraction_ += speed;
    const auto steps = static_cast<uint32_t>(stepFraction_);
    stepFraction_ -= static_cast<float>(steps);
    if (speed != appliedSpeed_) {
        appliedSpeed_ = speed;
        for (rk::ui::GOCSprite* sprite : {sprite_, buffSprite_, balloonSprite_}) {
            if (sprite == nullptr) continue;
            for (rk::ui::LayerController* layer : sprite->GetControllers()) layer->SetSpeed(speed);
        }
    }
    return steps;
}

void UIAbilityDuel::StepFrame(float seconds) {
    if (!built_) return;
    const uint32_t steps = TakeStepCount();
    const uint32_t count = std::min<uint32_t>(status_->PlayerCount(), ability_duel::kHudPlayerCount);
    const bool playEnded = status_->IsPlayEnded();
    for (uint32_t step = 0; step < steps; ++step) {
        for (uint8_t player = 0; player < count; ++player) StepPlayer(player, seconds, playEnded);
    }
}

void UIAbilityDuel::StepPlayer(uint8_t player, float seconds, bool playEnded) {
    PlayerState& state = players_[player];
    AbilityDuelPlayerStatus status;
    if (!status_->Read(player, &status)) return;
    const uint8_t number = PlayerNumber(player);
    rk::ui::LayerController* hp = SideLayer(kHpLayer, player);
    SetNumberText(hp, "count_%up", number, state.hpGauge.ShownHp(status.maxHp));

    if (state.hpGauge.TrailArrived()) {
        if (!playEnded) {
            state.hpGauge.bars[AbilityDuelHpGauge::kHp].Jump(status.hpRateAfterPending);
            UpdateAlert(player, false);
            state.hpGauge.bars[AbilityDuelHpGauge::kTrail].SetLayersVisible(false);
            rk::ui::LayerController* notice = state.hpGauge.bars[AbilityDuelHpGauge::kNotice].Primary();
            if (notice != nullptr && !notice->IsCurrentAnimation(kAnimLoop)) {
                (void)notice->PlayAnimation(kAnimLoop);
                notice->SetFrame(0.0f);
            }
        }
    } else {
        state.hpGauge.StepBars(seconds, MayTrailMove(state));
    }

    if (status.hp <= 0 || playEnded) {
        StopAlert(player, false);
    } else if (state.alertLevel >= 0 && setup_.param != nullptr) {
        const app::rfl::AlertParam& alert = setup_.param->alertParams[state.alertLevel];
        state.alertTimer += seconds;
        if (alert.playSeIntervalSec > 0.0f && state.alertTimer >= alert.playSeIntervalSec) {
            state.alertTimer -= alert.playSeIntervalSec;
            PlayCue(alert.seName);
        }
    }

    rk::ui::LayerController* mp = SideLayer(kMpLayer, player);
    SetNumberText(mp, "count_%up", number, status.mp);
    if (status.maxMp > 0) {
        const float mpFraction = static_cast<float>(status.mp) / static_cast<float>(status.maxMp);
        if (mpFraction != state.mpGauge.Shown()) state.mpGauge.Jump(mpFraction);
    }
    for (uint32_t slot = 0; slot < ability_duel::kSkillSlotCount; ++slot) {
        UpdateCoolDown(player, slot, ability_duel::CoolDownCount(status.coolDown[slot]), status.mp);
    }
    PresentBuffs(player, state.buffs.Advance());

    state.balloonAge += seconds;
    if (state.balloonActive) {
        state.balloonTimer += seconds;
        if (setup_.param != nullptr && state.balloonTimer >= setup_.param->damageHitSePlaySec) {
            PlayCue(setup_.param->damageHitSeName);
            state.balloonActive = false;
            state.balloonTimer = 0.0f;
        }
    }
}

void UIAbilityDuel::UpdateCoolDown(uint8_t player, uint32_t slot, int32_t count, int32_t mp) {
    PlayerState& state = players_[player];
    if (setup_.sides[player].skillLess != 0 || state.usable[slot] == 0) return;
    rk::ui::LayerController* overlay = state.coolDown[slot];
    if (overlay == nullptr) return;
    SpellHudNumber(overlay, "klotgumo", count);
    if (mp < state.cost[slot] || state.prohibited != 0) {
        if (!overlay->IsCurrentAnimation(kAnimBlank)) layers::Play(overlay, kAnimBlank);
        return;
    }
    if (overlay->IsCurrentAnimation(kAnimBlank)) overlay->SetFrame(0.0f);
    if (count > 0) {
        const bool inCurrent = overlay->IsCurrentAnimation(kAnimIn);
        if (inCurrent && overlay->IsAnimationEnd()) {
            layers::Play(overlay, kAnimLoop);
        } else if (!inCurrent && !overlay->IsCurrentAnimation(kAnimLoop)) {
            overlay->SetVisible(true);
            layers::Play(overlay, kAnimIn);
        }
    } else if (layers::IsVisible(overlay) && !overlay->IsCurrentAnimation(kAnimOut) &&
               !overlay->IsCurrentAnimation(kAnimBlank)) {
        layers::Play(overlay, kAnimOut);
    }
}

void UIAbilityDuel::PresentBuffs(uint8_t player, uint32_t occupied) {
    if (occupied == 0) return;
    char animation[16];
    std::snprintf(animation, sizeof(animation), "buff_%u", occupied);
    layers::Play(buffLayers_[sides_[player]], animation);
}

}  // namespace app::ui
