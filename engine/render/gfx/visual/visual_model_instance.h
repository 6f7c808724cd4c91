#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/math/geometry.h"
#include "engine/render/gfx/frame/model_render_flags.h"
#include "engine/render/gfx/visual/visual_manager.h"

namespace rk::anim {
class ResSkeletonPxd;
}
namespace rk::game {
class TransformFrame;
}
namespace rk::gfnd {
class ResModel;
}
namespace rk::vadrel {
class IRenderResource;
class MeshResource;
class VisualModelInstance;
}  // namespace rk::vadrel

namespace rk::gfx {

class GOCVisualModel;

// The set-up record of a visual model component; it begins with the transformed visual's
// description (frame and culling).
struct VisualModelDescription {
    static constexpr int32_t kNoUserValue = -1;
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    static constexpr uint32_t kGiTextures = 3;

    game::TransformFrame* frame = nullptr;
    uint8_t cullingEnabled = 1;
    uint8_t updateEveryFrame = 0;
    gfnd::ResModel* model = nullptr;  // required
    void* secondResource = nullptr;   // not read
    anim::ResSkeletonPxd* skeleton = nullptr;
    uint32_t renderFlags = 0;  // bits 20 to 30, see VisualModelInstance
    int32_t userValue = kNoUserValue;
    uint32_t itemPoolGroup = 0;
    uint32_t categoryOverride = kNone;
    void* firstResource = nullptr;  // not read
    vadrel::IRenderResource* giTextures[kGiTextures] = {};
    uint8_t isSky = 0;
    uint8_t isOccluder = 0;
    uint8_t disableColorDraw = 0;
    uint8_t useGiPrt = 0;  // only with the first GI texture
    uint8_t useGiSg = 0;   // only with the first GI texture
    uint32_t nameId = 0;
    uint32_t parentId = 0;  // the visual model on the same object whose skeleton this one follows
    uint8_t backgroundFirst = 0;
};

// The part of a visual model component that owns the renderer's model instance: it turns
// the description into the model's named render properties, has the rendering engine make
// the instance, and keeps the instance's world matrix, bounds, visibility and selection in
// step with the component's notifications.
class VisualModelInstance {
public:
    // Flag word bits of the description.
    static constexpr uint32_t kSceneEditorRender = 1u << 20;
    static constexpr uint32_t kNoControlRenderOption = 1u << 21;
    static constexpr uint32_t kRenderColorMask = 1u << 22;
    static constexpr uint32_t kShadowReceiveGiven = 1u << 23;
    static constexpr uint32_t kShadowCastGiven = 1u << 24;
    static constexpr uint32_t kNoMaterialOptimize = 1u << 25;
    static constexpr uint32_t kSortMinusOne = 1u << 26;
    static constexpr uint32_t kSortMinusTwo = 1u << 27;
    static constexpr uint32_t kHeightmapReactor = 1u << 28;
    static constexpr uint32_t kShadowReceiveOn = 1u << 29;
    static constexpr uint32_t kShadowCastOn = 1u << 30;
    static constexpr int32_t kDefaultSortValue = 5;
    // Matrix elements closer than this count as unchanged while the instance commits (its
    // settings bit 30).
    static constexpr float kMatrixTolerance = 0.0001f;

    struct SelectionMask {
        uint8_t enable = 0;
        uint8_t changed = 0;
        uint32_t mask = 0;
    };

    explicit VisualModelInstance(qel::fnd::IAllocator* allocator) : allocator_(allocator) {}
    ~VisualModelInstance() { Release(); }
    VisualModelInstance(const VisualModelInstance&) = delete;
    VisualModelInstance& operator=(const VisualModelInstance&) = delete;

    // The named render properties of a description (what the rendering engine turns into
    // the instance's render flag word).
    [[nodiscard]] static ModelPropertyMap BuildProperties(const VisualModelDescription& description);
    // The sort value the flag word asks for.
    [[nodiscard]] static int32_t SortValueOf(uint32_t flags);
    // The category the instance of a model takes without an override: its first material's.
    [[nodiscard]] static uint32_t FirstMaterialCategory(const vadrel::MeshResource& model);

    // False without a model resource (the previous instance stays), or when the rendering
    // engine makes none.
    bool Create(GOCVisualModel& component, const VisualModelDescription& description);
    bool Recreate(GOCVisualModel& component, const VisualModelDescription& description);
    // Takes the instance off the renderer's lists and lets it go.
    void Release();

    // The first level's box times the scale; a zero box without an instance.
    [[nodiscard]] qel::math::Aabb GetBounds() const;
    void SetSelection(int32_t index);
    void OnVisualChanged(GOCVisualModel& component, uint32_t kind, uint32_t argument, const void* data);
    // A parameter of the first material slot by name; false without an instance or slot.
    bool SetParameterVector(const char* name, const float value[4]);
    bool SetParameterBool(const char* name, uint8_t value);
    void ClearMaterialAnimation();
    void ClearTexturePatternAnimation();
    void ClearTextureSrtAnimation();
    void ClearVisibilityAnimation();
    // Every material of the instance takes its own colours again.
    void ResetMaterialAnimation();
    void ResetTextureSrtAnimation();
    void ResetVisibilityAnimation();
    void SetBoneMatrix(uint32_t bone, const float matrix[16]);

    [[nodiscard]] vadrel::VisualModelInstance* GetInstance() const { return instance_; }
    [[nodiscard]] int32_t GetSortValue() const { return sortValue_; }
    [[nodiscard]] uint32_t GetCategory() const { return category_; }
    [[nodiscard]] uint32_t GetRenderFlags() const { return renderFlags_; }
    [[nodiscard]] int32_t GetSelection() const { return selection_; }
    [[nodiscard]] const SelectionMask& GetSelectionMask() const { return selectionMask_; }
    [[nodiscard]] const float* GetWorldBounds() const { return bounds_; }
    [[nodiscard]] bool IsTransformApplied() const { return transformApplied_ != 0; }
    void SetListExempt(bool exempt) { listExempt_ = exempt ? 1 : 0; }
    [[nodiscard]] bool IsListExempt() const { return listExempt_ != 0; }
    void SetBoundsNode(int32_t node) { boundsNode_ = node; }
    void SetScale(float scale) { scale_ = scale; }
    [[nodiscard]] float GetScale() const { return scale_; }

private:
    void ApplyWorldMatrix(const qel::math::Matrix44& world);
    // The box becomes the instance's: in the world, or in the model's own space.
    void HandBounds(const float box[6], bool world);

    vadrel::VisualModelInstance* instance_ = nullptr;  // counted
    qel::fnd::IAllocator* allocator_;
    uint8_t transformApplied_ = 0;
    uint8_t listExempt_ = 0;
    int32_t boundsNode_ = -1;
    int32_t sortValue_ = kDefaultSortValue;
    float bounds_[6] = {};
    uint32_t category_ = 0;
    int32_t selection_ = -1;
    float scale_ = 1.0f;
    SelectionMask selectionMask_;
    uint32_t renderFlags_ = 0;
    bool cullingEnabled_ = true;
};

// The visual manager's first listener: the visual models that have an instance.
class VisualModelList final : public VisualStepListener, public VisualListener {
public:
    static constexpr uint32_t kReserved = 1024;

    explicit VisualModelList(qel::fnd::IAllocator* allocator);
    void OnStep(const float* deltaTime) override { (void)deltaTime; }
    [[nodiscard]] VisualListener* GetVisualListener() override { return this; }
    void OnVisualAdded(GOCVisualModel* visual) override { (void)visual; }
    void OnVisualRemoved(GOCVisualModel* visual) override;
    void OnVisualChanged(GOCVisualModel* visual) override;

    [[nodiscard]] uint64_t GetCount() const { return visuals_.Count(); }
    [[nodiscard]] GOCVisualModel* Get(uint64_t index) const { return visuals_[index]; }

private:
    [[nodiscard]] static bool Counts(const GOCVisualModel* visual);
    qel::ut::Array<GOCVisualModel*> visuals_;
};

}  // namespace rk::gfx
