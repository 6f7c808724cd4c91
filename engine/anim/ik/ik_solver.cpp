#include "engine/anim/ik/ik_solver.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/anim/pose/skeleton_pose.h"
#include "engine/core/dev/debug_drawer.h"

namespace rk::anim {

namespace {

const IkClassRecord kParameterRoot = {"IkParameter", nullptr};
constexpr int kFootRates = 7;

// Chain indices are compared unsigned, so a negative index is never a chain.
bool IsChain(int32_t index, size_t count) {
    return static_cast<uint64_t>(static_cast<int64_t>(index)) < static_cast<uint64_t>(count);
}

// Parameter sets name bones by index; a chain naming a bone the pose lacks is skipped.
bool AreBones(const SkeletonPose& pose, std::initializer_list<int16_t> bones) {
    for (const int16_t bone : bones) {
        if (bone < 0 || bone >= pose.GetBoneCount()) return false;
    }
    return true;
}

template <class T>
const T* FirstOfKind(const std::vector<const IkParameterSet*>& sets, IkKind kind) {
    for (const IkParameterSet* set : sets) {
        if (set->GetKind() != kind) continue;
        return set->IsA(&T::kClass) ? static_cast<const T*>(set) : nullptr;
    }
    return nullptr;
}

}  // namespace

const IkClassRecord IkSolver::kClass = {"IkSolver", nullptr};
const IkClassRecord FootIkSolver::kClass = {"FootIk", &IkSolver::kClass};
const IkClassRecord HandIkSolver::kClass = {"HandIk", &IkSolver::kClass};
const IkClassRecord LookAtIkSolver::kClass = {"LookAt", &IkSolver::kClass};
const IkClassRecord FootIkParameter::kClass = {"FootIkParameter", &kParameterRoot};
const IkClassRecord HandIkParameter::kClass = {"HandIkParameter", &kParameterRoot};
const IkClassRecord LookAtIkParameter::kClass = {"LookAtIkParameter", &kParameterRoot};

bool IkParameterSet::IsA(const IkClassRecord* record) const {
    for (const IkClassRecord* c = GetClass(); c != nullptr; c = c->parent) {
        if (c == record) return true;
    }
    return false;
}

bool IkSolver::SetTargetPosition(IkKind, const Vector4&, int32_t) { return false; }
bool IkSolver::GetTargetPosition(IkKind, Vector4*, int32_t) const { return false; }
bool IkSolver::SetTargetTransform(IkKind, const IkTargetTransform&, int32_t) { return false; }
bool IkSolver::GetTargetTransform(IkKind, IkTargetTransform*, int32_t) const { return false; }
bool IkSolver::GetResults(std::vector<FootIkResult>*) const { return false; }

IkSolver* CreateIkSolver(qel::fnd::IAllocator* allocator, IkKind kind) {
    IkSolver* solver = nullptr;
    switch (kind) {
        case IkKind::kFoot: solver = new (allocator) FootIkSolver(allocator); break;
        case IkKind::kHand: solver = new (allocator) HandIkSolver(allocator); break;
        case IkKind::kLookAt: solver = new (allocator) LookAtIkSolver(allocator); break;
    }
    if (solver != nullptr) solver->AddRef();
    return solver;
}

void FootIkSolver::Setup(const std::vector<const IkParameterSet*>& sets) {
    const FootIkParameter* set = FirstOfKind<FootIkParameter>(sets, IkKind::kFoot);
    if (set == nullptr) return;
    const size_t n = set->chains.size();
    weights_.assign(n, 1.0f);
    results_.resize(n);
    for (const FootIkChain& chain : set->chains) {
        FootIkLeg leg;
        leg.hipBone = chain.hipBone;
        leg.kneeBone = chain.kneeBone;
        leg.ankleBone = chain.ankleBone;
        leg.hingeAxis = chain.hingeAxis;
        leg.soleOffset = chain.soleOffset;
        leg.ankleReferenceHeight = set->ankleReferenceHeight;
        leg.lowHeight = chain.lowHeight;
        leg.highHeight = chain.highHeight;
        leg.maximumTargetHeight = chain.maximumTargetHeight;
        leg.minimumTargetHeight = chain.minimumTargetHeight;
        leg.kneeCosLowerBound = std::cos(chain.maximumKneeAngle);
        leg.kneeCosUpperBound = std::cos(chain.minimumKneeAngle);
        leg.rayUp = set->rayUp;
        leg.rayDown = set->rayDown;
        leg.lockEnabled = set->lockEnabled;
        legs_.push_back(leg);
    }
}

bool FootIkSolver::SetWeight(IkKind kind, float weight, int32_t index) {
    if (!IsKind(kind) || !IsChain(index, weights_.size())) return false;
    weights_[index] = weight;
    return true;
}

bool FootIkSolver::GetWeight(IkKind kind, float* weight, int32_t index) const {
    if (!IsKind(kind) || !IsChain(index, weights_.size())) return false;
    *weight = weights_[index];
    return true;
}

void FootIkSolver::Update(const IkParameterSet& set, const IkCharacter& character, float deltaTime) {
    if (!set.IsA(&FootIkParameter::kClass)) return;
    const auto& feet = static_cast<const FootIkParameter&>(set);
    const size_t chains = std::min({weights_.size(), legs_.size(), feet.chains.size()});
    for (size_t i = 0; i < chains; ++i) {
        const float w = weights_[i];
        if (w == 0.0f) continue;  // an unweighted chain keeps last frame's result
        FootIkLeg& leg = legs_[i];
        if (!AreBones(*character.pose, {leg.hipBone, leg.kneeBone, leg.ankleBone})) continue;
        if (character.groundProvider != nullptr && qel::math::Dot3(leg.soleOffset, leg.soleOffset) > 0.0f) {
            character.groundProvider->QueryGround(static_cast<int32_t>(i), character.pose, &leg);
        }
        FootIkInput input;
        input.ankle = character.pose->GetModelTransform(leg.ankleBone);
        input.world = character.world;
        input.ground = character.ground;
        float* factors[kFootRates] = {&input.blendFactor,      &input.riseFactor,        &input.fallFactor,
                                      &input.lowHeightFactor,  &input.highHeightFactor,  &input.lockReleaseFactor,
                                      &input.rotationFactor};
        for (int k = 0; k < kFootRates; ++k) *factors[k] = IkBlendFactor(feet.chains[i].rates[k], deltaTime) * w;
        input.groundFilter = feet.groundFilter;
        FootIkOutput output;
        SolveFootPlacement(&leg, input, &output, character.pose);
        results_[i] = {output.contact, output.heightOffset, output.normal, output.position};
    }
}

bool FootIkSolver::GetResults(std::vector<FootIkResult>* results) const {
    *results = results_;
    return true;
}

void HandIkSolver::Setup(const std::vector<const IkParameterSet*>& sets) {
    const HandIkParameter* set = FirstOfKind<HandIkParameter>(sets, IkKind::kHand);
    if (set == nullptr) return;
    weights_.assign(set->chains.size(), 1.0f);
    targets_.assign(set->chains.size(), {{0, 0, 0, 0}, {0, 0, 0, 1}});
}

bool HandIkSolver::SetWeight(IkKind kind, float weight, int32_t index) {
    if (!IsKind(kind) || !IsChain(index, weights_.size())) return false;
    weights_[index] = weight;
    return true;
}

bool HandIkSolver::GetWeight(IkKind kind, float* weight, int32_t index) const {
    if (!IsKind(kind) || !IsChain(index, weights_.size())) return false;
    *weight = weights_[index];
    return true;
}

bool HandIkSolver::SetTargetTransform(IkKind kind, const IkTargetTransform& target, int32_t index) {
    if (!IsKind(kind) || !IsChain(index, targets_.size())) return false;
    targets_[index] = target;
    return true;
}

bool HandIkSolver::GetTargetTransform(IkKind kind, IkTargetTransform* target, int32_t index) const {
    if (!IsKind(kind) || !IsChain(index, targets_.size())) return false;
    *target = targets_[index];
    return true;
}

void HandIkSolver::Update(const IkParameterSet& set, const IkCharacter& character, float deltaTime) {
    (void)deltaTime;
    if (!set.IsA(&HandIkParameter::kClass)) return;
    const auto& hands = static_cast<const HandIkParameter&>(set);
    // The targets are in world space; the solve works in the skeleton's.
    const Quaternion inverseRotation = qel::math::QuaternionInverse(character.world.rotation);
    const Vector4 turned = qel::math::QuaternionRotateVector(inverseRotation, character.world.position);
    const Vector4 inversePosition = {-turned.x, -turned.y, -turned.z, 0.0f};
    const size_t chains = std::min({weights_.size(), targets_.size(), hands.chains.size()});
    for (size_t i = 0; i < chains; ++i) {
        const float w = weights_[i];
        if (w == 0.0f) continue;
        const HandIkChain& chain = hands.chains[i];
        if (!AreBones(*character.pose, {chain.rootBone, chain.middleBone, chain.endBone})) continue;
        TwoBoneIkRequest request{};
        request.rootBone = chain.rootBone;
        request.middleBone = chain.middleBone;
        request.endBone = chain.endBone;
        request.rootFollower = request.middleFollower = -1;
        request.hingeAxis = chain.hingeAxis;
        request.cosLowerBound = std::cos(chain.maximumElbowAngle);
        request.cosUpperBound = std::cos(chain.minimumElbowAngle);
        request.aimWeight = request.bendWeight = request.rotationWeight = w;
        request.targetPosition =
            Add3(inversePosition, qel::math::QuaternionRotateVector(inverseRotation, targets_[i].position));
        request.targetRotation = rk::math::MultiplyQuaternion(inverseRotation, targets_[i].rotation);
        request.effectorOffset = chain.effectorOffset;
        request.effectorOffsetRotation = qel::math::kIdentityQuaternion;
        request.solvePosition = true;
        request.solveRotation = chain.matchRotation;
        SolveTwoBoneIk(request, character.pose);
    }
}

bool LookAtIkSolver::SetWeight(IkKind kind, float weight, int32_t index) {
    if (!IsKind(kind) || index != 0) return false;
    weight_ = weight;
    return true;
}

bool LookAtIkSolver::GetWeight(IkKind kind, float* weight, int32_t index) const {
    if (!IsKind(kind) || index != 0) return false;
    *weight = weight_;
    return true;
}

bool LookAtIkSolver::SetTargetPosition(IkKind kind, const Vector4& position, int32_t index) {
    if (!IsKind(kind) || index != 0) return false;
    target_ = position;
    return true;
}

bool LookAtIkSolver::GetTargetPosition(IkKind kind, Vector4* position, int32_t index) const {
    if (!IsKind(kind) || index != 0) return false;
    *position = target_;
    return true;
}

void LookAtIkSolver::Update(const IkParameterSet& set, const IkCharacter& character, float deltaTime) {
    (void)deltaTime;
    if (!set.IsA(&LookAtIkParameter::kClass) || weight_ <= 0.0f) return;
    const auto& look = static_cast<const LookAtIkParameter&>(set);
    SkeletonPose* pose = character.pose;
    if (!AreBones(*pose, {look.rotatedBone, look.referenceBone})) return;
    const auto forwardOf = [pose](int16_t bone, const Vector4& axis) {
        return Normalize3(qel::math::QuaternionRotateVector(pose->GetModelTransform(bone).rotation, axis));
    };
    const Vector4 forward = forwardOf(look.referenceBone, look.referenceForward);
    const Vector4 target = TransformPoint(InverseTransform(character.world), target_);
    LookAtIkLimits limits{};
    if (look.useLimits) {
        limits = {look.maximumElevation, look.minimumElevation, look.maximumAzimuth, look.minimumAzimuth,
                  forwardOf(look.referenceBone, look.referenceUp)};
    }
    const LookAtIkRequest request = {look.aimAxis, look.eyeOffset, forward, look.coneAngle};
    SolveLookAtIk(request, target, weight_, pose->GetModelTransformForWrite(look.rotatedBone, true),
                  look.useLimits ? &limits : nullptr);
    for (const LookAtExtraBone& extra : look.extraBones) {
        const int16_t reference = extra.referenceBone >= 0 ? extra.referenceBone : look.rotatedBone;
        if (!AreBones(*pose, {reference, extra.rotatedBone})) continue;
        const LookAtIkRequest follow = {look.aimAxis, {0, 0, 0, 0}, forwardOf(reference, extra.referenceForward),
                                        extra.coneAngle};
        SolveLookAtIk(follow, target, weight_, pose->GetModelTransformForWrite(extra.rotatedBone, true), nullptr);
    }
}

}  // namespace rk::anim

namespace rk::anim {

namespace {

constexpr dbg::DebugDrawFilter kEveryView = {0xFFFFFFFFu, 0};
constexpr float kShownOnce = 0.0f;
constexpr float kContactMarkerSize = 0.1f;
constexpr uint32_t kContactColor = 0x00FFFFFFu;
constexpr uint32_t kHandColor = 0xFF0000FFu;
constexpr uint32_t kLookAtColor = 0x00FF00FFu;
constexpr uint32_t kReferenceColor = 0xFFFF00FFu;
constexpr float kTargetHalfExtent = 0.1f;
constexpr float kAxisLength = 0.1f;

// Rows of the transform's rotation (the local axes) and its position.
dbg::DebugDrawMatrix MatrixOf(const Vector4& position, const Quaternion& rotation) {
    dbg::DebugDrawMatrix matrix;
    matrix.rows[0] = qel::math::QuaternionRotateVector(rotation, {1, 0, 0, 0});
    matrix.rows[1] = qel::math::QuaternionRotateVector(rotation, {0, 1, 0, 0});
    matrix.rows[2] = qel::math::QuaternionRotateVector(rotation, {0, 0, 1, 0});
    matrix.rows[3] = {position.x, position.y, position.z, 1.0f};
    return matrix;
}

void DrawTarget(dbg::DebugDrawer* drawer, const Vector4& position, const Quaternion& rotation, const char* label,
                uint32_t color) {
    drawer->DrawBox(MatrixOf(position, rotation), kTargetHalfExtent, kTargetHalfExtent, kTargetHalfExtent, color,
                    kShownOnce, kEveryView);
    drawer->DrawText(position, label, color, kShownOnce, kEveryView);
}

}  // namespace

Transform GetBoneWorldTransform(const IkCharacter& character, int32_t bone) {
    return ComposeTransform(character.world, character.pose->GetModelTransform(bone));
}

void FootIkSolver::DebugDraw(dbg::DebugDrawer* drawer, const IkParameterSet& set, const IkCharacter& character) {
    (void)character;
    if (drawer == nullptr || !set.IsA(&FootIkParameter::kClass)) return;
    for (const FootIkResult& result : results_) {
        drawer->DrawMarker(result.position, result.normal, kContactMarkerSize, kContactColor, kShownOnce, kEveryView);
    }
}

void HandIkSolver::DebugDraw(dbg::DebugDrawer* drawer, const IkParameterSet& set, const IkCharacter& character) {
    if (drawer == nullptr || !set.IsA(&HandIkParameter::kClass)) return;
    const auto& hands = static_cast<const HandIkParameter&>(set);
    const size_t chains = std::min(targets_.size(), hands.chains.size());
    for (size_t i = 0; i < chains; ++i) {
        const IkTargetTransform& target = targets_[i];
        DrawTarget(drawer, target.position, target.rotation, "hand target", kHandColor);
        const int16_t end = hands.chains[i].endBone;
        if (character.pose == nullptr || !AreBones(*character.pose, {end})) continue;
        drawer->DrawLine(GetBoneWorldTransform(character, end).position, target.position, kHandColor, kShownOnce,
                         kEveryView);
    }
}

void LookAtIkSolver::DebugDraw(dbg::DebugDrawer* drawer, const IkParameterSet& set, const IkCharacter& character) {
    if (drawer == nullptr || !set.IsA(&LookAtIkParameter::kClass) || weight_ <= 0.0f) return;
    const auto& look = static_cast<const LookAtIkParameter&>(set);
    DrawTarget(drawer, target_, qel::math::kIdentityQuaternion, "lookat target", kLookAtColor);
    if (character.pose == nullptr || !AreBones(*character.pose, {look.rotatedBone, look.referenceBone})) return;
    const Transform rotated = GetBoneWorldTransform(character, look.rotatedBone);
    const Vector4 eye = Add3(rotated.position, qel::math::QuaternionRotateVector(rotated.rotation, look.eyeOffset));
    drawer->DrawLine(eye, target_, kLookAtColor, kShownOnce, kEveryView);
    const Vector4 aim = qel::math::QuaternionRotateVector(rotated.rotation, Scale3(look.aimAxis, kAxisLength));
    drawer->DrawArrow(rotated.position, Add3(rotated.position, aim), kLookAtColor, kShownOnce, kEveryView);
    const Transform reference = GetBoneWorldTransform(character, look.referenceBone);
    const Vector4 forward =
        qel::math::QuaternionRotateVector(reference.rotation, Scale3(look.referenceForward, kAxisLength));
    drawer->DrawArrow(reference.position, Add3(reference.position, forward), kReferenceColor, kShownOnce,
                      kEveryView);
}

}  // namespace rk::anim
