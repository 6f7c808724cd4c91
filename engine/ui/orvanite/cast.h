#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/ui/orvanite/cast_effect.h"
#include "engine/ui/orvanite/draw_interface.h"
#include "engine/ui/orvanite/layout_format.h"
#include "engine/ui/orvanite/transform.h"

namespace Orvanite {

class Layer;
class LayoutData;
class ReferenceCast;
class TextLayout;

struct SliceCell {
    const SliceCellRecord* record = nullptr;
    float centerX = 0.0f;
    float centerY = 0.0f;
};

// One node of a layer's tree: a plain node, an image, a slice grid or a window onto another
// layer (a reference cast).
class Cast {
public:
    static constexpr uint32_t kNoLink = 0xFFFFFFFFu;

    Cast(Layer* layer, const CastRecord* record, Transform* transform, int32_t referenceDepth);
    // Virtual: a layer owns its reference casts through this base.
    virtual ~Cast();
    Cast(const Cast&) = delete;
    Cast& operator=(const Cast&) = delete;

    [[nodiscard]] uint32_t GetKind() const { return kind_; }
    // The cast as a reference cast when its record makes it one, else null.
    [[nodiscard]] ReferenceCast* AsReference();
    [[nodiscard]] std::string_view GetName() const;
    [[nodiscard]] uint32_t GetId() const { return record_->id; }
    // The file pointer of the cast's user data block (0 for none).
    [[nodiscard]] uint64_t GetUserDataPointer() const { return record_->userData; }
    [[nodiscard]] uint32_t GetFlags() const { return flags_; }
    [[nodiscard]] Transform& GetTransform() { return *transform_; }
    [[nodiscard]] const Transform& GetTransform() const { return *transform_; }
    [[nodiscard]] Cast* GetParent() const { return parent_; }
    [[nodiscard]] const std::vector<Cast*>& GetChildren() const { return children_; }
    [[nodiscard]] Layer* GetLayer() const { return layer_; }
    [[nodiscard]] Layer* GetShownLayer() const { return shownLayer_.get(); }
    [[nodiscard]] uint32_t GetPivotType() const { return pivotType_; }
    // The custom pivot point an image or slice cast stores ((0, 0) for other kinds).
    [[nodiscard]] std::array<float, 2> GetPivotPoint() const;
    [[nodiscard]] const std::vector<DrawRecord>& GetDrawRecords() const { return records_; }
    [[nodiscard]] bool IsHidden() const { return (flags_ & kCastHidden) != 0; }
    void SetHidden(bool hidden);
    void SetSize(float width, float height);
    [[nodiscard]] float GetWidth() const { return width_; }
    [[nodiscard]] float GetHeight() const { return height_; }
    [[nodiscard]] uint32_t GetVertexColor(int32_t n) const { return vertexColors_[static_cast<size_t>(n & 3)]; }
    void SetVertexColorDirect(int32_t n, uint32_t color);
    // Crop index of an image cast's slot; false when the index is out of range (-1 clears).
    bool SetCropIndex(int32_t index);
    void SetCropIndexAt(int32_t slot, int32_t index);
    void SetAnimatedCrop(int32_t slot, bool has, const CropRect& rect);
    [[nodiscard]] int32_t GetCropIndex(int32_t slot) const { return cropIndex_[slot & 1]; }
    [[nodiscard]] bool UsesSlot(int32_t slot) const;
    [[nodiscard]] const CropRef* GetCropRefs(int32_t slot, uint32_t* count) const;
    // The crops a slice's cells take theirs from (null and none for other kinds).
    [[nodiscard]] const CropRef* GetSliceCropRefs(uint32_t* count) const;
    // The flags an image's or a slice's quads are drawn with (0 for other kinds).
    [[nodiscard]] uint32_t GetQuadFlags() const;
    // The blend mode of quads with these flags: their own, or the one of the reference cast
    // that shows this cast's layer when it sets one.
    [[nodiscard]] uint32_t BlendModeOf(uint32_t quadFlags) const;
    [[nodiscard]] bool Is3D() const { return threeD_; }
    // An image cast that lays out a text and draws its glyphs instead of its crop.
    [[nodiscard]] bool ShowsText() const;
    [[nodiscard]] uint32_t GetLinkIndex() const { return linkIndex_; }
    void SetLinkIndex(uint32_t index) { linkIndex_ = index; }
    void ClearFlags(uint32_t bits) { flags_ &= ~bits; }

    // World values after bringing the ancestors and the cast up to date (root first).
    [[nodiscard]] std::array<float, 3> GetWorldPosition();
    [[nodiscard]] std::array<float, 3> GetWorldScale();
    // Radians about x, y and z.
    [[nodiscard]] std::array<float, 3> GetWorldRotation();
    // Width and height through the world matrix's first two rows (no aspect correction).
    [[nodiscard]] std::array<float, 2> GetWorldSize();
    // The same from the current world values, without updating.
    [[nodiscard]] std::array<float, 3> GetWorldPositionCached() const;
    [[nodiscard]] std::array<float, 3> GetWorldScaleCached() const;
    [[nodiscard]] std::array<float, 3> GetWorldRotationCached() const;
    void UpdateParentChain();
    // The four built corners (an image's quad, a slice's outer grid), rebuilt first when the
    // cast was never built; false for casts without quads.
    bool GetCorners(std::array<std::array<float, 4>, 4>* out);
    // The hook is not owned; null removes it.
    void SetDrawHook(CastDrawHook* hook) { hook_ = hook; }
    [[nodiscard]] CastDrawHook* GetDrawHook() const { return hook_; }
    void NotifyHook(DrawInterface& draw, void* context) const;
    // The effect slot; the extension is not owned, null empties the slot.
    void SetExtension(CastExtension* extension) { extension_ = extension; }
    [[nodiscard]] CastExtension* GetExtension() const { return extension_; }

    void AddChild(Cast* child);
    // Takes the values a layer copy carries over: flags, size, colours and crops.
    void CopyStateFrom(const Cast& source);
    void UpdateTree(float seconds, Cast* stop);
    // The step a reference cast's layer takes in the walk of the tree, for a layer whose tree
    // is not walked (its project is not drawn).
    void StepShownLayer(float seconds);
    void DrawTree(DrawInterface& draw, void* context);
    // Replaces the text of an image cast that shows text and lays it out at once.
    void SetText(const char* text);
    [[nodiscard]] TextLayout* GetTextLayout() const { return text_.get(); }
    [[nodiscard]] TrailEffect* GetTrail() const { return trail_.get(); }
    [[nodiscard]] ReflectionEffect* GetReflection() const { return reflection_.get(); }
    // Cell centres of a slice cast (children offset by a 1-based cell index).
    [[nodiscard]] const std::vector<SliceCell>& GetCells() const { return cells_; }

private:
    static constexpr uint32_t kInheritPositionOnly = 5;
    static constexpr float kHalfTurn = 3.14159265f;

    [[nodiscard]] uint32_t InheritanceMode() const { return (flags_ >> 16) & 0x7; }
    // The local values whose change the world values must follow.
    static constexpr uint32_t kLocalChanges = Transform::kDirtyTransform | Transform::kDirtyColor | Transform::kDirtyColor2;

    void UpdateTransform(Cast* stop, float seconds);
    void TakeDisplay(const Transform* parent);
    void UpdateTransform3D(Cast* stop, const Transform* parent, float offsetX, float offsetY);
    void UpdateEffects(float seconds, bool changed);
    void RebuildVertices();
    void RebuildImage();
    void RebuildSlice();
    void Draw(DrawInterface& draw, void* context);
    void DrawQuads(DrawInterface& draw, void* context, const DrawRecord* records, int32_t count);
    void DrawEffects(DrawInterface& draw, void* context, const std::vector<TextureList>& lists);
    void MarkChildren(uint32_t bits, uint32_t requiredFlag);
    void CreateEffect(uint32_t kind, uint64_t record);
    [[nodiscard]] const Transform* ParentTransform(Cast* stop) const;
    [[nodiscard]] const LayoutData& Data() const;

    Layer* layer_;
    const CastRecord* record_;
    Transform* transform_;
    Cast* parent_ = nullptr;
    CastDrawHook* hook_ = nullptr;
    CastExtension* extension_ = nullptr;
    std::vector<Cast*> children_;
    uint32_t kind_ = 0;
    uint32_t flags_ = 0;
    uint32_t linkIndex_ = kNoLink;
    uint32_t pivotType_ = 10;
    bool valid_ = false;
    bool threeD_ = false;
    // Image and slice.
    const ImageRecord* image_ = nullptr;
    const SliceRecord* slice_ = nullptr;
    float width_ = 0.0f;
    float height_ = 0.0f;
    uint32_t vertexColors_[4] = {};
    int32_t cropIndex_[2] = {-1, -1};
    bool animatedCrop_[2] = {false, false};
    CropRect animatedRect_[2] = {};
    std::vector<SliceCell> cells_;
    std::vector<DrawRecord> records_;
    std::unique_ptr<TextLayout> text_;
    std::unique_ptr<TrailEffect> trail_;
    std::unique_ptr<ReflectionEffect> reflection_;
    // Reference.
    const ReferenceRecord* reference_ = nullptr;
    std::unique_ptr<Layer> shownLayer_;
};

// A window onto another layer: the layer makes one for every record of the reference kind.
class ReferenceCast final : public Cast {
public:
    using Cast::Cast;
};

// Texture coordinates of a record's slot from a crop rectangle with the flags' mirroring
// and rotation.
void SetSlotCoordinates(DrawRecord::TextureSlot* slot, const CropRect& rect, uint32_t flags);
// Offset of a pivot type for a width and height (custom point for other types).
void GetPivotOffset(uint32_t pivotType, float width, float height, float customX, float customY, float* x, float* y);

}  // namespace Orvanite
