#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/base/intrusive_list_node.h"
#include "engine/render/base/render_resource.h"
#include "engine/render/base/type_tag.h"
#include "engine/render/resource/item_pool.h"

namespace rk::vadrel {

struct DrawEntry;
struct GatherCopiedItem;
struct GatherCullingContext;
struct GatherInstanceRecord;
struct LevelSelector;
struct Matrix44;
struct ModelDrawItemRecord;

// One of an instance's matrix sets: the matrices a pass's matrix references select.
struct InstanceMatrixSet {
    const Matrix44* const* matrices;
    uint32_t count;
};

namespace ImplGpu {
class RenderingContextGpu;
}
struct DrawItem;
class IObjectResolver;
class IRenderResource;
class Material;
class ModelData;
class ModelInstance;
class NameSymbolEntry;
class ParameterValueSet;
class ParameterValueSetObject;
class RenderManagerBase;
struct ParameterLayout;

// The material slots of one model instance: per slot the index of its entry in the model's
// material map, the number of the material record it uses and the instance's own copy of
// the material's parameters (null until the map gives it one). Apply is the slots' own
// operation on one slot, which ForEachSlotOfMaterial hands a text and an option.
class MaterialSlotSet : public RefCountObject {
public:
    struct Slot {
        uint16_t mapIndex;
        uint32_t record;
        ParameterValueSetObject* parameters = nullptr;  // counted by the set
    };
    ~MaterialSlotSet() override;
    std::vector<Slot> slots;
    virtual uint32_t Apply(const char* text, uint32_t slot, uint8_t option);
    // Holds the parameters (a reference) as slot i's, releasing the ones it had; nothing
    // for a slot past the last.
    void SetParameters(uint32_t i, ParameterValueSetObject* parameters);
};

// A model's material map, the object its model data binds (tag "MATMAP00"): for each map
// entry the material index it stands for in the model's first level (0xFFFF: none), and
// the slots it makes for an instance (a new object, count 0, or null).
class MaterialMap : public IRenderResource {
public:
    static constexpr uint64_t kTag = MakeTypeTag("MATMAP00");
    static constexpr uint16_t kNoMaterial = 0xFFFF;
    // Whether the model's surfaces take the shadows that fall on them: unset until the first
    // instance made with the model's data stores its switch; later instances keep it.
    enum class ShadowReceive : uint8_t { kUnset, kReceives, kNotReceives };
    [[nodiscard]] void* QueryInterface(uint64_t tag) override { return tag == kTag ? this : nullptr; }
    std::vector<uint16_t> materialOfEntry;
    ShadowReceive shadowReceive = ShadowReceive::kUnset;
    // The inputs every slot of an instance gets its own values of: the per-model shader
    // inputs of the model's variant, which the first instance made with the model's data
    // stores (the data is built for one variant, so later instances agree). Null: the slots
    // have no parameters.
    const ParameterLayout* slotLayout = nullptr;
    // Where the textures a material names only are looked up when slots are made (the
    // renderer's shared textures; borrowed). Null: a slot takes only the textures its
    // material holds.
    IObjectResolver* sharedTextures = nullptr;
    // One slot per map entry, each with its own parameter values of the slot layout (holding
    // the textures it is given): its material's own values, textures and sampling where the
    // material has them, the layout's defaults elsewhere.
    [[nodiscard]] virtual MaterialSlotSet* MakeSlots(ModelInstance& instance);
    // Gives the set's first entries, those of `layout` (the set's own layout or one it
    // begins with, kind by kind), the material's own values of the same names: its
    // switches, integer and float vectors, converted to the entry's type. An entry's
    // vectors are taken up to its own count; an entry the material has no value for, or a
    // null material, keeps what the set holds.
    static void TakeMaterialValues(ParameterValueSet& values, const ParameterLayout& layout, const Material* material);
    // The same for the texture and sampler inputs of `layout`: each texture input the texture
    // the material gives the slot of its name (Material::FindSlotTexture, names looked up
    // through `textures`), each sampler input the material's sampling of that name. A
    // texture nowhere to be found, or sampling the material does not give, keeps what the
    // set holds.
    static void TakeMaterialTextures(ParameterValueSet& values, const ParameterLayout& layout,
                                     const Material* material, IObjectResolver* textures);
};

// One draw entry of a mesh as a render pass lists it: the two words that name the pass it
// belongs to and its draw item.
struct MeshDrawEntry {
    uint32_t passId;
    uint32_t secondId;
    const DrawItem* item;
};

// A mesh handed to its instance for drawing in one pass.
struct RenderMeshRecord {
    const MeshDrawEntry* entries = nullptr;
    uint32_t entryCount = 0;
    ImplGpu::RenderingContextGpu* context = nullptr;
    uint32_t passId = 0;
    uint32_t secondId = 0;
};

// What the model renderer hands an instance that draws a sorted entry itself: the entry,
// the context and the pass being drawn.
struct InstanceDrawRequest {
    const DrawEntry* entry = nullptr;
    ImplGpu::RenderingContextGpu* context = nullptr;
    uint64_t passName = 0;
    uint32_t passVariant = 0;
};

// The drawable object of a model in a scene: its model data and material slots, the
// per-level handle that setting the instance up fills (-1 until then, 0 when it has nothing
// to draw), the instance count, what the gather and the draws read, its owner and its place
// in its owner's list.
class ModelInstance : public ItemTreeObject {
public:
    static constexpr uint64_t kTag = kTagModelInstance;
    static constexpr uint16_t kInstanced = 0x20;
    static constexpr uint16_t kOverridden = 0x4000;  // several mesh groups, or an override
    static constexpr uint32_t kNoMaterial = 0xFFFFFFFFu;

    // One per level of the model: the instance's handle and word for that level.
    struct LevelEntry {
        int32_t handle;
        uint32_t word;
    };

    ~ModelInstance() override;

    // The bytes of the per-level array Setup fills for a model.
    [[nodiscard]] static uint64_t GetLevelArraySize(const ModelData& model);
    // Keeps the model (one reference), fills `levels` with the instance's pair for every
    // level, takes the first level's bounding box and the material slots the model's
    // material map makes for the instance. False, changing nothing, without a model.
    bool Setup(ModelData* model, LevelEntry* levels);
    [[nodiscard]] const float* GetBounds() const { return bounds_; }
    [[nodiscard]] MaterialSlotSet* GetMaterialSlots() const { return slots_; }
    [[nodiscard]] const MaterialSlotSet::Slot* GetMaterialSlot(uint32_t i) const;
    // The first slot whose material in the model's first level has this name, or kNoMaterial.
    [[nodiscard]] uint32_t FindMaterialIndex(const NameSymbolEntry* name) const;
    // Applies the slots' operation to every slot using material record r; the sum of results.
    uint32_t ForEachSlotOfMaterial(const char* text, uint32_t record, uint8_t option);
    // A value other than 0 stands in for the set-up word and marks the instance; 0 clears.
    void SetOverride(uint64_t value);
    [[nodiscard]] uint64_t GetOverride() const { return override_; }
    // Asks for the draw of an entry; only geometry draw items are drawn.
    [[nodiscard]] bool BeginDraw(const MeshDrawEntry& entry, const float* bounds) const;
    // Draws every entry of the record's mesh that belongs to the record's pass.
    void OnRenderMesh(const RenderMeshRecord& record) const;

    // Bit 5 of the flags: drawn instanced.
    void UpdateFlags();
    // Issues the draws of one geometry draw item: its topology, vertex slots and index
    // buffer, then one indexed draw per sub-draw (instanced for two instances or more).
    // Other kinds of draw item issue nothing.
    void DrawMesh(ImplGpu::RenderingContextGpu& context, const DrawItem* item) const;

    // Draws through an argument buffer instead, when one is set: sub-draw s reads its
    // arguments at s times the stride plus the extra offset the lookup table gives its record.
    struct IndirectOffset {
        const void* subDraw;  // a GeometryDrawItem::SubDraw
        uint32_t extraOffset;
    };
    IRenderResource* indirectArguments = nullptr;
    uint32_t indirectStride = 0;
    const IndirectOffset* indirectOffsets = nullptr;
    uint32_t indirectOffsetCount = 0;

    static constexpr uint16_t kSelfCulling = 0x4;

    ModelData* modelData = nullptr;  // the drawable model; null draws nothing
    int32_t levelHandle = -1;
    uint32_t levelWord = 0;
    uint16_t flags = 0;
    uint16_t instanceCount = 1;

    // What the gather reads and writes of an instance.
    static constexpr uint16_t kBoundsInViewSpace = 0x1;
    static constexpr uint16_t kLevelSelection = 0x4000;
    const InstanceMatrixSet* matrixSets = nullptr;
    uint32_t matrixSetCount = 0;
    const uint32_t* drawItemViewMasks = nullptr;            // one per draw item; null: all views
    const ModelDrawItemRecord* drawItemRecords = nullptr;   // one per draw item; null: the model's own
    const LevelSelector* levelSelector = nullptr;
    const float* bounds = nullptr;  // min x, y, z, max x, y, z; null: always visible
    uint32_t viewMask = 0xFFFFFFFFu;
    uint32_t renderGroup = 0;
    // Instances of one key below 256 are registered as one instanced run.
    static constexpr uint32_t kSingleInstance = 0xFFFFFFFFu;
    static constexpr uint16_t kKeepsOwnMatrices = 0x40;
    uint32_t instancingKey = kSingleInstance;
    uint32_t chosenGroup = 0;
    float levelDistance = 0.0f;

    // An instance with kSelfCulling culls itself in place of the standard culling; one with
    // the slot hook flag is told of every parameter slot it is drawn with.
    virtual void CullSelf(GatherInstanceRecord& record, GatherCullingContext& context);
    virtual void OnGatherSlot(GatherCullingContext& context, void* slotRecord) {
        (void)context;
        (void)slotRecord;
    }
    // The instance's own draws of sorted entries: one run drawn through one entry (with the
    // pass's bit), and an item copied with its record, set up and then drawn. An instance
    // that asks for such entries draws them; the base draws nothing.
    virtual void DrawRunEntry(const InstanceDrawRequest& request, uint32_t passBit) const {
        (void)request;
        (void)passBit;
    }
    virtual void SetupItemDraw(const InstanceDrawRequest& request, const GatherCopiedItem& item, uint32_t mode) const {
        (void)request;
        (void)item;
        (void)mode;
    }
    virtual void DrawItemEntry(const InstanceDrawRequest& request, const GatherCopiedItem& item) const {
        (void)request;
        (void)item;
    }

    // Draw-item records the instance owns (bit 15 of the flags) in place of the model's:
    // one per draw item, freed with the instance. Null goes back to the model's own.
    static constexpr uint16_t kOwnsDrawItemRecords = 0x8000;
    void AdoptDrawItemRecords(std::unique_ptr<ModelDrawItemRecord[]> records);

    // The node palette the draws of a skinned instance move its vertices by: three float4
    // rows a node (the node matrix's first three columns), `*nodeCount` nodes. Null, with a
    // count of 0, for an instance that is not skinned.
    [[nodiscard]] virtual const float* GetSkinningPalette(uint32_t* nodeCount) const {
        *nodeCount = 0;
        return nullptr;
    }

    // The instance's matrix named by (set, index), or null.
    [[nodiscard]] const Matrix44* FindMatrix(uint32_t set, uint32_t index) const;

    // The mesh resource of the model's first level, or null.
    [[nodiscard]] const class MeshResource* FirstLevel() const;

    // The base's part of a settings-bit-30 change a derived instance makes (its commit
    // switch): the base instance keeps no state of its own for it, so it does nothing.
    virtual void UpdateSettingsBit30(bool on) { (void)on; }

    // The instance's parameter source is its material slots; its named parameter objects
    // are the slots' own parameter values. Answers how many slots hold them, with the first
    // of them in `*first` (null, with 0, for an instance without slots or parameters).
    uint32_t GetFirstNamedParameterObject(ParameterValueSetObject** first) const;

    // The owner that made the instance, through the place the owner keeps its own address
    // (the render manager's self pointer), so that the link stays right while the owner
    // lives; null for an instance made without one.
    void SetOwnerLink(RenderManagerBase* const* link) { ownerLink_ = link; }
    [[nodiscard]] RenderManagerBase* GetOwner() const { return ownerLink_ != nullptr ? *ownerLink_ : nullptr; }
    // The instance's node in its owner's list of instances: linked after the list's head,
    // unlinked again by the instance itself (and when it is destroyed), so the list never
    // keeps an instance that is gone.
    void LinkIntoOwnerList(IntrusiveListNode& head);
    void UnlinkFromOwnerList() { IntrusiveListNode::Unlink(ownerNode_); }
    [[nodiscard]] bool IsInOwnerList() const { return ownerNode_.IsLinked(); }
    // The instance a node of an owner's list stands for (every node after the head is an
    // instance's); null for a null node.
    [[nodiscard]] static ModelInstance* FromOwnerNode(IntrusiveListNode* node);

private:
    [[nodiscard]] uint32_t ExtraIndirectOffset(const void* subDraw) const;

    ModelData* heldModel_ = nullptr;  // counted, from Setup
    MaterialSlotSet* slots_ = nullptr;  // counted
    const float* bounds_ = nullptr;
    uint64_t override_ = 0;
    std::unique_ptr<ModelDrawItemRecord[]> ownedDrawItemRecords_;
    // A node of the owner's list that knows its instance.
    struct OwnerListNode : IntrusiveListNode {
        ModelInstance* instance = nullptr;
    };
    RenderManagerBase* const* ownerLink_ = nullptr;
    OwnerListNode ownerNode_;
};

}  // namespace rk::vadrel
