#pragma once
#include <cstdint>
#include <vector>

#include "engine/anim/math/anim_math.h"
#include "engine/resource/resource/managed_resource.h"

namespace rk::anim {

class AnimationSource;
class ResSkeletonPxd;
class SkeletonMirror;
struct PxdClip;

// One skeletal clip. A file is checked whole before it is used; a refused file leaves the
// resource as it was (an empty resource stays without a source, and its getters answer 0).
class ResAnimationPxd : public fnd::ManagedResource {
public:
    explicit ResAnimationPxd(qel::fnd::IAllocator* allocator);
    ~ResAnimationPxd() override;

    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;
    void OnReload(void* data, uint64_t size) override;

    [[nodiscard]] const char* GetLoadError() const { return loadError_; }
    [[nodiscard]] float GetDuration() const;
    [[nodiscard]] int32_t GetFrameCount() const;
    [[nodiscard]] int32_t GetTrackCount() const;
    [[nodiscard]] bool IsAdditive() const { return additive_; }
    // Resizes `pose` to the track count (new entries the identity) and samples every track.
    void Sample(float time, std::vector<Transform>* pose) const;
    // A new resource that plays this one left for right over `skeleton`; null without a
    // source or memory. The caller owns one reference.
    [[nodiscard]] ResAnimationPxd* CreateMirrored(qel::fnd::IAllocator* allocator, ResSkeletonPxd* skeleton);
    [[nodiscard]] bool IsMirrored() const { return mirror_ != nullptr; }
    // Makes this (new, empty) resource play the segments' animations one after the other,
    // each from its first frame to its last but `trimFrames`, at its speed; named "Compo".
    struct SequenceSegment {
        int32_t firstFrame;
        int32_t trimFrames;
        float speed;
        ResAnimationPxd* animation;
    };
    bool CreateSequence(const std::vector<SequenceSegment>& segments);
    [[nodiscard]] int32_t GetMirrorBone(int32_t bone) const;

    // The sampler; null when the file asked for none or nothing is loaded.
    [[nodiscard]] AnimationSource* GetSource() const { return source_; }

private:
    bool TakeFile(void* data, uint64_t size);
    void ReleaseSource();

    AnimationSource* source_ = nullptr;
    SkeletonMirror* mirror_ = nullptr;
    ResSkeletonPxd* mirrorSkeleton_ = nullptr;
    ResAnimationPxd* mirrored_ = nullptr;
    std::vector<ResAnimationPxd*> sequenceMembers_;
    const char* loadError_ = "";
    bool additive_ = false;
};

}  // namespace rk::anim
