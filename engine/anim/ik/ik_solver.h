#pragma once
#include <cstdint>
#include <vector>

#include "engine/anim/ik/foot_placement.h"
#include "engine/anim/ik/ik_solve.h"
#include "engine/core/object/referenced_object.h"

namespace rk::dbg {
class DebugDrawer;
}

namespace rk::anim {

class SkeletonPose;

// Class records of solvers and parameter sets; a record's chain of parents ends at null.
struct IkClassRecord {
    const char* name;
    const IkClassRecord* parent;
};

// One parameter set of a character's IK parameters; its kind says which solver reads it.
class IkParameterSet {
public:
    explicit IkParameterSet(IkKind kind) : kind_(kind) {}
    virtual ~IkParameterSet() = default;
    [[nodiscard]] virtual const IkClassRecord* GetClass() const = 0;
    [[nodiscard]] IkKind GetKind() const { return kind_; }
    [[nodiscard]] bool IsA(const IkClassRecord* record) const;

private:
    IkKind kind_;
};

struct FootIkChain {
    Vector4 hingeAxis;
    Vector4 soleOffset;
    float lowHeight;
    float highHeight;
    float maximumTargetHeight;
    float minimumTargetHeight;
    float maximumKneeAngle;
    float minimumKneeAngle;
    int16_t hipBone;
    int16_t kneeBone;
    int16_t ankleBone;
    float rates[7];  // blend, rise, fall, low-height, high-height, lock release, foot rotation
};

class FootIkParameter final : public IkParameterSet {
public:
    static const IkClassRecord kClass;
    FootIkParameter() : IkParameterSet(IkKind::kFoot) {}
    [[nodiscard]] const IkClassRecord* GetClass() const override { return &kClass; }

    std::vector<FootIkChain> chains;
    float rayUp = 0.5f;
    float rayDown = 0.8f;
    float ankleReferenceHeight = 0.0f;
    uint32_t groundFilter = 0;
    bool lockEnabled = false;
};

struct HandIkChain {
    Vector4 hingeAxis;
    Vector4 effectorOffset;
    float maximumElbowAngle;
    float minimumElbowAngle;
    int16_t rootBone;
    int16_t middleBone;
    int16_t endBone;
    bool matchRotation;
};

class HandIkParameter final : public IkParameterSet {
public:
    static const IkClassRecord kClass;
    HandIkParameter() : IkParameterSet(IkKind::kHand) {}
    [[nodiscard]] const IkClassRecord* GetClass() const override { return &kClass; }

    std::vector<HandIkChain> chains;
};

struct LookAtExtraBone {
    Vector4 referenceForward;
    float coneAngle;
    int16_t rotatedBone;
    int16_t referenceBone;  // negative: the set's rotated bone
};

class LookAtIkParameter final : public IkParameterSet {
public:
    static const IkClassRecord kClass;
    LookAtIkParameter() : IkParameterSet(IkKind::kLookAt) {}
    [[nodiscard]] const IkClassRecord* GetClass() const override { return &kClass; }

    Vector4 aimAxis = {0, 0, 1, 0};
    Vector4 referenceForward = {0, 0, 1, 0};
    Vector4 referenceUp = {0, 1, 0, 0};
    Vector4 eyeOffset = {0, 0, 0, 0};
    float coneAngle = 0.0f;
    float maximumElevation = 0.0f;
    float minimumElevation = 0.0f;
    float maximumAzimuth = 0.0f;
    float minimumAzimuth = 0.0f;
    int16_t rotatedBone = -1;
    int16_t referenceBone = -1;
    bool useLimits = false;
    std::vector<LookAtExtraBone> extraBones;
};

// May rewrite a leg's ground fields before the leg is solved.
class FootGroundProvider {
public:
    virtual ~FootGroundProvider() = default;
    virtual void QueryGround(int32_t chain, SkeletonPose* pose, FootIkLeg* leg) = 0;
};

// What the solvers correct: the character's pose, its world transform and its ground.
struct IkCharacter {
    SkeletonPose* pose = nullptr;
    Transform world = Transform::Identity();
    IkGroundQuery* ground = nullptr;
    FootGroundProvider* groundProvider = nullptr;
};

struct FootIkResult {
    bool contact = false;
    float heightOffset = 0.0f;
    Vector4 normal = {0, 0, 0, 0};
    Vector4 position = {0, 0, 0, 0};
};

struct IkTargetTransform {
    Vector4 position;
    Quaternion rotation;
};

// A solver answers only for its own kind: a caller that addresses solvers by kind cannot
// write into the wrong one, and a chain index outside the solver's chains is refused.
class IkSolver : public fnd::ReferencedObject {
public:
    static const IkClassRecord kClass;

    explicit IkSolver(qel::fnd::IAllocator* allocator) : fnd::ReferencedObject(allocator) {}

    [[nodiscard]] virtual const IkClassRecord* GetSolverClass() const = 0;
    [[nodiscard]] virtual bool IsKind(IkKind kind) const = 0;
    // Sized from the first set of the solver's kind; nothing changes without one.
    virtual void Setup(const std::vector<const IkParameterSet*>& sets) = 0;
    virtual bool SetWeight(IkKind kind, float weight, int32_t index) = 0;
    virtual bool GetWeight(IkKind kind, float* weight, int32_t index) const = 0;
    virtual bool SetTargetPosition(IkKind kind, const Vector4& position, int32_t index);
    virtual bool GetTargetPosition(IkKind kind, Vector4* position, int32_t index) const;
    virtual bool SetTargetTransform(IkKind kind, const IkTargetTransform& target, int32_t index);
    virtual bool GetTargetTransform(IkKind kind, IkTargetTransform* target, int32_t index) const;
    // Sets of another class are ignored.
    virtual void Update(const IkParameterSet& set, const IkCharacter& character, float deltaTime) = 0;
    virtual bool GetResults(std::vector<FootIkResult>* results) const;
    // Shows what the solver works towards; nothing for a set of another class.
    virtual void DebugDraw(dbg::DebugDrawer* drawer, const IkParameterSet& set, const IkCharacter& character) = 0;
};

// The bone's transform in the world: the character's world transform composed with the
// bone's model-space transform.
[[nodiscard]] Transform GetBoneWorldTransform(const IkCharacter& character, int32_t bone);

// Null for an unknown kind. The caller owns one reference.
[[nodiscard]] IkSolver* CreateIkSolver(qel::fnd::IAllocator* allocator, IkKind kind);

class FootIkSolver final : public IkSolver {
public:
    static const IkClassRecord kClass;
    using IkSolver::IkSolver;

    [[nodiscard]] const IkClassRecord* GetSolverClass() const override { return &kClass; }
    [[nodiscard]] bool IsKind(IkKind kind) const override { return kind == IkKind::kFoot; }
    void Setup(const std::vector<const IkParameterSet*>& sets) override;
    bool SetWeight(IkKind kind, float weight, int32_t index) override;
    bool GetWeight(IkKind kind, float* weight, int32_t index) const override;
    void Update(const IkParameterSet& set, const IkCharacter& character, float deltaTime) override;
    bool GetResults(std::vector<FootIkResult>* results) const override;
    void DebugDraw(dbg::DebugDrawer* drawer, const IkParameterSet& set, const IkCharacter& character) override;
    [[nodiscard]] const FootIkLeg& GetLeg(int32_t chain) const { return legs_[chain]; }

private:
    std::vector<float> weights_;
    std::vector<FootIkLeg> legs_;
    std::vector<FootIkResult> results_;
};

class HandIkSolver final : public IkSolver {
public:
    static const IkClassRecord kClass;
    using IkSolver::IkSolver;

    [[nodiscard]] const IkClassRecord* GetSolverClass() const override { return &kClass; }
    [[nodiscard]] bool IsKind(IkKind kind) const override { return kind == IkKind::kHand; }
    void Setup(const std::vector<const IkParameterSet*>& sets) override;
    bool SetWeight(IkKind kind, float weight, int32_t index) override;
    bool GetWeight(IkKind kind, float* weight, int32_t index) const override;
    bool SetTargetTransform(IkKind kind, const IkTargetTransform& target, int32_t index) override;
    bool GetTargetTransform(IkKind kind, IkTargetTransform* target, int32_t index) const override;
    void Update(const IkParameterSet& set, const IkCharacter& character, float deltaTime) override;
    void DebugDraw(dbg::DebugDrawer* drawer, const IkParameterSet& set, const IkCharacter& character) override;

private:
    std::vector<float> weights_;
    std::vector<IkTargetTransform> targets_;
};

class LookAtIkSolver final : public IkSolver {
public:
    static const IkClassRecord kClass;
    using IkSolver::IkSolver;

    [[nodiscard]] const IkClassRecord* GetSolverClass() const override { return &kClass; }
    [[nodiscard]] bool IsKind(IkKind kind) const override { return kind == IkKind::kLookAt; }
    void Setup(const std::vector<const IkParameterSet*>& sets) override { (void)sets; }
    bool SetWeight(IkKind kind, float weight, int32_t index) override;
    bool GetWeight(IkKind kind, float* weight, int32_t index) const override;
    bool SetTargetPosition(IkKind kind, const Vector4& position, int32_t index) override;
    bool GetTargetPosition(IkKind kind, Vector4* position, int32_t index) const override;
    void Update(const IkParameterSet& set, const IkCharacter& character, float deltaTime) override;
    void DebugDraw(dbg::DebugDrawer* drawer, const IkParameterSet& set, const IkCharacter& character) override;

private:
    float weight_ = 1.0f;
    Vector4 target_ = {0, 0, 0, 0};
};

}  // namespace rk::anim
