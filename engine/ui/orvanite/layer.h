#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layout_format.h"
#include "engine/ui/orvanite/transform.h"

namespace Orvanite {

class Project;
class Scene;

// Reference casts show layers that may show layers in turn; a file can make that a loop,
// so nesting stops at this depth (deeper reference casts show nothing).
inline constexpr int32_t kMaxReferenceDepth = 8;

// A layer: its tree of casts and the one animation it plays at a time.
class Layer {
public:
    Layer(Scene* scene, const LayerRecord* record, Cast* parentCast, int32_t referenceDepth);
    ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // True when every count under the record (casts and their transforms, animations, their
    // links, tracks and keys) is backed by records that lie wholly inside the image. A layer
    // whose counts are not is built empty and makes its project refuse the file: a count
    // read from the wrong bytes would otherwise be walked record by record.
    [[nodiscard]] static bool CountsFit(const LayoutData& data, const LayerRecord& record);

    [[nodiscard]] std::string_view GetName() const;
    // A copied layer takes a name of its own so that it can be found apart from its original;
    // an empty name gives the layer its name from the data back.
    void SetName(std::string_view name) { name_ = name; }
    [[nodiscard]] uint32_t GetLayerId() const { return record_->id; }
    // The file's layer flags with the runtime's changes (hidden); bits 4-7 write a mask, 16-23
    // read masks, 24-28 name the mask written.
    [[nodiscard]] uint32_t GetFlags() const { return flags_; }
    [[nodiscard]] bool Is3D() const { return (flags_ & kLayer3D) != 0; }
    [[nodiscard]] bool IsHidden() const { return (flags_ & kLayerHidden) != 0; }
    void SetHidden(bool hidden);
    [[nodiscard]] Scene* GetScene() const { return scene_; }
    // False when the layer's project is not drawn (Project::SetDrawn).
    [[nodiscard]] bool IsDrawn() const;
    [[nodiscard]] const LayoutData& Data() const;
    [[nodiscard]] Cast* GetParentCast() const { return parentCast_; }
    [[nodiscard]] Cast* FindCast(std::string_view name) const;
    [[nodiscard]] const std::vector<std::unique_ptr<Cast>>& GetCasts() const { return casts_; }
    [[nodiscard]] const std::vector<Cast*>& GetRootCasts() const { return roots_; }

    // Animation selection; false when there is no such animation.
    bool SetAnimation(std::string_view name);
    bool SetAnimationIndex(uint32_t index);
    bool SetAnimationById(uint32_t id);
    void ResetAnimation();
    void SetFrame(float frame);
    void SetLoop(bool loop);
    void SetPaused(bool paused) { paused_ = paused; }
    void SetReverse(bool reverse) { reverse_ = reverse; }
    void SetSpeed(float speed) { speed_ = speed; }
    [[nodiscard]] int32_t GetAnimationIndex(std::string_view name) const;
    // The animations the layer can play: none when its counts do not fit the image.
    [[nodiscard]] uint32_t GetAnimationCount() const;
    // The animation played, -1 when the layer has none.
    [[nodiscard]] int32_t GetCurrentAnimationIndex() const {
        return Animation(animationIndex_) != nullptr ? static_cast<int32_t>(animationIndex_) : -1;
    }
    [[nodiscard]] bool IsPaused() const { return paused_; }
    [[nodiscard]] bool IsLooping() const { return loop_; }
    [[nodiscard]] bool IsReverse() const { return reverse_; }
    [[nodiscard]] float GetSpeed() const { return speed_; }
    [[nodiscard]] std::string_view GetCurrentAnimationName() const;
    [[nodiscard]] float GetAnimationDuration(std::string_view name) const;
    [[nodiscard]] float GetFrame() const { return frame_; }
    [[nodiscard]] float GetStartFrame() const { return startFrame_; }
    [[nodiscard]] float GetEndFrame() const { return endFrame_; }
    [[nodiscard]] float GetEvaluationFrame() const { return evaluationFrame_; }
    [[nodiscard]] int32_t GetLoopCount() const { return loopCount_; }
    [[nodiscard]] bool HasEnded() const { return ended_; }

    // The layer's own transform above its root casts; each setter is ignored while the layer
    // is shown by a reference cast. The rotation is in radians.
    void SetPosition(float x, float y, float z);
    void SetScale(float x, float y, float z);
    void SetRotation(float x, float y, float z);
    void SetColor(uint32_t color);
    void SetColor2(uint32_t color);
    // Null until a setter changed the root transform.
    [[nodiscard]] const Transform* GetRootTransform() const { return rootSet_ ? &root_ : nullptr; }
    [[nodiscard]] bool IsRootDirty() const {
        return (root_.dirty & (Transform::kDirtyTransform | Transform::kDirtyColor | Transform::kDirtyColor2)) != 0;
    }

    // A new layer showing this one's current state (frames, transforms, cast values) that
    // plays on independently.
    [[nodiscard]] std::shared_ptr<Layer> Clone() const;
    // Takes another layer's state of the same record as Clone carries it over (frames,
    // transforms, cast values), without allocating; a layer of another record is left as it is.
    void CopyStateFrom(const Layer& source);
    void Update(float seconds);
    void Draw(DrawInterface& draw, void* context);
    // Moves the frames by a time step as playback does (also used by tests of the timing).
    void AdvanceFrames(float seconds);
    // Applies every track of one link record to a cast.
    void EvaluateLink(Cast& cast, const LinkRecord& link, float frame, float previous, bool force, bool reverse);

private:
    void BuildCasts(int32_t referenceDepth);
    // The frames the bound animation's tracks cover, taken when the animation is bound.
    struct TrackSpan {
        float firstFrame = std::numeric_limits<float>::infinity();
        float lastFrame = -std::numeric_limits<float>::infinity();
        bool repeats = false;  // a repeating track never finishes
    };

    void BindAnimation(const AnimationRecord* animation);
    void WidenTrackSpan(const LinkRecord& link);
    // True when no track of the bound animation can apply at the current frames.
    [[nodiscard]] bool TracksFinished() const;
    [[nodiscard]] const AnimationRecord* Animation(uint32_t index) const;
    void ApplyTrack(Cast& cast, const TrackRecord& track, float frame);
    void ChangeRoot(void (*change)(Transform&, const float*), const float* values);
    void UpdateRoot();

    Scene* scene_;
    const LayerRecord* record_;
    std::string name_;
    Cast* parentCast_;
    uint32_t flags_;
    bool countsFit_;
    std::vector<Transform> transforms_;
    std::vector<std::unique_ptr<Cast>> casts_;
    std::vector<Cast*> roots_;
    // The reference casts among the casts: their layers play on where the tree is not walked.
    std::vector<Cast*> references_;
    Transform root_;
    bool rootSet_ = false;
    uint32_t animationIndex_ = 0;
    float frame_ = 0.0f;
    float previousFrame_ = 0.0f;
    float startFrame_ = 0.0f;
    float endFrame_ = 0.0f;
    float speed_ = 1.0f;
    float evaluationFrame_ = 0.0f;
    int32_t loopCount_ = 0;
    bool force_ = true;
    bool paused_ = false;
    bool loop_ = false;
    bool loopOverride_ = false;
    bool ended_ = false;
    bool reverse_ = false;
    TrackSpan trackSpan_;
};

}  // namespace Orvanite
