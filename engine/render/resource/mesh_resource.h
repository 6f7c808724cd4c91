#pragma once
#include <cstdint>

#include "engine/render/base/name_symbol.h"
#include "engine/render/base/render_resource.h"
#include "engine/render/base/type_tag.h"

namespace rk::vadrel {

class Material;
class IMaterialBuilder;

// Finds renderer objects by type tag and name id (the resource loader's binding registry).
class IObjectResolver {
public:
    // The object, or null; a null name asks for the tag's default object.
    [[nodiscard]] virtual IRenderResource* Resolve(uint64_t tag, const NameSymbolEntry* name) = 0;

protected:
    ~IObjectResolver() = default;
};

struct MeshRecord {
    NameSymbolEntry* name;         // counted
    NameSymbolEntry* renderGroup;  // counted
    uint32_t key;
    uint32_t drawItemCount;
    uint32_t firstDrawItem;  // a mesh's draw items are consecutive
    uint32_t reserved;
};

struct MeshGroupRecord {
    uint16_t firstMesh;
    uint16_t meshCount;
    uint16_t drawItemCount;
    uint16_t groupBit;
};

// What one draw of a mesh needs; owned by its mesh resource.
struct DrawItem {
    static constexpr uint8_t kGeometry = 0;
    static constexpr uint8_t kCustom = 1;
    static constexpr uint8_t kWidensBox = 0x1;  // the model builder widens the resource's box

    float boxMin[3];
    float boxMax[3];
    uint8_t kind;
    uint8_t flags;
};

struct GeometryDrawItem : DrawItem {
    static constexpr uint32_t kMaxVertexSlots = 4;
    struct VertexSlot {
        IRenderResource* buffer;  // counted
        uint32_t offset;          // bytes
        uint32_t stride;          // bytes
        uint32_t streamWord;
    };
    struct SubDraw {
        uint32_t startOffset;  // bytes into the 16-bit index data
        uint32_t indexCount;
    };

    IRenderResource* indexBuffer;   // counted
    IRenderResource* secondBuffer;  // counted
    uint32_t topology;              // 0 point list, 1 line list, 2 line strip, 3 triangle list, 4 strip
    uint16_t vertexSlotCount;       // at most 4
    uint16_t subDrawCount;
    VertexSlot vertexSlots[kMaxVertexSlots];
    const SubDraw* subDraws;
};

// The geometry of one level of detail of a model: meshes, draw items and the materials
// they draw with, in one allocation. Material names are bound to material objects before
// the model draws.
class MeshResource final : public IRenderResource {
public:
    static constexpr uint64_t kTag = kTagMeshResource;
    static constexpr uint32_t kReportFailures = 0x1;
    static constexpr uint32_t kKeepBound = 0x2;
    static constexpr uint32_t kInstantiate = 0x4;
    static constexpr uint32_t kUseDefault = 0x8;
    static constexpr uint32_t kBindReferences = 0x10;

    // A zeroed resource (count 0) with its arrays in one allocation of its own; the first
    // owner-list entry is `owner` (with a reference). Null when memory runs out or a count
    // exceeds 16 bits, or a group or owner count 8 bits.
    [[nodiscard]] static MeshResource* Create(uint32_t drawItems, uint32_t meshes, uint32_t materials,
                                              uint32_t meshGroups, uint32_t ownerListLength, RefCountObject* owner);

    [[nodiscard]] void* QueryInterface(uint64_t tag) override { return tag == kTag ? this : nullptr; }

    [[nodiscard]] uint32_t GetMaterialCount() const { return materialCount_; }
    [[nodiscard]] NameSymbolEntry* GetMaterialName(uint32_t i) const;
    // Takes a reference on the name.
    void SetMaterialName(uint32_t i, NameSymbolEntry* name);
    // The material's "MAT00000" interface, or null.
    [[nodiscard]] Material* GetMaterial(uint32_t i) const;
    // The object bound to material slot i as it was bound (a material or a reference), or null.
    [[nodiscard]] IRenderResource* GetMaterialObject(uint32_t i) const { return i < materialCount_ ? materials_[i] : nullptr; }
    [[nodiscard]] uint32_t GetMeshCount() const { return meshCount_; }
    [[nodiscard]] MeshRecord* GetMesh(uint32_t i) const { return i < meshCount_ ? &meshes_[i] : nullptr; }
    [[nodiscard]] uint32_t GetDrawItemCount() const { return drawItemCount_; }
    [[nodiscard]] uint16_t* GetDrawItemMaterialIndices() const { return materialIndices_; }
    [[nodiscard]] DrawItem* GetDrawItem(uint32_t i) const { return i < drawItemCount_ ? drawItems_[i] : nullptr; }
    // The draw item table itself, one entry per draw item.
    [[nodiscard]] const DrawItem* const* GetDrawItems() const { return drawItems_; }
    // The model builder places draw items that live in memory its owner keeps.
    void SetDrawItem(uint32_t i, DrawItem* item, uint16_t materialIndex);
    [[nodiscard]] uint32_t GetMeshGroupCount() const { return meshGroupCount_; }
    [[nodiscard]] MeshGroupRecord* GetMeshGroup(uint32_t i) const {
        return i < meshGroupCount_ ? &meshGroups_[i] : nullptr;
    }
    [[nodiscard]] uint32_t GetOwnerListLength() const { return ownerCount_; }
    [[nodiscard]] RefCountObject* GetOwner(uint32_t i) const { return i < ownerCount_ ? owners_[i] : nullptr; }
    // Minima then maxima; a box never computed contains everything.
    [[nodiscard]] const float* GetBoundingBox() const { return box_; }
    [[nodiscard]] uint32_t GetOccluderMask() const { return occluderMask_; }
    void SetOccluderMask(uint32_t mask) { occluderMask_ = mask; }
    // Sets the box around every draw item's box; when any draw item asks for it (kWidensBox),
    // the box becomes a cube around its centre, its half size the largest half extent.
    // Without draw items the box stays as it was.
    void ComputeBoundingBox();
    // The box a model file gives for itself: minima then maxima.
    void SetBoundingBox(const float (&box)[6]);

    // The node (bone) tables the model builder fills: names (counted), parent indices
    // (kNoParent until set), 4 x 4 matrices (identity until set) and, when asked for, node
    // materials (counted). False, changing nothing, when the tables exist already, the
    // count exceeds 16 bits or memory runs out.
    static constexpr uint16_t kNoParent = 0xFFFF;
    bool CreateNodeTables(uint32_t count, bool withMaterials);
    [[nodiscard]] uint32_t GetNodeCount() const { return nodeCount_; }
    // Each setter takes a reference on what it stores and ignores an index past the count.
    void SetNodeName(uint32_t i, NameSymbolEntry* name);
    void SetNodeParent(uint32_t i, uint16_t parent);
    void SetNodeMatrix(uint32_t i, const float* matrix16);
    void SetNodeMaterial(uint32_t i, IRenderResource* material);
    [[nodiscard]] const char* GetNodeName(uint32_t i) const;
    [[nodiscard]] NameSymbolEntry* GetNodeNameEntry(uint32_t i) const { return i < nodeCount_ ? nodeNames_[i] : nullptr; }
    [[nodiscard]] uint16_t GetNodeParent(uint32_t i) const { return i < nodeCount_ ? nodeParents_[i] : kNoParent; }
    // Null when there are no nodes.
    [[nodiscard]] const float* GetNodeMatrix(uint32_t i) const {
        return i < nodeCount_ ? nodeMatrices_ + uint64_t{i} * 16 : nullptr;
    }
    // The node material's "MAT00000" interface, or null.
    [[nodiscard]] Material* GetNodeMaterial(uint32_t i) const;

    // One resource drawing all the sources: their distinct materials (equal in object and
    // name), meshes and shared draw items, one mesh group per source (its bit number from
    // `groupBits` when given, else the source's position), and the node tables and box of
    // source `chosen`. The owner list holds `owner` and every source, keeping the shared
    // draw items alive. *sameNodeCount tells whether all sources have as many nodes. Null
    // when there are no sources, more than 254, `chosen` is not one of them, or a count
    // or memory runs out.
    [[nodiscard]] static MeshResource* Combine(MeshResource* const* sources, uint32_t count, uint32_t chosen,
                                               const uint16_t* groupBits, RefCountObject* owner,
                                               bool* sameNodeCount);

    // Binds every material name to the material the resolver finds for it; returns how many
    // stay unbound. See the k* flags; kInstantiate takes effect with a builder, which makes
    // each bound material a resolved copy for this model.
    uint32_t BindMaterials(IObjectResolver& resolver, uint32_t flags, IMaterialBuilder* builder = nullptr);

private:
    MeshResource() = default;
    ~MeshResource() override;

    MeshRecord* meshes_ = nullptr;
    DrawItem** drawItems_ = nullptr;
    uint16_t* materialIndices_ = nullptr;
    NameSymbolEntry** materialNames_ = nullptr;
    IRenderResource** materials_ = nullptr;
    RefCountObject** owners_ = nullptr;
    MeshGroupRecord* meshGroups_ = nullptr;
    void* nodeBlock_ = nullptr;  // one allocation for the node tables
    NameSymbolEntry** nodeNames_ = nullptr;
    uint16_t* nodeParents_ = nullptr;
    float* nodeMatrices_ = nullptr;
    IRenderResource** nodeMaterials_ = nullptr;  // null when the model gave none
    uint16_t nodeCount_ = 0;
    uint16_t meshCount_ = 0;
    uint16_t drawItemCount_ = 0;
    uint16_t materialCount_ = 0;
    uint16_t meshGroupCount_ = 0;
    uint16_t ownerCount_ = 0;
    uint32_t occluderMask_ = 0;
    float box_[6];
    uint32_t word_ = 5;
};

}  // namespace rk::vadrel
