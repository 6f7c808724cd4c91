#include "src/ui/abilityduel/ui_ability_duel_mission_chance.h"

#include <algorithm>
#include <string>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/mode/ability/ability_boss_battle.h"
#include "src/game/mode/ability/ability_mode.h"
#include "src/game/mode/match_sound.h"
#include "src/game/param/ui_ability_duel_param.h"
#include "src/sound/sound_front_end.h"
#include "src/ui/gumo2pwindialogue/result_window_layout.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

using MissionChance = UIAbilityDuelMissionChance;

constexpr uint8_t kChanceMissionUpdatePhase = 0x1;
constexpr const char* kChanceMissionWindowCast = "ref_window";
constexpr uint16_t kChanceMissionWindowId = 1;
constexpr float kChanceMissionDefaultLargeSeconds = 1.0f;
constexpr const char* kChanceMissionRemainderKey = "boss_chance_time_mission_remaining";
constexpr const char* kChanceMissionRemainderVariable = "boss_ct_damage";

const rk::game::GameObjectClass kMissionChanceClass("UIAbilityDuelMissionChance", sizeof(MissionChance),
                                                    &MissionChance::Create);

}  // namespace

ChanceMissionSource ReadChanceMissionSource() {
    const Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent();
    const Gumo::GameMode::AbilityBossBattle* boss = mode != nullptr ? mode->GetBossBattle() : nullptr;
    if (boss == nullptr) return {};
    const Gumo::GameMode::AbilityBossDisplayLog& log = boss->Displays();
    ChanceMissionSource source;
    source.shown = log.conditionsShown;
    source.kind = log.conditionKind;
    source.count = log.conditionValue;
    source.hasRemainder = log.shownRemainder != app::ability::kChanceUnknownRemainder;
    source.remainder = source.hasRemainder ? log.shownRemainder : 0;
    source.chanceTimes = log.chanceTimesStarted;
    return source;
}

rk::game::GameObject* MissionChance::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) MissionChance(allocator);
}

const rk::game::GameObjectClass* MissionChance::GetStaticClass() { return &kMissionChanceClass; }

MissionChance::UIAbilityDuelMissionChance(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    SetLayer(kObjectLayer);
    SetOwnPhaseMask(kChanceMissionUpdatePhase);
}

const char* MissionChance::MessageKey(uint8_t kind) {
    switch (kind) {
        case 1: return "boss_chance_time_mission1";
        case 2: return "boss_chance_time_mission2";
        case 3: return "boss_chance_time_mission3";
        default: return "";
    }
}

const char* MissionChance::MessageVariable(uint8_t kind) {
    switch (kind) {
        case 1: return "boss_ct_damage";
        case 2: return "boss_ct_damage1";
        case 3: return "boss_ct_time";
        default: return "";
    }
}

float MissionChance::LargeFormSeconds() const {
    return param_ != nullptr ? param_->missionOrderDispSec : kChanceMissionDefaultLargeSeconds;
}

void MissionChance::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, kProject, kDrawPriority);
    rk::ui::LayerController* root = layers::MakeLayer(sprite_, kProject, "lay_window", 0, true);
    window_ = layers::MakeRefCastLayer(sprite_, root, kChanceMissionWindowCast, kChanceMissionWindowId);
    layers::SetVisible(window_, false);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    SetCompositionTextKeyWithVariable(composition_, kChanceMissionWindowCast, "sysf_remainder",
                                      kChanceMissionRemainderKey, kChanceMissionRemainderVariable, "");
}

void MissionChance::SetRemainder(int32_t count) {
    layers::SetLiteralPreferIn(composition_, kChanceMissionWindowCast, "sysf_num_remainder",
                               std::to_string(std::max(count, 0)));
}

void MissionChance::WriteTexts() {
    const std::string count = std::to_string(count_);
    SetCompositionTextKeyWithVariable(composition_, kChanceMissionWindowCast, "sysf_message", MessageKey(kind_),
                                      MessageVariable(kind_), count);
    SetRemainder(count_);
}

void MissionChance::Follow(const ChanceMissionSource& source) {
    if (source.shown > followed_.shown) {
        SetMissionValues(source.kind, source.count);
        SetFlagBit1();
    }
    if (source.hasRemainder && (!followed_.hasRemainder || source.remainder != followed_.remainder)) {
        SetRemainder(static_cast<int32_t>(std::min<uint32_t>(source.remainder, INT32_MAX)));
    }
    if (source.chanceTimes > followed_.chanceTimes) OnChanceTimeStarted();
    followed_ = source;
}

void MissionChance::Update(const rk::game::StepTiming& timing, uint32_t /*phase*/) {
    Follow(ReadChanceMissionSource());
    StepState(timing.deltaTime);
}

void MissionChance::StepState(float seconds) {
    const bool requested = (flags_ & kShowRequested) != 0;
    switch (state_) {
        case State::kIdle:
            if (requested && kind_ != 0) ChangeState(State::kShow);
            return;
        case State::kShow:
            if (!requested) {
                flags_ |= kHideAtOnce;
                ChangeState(State::kHide);
                return;
            }
            if ((flags_ & kSmallForm) == 0 && window_ != nullptr && window_->IsCurrentAnimation("in") &&
                window_->IsAnimationEnd()) {
                timer_ += seconds;
                if (timer_ >= LargeFormSeconds()) {
                    window_->ClearQueue();
                    window_->QueueAnimation("mini_in");
                    window_->QueueAnimation("mini_loop");
                    window_->PlayQueue();
                }
            }
            if (window_ == nullptr || window_->IsCurrentAnimation("mini_loop")) ChangeState(State::kShown);
            return;
        case State::kShown:
            if (!requested) {
                flags_ |= kHideAtOnce;
                ChangeState(State::kHide);
            } else if ((flags_ & kChanceRunning) != 0) {
                ChangeState(State::kHide);
            }
            return;
        case State::kHide:
            if (window_ == nullptr || window_->IsAnimationEnd()) ChangeState(State::kIdle);
            return;
    }
}

void MissionChance::ChangeState(State state) {
    Leave(state_);
    state_ = state;
    Enter(state);
}

void MissionChance::Enter(State state) {
    switch (state) {
        case State::kIdle:
            return;
        case State::kShow:
            flags_ &= static_cast<uint8_t>(~kChanceRunning);
            WriteTexts();
            SetCastTreeVisible(window_, "sysf_remainder", ShowsRemainder(kind_));
            SetCastTreeVisible(window_, "sysf_num_remainder", ShowsRemainder(kind_));
            if (window_ != nullptr) {
                window_->ClearQueue();
                if ((flags_ & kSmallForm) != 0) {
                    window_->QueueAnimation("in_mini");
                    window_->QueueAnimation("mini_loop");
                } else {
                    window_->QueueAnimation("in");
                    timer_ = 0.0f;
                }
                window_->PlayQueue();
            }
            if (Gumo::IsMatchSoundEnabled()) {
                if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) (void)sound->PlaySe(kShowSound);
            }
            return;
        case State::kShown:
            flags_ |= kInShownState;
            return;
        case State::kHide:
            if (window_ != nullptr) {
                window_->ClearQueue();
                window_->QueueAnimation("out");
                window_->PlayQueue();
                if ((flags_ & kHideAtOnce) != 0) {
                    if (const Orvanite::Layer* layer = window_->GetLayer()) window_->SetFrame(layer->GetEndFrame());
                }
            }
            flags_ &= static_cast<uint8_t>(~kHideAtOnce);
            return;
    }
}

void MissionChance::Leave(State state) {
    switch (state) {
        case State::kShow: flags_ |= kSmallForm; return;
        case State::kShown: flags_ &= static_cast<uint8_t>(~kInShownState); return;
        case State::kHide: ClearFlagBit1(); return;
        case State::kIdle: return;
    }
}

}  // namespace app::ui
