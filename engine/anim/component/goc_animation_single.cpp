#include "engine/anim/component/goc_animation_single.h"

#include "engine/anim/manager/animation_manager.h"
#include "engine/anim/mixer/clip_layer.h"
#include "engine/anim/mixer/layer_mixer.h"
#include "engine/anim/pose/skeleton_pose.h"
#include "engine/anim/pose/visual_pose_reader.h"
#include "engine/anim/resource/res_skeleton_pxd.h"
#include "engine/framework/game/game_object.h"
#include "engine/render/gfx/goc_visual_model.h"

namespace rk::anim {

namespace {
constexpr uint8_t kGatingOff = 0;
constexpr uint8_t kGatingPhase1 = 1;
constexpr uint8_t kGatingBoth = 2;
constexpr uint8_t kGatingBothFiltered = 3;
constexpr uint8_t kMixerMayIdle = 0x04;
constexpr uint16_t kComponentFlags = 0x0006;
const Transform kIdentity = Transform::Identity();
}  // namespace

const game::ClassNode GOCAnimation::kClassNode{&game::GOComponent::kClassNode};
const game::GOComponentFamily GOCAnimation::kFamily{"GOCAnimation"};
const game::ClassNode GOCAnimationSingle::kClassNode{&GOCAnimation::kClassNode};

const game::GOComponentClass* GOCAnimation::GetStaticClass() {
    static const game::GOComponentClass record("GOCAnimation", &kClassNode, nullptr, &kFamily, sizeof(GOCAnimation),
                                               nullptr, 16, nullptr);
    return &record;
}

const game::GOComponentClass* GOCAnimationSingle::GetStaticClass() {
    static const game::GOComponentClass record("GOCAnimationSingle", &kClassNode, GOCAnimation::GetStaticClass(),
                                               &GOCAnimation::kFamily, sizeof(GOCAnimationSingle), nullptr, 16, nullptr);
    return &record;
}

GOCAnimationSingle::GOCAnimationSingle(qel::fnd::IAllocator* allocator) : GOCAnimation(allocator) {
    for (uint32_t phase = 0; phase < kPhaseCount; ++phase) SetUpdatePhase(phase, true);
    SetUpdatePriority(1, kPhasePriority);
    SetUpdatePriority(2, kPhasePriority);
    SetFlags(kComponentFlags);
}

GOCAnimationSingle::~GOCAnimationSingle() {
    if (mixer_ != nullptr) mixer_->Release();
    if (skeleton_ != nullptr) skeleton_->Release();
    if (outputSkeleton_ != nullptr) outputSkeleton_->Release();
}

void GOCAnimationSingle::Setup(const AnimationSetupInfo& info) {
    gatingMode_ = info.gatingMode;
    gatingSubMode_ = info.gatingSubMode;
    if (gatingMode_ == kGatingBothFiltered) {
        gatingMode_ = kGatingBoth;
        gatingSubMode_ = 1;
    }
    modelNameId_ = info.modelNameId;
    for (auto [slot, given] : {std::pair{&skeleton_, info.skeleton}, std::pair{&outputSkeleton_, info.outputSkeleton}}) {
        if (given != nullptr) given->AddRef();
        if (*slot != nullptr) (*slot)->Release();
        *slot = given;
    }
    flags_ |= kFlagSetUp;
    if (info.skeleton != nullptr) {
        flags_ |= kFlagSkeletonGiven;
    } else {
        flags_ &= static_cast<uint8_t>(~kFlagSkeletonGiven);
    }
    flags_ &= static_cast<uint8_t>(~kGatingFlags);
    if (gatingMode_ == kGatingPhase1) flags_ |= kFlagPhase1Asks | kFlagGatedList | kFlagPhase2Asks;
    if (gatingMode_ == kGatingBoth) flags_ |= kGatingFlags;
}

bool GOCAnimationSingle::IsWantedModel(game::GOComponent* component) const {
    if (component == nullptr || !gfx::GOCVisualModel::GetStaticClass()->Matches(component->GetClassRecord())) {
        return false;
    }
    return modelNameId_ == 0 || component->GetName() == modelNameId_;
}

gfx::GOCVisualModel* GOCAnimationSingle::FindModel(game::GameObject* object) const {
    const auto& components = object->GetComponentList();
    for (uint64_t i = 0; i < components.Count(); ++i) {
        if (IsWantedModel(components[i])) return static_cast<gfx::GOCVisualModel*>(components[i]);
    }
    return nullptr;
}

void GOCAnimationSingle::EnterManagerList(int32_t layer) {
    if (manager_ == nullptr || managerLayer_ >= 0) return;
    manager_->AddAnimation(this, layer);
    managerLayer_ = layer;
}

void GOCAnimationSingle::LeaveManagerList() {
    if (manager_ == nullptr || managerLayer_ < 0) return;
    manager_->RemoveAnimation(this, managerLayer_);
    managerLayer_ = -1;
}

void GOCAnimationSingle::BindModel(gfx::GOCVisualModel* model) {
    model_ = model;
    if (skeleton_ == nullptr && model->GetSkeleton() != nullptr) {
        skeleton_ = model->GetSkeleton();
        skeleton_->AddRef();
    }
    if (skeleton_ == nullptr) return;
    const int32_t layer = GetOwner() != nullptr ? GetOwner()->GetLayer() : 0;
    if (mixer_ == nullptr) {
        mixer_ = LayerMixer::Create(GetAllocator(), skeleton_, outputSkeleton_);
        if (mixer_ == nullptr) return;
        EnterManagerList(layer);
        pose_ = std::make_unique<SkeletonPose>(skeleton_);
        if (outputSkeleton_ != nullptr) outputPose_ = std::make_unique<SkeletonPose>(outputSkeleton_);
    }
    model_->SetAnimationPose(GetOutputPose(), &VisualPoseReader::Get());
    world_ = model_->GetWorldTransform();
    if (mixer_ != nullptr) EnterManagerList(layer);
}

void GOCAnimationSingle::UnbindModel() {
    if (model_ == nullptr) return;
    LeaveManagerList();
    world_ = nullptr;
    model_->ClearAnimationPose();
    model_ = nullptr;
}

void GOCAnimationSingle::OnGOCEvent(uint32_t event, game::GameObject* object, void* argument) {
    switch (event) {
        case kEventAttached:
            manager_ = static_cast<AnimationManager*>(GetService(AnimationManager::GetStaticClass()));
            if (model_ == nullptr && object != nullptr) {
                if (gfx::GOCVisualModel* model = FindModel(object)) BindModel(model);
            }
            if (gatingMode_ != kGatingOff && manager_ != nullptr) {
                manager_->AddGated(this);
                inGatedList_ = true;
            }
            break;
        case kEventDetached:
            UnbindModel();
            LeaveManagerList();
            if (mixer_ != nullptr) mixer_->Release();
            mixer_ = nullptr;
            if (gatingMode_ != kGatingOff) {
                if (inGatedList_ && manager_ != nullptr) manager_->RemoveGated(this);
                inGatedList_ = false;
                flags_ &= static_cast<uint8_t>(~kGatingFlags);
                gatingMode_ = kGatingOff;
            }
            break;
        case kEventSiblingAttached: {
            auto* sibling = static_cast<game::GOComponent*>(argument);
            if (model_ == nullptr && skeleton_ == nullptr && IsWantedModel(sibling)) {
                BindModel(static_cast<gfx::GOCVisualModel*>(sibling));
                OnModelBound();
            }
            break;
        }
        case kEventSiblingDetached:
            if (argument != nullptr && argument == model_) {
                OnModelUnbound();
                UnbindModel();
            }
            break;
        case kEventLayerChanged:
            if (managerLayer_ >= 0 && object != nullptr) {
                LeaveManagerList();
                EnterManagerList(object->GetLayer());
            }
            break;
        default:
            break;
    }
}

bool GOCAnimationSingle::IsIdle() const {
    if (mixer_->GetLayerCount() == 0) return true;
    if (mixer_->GetLayerCount() != 1 || (mixer_->GetMode() & kMixerMayIdle) == 0 || outputSkeleton_ != nullptr) {
        return false;
    }
    const ClipLayer* layer = mixer_->GetLayer(0);
    return !layer->IsLooping() && layer->GetSpeed() == 0.0f;
}

bool GOCAnimationSingle::RunPhase(uint32_t phase, float deltaTime) {
    switch (phase) {
        case 0:
            if (mixer_ != nullptr) {
                if (IsIdle()) {
                    if (idleCount_ < kIdleLimit) ++idleCount_;
                } else {
                    idleCount_ = 0;
                }
            }
            return Advance(deltaTime);
        case 1: {
            if (idleCount_ > 1 || mixer_ == nullptr || pose_ == nullptr) return false;
            if ((flags_ & kFlagPhase1Asks) != 0 && manager_ != nullptr &&
                !manager_->ShouldUpdate(this, GetWorldTransform(), gatingSubMode_)) {
                return false;
            }
            mixer_->Evaluate(pose_.get());
            if (outputPose_ != nullptr) mixer_->Retarget(pose_.get(), outputPose_.get());
            if (poseCallback_ != nullptr) poseCallback_->OnPose(this, GetOutputPose());
            return false;
        }
        case 2: {
            if (idleCount_ > 1 || pose_ == nullptr) return false;
            if ((flags_ & kFlagPhase2Asks) != 0 && manager_ != nullptr &&
                !manager_->ShouldUpdate(this, GetWorldTransform(), gatingSubMode_)) {
                return false;
            }
            GetOutputPose()->ResolveModelTransforms();
            if (model_ != nullptr) model_->UpdateSkinningMatrices();
            return false;
        }
        default:
            return false;
    }
}

void GOCAnimationSingle::ScheduleUpdate(uint32_t phase, const game::StepTiming& timing, game::GameUpdatePass& pass) {
    if (RunPhase(phase, timing.deltaTime)) game::GOComponent::ScheduleUpdate(phase, timing, pass);
}

SkeletonPose* GOCAnimationSingle::GetOutputPose() const {
    return outputPose_ != nullptr ? outputPose_.get() : pose_.get();
}

const Transform& GOCAnimationSingle::GetWorldTransform() const { return world_ != nullptr ? *world_ : kIdentity; }

}  // namespace rk::anim
