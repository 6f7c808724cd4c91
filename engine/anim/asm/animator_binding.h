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

    // Clips whose animation cannot be found stay unresolved; sequence clips are not bound.
    void Bind(const ResAnimator* animator, ResSkeletonPxd* skeleton, const AnimationFinder& find);

    [[nodiscard]] const ResAnimator* GetAnimator() const { return animator_; }
    [[nodiscard]] const Clip* GetClip(int32_t index) const;
    // -1 while unknown.
    [[nodiscard]] float GetStateDuration(int32_t state) const;
    [[nodiscard]] float GetFramesPerSecond() const { return framesPerSecond_; }

private:
    void Clear();

    const ResAnimator* animator_ = nullptr;
    std::vector<Clip> clips_;
    std::vector<float> stateDurations_;
    float framesPerSecond_ = kDefaultFramesPerSecond;
};

}  // namespace rk::anim
