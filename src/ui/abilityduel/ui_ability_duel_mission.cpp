#include "src/ui/abilityduel/ui_ability_duel_mission.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/param/adventure_common_param.h"
#include "src/game/param/ui_ability_duel_param.h"
#include "src/ui/abilityduel/ability_duel_status.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr uint8_t kMissionUpdatePhase = 0x1;
constexpr const char* kMissionLayer = "mission";
constexpr const char* kMissionCue = "se_skillbat15_misson";
constexpr const char* kMissionClearCue = "se_skillbat16_mclear";
constexpr float kMissionDefaultOrderSeconds = 1.0f;

const rk::game::GameObjectClass kAbilityDuelMissionClass("UIAbilityDuelMission", sizeof(UIAbilityDuelMission),
                                                         &UIAbilityDuelMission::Create);

std::string MissionKey(const char* format, uint32_t kind) {
    char key[40];
    std::snprintf(key, sizeof key, format, kind);
    return key;
}

void PlayMissionCue(const char* cue) {
    AbilityDuelMatchCues cues;
    cues.Play(cue);
}

}  // namespace

rk::game::GameObject* UIAbilityDuelMission::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UIAbilityDuelMission(allocator);
}

const rk::game::GameObjectClass* UIAbilityDuelMission::GetStaticClass() { return &kAbilityDuelMissionClass; }

UIAbilityDuelMission::UIAbilityDuelMission(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    SetLayer(kObjectLayer);
    SetOwnPhaseMask(kMissionUpdatePhase);
}

bool UIAbilityDuelMission::IsCountDown() const {
    return setup_.missions != nullptr && setup_.orderKind < kOrderKinds && setup_.missions->order[setup_.orderKind].isCoundDown;
}

std::string UIAbilityDuelMission::CountVariable() const {
    if (setup_.orderKind >= kOrderKinds) return {};
    if (setup_.missions == nullptr) return kDefaultCountVariable;
    const char* name = setup_.missions->order[setup_.orderKind].replaceTagStr.GetCString();
    return name != nullptr && name[0] != '\0' ? name : kDefaultCountVariable;
}

std::string UIAbilityDuelMission::RewardVariable() const {
    if (setup_.rewardKind >= kRewardKinds) return {};
    if (setup_.missions == nullptr) return kDefaultRewardVariable;
    const char* name = setup_.missions->reward[setup_.rewardKind].replaceTagStr.GetCString();
    return name != nullptr && name[0] != '\0' ? name : kDefaultRewardVariable;
}

std::string UIAbilityDuelMission::ShortTextKey() const {
    return MissionKey(IsCountDown() ? "skill_mission%u_1" : "skill_mission%u", setup_.orderKind);
}

float UIAbilityDuelMission::OrderSeconds() const {
    return setup_.param != nullptr ? setup_.param->missionOrderDispSec : kMissionDefaultOrderSeconds;
}

void UIAbilityDuelMission::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, kProject, kDrawPriority);
    layer_ = layers::MakeLayer(sprite_, kProject, kMissionLayer, 0, false);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    WriteTexts();
}

void UIAbilityDuelMission::WriteTexts() {
    SetCompositionTextKey(composition_, kMissionLayer, "sysf_Mission", "skill_mission");
    const std::string longKey = MissionKey("skill_mission%u", setup_.orderKind);
    const std::string count = CountVariable();
    if (count.empty()) {
        SetCompositionTextKey(composition_, kMissionLayer, "sysf_Mission_index_L", longKey);
    } else {
        SetCompositionTextKeyWithVariable(composition_, kMissionLayer, "sysf_Mission_index_L", longKey, count,
                                          std::to_string(setup_.target));
    }
    RefreshShortText();
    SetCompositionTextKey(composition_, kMissionLayer, "sysf_Reward", "skill_mission_reward");
    const std::string rewardKey = MissionKey("skill_mission_reward%u", setup_.rewardKind);
    const std::string reward = RewardVariable();
    if (reward.empty()) {
        SetCompositionTextKey(composition_, kMissionLayer, "sysf_Reward_index", rewardKey);
    } else {
        SetCompositionTextKeyWithVariable(composition_, kMissionLayer, "sysf_Reward_index", rewardKey, reward,
                                          std::to_string(setup_.rewardValue));
    }
    SetCompositionTextKey(composition_, kMissionLayer, "sysf_clear", "skill_mission_clear");
}

void UIAbilityDuelMission::RefreshShortText() {
    const std::string count = CountVariable();
    if (count.empty()) {
        SetCompositionTextKey(composition_, kMissionLayer, "sysf_Mission_index_S", ShortTextKey());
        return;
    }
    SetCompositionTextKeyWithVariable(composition_, kMissionLayer, "sysf_Mission_index_S", ShortTextKey(), count,
                                      std::to_string(count_));
}

void UIAbilityDuelMission::PlayIn() {
    layers::SetVisible(layer_, true);
    layers::Play(layer_, "in");
    phase_ = kOrderShown;
    PlayMissionCue(kMissionCue);
}

bool UIAbilityDuelMission::IsAnimationFinished() const {
    if (phase_ != kIdle) return false;
    return layer_ == nullptr || layers::IsCurrent(layer_, "mini_loop");
}

void UIAbilityDuelMission::OnNotice(const Ability::GameMode::AbilityNotice& notice) {
    using namespace Ability::GameMode;
    if (notice.id != kNoticeMissionCountDown && notice.id != kNoticeMissionClear) return;
    count_ = static_cast<uint32_t>(std::max(notice.values[0], 0));
    if (layer_ == nullptr) return;
    RefreshShortText();
    if (notice.id == kNoticeMissionCountDown) {
        layers::Play(layer_, "mini_countdown");
        return;
    }
    layers::Play(layer_, "mini_clear");
    PlayMissionCue(kMissionClearCue);
}

void UIAbilityDuelMission::Update(const rk::game::StepTiming& timing, uint32_t /*phase*/) {
    StepFrame(timing.deltaTime);
}

void UIAbilityDuelMission::StepFrame(float seconds) {
    if (phase_ == kOrderShown) {
        if (layer_ == nullptr || layers::IsEnded(layer_)) {
            layers::Play(layer_, "loop");
            timer_ = 0.0f;
            phase_ = kOrderWaiting;
        }
        return;
    }
    if (phase_ != kOrderWaiting) return;
    timer_ += seconds;
    if (timer_ < OrderSeconds()) return;
    layers::PlaySequence(layer_, "mini_in", "mini_loop");
    phase_ = kIdle;
}

}  // namespace app::ui
