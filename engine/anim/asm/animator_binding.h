#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace rk::anim {

class ResAnimationPxd;
class ResAnimator;
class ResSkeletonPxd;

// Joins a state-machine resource to the animations its clips name and to one skeleton:
// each clip's animation (mirrored for the skeleton where the clip asks), its playable
// range in seconds and its length at its speed, and each single-clip state's duration.
class AnimatorBinding {
public:
    static constexpr float kDefaultFramesPerSecond = 60.0f;

    struct Clip {
        ResAnimationPxd* animation = nullptr;  // one reference held; null: unresolved
        float start = 0.0f;
        float end = -1.0f;
        float length = 0.0f;
    };
    using AnimationFinder = std::function<ResAnimationPxd*(std::string_view name)>;

    AnimatorBinding() = default;
    ~AnimatorBinding();
    AnimatorBinding(const AnimatorBinding&) = delete;
    AnimatorBinding& operator=(const AnimatorBinding&) = delete;

    static constexpr uint8_t kStateDurationFromTree = 0x01;

    // Clips whose animation cannot be found stay unresolved, and so does a sequence with an
    // unresolved member. Binding again keeps what was resolved and timed.
    void Bind(const ResAnimator* animator, ResSkeletonPxd* skeleton, const AnimationFinder& find);
    // Take the frame rate from the first bound clip instead of 60 frames per second.
    void SetDeriveFrameRate(bool derive) { deriveFrameRate_ = derive; }
    // The duration of the tree below `node`; false when a clip in it is unresolved.
    bool ComputeTreeDuration(int32_t node, float* duration, uint8_t* flags) const;

    [[nodiscard]] const ResAnimator* GetAnimator() const { return animator_; }
    [[nodiscard]] const Clip* GetClip(int32_t index) const;
    // -1 while unknown.
    [[nodiscard]] float GetStateDuration(int32_t state) const;
    [[nodiscard]] uint8_t GetStateFlags(int32_t state) const;
    [[nodiscard]] float GetFramesPerSecond() const { return framesPerSecond_; }
    // 255 for the bones of the mask (listed bones and everything below them), 0 elsewhere;
    // null for an unknown mask.
    [[nodiscard]] const uint8_t* GetBoneMask(int32_t mask) const;
    [[nodiscard]] const uint8_t* GetFullMask() const { return fullMask_.data(); }
    [[nodiscard]] int32_t GetBoneCount() const { return static_cast<int32_t>(fullMask_.size()); }

private:
    void Clear();
    void ResolveClips(const AnimationFinder& find, ResSkeletonPxd* skeleton, std::vector<int32_t>* listed);
    void TimeClips(const std::vector<int32_t>& listed);
    void BuildMasks(ResSkeletonPxd* skeleton);

    const ResAnimator* animator_ = nullptr;
    std::vector<Clip> clips_;
    std::vector<float> stateDurations_;
    std::vector<uint8_t> stateFlags_;
    std::vector<std::vector<uint8_t>> boneMasks_;
    std::vector<uint8_t> fullMask_;
    float framesPerSecond_ = kDefaultFramesPerSecond;
    bool deriveFrameRate_ = false;
};

}  // namespace rk::anim
