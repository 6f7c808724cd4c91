#include "engine/devtools/anim/animator_logging.h"

#include <algorithm>
#include <cstdio>

#include "engine/anim/asm/animator_binding.h"
#include "engine/anim/component/goc_animator.h"
#include "engine/anim/resource/res_animation_pxd.h"
#include "engine/anim/resource/res_animator.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/resource/dev/event_logger.h"

namespace rk::anim {

namespace {

constexpr const char* kLoggingValueName = "anim_logging";

uint32_t NameHash(const char* text) {
    uint32_t hash = 0;
    for (const char* c = text; *c != '\0'; ++c) hash = hash * 31u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*c)));
    return hash & 0x7FFFFFFFu;
}

const ResAnimator* LoggedAnimatorOf(const AsmInstance* instance) {
    return instance->GetBinding() != nullptr ? instance->GetBinding()->GetAnimator() : nullptr;
}

}  // namespace

uint32_t AnimatorLogging::LoggingNameHash() {
    static const uint32_t hash = NameHash(kLoggingValueName);
    return hash;
}

AnimatorLogging::AnimatorLogging(qel::fnd::IAllocator* allocator, fnd::EventLogger* logger,
                                 ObjectNamedValueLookup namedValues)
    : ObjectWorldObject(allocator), logger_(logger), namedValues_(std::move(namedValues)) {
    if (game::GameViewerContext* context = GetGameViewerContext()) {
        for (game::GameManager* manager : context->GetGameManagers()) OnGameManagerAdded(manager);
    }
}

AnimatorLogging::~AnimatorLogging() {
    for (game::GameManager* manager : managers_) manager->RemoveComponentListener(this);
}

void AnimatorLogging::OnGameManagerAdded(game::GameManager* manager) {
    if (manager == nullptr || std::find(managers_.begin(), managers_.end(), manager) != managers_.end()) return;
    manager->AddComponentListener(this);
    managers_.push_back(manager);
}

void AnimatorLogging::OnGameManagerRemoved(game::GameManager* manager) {
    const auto found = std::find(managers_.begin(), managers_.end(), manager);
    if (found == managers_.end()) return;
    manager->RemoveComponentListener(this);
    managers_.erase(found);
}

bool AnimatorLogging::IsLogged(game::GOComponent* component) const {
    if (!GOCAnimator::GetStaticClass()->Matches(component->GetClassRecord())) return false;
    int32_t value = 0;
    return namedValues_ && component->GetOwner() != nullptr &&
           namedValues_(component->GetOwner(), LoggingNameHash(), &value) && value != 0;
}

void AnimatorLogging::OnComponentAdded(game::GOComponent* component) {
    if (!IsLogged(component)) return;
    AsmInstance* instance = static_cast<GOCAnimator*>(component)->GetInstance();
    if (instance == nullptr) return;
    instance->AddStateListener(this);
    AddCategories(instance);
}

void AnimatorLogging::OnComponentRemoved(game::GOComponent* component) {
    if (!IsLogged(component)) return;
    if (AsmInstance* instance = static_cast<GOCAnimator*>(component)->GetInstance()) instance->RemoveStateListener(this);
}

void AnimatorLogging::AddCategories(AsmInstance* instance) {
    const ResAnimator* animator = LoggedAnimatorOf(instance);
    if (animator == nullptr) return;
    std::vector<const char*> names;
    animator->GetStateNames(&names);
    for (const char* name : names) {
        if (name == nullptr || categories_.count(name) != 0) continue;
        categories_[name].name = name;
        order_.emplace_back(name);
    }
    for (int32_t i = 0; i < animator->GetClipCount(); ++i) {
        const char* resource = animator->GetName(animator->GetClip(i)->resourceName);
        if (resource == nullptr) continue;
        if (std::find(resourceNames_.begin(), resourceNames_.end(), resource) == resourceNames_.end()) {
            resourceNames_.emplace_back(resource);
        }
    }
}

void AnimatorLogging::OnStateChangeStarted(AsmInstance* instance, int32_t layer) {
    if (activeText_ == nullptr || activeText_[0] == '\0') return;
    const ResAnimator* animator = LoggedAnimatorOf(instance);
    const AsmState* state = animator != nullptr ? animator->GetState(instance->GetCurrentState(layer)) : nullptr;
    const char* name = state != nullptr ? animator->GetName(state->name) : nullptr;
    const auto found = name != nullptr ? categories_.find(name) : categories_.end();
    if (found == categories_.end()) return;
    AnimatorLoggingCategory& category = found->second;
    ++category.count;
    if (category.clipNames.empty()) {
        std::vector<AsmClipInfo> clips;
        instance->GetClipInfo(layer, false, &clips);
        for (const AsmClipInfo& clip : clips) {
            const char* resource = clip.animation != nullptr ? clip.animation->GetName() : "";
            const AsmClip* record = animator->GetClip(clip.clip);
            if ((resource == nullptr || resource[0] == '\0') && record != nullptr) {
                resource = animator->GetName(record->name);
            }
            category.clipNames.emplace_back(resource != nullptr ? resource : "");
        }
    }
    // Every counted entry goes to the log under the active text.
    QueueEntry({activeText_, category.name, category.clipNames.empty() ? std::string() : category.clipNames.front(),
                category.count, instance->GetTransitionWeight(layer)});
}

void AnimatorLogging::Update() {
    if (queue_.empty()) return;
    if (countdown_ > 0) {
        --countdown_;
        return;
    }
    countdown_ = kSendInterval;
    const AnimatorLogEntry entry = std::move(queue_.front());
    queue_.pop_front();
    char count[16];
    char weight[32];
    std::snprintf(count, sizeof(count), "%d", entry.motionCount);
    std::snprintf(weight, sizeof(weight), "%.3f", static_cast<double>(entry.stateWeight));
    const fnd::EventLogger::Field fields[] = {{"CategoryName", entry.categoryName.c_str()},
                                              {"StateName", entry.stateName.c_str()},
                                              {"ResourceName", entry.resourceName.c_str()},
                                              {"MotionCount", count},
                                              {"StateWeightFVal", weight}};
    if (logger_ != nullptr) logger_->Send(fields, 5, kEventType);
}

const AnimatorLoggingCategory* AnimatorLogging::FindCategory(const std::string& name) const {
    const auto found = categories_.find(name);
    return found != categories_.end() ? &found->second : nullptr;
}

}  // namespace rk::anim
