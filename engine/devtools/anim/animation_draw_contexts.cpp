#include "engine/devtools/anim/animation_draw_contexts.h"

#include <algorithm>

#include "engine/anim/component/goc_animation_single.h"
#include "engine/anim/component/goc_character_ik.h"
#include "engine/devtools/anim/skeleton_drawing.h"
#include "engine/framework/game/game_object.h"

namespace rk::anim {

namespace {

constexpr dbg::DebugDrawFilter kEveryView = {0xFFFFFFFFu, 0};

}  // namespace

void PoseViewerContext::OnNotify(GOCAnimationSingle* component) {
    if (component->GetModel() == nullptr) return;
    DrawBoneAxes(GetDrawer(), component->GetOutputPose(), component->GetWorldTransform(), kEveryView);
}

void BoneNameViewerContext::OnNotify(GOCAnimationSingle* component) {
    if (component->GetModel() == nullptr) return;
    DrawBoneNames(GetDrawer(), component->GetOutputPose(), component->GetWorldTransform(), kTextColor, kEveryView);
}

CharacterIkViewerContext::~CharacterIkViewerContext() {
    for (game::GameObject* object : watched_) object->RemoveDebugListener(this);
}

void CharacterIkViewerContext::Watch(game::GameObject* object) {
    if (object == nullptr || std::find(watched_.begin(), watched_.end(), object) != watched_.end()) return;
    for (game::GOComponent* component : object->GetComponentList()) OnComponentAdded(object, component);
    object->AddDebugListener(this);
    watched_.push_back(object);
}

void CharacterIkViewerContext::Unwatch(game::GameObject* object) {
    const auto found = std::find(watched_.begin(), watched_.end(), object);
    if (found == watched_.end()) return;
    object->RemoveDebugListener(this);
    watched_.erase(found);
    for (game::GOComponent* component : object->GetComponentList()) OnComponentRemoved(object, component);
}

void CharacterIkViewerContext::OnComponentAdded(game::GameObject* object, game::GOComponent* component) {
    (void)object;
    if (!GOCCharacterIk::GetStaticClass()->Matches(component->GetClassRecord())) return;
    auto* ik = static_cast<GOCCharacterIk*>(component);
    if (std::find(components_.begin(), components_.end(), ik) == components_.end()) components_.push_back(ik);
}

void CharacterIkViewerContext::OnComponentRemoved(game::GameObject* object, game::GOComponent* component) {
    (void)object;
    const auto found = std::find(components_.begin(), components_.end(), component);
    if (found != components_.end()) components_.erase(found);
}

void CharacterIkViewerContext::Draw() {
    for (GOCCharacterIk* component : components_) {
        GOCAnimationSingle* animation = component->GetAnimationComponent();
        if (animation == nullptr || animation->GetOutputPose() == nullptr) continue;
        IkCharacter character;
        character.pose = animation->GetOutputPose();
        character.world = animation->GetWorldTransform();
        for (int32_t i = 0; i < component->GetSolverCount(); ++i) {
            for (const IkParameterSet* set : component->GetParameterSets()) {
                if (set != nullptr) component->GetSolver(i)->DebugDraw(drawer_, *set, character);
            }
        }
    }
}

}  // namespace rk::anim
