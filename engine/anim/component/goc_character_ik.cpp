#include "engine/anim/component/goc_character_ik.h"

#include "engine/anim/component/goc_animation_single.h"
#include "engine/anim/manager/animation_manager.h"
#include "engine/framework/game/game_object.h"

namespace rk::anim {

namespace {
constexpr uint16_t kIkFlags = 0x2005;
constexpr uint32_t kIkPhase = 1;
constexpr uint8_t kLastKind = static_cast<uint8_t>(IkKind::kLookAt);
}  // namespace

const game::ClassNode GOCCharacterIk::kClassNode{&game::GOComponent::kClassNode};
const game::GOComponentFamily GOCCharacterIk::kFamily{"GOCCharacterIk"};

const game::GOComponentClass* GOCCharacterIk::GetStaticClass() {
    static const game::GOComponentClass record("GOCCharacterIk", &kClassNode, nullptr, &kFamily, sizeof(GOCCharacterIk),
                                               &Create, 16, nullptr);
    return &record;
}

game::GOComponent* GOCCharacterIk::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) GOCCharacterIk(allocator);
}

GOCCharacterIk::GOCCharacterIk(qel::fnd::IAllocator* allocator) : game::GOComponent(allocator) {
    SetClassRecord(GetStaticClass());
    SetUpdatePhase(kIkPhase, true);
    SetUpdatePriority(kIkPhase, kPhasePriority);
    SetFlags(kIkFlags);
}

GOCCharacterIk::~GOCCharacterIk() {
    while (!solvers_.empty()) {
        solvers_.back()->Release();
        solvers_.pop_back();
    }
}

IkSolver* GOCCharacterIk::CreateSolver(uint8_t kind) {
    if (kind > kLastKind) return nullptr;
    return CreateIkSolver(GetAllocator(), static_cast<IkKind>(kind));
}

void GOCCharacterIk::AddSolver(IkSolver* solver) {
    if (solver == nullptr) return;
    solver->AddRef();
    solvers_.push_back(solver);
    if (animation_ != nullptr) solver->Setup(sets_);
}

void GOCCharacterIk::SetParameterSets(const std::vector<const IkParameterSet*>& sets) {
    sets_ = sets;
    if (animation_ != nullptr) SetupSolvers();
}

bool GOCCharacterIk::SetWeight(IkKind kind, int32_t chain, float weight) {
    bool accepted = false;
    for (IkSolver* solver : solvers_) accepted = solver->SetWeight(kind, weight, chain) || accepted;
    return accepted;
}

float GOCCharacterIk::GetWeight(IkKind kind, int32_t chain) const {
    for (const IkSolver* solver : solvers_) {
        float weight = 0.0f;
        if (solver->GetWeight(kind, &weight, chain)) return weight;
    }
    return 0.0f;
}

bool GOCCharacterIk::IsWanted(game::GOComponent* component) const {
    if (component == nullptr || !GOCAnimationSingle::GetStaticClass()->Matches(component->GetClassRecord())) {
        return false;
    }
    return targetNameId_ == 0 || component->GetName() == targetNameId_;
}

void GOCCharacterIk::SetupSolvers() {
    for (IkSolver* solver : solvers_) solver->Setup(sets_);
}

void GOCCharacterIk::EnterIkList(int32_t layer) {
    if (manager_ == nullptr || managerLayer_ >= 0) return;
    manager_->AddIk(this, layer);
    managerLayer_ = layer;
}

void GOCCharacterIk::LeaveIkList() {
    if (manager_ == nullptr || managerLayer_ < 0) return;
    manager_->RemoveIk(this, managerLayer_);
    managerLayer_ = -1;
}

void GOCCharacterIk::OnGOCEvent(uint32_t event, game::GameObject* object, void* argument) {
    switch (event) {
        case kEventAttached: {
            manager_ = static_cast<AnimationManager*>(GetService(AnimationManager::GetStaticClass()));
            EnterIkList(object != nullptr ? object->GetLayer() : 0);
            if (object == nullptr) break;
            const auto& components = object->GetComponentList();
            for (uint64_t i = 0; i < components.Count() && animation_ == nullptr; ++i) {
                if (IsWanted(components[i])) animation_ = static_cast<GOCAnimationSingle*>(components[i]);
            }
            if (animation_ != nullptr) SetupSolvers();
            break;
        }
        case kEventDetached:
            animation_ = nullptr;
            LeaveIkList();
            break;
        case kEventSiblingAttached:
            if (animation_ == nullptr && IsWanted(static_cast<game::GOComponent*>(argument))) {
                animation_ = static_cast<GOCAnimationSingle*>(argument);
                SetupSolvers();
            }
            break;
        case kEventSiblingDetached:
            if (argument != nullptr && argument == animation_) animation_ = nullptr;
            break;
        case kEventLayerChanged:
            if (object != nullptr) {
                LeaveIkList();
                EnterIkList(object->GetLayer());
            }
            break;
        default:
            break;
    }
}

void GOCCharacterIk::RunPhase(uint32_t phase, float deltaTime) {
    if (phase != kIkPhase || animation_ == nullptr) return;
    SkeletonPose* pose = animation_->GetOutputPose();
    if (enabled_ && pose != nullptr) {
        if (listener_ != nullptr) listener_->OnPreUpdate(this, deltaTime);
        IkCharacter character;
        character.pose = pose;
        character.world = animation_->GetWorldTransform();
        character.ground = ground_;
        character.groundProvider = listener_;
        for (const IkParameterSet* set : sets_) {
            for (IkSolver* solver : solvers_) solver->Update(*set, character, deltaTime);
        }
    }
    // The pose callback sees the pose in every frame, corrected or not.
    if (AnimationPoseCallback* callback = animation_->GetPoseCallback()) callback->OnPose(animation_, pose);
}

void GOCCharacterIk::ScheduleUpdate(uint32_t phase, const game::StepTiming& timing, game::GameUpdatePass& pass) {
    (void)pass;
    RunPhase(phase, timing.deltaTime);
}

const IkParameterSet* GOCCharacterIk::FindParameterSet(IkKind kind) const {
    for (const IkParameterSet* set : sets_) {
        if (set != nullptr && set->GetKind() == kind) return set;
    }
    return nullptr;
}

}  // namespace rk::anim
