#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/math/anim_math.h"
#include "engine/anim/resource/res_animation_pxd.h"
#include "engine/anim/resource/res_animator.h"
#include "engine/anim/resource/res_skeleton_pxd.h"
#include "engine/resource/container/bina_file.h"
#include "tools/anim_writer/anim_writer.h"
#include "tools/pactool/pack_reader.h"

namespace animtest {

using rk::anim::Quaternion;
using rk::anim::Transform;
using rk::anim::Vector4;

inline pactool::HeapAllocator& Heap() {
    static pactool::HeapAllocator heap;
    return heap;
}

// A written file in a 64-byte aligned buffer, resolved, and the first data block of it.
struct LoadedFile {
    std::unique_ptr<pactool::AlignedBuffer> buffer;
    void* block = nullptr;
    uint64_t size = 0;

    explicit LoadedFile(const pactool::Bytes& bytes) : buffer(std::make_unique<pactool::AlignedBuffer>(bytes.size())) {
        std::memcpy(buffer->Data(), bytes.data(), bytes.size());
        const rk::fnd::BinaFile file(buffer->Data(), bytes.size());
        block = file.GetDataBlock(-1);
        size = file.GetDataSize(-1);
    }
};

// A counted resource of class T over a file kept alive alongside it.
template <class T>
struct Loaded {
    std::unique_ptr<LoadedFile> file;
    T* resource = nullptr;

    Loaded() {
        resource = static_cast<T*>(rk::fnd::ManagedResource::CreateSimple(T::GetTypeInfo(), "test", &Heap()));
        resource->AddRef();
    }
    explicit Loaded(const pactool::Bytes& bytes) : Loaded() { Load(bytes); }
    ~Loaded() {
        resource->OnUnload(nullptr, 0);
        resource->Release();
    }
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;

    void Load(const pactool::Bytes& bytes) {
        auto next = std::make_unique<LoadedFile>(bytes);
        resource->OnLoad(next->block, next->size, nullptr);
        file = std::move(next);
    }
    T* operator->() const { return resource; }
};

template <class Desc>
pactool::Bytes Write(const Desc& desc) {
    pactool::Bytes bytes;
    std::string error;
    bool written = false;
    if constexpr (std::is_same_v<Desc, animwriter::SkeletonDesc>) written = animwriter::WriteSkeletonFile(desc, &bytes, &error);
    if constexpr (std::is_same_v<Desc, animwriter::AnimationDesc>) written = animwriter::WriteAnimationFile(desc, &bytes, &error);
    if constexpr (std::is_same_v<Desc, animwriter::StateMachineDesc>) written = animwriter::WriteStateMachineFile(desc, &bytes, &error);
    EXPECT_TRUE(written) << error;
    return bytes;
}

constexpr float kLegX = 0.2f;
constexpr float kSegment = 0.45f;
constexpr float kHipHeight = 1.0f;

// Root, hips and two legs of hip, knee and foot, named with left/right suffixes; the
// legs hang straight down.
inline animwriter::SkeletonDesc Biped() {
    animwriter::SkeletonDesc skeleton;
    skeleton.bones = {
        {"Root", -1, {0, 0, 0, 0}},
        {"Hips", 0, {0, kHipHeight, 0, 0}},
        {"Leg_L", 1, {kLegX, 0, 0, 0}},
        {"Knee_L", 2, {0, -kSegment, 0, 0}},
        {"Foot_L", 3, {0, -kSegment, 0, 0}},
        {"Leg_R", 1, {-kLegX, 0, 0, 0}},
        {"Knee_R", 5, {0, -kSegment, 0, 0}},
        {"Foot_R", 6, {0, -kSegment, 0, 0}},
    };
    return skeleton;
}

inline animwriter::Value Rotation(Vector4 axis, float angle) {
    const Quaternion q = qel::math::QuaternionFromAxisAngle(axis, angle);
    return {q.x, q.y, q.z, q.w};
}

// A clip whose every bone turns about `axis` from 0 to `angle` over the clip, and whose
// root track moves forward by `rootTravel`.
inline animwriter::AnimationDesc TurningClip(int32_t bones, Vector4 axis, float angle, float rootTravel = 0.0f) {
    animwriter::AnimationDesc clip;
    clip.duration = 1.0f;
    clip.frameCount = 31;
    for (int32_t i = 0; i < bones; ++i) {
        animwriter::AnimationDesc::Track track;
        track.rotation.frames = {0, 30};
        track.rotation.values = {Rotation(axis, 0.0f), Rotation(axis, angle)};
        clip.tracks.push_back(track);
    }
    if (rootTravel != 0.0f) {
        animwriter::AnimationDesc::Track root;
        root.translation.frames = {0, 30};
        root.translation.values = {{0, 0, 0, 0}, {0, 0, rootTravel, 0}};
        clip.root = root;
    }
    return clip;
}

inline void ExpectNear(const Vector4& a, const Vector4& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Equal rotations up to sign.
inline void ExpectSameRotation(const Quaternion& a, const Quaternion& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(std::fabs(rk::anim::Dot4(a, b)), 1.0f, tolerance);
}

}  // namespace animtest
