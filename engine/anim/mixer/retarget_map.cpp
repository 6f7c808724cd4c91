#include "engine/anim/mixer/retarget_map.h"

#include <cmath>

namespace rk::anim {

namespace {

bool Inside(int32_t bone, int32_t count) { return bone >= 0 && bone < count; }

}  // namespace

Transform RetargetBoneTransform(const RetargetOffset& offset, const Transform& source) {
    Transform out;
    out.position = Add3(offset.position, Scale3(source.position, offset.positionScale));
    out.rotation = rk::math::MultiplyQuaternion(offset.rotation, source.rotation);
    out.scale = source.scale;
    return out;
}

void RetargetPose(const RetargetMap& map, const int16_t* sourceParents, const Transform* source, int32_t sourceCount,
                  const int16_t* targetParents, Transform* target, int32_t targetCount) {
    for (const RetargetBonePair& pair : map.bonePairs) {
        if (!Inside(pair.sourceBone, sourceCount) || !Inside(pair.targetBone, targetCount)) continue;
        target[pair.targetBone] = RetargetBoneTransform(pair.offset, source[pair.sourceBone]);
    }
    for (const RetargetChain& chain : map.chains) {
        if (!Inside(chain.sourceRoot, sourceCount) || !Inside(chain.sourceEnd, sourceCount) ||
            !Inside(chain.targetRoot, targetCount) || !Inside(chain.targetEnd, targetCount)) {
            continue;
        }
        Vector4 reach = {0, 0, 0, 0};
        float length = 0.0f;
        bool broken = false;
        for (int32_t j = chain.sourceEnd; j > chain.sourceRoot; j = sourceParents[j]) {
            if (j < 0) {
                broken = true;
                break;
            }
            reach = Add3(qel::math::QuaternionRotateVector(source[j].rotation, reach), source[j].position);
            length += qel::math::Length(source[j].position);
        }
        if (broken) continue;
        const float k = chain.lengthScale * length;
        Vector4 targetReach = {0, 0, 0, 0};
        for (int32_t j = chain.targetEnd; j > chain.targetRoot && j >= 0; j = targetParents[j]) {
            target[j].position = Scale3(target[j].position, k);
            targetReach = Add3(qel::math::QuaternionRotateVector(target[j].rotation, targetReach), target[j].position);
        }
        Transform& root = target[chain.targetRoot];
        root = RetargetBoneTransform(chain.rootOffset, source[chain.sourceRoot]);
        const Quaternion turn = qel::math::QuaternionFromTo(Normalize3(targetReach), Normalize3(reach));
        root.rotation = rk::math::MultiplyQuaternion(
            root.rotation, rk::math::MultiplyQuaternion(turn, qel::math::QuaternionInverse(chain.rootReferenceRotation)));
        target[chain.targetEnd].rotation =
            rk::math::MultiplyQuaternion(chain.endRotationOffset, source[chain.sourceEnd].rotation);
    }
}

}  // namespace rk::anim
