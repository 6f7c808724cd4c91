#pragma once
#include <cstdint>

#include "engine/anim/math/anim_math.h"

namespace rk::anim {

class SkeletonPose;

// Casts a world-space segment; on a hit, true with the fraction along it and the normal.
class IkGroundQuery {
public:
    virtual ~IkGroundQuery() = default;
    virtual bool RayCast(const Vector4& start, const Vector4& end, uint32_t filter, float* fraction,
                         Vector4* normal) = 0;
};

inline constexpr float kQuarterTurnHalf = 0.785398f;  // 45 degrees
inline constexpr float kDefaultRollLimit = 0.349066f; // 20 degrees

// One leg's tuning and the state it smooths from frame to frame.
struct FootIkLeg {
    int16_t hipBone = -1;
    int16_t kneeBone = -1;
    int16_t ankleBone = -1;
    Vector4 hingeAxis = {0, 0, 0, 0};
    // Ground block: the fields a ground provider may rewrite before the leg is solved.
    Vector4 soleOffset = {0, 0, 0, 0};
    Vector4 up = {0, 1, 0, 0};
    Vector4 modelUp = {0, 1, 0, 0};
    float ankleReferenceHeight = 0.0f;
    float lowHeight = 0.0f;
    float highHeight = 0.0f;
    float maximumTargetHeight = 0.7f;
    float minimumTargetHeight = -0.1f;
    float maximumPitch = kQuarterTurnHalf;
    float minimumPitch = -kQuarterTurnHalf;
    float minimumRoll = -kDefaultRollLimit;
    float maximumRoll = kDefaultRollLimit;
    float heelOffset = 0.0f;
    bool pitchFromFirstRay = true;
    bool pitchFromSecondRay = true;
    float kneeCosLowerBound = -1.0f;
    float kneeCosUpperBound = 1.0f;
    float rayUp = 0.5f;
    float rayDown = 0.8f;
    bool lockEnabled = false;

    float blend = 0.0f;
    float lastHeight = 0.0f;
    Vector4 lastNormal = {0, 1, 0, 0};
    float footOffset = 0.0f;
    bool locked = false;
    Vector4 lockPosition = {0, 0, 0, 0};
    float lockBlend = 0.0f;
    bool firstFrame = true;
    bool rotationInitialised = false;
    Quaternion footRotation = {0, 0, 0, 1};
};

struct FootIkInput {
    Transform ankle;  // the animated ankle, model space
    Transform world;  // the object's world transform
    bool groundEnabled = true;
    IkGroundQuery* ground = nullptr;
    float blendFactor = 0.0f;
    float riseFactor = 0.0f;
    float fallFactor = 0.0f;
    float lowHeightFactor = 0.0f;
    float highHeightFactor = 0.0f;
    float lockReleaseFactor = 0.0f;
    float rotationFactor = 0.0f;
    uint32_t groundFilter = 0;
    bool soleClamp = true;
};

struct FootIkOutput {
    Vector4 normal = {0, 0, 0, 0};
    float heightOffset = 0.0f;
    Vector4 position = {0, 0, 0, 0};
    bool contact = false;
};

// Two vertical rays under the ankle and the sole; the ground's pitch and roll are kept
// within the leg's limits. False when neither ray found usable ground.
bool ProbeFootGround(FootIkLeg* leg, const FootIkInput& input, const Vector4& ankle, const Vector4& sole, float lift,
                     Vector4* position, Vector4* normal);
[[nodiscard]] float SmoothFootHeight(const FootIkLeg& leg, float height, float ankleHeight, const FootIkInput& input);
void SolveFootPlacement(FootIkLeg* leg, const FootIkInput& input, FootIkOutput* output, SkeletonPose* pose);

}  // namespace rk::anim
