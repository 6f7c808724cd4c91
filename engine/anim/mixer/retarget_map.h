#pragma once
#include <cstdint>
#include <vector>

#include "engine/anim/math/anim_math.h"

namespace rk::anim {

// How one skeleton's pose is carried onto another: bones copied through an offset, and
// chains whose length is scaled and whose root is turned so the chain points the same way.
struct RetargetOffset {
    Vector4 position;
    Quaternion rotation;
    float positionScale;
};

struct RetargetBonePair {
    int16_t sourceBone;
    int16_t targetBone;
    RetargetOffset offset;
};

struct RetargetChain {
    int16_t sourceRoot;
    int16_t sourceEnd;
    int16_t targetRoot;
    int16_t targetEnd;
    RetargetOffset rootOffset;
    Quaternion rootReferenceRotation;
    Quaternion endRotationOffset;
    float lengthScale;
};

struct RetargetMap {
    std::vector<RetargetBonePair> bonePairs;
    std::vector<RetargetChain> chains;
};

[[nodiscard]] Transform RetargetBoneTransform(const RetargetOffset& offset, const Transform& source);
// Writes the target's local transforms from the source's; bones it does not reach keep
// what they hold. Indices outside either pose are skipped.
void RetargetPose(const RetargetMap& map, const int16_t* sourceParents, const Transform* source, int32_t sourceCount,
                  const int16_t* targetParents, Transform* target, int32_t targetCount);

}  // namespace rk::anim
