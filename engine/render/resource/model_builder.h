#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/base/name_symbol.h"
#include "platform/gpu/gpu_device.h"

namespace rk::vadrel {

class IRenderResource;
class MeshResource;
class GeometryBufferBuilder;
class ScratchAllocator;
struct GeometryDrawItem;
namespace ImplGpu {
class RenderingDeviceGpu;
class VertexFormatGpu;
struct VertexElement;
}  // namespace ImplGpu

// The node (bone) table of one level while a model is built, in arrays the caller provides:
// names (the builder's level tables hold their references), 4 x 4 matrices, and per node its
// index in the merged table.
struct ModelNodeTable {
    NameSymbolEntry** names = nullptr;
    float (*matrices)[16] = nullptr;
    uint16_t* remap = nullptr;
    uint32_t count = 0;
    uint32_t capacity = 0;  // of names and matrices
};

// A node table shared by the models of one visual, which their nodes are mapped onto:
// names, parents and matrices per node, and the map from a file's node indices onto the
// skeleton's.
struct ReferenceSkeleton {
    NameSymbolEntry* const* names = nullptr;
    const uint16_t* parents = nullptr;
    const float (*matrices)[16] = nullptr;
    uint32_t count = 0;
    const uint16_t* nodeMap = nullptr;
    uint32_t nodeMapCount = 0;
};

// Builds mesh resources from a model file's levels, materials, draws and nodes. The model
// reader drives it twice over the same file: first measuring, then filling. Every change of
// the draw state below (but not of the vertex format) marks it dirty, and the reader starts
// a new draw item when it is.
class ModelBuilder {
public:
    static constexpr uint32_t kMaxLevels = 32;
    static constexpr uint32_t kMaxStreams = 4;
    static constexpr uint32_t kUnusedStream = 0xFFFFFFFF;
    static constexpr uint32_t kNoLevel = 0xFFFFFFFF;

    struct VertexStream {
        uint32_t buffer = kUnusedStream;
        uint32_t offset = 0;
        uint32_t stride = 0;
        uint32_t fourth = 0;
        bool operator==(const VertexStream&) const = default;
    };
    struct MaterialEntry {
        NameSymbolEntry* name;  // counted
        IRenderResource* object;
    };

    static constexpr uint32_t kMaxVertexElements = 32;

    ModelBuilder() = default;
    // `device` makes the vertex format objects of the filling pass (null: none are made).
    explicit ModelBuilder(ImplGpu::RenderingDeviceGpu* device) : device_(device) {}
    ~ModelBuilder();
    ModelBuilder(const ModelBuilder&) = delete;
    ModelBuilder& operator=(const ModelBuilder&) = delete;

    // Makes the level of that id current, adding it; the node map maps the file's node
    // indices onto a reference skeleton's. False, changing nothing, for a 33rd level.
    bool SetLevel(uint32_t id, uint64_t nodeMap);
    // Finds or appends the material of that name; false when the name cannot be interned.
    bool SetMaterial(const char* text);
    // Up to four streams from the arrays; the rest become unused.
    void SetVertexStreams(const uint32_t* buffers, const uint32_t* offsets, const uint32_t* strides,
                          const uint32_t* fourths, uint32_t count);
    // The vertex elements of the draws that follow (at most 32; more are refused). A
    // change alone starts no new draw item; in the filling pass it makes the format object.
    bool SetVertexFormat(const platform::gpu::InputElementDesc* elements, uint32_t count, uint32_t word);
    // The same elements as the device's vertex-format records (engine format codes), for
    // the draws that follow: in the filling pass each draw item holds the shared format
    // object of them, by which the model's bindings make their programs' input layouts.
    // Nothing is held without the device's registry.
    bool SetVertexElementRecords(const ImplGpu::VertexElement* elements, uint32_t count);
    [[nodiscard]] ImplGpu::VertexFormatGpu* GetVertexFormatRecord() const { return vertexFormatRecord_; }
    // The format object of the current vertex format (filling pass), or null.
    [[nodiscard]] platform::gpu::InputLayout* GetVertexFormatObject() const { return vertexFormatObject_; }
    // The skeleton the nodes of levels with a node map are mapped onto (the caller keeps it
    // alive while building); null for none.
    void SetReferenceSkeleton(const ReferenceSkeleton* skeleton) { skeleton_ = skeleton; }
    void SetTopology(uint32_t topology);
    void SetDrawKey(uint32_t key);
    void SetMeshName(const char* text);
    void SetGroupName(const char* text);

    // Gives the current level `count` nodes, unnamed, without parents and with identity
    // matrices; a level mapped onto the reference skeleton takes the skeleton's nodes
    // instead. False for no current level or more than 16 bits of nodes.
    bool BeginNodes(uint32_t count);
    // Names node i of the current level (measuring); an index past its nodes is ignored,
    // and so is every name of a level mapped onto the reference skeleton.
    void SetNodeName(uint32_t i, const char* text);
    // Gives node i of the current level its 4 x 4 matrix (measuring), ignored as names are.
    void SetNodeMatrix(uint32_t i, const float (&matrix)[16]);
    // Gives node i of the current level its parent (filling), ignored as names are.
    void SetNodeParent(uint32_t i, uint16_t parent);
    // A node's material: one whose "CPUOcclu" switch is on makes the current level an
    // occluder. Measuring counts it; filling stores it (with a reference) at the node,
    // mapped onto the skeleton where one is used. An index past the nodes is ignored.
    void SetNodeMaterial(uint32_t i, IRenderResource* object);
    // One bit per level id whose node materials cover what lies behind them.
    [[nodiscard]] uint32_t GetOccluderMask() const { return occluderMask_; }
    [[nodiscard]] uint32_t GetNodeMaterialCount() const { return nodeMaterialCount_; }
    // With more than one level, merges the levels' nodes into one model table and gives
    // each level a remap from its nodes to the merged ones. False when the merged table
    // cannot be made.
    bool MergeLevelNodes();
    [[nodiscard]] uint32_t GetMergedNodeCount() const { return static_cast<uint32_t>(mergedNames_.size()); }
    [[nodiscard]] const NameSymbolEntry* GetMergedNodeName(uint32_t i) const { return mergedNames_[i]; }
    // Maps a vertex's bone indices through the current level's remap; 16-bit indices are
    // stored big-endian in the file. An index past the level's nodes maps to 0. False when
    // the level has no remap.
    bool RemapBoneIndices8(uint8_t* out, const uint8_t* in, uint32_t count) const;
    bool RemapBoneIndices16(uint8_t* out, const uint16_t* in, uint32_t count) const;

    // The current level's draw record of that mesh, render group and key, added when new
    // (the names get a reference); -1 without a current level.
    int32_t AddDrawRecord(NameSymbolEntry* mesh, NameSymbolEntry* group, uint32_t key);
    [[nodiscard]] uint32_t GetDrawRecordCount() const;

    // Room for `count` 16-bit indices, rounded up to 8 bytes, zeroed when asked; null when
    // the scratch memory runs out.
    [[nodiscard]] static uint16_t* AllocateIndices(ScratchAllocator& scratch, uint32_t count, bool zero);

    // A draw item of the record with `subDrawCount` sub-draws. Measuring: counts it and its
    // size and returns null. Filling: places it, zeroed, in the record's reserved data with
    // its sub-draw array behind it, enters it in the mesh resource with the current
    // material and returns it; null past what was measured.
    GeometryDrawItem* AddDrawItem(int32_t record, uint32_t subDrawCount);
    // Orders the levels by id, merges their nodes and registers the draw records' data
    // with the geometry buffer builder. False when the nodes cannot be merged.
    bool PlanMemory(GeometryBufferBuilder& buffers);
    // Switches to filling and makes the mesh resource (the builder keeps a reference):
    // a group per level, a mesh per draw record, the node tables and the materials, with
    // each record's data reserved from the geometry buffer builder (laid out before). Null when the
    // resource cannot be made.
    MeshResource* CreateMeshResource(GeometryBufferBuilder& buffers);
    // Copies the model's nodes, gives every draw item the geometry buffer builder's buffers and computes
    // the bounding box unless the file gave its own. Returns the mesh resource.
    MeshResource* FinishMeshResource(GeometryBufferBuilder& buffers);
    // The reader writes the file's own box into the resource itself.
    void KeepOwnBox(bool keep) { keepOwnBox_ = keep; }
    [[nodiscard]] bool IsFilling() const { return filling_; }
    [[nodiscard]] uint32_t GetLevelId(uint32_t index) const { return index < levels_.size() ? levels_[index].id : kNoLevel; }

    [[nodiscard]] bool IsDirty() const { return dirty_; }
    // The reader started a draw item with the current state.
    void ClearDirty() { dirty_ = false; }
    [[nodiscard]] uint32_t GetLevelCount() const { return static_cast<uint32_t>(levels_.size()); }
    [[nodiscard]] uint32_t GetCurrentLevelId() const { return currentLevelId_; }
    [[nodiscard]] uint64_t GetNodeMap() const { return nodeMap_; }
    [[nodiscard]] uint32_t GetMaterialCount() const { return static_cast<uint32_t>(materials_.size()); }
    [[nodiscard]] const MaterialEntry& GetMaterial(uint32_t i) const { return materials_[i]; }
    [[nodiscard]] uint32_t GetMaterialIndex() const { return materialIndex_; }
    [[nodiscard]] const VertexStream& GetStream(uint32_t i) const { return streams_[i]; }
    [[nodiscard]] uint32_t GetTopology() const { return topology_; }
    [[nodiscard]] uint32_t GetDrawKey() const { return key_; }
    [[nodiscard]] const NameSymbolEntry* GetMeshName() const { return meshName_; }
    [[nodiscard]] const NameSymbolEntry* GetGroupName() const { return groupName_; }

    // Maps every source node onto the destination: the node of the same name; else, with
    // `affixes`, the node whose name has the same rest once a listed prefix and "_" are cut
    // from both (the name with the earlier-listed prefix stays); else the same with a
    // listed suffix after "_"; else the node is appended with its matrix. Each source
    // node's remap entry receives its destination index. False when an append would pass
    // the destination's capacity (the nodes before it are merged).
    static bool MergeNodeNames(ModelNodeTable& destination, ModelNodeTable& source, const char* const* affixes,
                               uint32_t affixCount);

private:
    // Replaces a held name by the interned text, marking dirty when it changes.
    void SetName(NameSymbolEntry*& held, const char* text);

    struct Level {
        uint32_t id = 0;
        std::vector<NameSymbolEntry*> nodeNames;  // counted
        std::vector<uint16_t> nodeParents;
        std::vector<float> nodeMatrices;  // 16 per node
        std::vector<uint16_t> remap;      // empty when the level's nodes are the model's
        struct DrawRecord {
            NameSymbolEntry* mesh;   // counted
            NameSymbolEntry* group;  // counted
            uint32_t key;
            uint32_t drawItemCount;
            uint64_t dataSize;
            uint8_t* data = nullptr;  // filling: the reserved data
            uint64_t used = 0;
            uint32_t placed = 0;
            uint32_t firstDrawItem = 0;
        };
        std::vector<DrawRecord> drawRecords;
    };
    [[nodiscard]] Level* CurrentLevel();
    [[nodiscard]] const Level* CurrentLevel() const;
    [[nodiscard]] uint8_t MapBone(uint32_t index) const;
    [[nodiscard]] bool HasBoneRemap() const;
    [[nodiscard]] bool UsesSkeleton() const { return skeleton_ != nullptr && nodeMap_ != 0; }
    // Where node i of the current level sits in the mesh resource's node table; kNoLevel
    // when it has no place there.
    [[nodiscard]] uint32_t MeshNodeIndex(uint32_t i) const;
    ImplGpu::RenderingDeviceGpu* device_ = nullptr;
    const ReferenceSkeleton* skeleton_ = nullptr;
    platform::gpu::InputElementDesc vertexElements_[kMaxVertexElements] = {};
    uint32_t vertexElementCount_ = 0;
    uint32_t vertexFormatWord_ = 0;
    platform::gpu::InputLayout* vertexFormatObject_ = nullptr;  // counted
    ImplGpu::VertexFormatGpu* vertexFormatRecord_ = nullptr;    // counted
    uint32_t occluderMask_ = 0;
    uint32_t nodeMaterialCount_ = 0;
    std::vector<NameSymbolEntry*> mergedNames_;  // the levels' references
    std::vector<float> mergedMatrices_;
    std::vector<Level> levels_;
    uint32_t currentLevelId_ = kNoLevel;
    uint64_t nodeMap_ = 0;
    std::vector<MaterialEntry> materials_;
    uint32_t materialIndex_ = 0;
    NameSymbolEntry* materialName_ = nullptr;  // counted
    VertexStream streams_[kMaxStreams];
    uint32_t topology_ = 0;
    uint32_t key_ = 0;
    NameSymbolEntry* meshName_ = nullptr;   // counted
    NameSymbolEntry* groupName_ = nullptr;  // counted
    bool dirty_ = false;
    bool filling_ = false;
    bool keepOwnBox_ = false;
    MeshResource* mesh_ = nullptr;  // counted
    uint32_t nextDrawItem_ = 0;
};

}  // namespace rk::vadrel
