#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/base/blob_object.h"
#include "engine/render/base/render_state_key.h"
#include "engine/render/resource/model_instance.h"
#include "engine/render/vadrel/frame/visual_animation_set.h"

namespace rk::vadrel {

class IRenderResource;
class MaterialAnimationBinding;
class ParameterValueSet;
class TexturePatternAnimationBinding;
class UvAnimationBinding;
class VisibilityAnimationBinding;

// Two buffers of one value kept across frames: writes go to the current buffer, and the
// first write of a new frame flips to the other one (carrying the old contents over when
// copying forward), so shaders see this frame's and last frame's values side by side.
class MotionHistory {
public:
    MotionHistory() = default;
    ~MotionHistory();
    MotionHistory(const MotionHistory&) = delete;
    MotionHistory& operator=(const MotionHistory&) = delete;

    // Both buffers start as `initial` (`size` bytes); a size of 0, or a heap that cannot
    // supply the buffers, leaves the history without any (every write refused).
    void Reset(const void* initial, uint32_t size, bool copyForward);
    // Writes `size` bytes at `offset` of the current buffer for frame `stamp`; true when the
    // buffers flipped. A write past the buffer's end is refused (false, nothing written).
    bool Write(uint32_t stamp, uint32_t offset, const void* data, uint32_t size);
    [[nodiscard]] const uint8_t* GetCurrent() const { return Bytes(current_); }
    [[nodiscard]] const uint8_t* GetPrevious() const { return Bytes(current_ ^ 1u); }
    // The buffers themselves (renderer blobs a parameter slot may hold), null without any.
    [[nodiscard]] BlobObject* GetCurrentBlob() const { return buffers_[current_]; }
    [[nodiscard]] BlobObject* GetPreviousBlob() const { return buffers_[current_ ^ 1u]; }
    [[nodiscard]] uint32_t GetSize() const { return size_; }
    [[nodiscard]] uint32_t GetCurrentIndex() const { return current_; }
    [[nodiscard]] uint32_t GetCurrentStamp() const { return stamps_[current_]; }
    [[nodiscard]] uint32_t GetOtherStamp() const { return stamps_[current_ ^ 1u]; }

private:
    [[nodiscard]] const uint8_t* Bytes(uint32_t i) const {
        return buffers_[i] != nullptr ? static_cast<const uint8_t*>(buffers_[i]->Data()) : nullptr;
    }
    void ReleaseBuffers();

    bool copyForward_ = false;
    uint32_t current_ = 0;
    uint32_t size_ = 0;
    uint32_t stamps_[2] = {};
    BlobObject* buffers_[2] = {};  // counted
};

// A material colour record as the material-colour player gives it: which of the 24 floats
// it animates and their values. Floats 0 to 15 are the diffuse, ambient, specular and
// emissive colours; the fifth group (opacity, reflection, refraction, specular type) lies
// in floats 16, 17, 18 and 20, where the player writes it, under mask bits 16 to 19.
struct MaterialColorRecord {
    static constexpr uint32_t kFloatCount = 24;
    uint32_t mask = 0;
    float values[kFloatCount] = {};
};

// The float each mask bit (0 to 19) governs.
[[nodiscard]] uint32_t MaterialColorFloatOfBit(uint32_t bit);
// Clear components default to 1.0; any ambient colour channel marks ambient alpha, which
// becomes 1.0.
void FillMaterialColorDefaults(MaterialColorRecord& record);
// Writes the animated components into the slot's colour parameters that it has; the
// count of parameters written.
uint32_t ApplyMaterialColorRecord(const MaterialColorRecord& record, ParameterValueSet& slot);

// A constant block as a pass binding names it: its data and its count of entries.
struct VisualConstantBlock {
    const void* data = nullptr;
    uint64_t count = 0;
};
static_assert(sizeof(VisualConstantBlock) == 16);

// One pass's binding as the gather's parameter builder lays it out: the constant block the
// pass reads, then what only the builder reads.
struct VisualPassBinding {
    static constexpr size_t kRestBytes = 144;
    VisualConstantBlock constants;
    uint8_t rest[kRestBytes] = {};
};
static_assert(sizeof(VisualPassBinding) == 160);

// A pass of a list kind: its kind and the number of bindings it has.
struct VisualPassEntry {
    uint32_t kind = 0;
    uint32_t bindingCount = 0;
};

// What the gather's parameter builder keeps for one kind of draw list, as a self-culling
// instance adjusts it when first drawn in that kind: per pass a binding (the pass list)
// and an entry.
struct VisualListKindRecord {
    const VisualPassBinding* const* passList = nullptr;
    const VisualPassEntry* passEntries = nullptr;
    uint32_t passCount = 0;
    uint32_t flags = 0;
    RenderStateKey stateKey;
    uint64_t keyMask = ~uint64_t{0};
};

// The parameter of a material slot that a texture-coordinate target drives ("diffuse" to
// "TexcoordMtx_diffuse" and the other targets of the table); null for a target not in it.
[[nodiscard]] const char* TexCoordParameterOfTarget(const char* target);

// The global-illumination textures an instance is created with, and the two sizes the
// shaders read beside them.
struct VisualIlluminationTextures {
    static constexpr uint32_t kTextureCount = 3;
    IRenderResource* textures[kTextureCount] = {};
    uint32_t width = 0;
    uint32_t height = 0;
};

// What creating a visual instance is told beyond its model: the instance's render flag
// word (bit 30: global illumination, 29: its precomputed radiance transfer, 28: its
// spherical Gaussians) and the illumination textures, if any.
struct VisualInstanceCreation {
    static constexpr uint32_t kUseIllumination = 1u << 30;
    static constexpr uint32_t kUseRadianceTransfer = 1u << 29;
    static constexpr uint32_t kUseSphericalGaussians = 1u << 28;
    uint32_t flags = 0;
    const VisualIlluminationTextures* illumination = nullptr;
};

// The model instance of the engine's visual model components: visibility and a view
// mask, settings that become render flags, two-frame histories of its world and node
// matrices for the shaders that need last frame's position, per-draw-item visibility and
// four animation players applied once a frame.
//
// The players name the parameters they drive by handle; for this instance a handle is the
// interned name of the parameter (texture patterns) or of the texture-coordinate target.
class VisualModelInstance : public ModelInstance {
public:
    // Parameters of the first material slot.
    static constexpr uint32_t kWorldCurrentParameter = 0;
    static constexpr uint32_t kWorldPreviousParameter = 1;
    static constexpr uint32_t kNodeCurrentParameter = 11;
    static constexpr uint32_t kNodePreviousParameter = 12;
    static constexpr uint32_t kStampParameter = 13;
    static constexpr uint32_t kSkinningBool = 1;
    static constexpr uint32_t kBoolParameter2 = 2;
    static constexpr uint32_t kVisibleDrawItem = 0xFFFFFFFFu;
    static constexpr uint32_t kMostTexCoordRecords = 32;
    static constexpr uint32_t kDiagnosticBytes = 128;
    static constexpr uint32_t kWorldBytes = 64;
    static constexpr uint32_t kNodeBytes = 48;  // three float4 rows a node
    // Diffuse, ambient, specular, emissive and the opacity group.
    static constexpr uint32_t kColorGroupCount = 5;
    // Render flag bits.
    static constexpr uint16_t kModeFlag = 0x1;
    static constexpr uint16_t kFlagBit1 = 0x2;
    static constexpr uint16_t kFlagBit2 = 0x4;
    static constexpr uint16_t kFlagBit4 = 0x10;
    static constexpr uint16_t kFlagBit5 = 0x20;
    static constexpr uint32_t kMode = 1;

    VisualModelInstance();
    ~VisualModelInstance() override;
    VisualModelInstance(const VisualModelInstance&) = delete;
    VisualModelInstance& operator=(const VisualModelInstance&) = delete;

    // The base set-up, then the histories for the first level's nodes bound to the first
    // material slot's parameters, and every draw item of the first level visible. False,
    // changing nothing, without a model.
    bool Setup(ModelData* model, LevelEntry* levels);

    // With global illumination on and its textures given: the first material slot's
    // texture slots 7 and 8 (and 9 for a third texture) take the textures, the float4
    // pairs of the same numbers the sizes, and the switches for the third texture and the
    // two illumination kinds are set.
    void ApplyCreation(const VisualInstanceCreation& creation);

    // The histories for a model of `nodeCount` nodes: the world matrix always, the node
    // matrices when the model is skinned (more than one node).
    void SetupHistories(uint32_t nodeCount);
    void SetFrameCounterReference(const uint32_t* counter) { frameCounter_ = counter; }

    void SetVisible(bool visible);
    void SetViewMask(uint32_t mask);
    [[nodiscard]] bool IsVisible() const { return visible_; }
    void SetModePointer(const void* pointer, uint32_t mode);
    // Settings bit 30, then the base's part of the change with the same value.
    void SetFlag30(bool on);
    [[nodiscard]] bool IsFlag30Set() const { return (settings_ & (1u << 30)) != 0; }
    void SetFlag31(bool on);
    void SetSettings(uint32_t settings) { settings_ = settings; }
    [[nodiscard]] uint32_t GetSettings() const { return settings_; }
    void UpdateRenderFlags();

    // Row-vector 4 x 4 matrices. A node outside the model, or a model without skinning,
    // is ignored.
    void SetWorldMatrix(const float matrix[16]);
    void SetNodeMatrix(uint32_t node, const float matrix[16]);
    [[nodiscard]] bool IsSkinned() const { return nodeCount_ > 1; }
    // The node history's current rows, as SetNodeMatrix wrote them.
    [[nodiscard]] const float* GetSkinningPalette(uint32_t* nodeCount) const override;
    [[nodiscard]] const MotionHistory& GetWorldHistory() const { return world_; }
    [[nodiscard]] const MotionHistory& GetNodeHistory() const { return nodes_; }
    // The shaders' stamp parameter: world current and other stamps, node current and other.
    void GetStamps(uint32_t out[4]) const;

    // Per draw item of the first level: all ones drawn in every view, 0 hidden.
    [[nodiscard]] uint32_t GetDrawFlags(uint32_t item) const;
    // Every draw item of every mesh of that name, in every mesh group.
    void SetMeshVisible(const NameSymbolEntry* mesh, bool visible);

    // Held players (a reference each; null lets the held one go). Any player marks the
    // instance animated.
    void SetMaterialColorPlayer(MaterialAnimationBinding* player);
    void SetPatternPlayer(TexturePatternAnimationBinding* player);
    void SetTexCoordPlayer(UvAnimationBinding* player);
    void SetVisibilityPlayer(VisibilityAnimationBinding* player);
    [[nodiscard]] MaterialAnimationBinding* GetMaterialColorPlayer() const { return colorPlayer_; }
    [[nodiscard]] TexturePatternAnimationBinding* GetPatternPlayer() const { return patternPlayer_; }
    [[nodiscard]] UvAnimationBinding* GetTexCoordPlayer() const { return texCoordPlayer_; }
    [[nodiscard]] VisibilityAnimationBinding* GetVisibilityPlayer() const { return visibilityPlayer_; }
    // A set of animations a slot plays in place of its player (held; null: the player
    // again). While a kind has a set, the set steps every animation of the kind (its
    // player's too) and answers for them all. A set marks the instance animated.
    void SetAnimationSet(VisualAnimationKind kind, VisualAnimationSet* set);
    [[nodiscard]] VisualAnimationSet* GetAnimationSet(VisualAnimationKind kind) const {
        return sets_[static_cast<uint32_t>(kind)];
    }
    [[nodiscard]] bool IsAnimated() const { return animated_; }
    // Once a frame: every player's (or set's) clock advances; a visible instance then
    // applies them, material colours, texture coordinates, patterns and visibility in that
    // order.
    void Advance(float deltaTime);
    // Undo what the players did: every mesh the visibility player names is shown again, and
    // every texture-coordinate target the player drives gets the identity transform.
    void ResetVisibility();
    void ResetTexCoordAnimation();
    // The same for the targets one texture-coordinate binding drives, held or not.
    void ResetTexCoordAnimation(UvAnimationBinding& player);
    // Puts the material's own colour values (as its slot held them before any player wrote
    // them) back into the slot of every material of the model, or of the one named.
    void RestoreMaterialColors();
    void RestoreMaterialColors(const NameSymbolEntry* material);
    // The last texture-coordinate target the table lacked, as its diagnostic (empty: none).
    [[nodiscard]] const char* GetLastDiagnostic() const { return diagnostic_; }

    void SetValue(uint32_t value) { value_ = value; }
    [[nodiscard]] uint32_t GetValue() const { return value_; }
    void SetBoolParameter2(bool on);
    // The box the gather culls the instance by (min x, y, z, max x, y, z; null: never
    // culled): with `world` already placed in the world, else in the model's own space and
    // moved by the world matrix. The instance reads the box where it lies.
    void SetBounds(const float* box, bool world);
    // The first material slot's parameters, or null.
    [[nodiscard]] ParameterValueSet* GetFirstSlotParameters() const;
    // What the particle system reads of the first material slot: its parameters, or null.
    [[nodiscard]] const void* GetFirstMaterialProgramData() const { return GetFirstSlotParameters(); }
    // Minimum then maximum corner of the first level's box as two float4 (w 0); false, with
    // zeroes, without a model.
    bool GetBoundingBox(float out[8]) const;
    // The instance's own culling (asked for by render flag bit 2): the standard emission,
    // where a list whose flags meet the settings' low four bits also takes "opaque" meshes
    // as "punchthrough" and marks its run, and a list with any of flag bits 31 to 63 marks
    // the run of an instance with settings bit 31.
    void CullSelf(GatherInstanceRecord& record, GatherCullingContext& context) override;
    // The gather's hook for each list kind the instance is first drawn in (a
    // VisualListKindRecord, or null): with settings bit 28 the kind's flags take bit 29 and
    // its state key the field at bits 41 to 43 set to 1, which its key mask then leaves
    // out. A kind of at least five passes whose fourth is an instance-data pass with one
    // binding gets, in the culling side's memory, copies of its pass list and of that
    // binding, the copy reading the instance's per-node data (five entries an instance) in
    // place of its own constant block. Marks the instance adjusted.
    void OnGatherSlot(GatherCullingContext& context, void* slotRecord) override;
    void AdjustDraw(GatherCullingContext& context, VisualListKindRecord& record);
    // The pass kind whose binding reads the instance's per-node data, its position in the
    // kind's passes, and the entries each instance takes.
    static constexpr uint32_t kInstanceDataPassKind = 66;
    static constexpr uint32_t kInstanceDataPass = 3;
    static constexpr uint32_t kInstanceDataEntries = 5;
    // The per-node data block (a reference; null lets the held one go) the instance-data
    // pass reads, its data after the blob's header.
    void SetPerNodeData(BlobObject* block);
    [[nodiscard]] BlobObject* GetPerNodeData() const { return perNodeData_; }
    [[nodiscard]] bool IsDrawAdjusted() const { return drawAdjusted_; }

    // Nodes of the first level; 0 for a model of fewer than two.
    [[nodiscard]] uint32_t GetSkinNodeCount() const { return IsSkinned() ? nodeCount_ : 0; }

private:
    [[nodiscard]] uint32_t FrameStamp() const { return frameCounter_ != nullptr ? *frameCounter_ : 0; }
    [[nodiscard]] ParameterValueSet* SlotParametersOfMaterial(uint32_t material) const;
    void BindHistory(const MotionHistory& history, uint32_t current, uint32_t previous) const;
    void RefreshStamps() const;
    void SetMeshIndexVisible(uint32_t mesh, bool visible);
    void ApplyMaterialColors();
    // Keeps the slot's colour values as its own, once per parameter set: at set-up, or
    // before the first write into a slot that had no parameters then or has been given
    // other parameters since. Restoring puts back only the values kept from the parameters
    // the slot holds.
    void KeepOwnColors(uint32_t slot);
    void RestoreOwnColors(uint32_t slot);
    uint32_t ApplyTexCoords();
    void ApplyPatterns();
    void ApplyVisibility();

    // The gather's matrix set 0: the world matrix, this frame's.
    void PointMatrixSetAtWorld();

    // The instance-data pass's copy of its binding reading the per-node data.
    void CopyInstanceDataBinding(GatherCullingContext& context, VisualListKindRecord& record) const;

    uint32_t settings_ = 0;
    uint32_t value_ = 0;
    bool drawAdjusted_ = false;
    BlobObject* perNodeData_ = nullptr;  // counted
    const Matrix44* worldPointers_[1] = {};
    InstanceMatrixSet worldSet_{worldPointers_, 1};
    bool animated_ = false;
    std::vector<uint32_t> drawFlags_;
    // Steps the kind's set, else its player; false when the kind plays nothing.
    bool StepSlot(VisualAnimationKind kind, AnimationBinding* player, float deltaTime);
    [[nodiscard]] bool EvaluateColors(const NameSymbolEntry* material, MaterialAnimationBinding::Output* out) const;
    [[nodiscard]] uint32_t TexCoordRecordCount() const;
    [[nodiscard]] uint32_t PatternRecordCount() const;
    void ShowMeshesOf(const VisibilityAnimationBinding& player);

    VisualAnimationSet* sets_[kVisualAnimationKindCount] = {};  // counted
    MaterialAnimationBinding* colorPlayer_ = nullptr;         // counted
    TexturePatternAnimationBinding* patternPlayer_ = nullptr;  // counted
    UvAnimationBinding* texCoordPlayer_ = nullptr;            // counted
    VisibilityAnimationBinding* visibilityPlayer_ = nullptr;  // counted
    char diagnostic_[kDiagnosticBytes] = {};
    bool visible_ = true;
    uint32_t userViewMask_ = 0xFFFFFFFFu;
    const uint32_t* frameCounter_ = nullptr;
    uint32_t nodeCount_ = 0;
    MotionHistory world_;
    MotionHistory nodes_;
    // Per material slot, the colour parameters it has and their own values.
    struct OwnColors {
        bool kept = false;
        const ParameterValueSetObject* source = nullptr;  // the parameters they were kept from
        uint8_t present = 0;  // bit g: the slot has colour parameter g
        float values[kColorGroupCount][4] = {};
    };
    std::vector<OwnColors> ownColors_;
};

// A visual model instance of the model, set up with it, whose histories are stamped with
// the frame count read through `frameCounter`; one reference for the caller. Null without
// a model or memory.
[[nodiscard]] VisualModelInstance* CreateVisualModelInstance(ModelData* model, const uint32_t* frameCounter,
                                                             const VisualInstanceCreation& creation = {});

}  // namespace rk::vadrel
