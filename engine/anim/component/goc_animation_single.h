#pragma once
#include <cstdint>
#include <memory>

#include "engine/anim/math/anim_math.h"
#include "engine/framework/game/go_component.h"
#include "engine/framework/game/go_component_class.h"

namespace rk::gfx {
class GOCVisualModel;
}

namespace rk::anim {

class AnimationManager;
class GOCAnimationSingle;
class LayerMixer;
class ResSkeletonPxd;
class SkeletonPose;

// How a component set itself up: when it asks the animation manager before updating, which
// visual model it drives (0: the first one), its own name, and its skeletons.
struct AnimationSetupInfo {
    uint8_t gatingMode = 0;
    uint8_t gatingSubMode = 0;
    uint32_t modelNameId = 0;
    uint32_t componentNameId = 0;
    ResSkeletonPxd* skeleton = nullptr;
    ResSkeletonPxd* outputSkeleton = nullptr;
};

// Sees the pose after every evaluation.
class AnimationPoseCallback {
public:
    virtual ~AnimationPoseCallback() = default;
    virtual void OnPose(GOCAnimationSingle* component, SkeletonPose* pose) = 0;
};

// The common ancestor through which code finds any animation component.
class GOCAnimation : public game::GOComponent {
public:
    static const game::ClassNode kClassNode;
    static const game::GOComponentFamily kFamily;
    [[nodiscard]] static const game::GOComponentClass* GetStaticClass();

    explicit GOCAnimation(qel::fnd::IAllocator* allocator) : game::GOComponent(allocator) {}
    [[nodiscard]] const game::ClassNode* GetClass() const override { return &kClassNode; }
};

// An animation component that owns one skeleton pose: it finds the object's visual model,
// makes its mixer and poses when the model is bound, advances in update phase 0, samples and
// blends in phase 1 and hands the pose to the model in phase 2. A component with nothing to
// play evaluates once more and then idles until something plays again.
class GOCAnimationSingle : public GOCAnimation {
public:
    static constexpr uint8_t kFlagSetUp = 0x01;
    static constexpr uint8_t kFlagGated = 0x02;
    static constexpr uint8_t kFlagPhase1Asks = 0x04;
    static constexpr uint8_t kFlagGatedList = 0x08;
    static constexpr uint8_t kFlagPhase2Asks = 0x10;
    static constexpr uint8_t kFlagSkeletonGiven = 0x20;
    static constexpr uint8_t kGatingFlags = 0x02 | 0x04 | 0x08 | 0x10;
    static constexpr uint8_t kIdleLimit = 128;
    static constexpr int8_t kPhasePriority = -127;  // 129 as the framework's unsigned byte

    static const game::ClassNode kClassNode;
    [[nodiscard]] static const game::GOComponentClass* GetStaticClass();

    explicit GOCAnimationSingle(qel::fnd::IAllocator* allocator);
    ~GOCAnimationSingle() override;
    [[nodiscard]] const game::ClassNode* GetClass() const override { return &kClassNode; }

    // Takes references to the skeletons.
    void Setup(const AnimationSetupInfo& info);
    void ScheduleUpdate(uint32_t phase, const game::StepTiming& timing, game::GameUpdatePass& pass) override;
    void OnGOCEvent(uint32_t event, game::GameObject* object, void* argument) override;
    // The work of one update phase; true when phase 0 asks for the component's Update.
    bool RunPhase(uint32_t phase, float deltaTime);

    virtual bool GetRootMotion(Transform* out) {
        (void)out;
        return false;
    }
    virtual void OnModelBound() {}
    virtual void OnModelUnbound() {}
    // Steps what the component plays; true when its Update must run.
    virtual bool Advance(float deltaTime) = 0;

    // The output pose when an output skeleton is set, else the first pose; null before a
    // model was bound.
    [[nodiscard]] SkeletonPose* GetOutputPose() const;
    // The bound model's world transform, or the identity.
    [[nodiscard]] const Transform& GetWorldTransform() const;
    [[nodiscard]] LayerMixer* GetMixer() const { return mixer_; }
    [[nodiscard]] gfx::GOCVisualModel* GetModel() const { return model_; }
    [[nodiscard]] ResSkeletonPxd* GetSkeleton() const { return skeleton_; }
    [[nodiscard]] uint8_t GetFlags8() const { return flags_; }
    [[nodiscard]] uint8_t GetGatingMode() const { return gatingMode_; }
    [[nodiscard]] uint8_t GetGatingSubMode() const { return gatingSubMode_; }
    [[nodiscard]] uint8_t GetIdleCount() const { return idleCount_; }
    [[nodiscard]] AnimationManager* GetManager() const { return manager_; }
    void SetPoseCallback(AnimationPoseCallback* callback) { poseCallback_ = callback; }
    [[nodiscard]] AnimationPoseCallback* GetPoseCallback() const { return poseCallback_; }

private:
    [[nodiscard]] gfx::GOCVisualModel* FindModel(game::GameObject* object) const;
    [[nodiscard]] bool IsWantedModel(game::GOComponent* component) const;
    void BindModel(gfx::GOCVisualModel* model);
    void UnbindModel();
    void EnterManagerList(int32_t layer);
    void LeaveManagerList();
    [[nodiscard]] bool IsIdle() const;

    uint8_t gatingMode_ = 0;
    uint8_t gatingSubMode_ = 0;
    uint8_t flags_ = 0;
    uint8_t idleCount_ = 0;
    uint32_t modelNameId_ = 0;
    AnimationManager* manager_ = nullptr;
    int32_t managerLayer_ = -1;  // the layer whose list holds the component; -1: none
    bool inGatedList_ = false;
    LayerMixer* mixer_ = nullptr;
    gfx::GOCVisualModel* model_ = nullptr;
    ResSkeletonPxd* skeleton_ = nullptr;
    ResSkeletonPxd* outputSkeleton_ = nullptr;
    const Transform* world_ = nullptr;
    std::unique_ptr<SkeletonPose> pose_;
    std::unique_ptr<SkeletonPose> outputPose_;
    AnimationPoseCallback* poseCallback_ = nullptr;
};

}  // namespace rk::anim
