#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/container/array.h"
#include "engine/core/math/matrix.h"
#include "engine/core/transform/transform.h"
#include "engine/framework/game/go_component.h"
#include "engine/framework/game/go_component_class.h"
#include "engine/render/gfx/visual/goc_visual_transformed.h"
#include "engine/render/gfx/visual/visual_model_instance.h"

namespace rk::fnd {
class Packfile;
class RflObjectRef;
class RflTypeRecord;
}  // namespace rk::fnd

namespace rk::anim {
class ResSkeletonPxd;
class SkeletonPose;
}  // namespace rk::anim

namespace rk::gfx {

class AnimationPoseReader;
class MaterialAnimationBinder;
class ModelAnimationBinder;
class ModelPose;
class TexturePatternAnimationBinder;
class TextureSrtAnimationBinder;
class VertexAnimationController;
class VisibilityAnimationBinder;
class ModelPoseSkeleton;
class PoseInterface;

// The reflected set-up data of a visual model placed by the object spawner: the name of its
// model in the package it comes with.
struct GOCVisualModelSpawner {
    const char* resModel = nullptr;
};
static_assert(sizeof(GOCVisualModelSpawner) == 8);

// What the object spawner hands a visual model it made: the set-up data (of the spawner
// class or one derived from it) and the package the object came with (null: none).
struct VisualModelSpawnInfo {
    const fnd::RflObjectRef* spawner = nullptr;
    fnd::Packfile* package = nullptr;
};

// The component that shows one model resource in the world: placed under its owner's
// transform, it holds the renderer's model instance through its instance holder (made on
// attach, ended on detach), registers with the visual manager, follows a parent visual
// model of the same object, and is advanced by the background updater.
class GOCVisualModel : public GOCVisualTransformed {
public:
    using Description = VisualModelDescription;
    static const game::ClassNode kClassNode;
    // Attach, detach and the other visuals' events, the broadcast message and resource events.
    static constexpr uint16_t kEventSubscription = 0x6200;
    static constexpr int8_t kUpdatePriority = -124;
    static constexpr uint32_t kUpdatePhase = 2;
    // Spaces of a node's matrix: the world, or the model's own space.
    static constexpr uint32_t kWorldSpace = 0;
    static constexpr uint32_t kModelSpace = 1;
    static constexpr uint32_t kLocalSpace = 2;

    static game::GOComponent* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static const game::GOComponentClass* GetStaticClass();

    explicit GOCVisualModel(qel::fnd::IAllocator* allocator);
    ~GOCVisualModel() override;
    GOCVisualModel(const GOCVisualModel&) = delete;
    GOCVisualModel& operator=(const GOCVisualModel&) = delete;

    [[nodiscard]] const game::ClassNode* GetClass() const override { return &kClassNode; }
    void ScheduleUpdate(uint32_t phase, const game::StepTiming& timing, game::GameUpdatePass& pass) override;
    bool ProcessMessage(rk::fnd::Message& message) override;
    void OnGOCEvent(uint32_t event, game::GameObject* object, void* argument) override;
    void OnVisualChanged(uint32_t kind, uint32_t argument, const void* data) override;
    // A VisualModelDescription; null changes nothing.
    void Setup(const void* setupRecord) override;
    void SetupModel(const Description& description);
    // As SetupModel with the default description holding the package's model of the
    // spawner's name (none without a package or such a model). Set-up data of another class
    // changes nothing.
    void SetupFromInfo(const VisualModelSpawnInfo& info);
    [[nodiscard]] static const fnd::RflTypeRecord* GetSpawnerRecord();

    [[nodiscard]] const Description& GetDescription() const { return description_; }
    [[nodiscard]] VisualModelInstance* GetInstanceHolder() { return &holder_; }
    [[nodiscard]] const VisualModelInstance* GetInstanceHolder() const { return &holder_; }
    [[nodiscard]] vadrel::VisualModelInstance* GetModelInstance() const { return holder_.GetInstance(); }
    [[nodiscard]] uint32_t GetNameId() const { return description_.nameId; }
    [[nodiscard]] uint32_t GetParentId() const { return description_.parentId; }

    // Leaves the old parent's children and joins the new one's; nothing when unchanged.
    void SetParentModel(GOCVisualModel* parent);
    [[nodiscard]] GOCVisualModel* GetParentModel() const { return parent_; }
    [[nodiscard]] uint64_t GetChildCount() const { return children_.Count(); }
    [[nodiscard]] GOCVisualModel* GetChild(uint64_t i) const { return children_[i]; }
    void SetInstanceSelection(uint32_t index);

    // The pose the skinning follows: an outside pose (also given to every child), or none.
    // With its reader the pose's bones are paired with this model's nodes by name; without
    // one the pose is held and handed down but poses nothing.
    void SetAnimationPose(anim::SkeletonPose* pose, const AnimationPoseReader* reader = nullptr);
    void ClearAnimationPose();
    [[nodiscard]] anim::SkeletonPose* GetAnimationPose() const { return pose_; }
    // The pose game code poses the model with when no outside pose is given: the own pose,
    // made at the first call from the model's nodes and bind poses. Null without a model
    // with nodes.
    [[nodiscard]] PoseInterface* GetPose();
    // Rebuilds the skinning matrices (children too); counted for whoever watches. From the
    // outside pose (each node paired with a bone), else from the own pose, each node's
    // model-space transform times its inverse bind matrix becomes the instance's node matrix.
    void UpdateSkinningMatrices();
    [[nodiscard]] uint32_t GetSkinningUpdateCount() const { return skinningUpdates_; }
    // Marks the node matrices to be rebuilt at the next scheduling.
    void SetPoseDirty() { poseDirty_ = 1; }
    [[nodiscard]] bool IsPoseDirty() const { return poseDirty_ != 0; }

    void SetSkeleton(anim::ResSkeletonPxd* skeleton) { description_.skeleton = skeleton; }
    [[nodiscard]] anim::ResSkeletonPxd* GetSkeleton() const { return description_.skeleton; }
    // Where the component stands in the world: its placement under its frame, then the
    // frame's world; the same object for the component's life, brought up to date whenever
    // the component moves.
    [[nodiscard]] const math::Transform* GetWorldTransform() const { return &worldTransform_; }

    // The placement under the parent frame as one transform.
    void SetLocalTransform(const math::Transform& local);
    [[nodiscard]] const math::Transform& GetLocalTransform() const { return local_; }

    // Named nodes (bones and markers) with their matrices in both spaces, as the animation
    // system hands them over; answers the index.
    uint32_t AddNode(const char* name, const qel::math::Matrix44& world, const qel::math::Matrix44& model);
    // -1 when no node has the name. Without nodes handed over, the model's own nodes are
    // searched, and their matrices and transforms come from the own pose (once GetPose made
    // it).
    [[nodiscard]] int32_t FindNode(const char* name) const;
    // False for an index no node has.
    bool GetNodeMatrix(uint32_t index, uint32_t space, qel::math::Matrix44* out) const;
    // The node's position, rotation and scale in the space (world, model, or local to its
    // parent node); false for a node none has.
    bool GetNodeTransform(uint32_t space, int32_t node, math::Transform* out) const;

    // The animation binders: a binder set on a component with an instance holder is held
    // (the previous one of its kind let go), plugged into the model instance, and makes the
    // component one the background updater advances. Null, or Clear, lets the kind's binder
    // go and empties the instance's slot.
    void SetMaterialAnimation(MaterialAnimationBinder* binder);
    void SetTexturePatternAnimation(TexturePatternAnimationBinder* binder);
    void SetTextureTransformAnimation(TextureSrtAnimationBinder* binder);
    void SetVisibilityAnimation(VisibilityAnimationBinder* binder);
    void ClearMaterialAnimation();
    void ClearTexturePatternAnimation();
    void ClearTextureTransformAnimation();
    void ClearVisibilityAnimation();
    [[nodiscard]] MaterialAnimationBinder* GetMaterialAnimation() const;
    [[nodiscard]] TexturePatternAnimationBinder* GetTexturePatternAnimation() const;
    [[nodiscard]] TextureSrtAnimationBinder* GetTextureTransformAnimation() const;
    [[nodiscard]] VisibilityAnimationBinder* GetVisibilityAnimation() const;
    // From a binder: it leaves this component (its slot emptied), or what it plays changed.
    void DropAnimationBinder(ModelAnimationBinder* binder);
    void OnAnimationBinderChanged(ModelAnimationBinder* binder);
    [[nodiscard]] bool IsInBackgroundUpdater() const { return inBackgroundUpdater_ != 0; }

    // The vertex animation the background update steps (held; null: none).
    void SetVertexAnimationController(VertexAnimationController* controller);
    [[nodiscard]] VertexAnimationController* GetVertexAnimationController() const { return vertexAnimation_; }
    // A parameter of the model instance's first material; false without an instance.
    bool SetParameterBool(const char* name, uint8_t value) { return holder_.SetParameterBool(name, value); }
    bool SetParameterVector(const char* name, const float value[4]) { return holder_.SetParameterVector(name, value); }

    // Which of the background updater's two dispatches advances this visual.
    void SetBackgroundFirst(bool first) { description_.backgroundFirst = first ? 1 : 0; }
    [[nodiscard]] bool IsBackgroundFirst() const { return description_.backgroundFirst != 0; }
    // On a worker: advances the model instance's animation by the step, then the vertex
    // animation.
    void BackgroundUpdate(float deltaTime);
    [[nodiscard]] float GetLastBackgroundDelta() const { return lastBackgroundDelta_; }
    [[nodiscard]] uint32_t GetBackgroundUpdateCount() const { return backgroundUpdates_; }

private:
    struct Node {
        std::string name;
        qel::math::Matrix44 world;
        qel::math::Matrix44 model;
    };

    void AttachModel(game::GameObject* owner);
    void OnResourceReady(void* resource);
    void OnAnimationResourceLoaded(void* resource);
    void SetAnimationBinder(uint32_t kind, ModelAnimationBinder* binder);
    void ClearAnimationBinder(uint32_t kind);
    // The instance's slot of the kind plays the binder's first animation (none without one).
    void PlugAnimationBinder(uint32_t kind);
    void RegisterWithBackgroundUpdater();
    void SkinFromOwnPose();
    void SkinFromAnimationPose();
    // The outside pose's bone of a node, or AnimationPoseReader::kNoBone.
    [[nodiscard]] uint16_t AnimationBoneOfNode(int32_t node) const;
    // A model-space transform placed under the component and its frame.
    [[nodiscard]] math::Transform WorldOfModelTransform(const math::Transform& model) const;
    void RefreshWorldTransform();
    bool OwnPoseNodeMatrix(uint32_t index, uint32_t space, qel::math::Matrix44* out) const;
    void DetachModel();
    void FindParentAmong(game::GameObject* owner);
    [[nodiscard]] bool IsParentCandidate(const game::GOComponent* component) const;

    VisualModelInstance holder_;
    GOCVisualModel* parent_ = nullptr;
    qel::ut::Array<GOCVisualModel*> children_;
    Description description_;
    uint8_t poseDirty_ = 0;
    uint8_t inBackgroundUpdater_ = 0;
    static constexpr uint32_t kBinderKinds = 4;
    ModelAnimationBinder* binders_[kBinderKinds] = {};  // counted; by ModelAnimationBinder::Kind
    VertexAnimationController* vertexAnimation_ = nullptr;  // counted
    anim::SkeletonPose* pose_ = nullptr;
    const AnimationPoseReader* poseReader_ = nullptr;
    fnd::ReferencedObject* nodeMap_ = nullptr;  // counted; made by the reader
    ModelPose* ownPose_ = nullptr;  // counted
    math::Transform local_ = math::Transform::Identity();
    math::Transform worldTransform_ = math::Transform::Identity();
    std::vector<Node> nodes_;
    uint32_t skinningUpdates_ = 0;
    uint32_t backgroundUpdates_ = 0;
    float lastBackgroundDelta_ = 0.0f;
};

}  // namespace rk::gfx
