#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/render/base/intrusive_list_node.h"
#include "engine/render/base/render_resource.h"
#include "engine/render/base/type_tag.h"
#include "engine/render/resource/mesh_resource.h"

namespace rk::vadrel {

// A draw item's sort key: with bit 0 of the flags the key word is used as it is, without a
// depth key merged into it.
struct DrawKey {
    static constexpr uint32_t kKeyUnchanged = 0x1;
    uint32_t flags;
    uint32_t key;
};
static_assert(sizeof(DrawKey) == 8);

struct ModelMeshKey {
    uint64_t firstWord;
    uint64_t category;  // interned render category name, matched against a draw list's filter
    uint32_t passVariant;
    uint32_t fourthWord;
};
static_assert(sizeof(ModelMeshKey) == 24);

struct ModelMeshRecord {
    ModelMeshKey key;
    uint32_t drawItemCount;
    uint32_t firstDrawItem;
};
static_assert(sizeof(ModelMeshRecord) == 32);

struct ModelDrawItemRecord {
    static constexpr uint32_t kNoBinding = 0xFFFF;
    const DrawItem* geometry;  // owned by its mesh resource, which the references keep alive
    uint32_t bindingHandle;
    DrawKey drawKey;
};
static_assert(sizeof(ModelDrawItemRecord) == 24);
static_assert(offsetof(ModelDrawItemRecord, drawKey) == 12);

// The head every model data object has: its link into the built-model table, the hash of
// its description key and where that key lies.
class ModelDataBase : public IRenderResource {
public:
    static constexpr uint64_t kTag = kTagModelData;
    static constexpr uint32_t kNoBody = 0xFFFFFFFFu;

    [[nodiscard]] void* QueryInterface(uint64_t tag) override { return tag == kTag ? this : nullptr; }

    [[nodiscard]] uint32_t GetHash() const { return hash_; }
    void SetHash(uint32_t hash) { hash_ = hash; }
    [[nodiscard]] uint32_t GetKeyOffset() const { return keyOffset_; }
    [[nodiscard]] uint32_t GetKeyLength() const { return keyLength_; }
    [[nodiscard]] bool IsLinked() const { return tableLink_.IsLinked(); }
    IntrusiveListNode& TableLink() { return tableLink_; }

protected:
    ModelDataBase(uint32_t keyOffset, uint32_t keyLength) : keyOffset_(keyOffset), keyLength_(keyLength) {}
    ~ModelDataBase() override { IntrusiveListNode::Unlink(tableLink_); }

private:
    uint64_t reserved_ = 0;
    IntrusiveListNode tableLink_;
    uint32_t hash_ = 0;
    uint32_t keyOffset_;
    uint32_t keyLength_;
};

// The drawable form of a model, shared by every instance of one model and description:
// groups (detail levels), meshes, draw items and the objects it keeps alive, in one block
// followed by the description key. Read-only once built; reads do not check indices.
class ModelData : public ModelDataBase {
public:
    static constexpr uint32_t kBindingReference = 0;
    static constexpr uint32_t kSourceModelReference = 1;

    // A probe without a body, built on the stack to hold a key while an equal one is
    // looked up; it holds nothing.
    ModelData() : ModelDataBase(kNoBody, 0) {}
    ~ModelData() override;

    // A zero-filled object with its tables placed; null when the heap is exhausted.
    [[nodiscard]] static ModelData* Create(uint16_t groupCount, uint16_t drawItemCount, uint16_t meshCount,
                                           uint16_t referenceCount, uint32_t keyLength);

    // Unlinks from the table under the bucket's stripe unless another thread found the
    // object there and took a reference meanwhile.
    void DestroyThis() override;

    [[nodiscard]] uint8_t* GetKey() { return reinterpret_cast<uint8_t*>(this) + GetKeyOffset(); }

    [[nodiscard]] uint16_t GetMeshGroupCount() const { return groupCount_; }
    [[nodiscard]] uint16_t GetMeshGroupFirstMesh(uint32_t g) const { return groups_[g].firstMesh; }
    [[nodiscard]] uint16_t GetMeshGroupMeshCount(uint32_t g) const { return groups_[g].meshCount; }
    [[nodiscard]] uint16_t GetMeshGroupDrawItemCount(uint32_t g) const { return groups_[g].drawItemCount; }
    [[nodiscard]] uint16_t GetMeshGroupMaskBit(uint32_t g) const { return groups_[g].groupBit; }
    [[nodiscard]] ModelMeshRecord* GetMesh(uint32_t m) const { return &meshes_[m]; }
    [[nodiscard]] uint32_t GetMeshDrawItemCount(uint32_t m) const { return meshes_[m].drawItemCount; }
    [[nodiscard]] uint32_t GetMeshDrawItemIndex(uint32_t m, uint32_t j) const { return meshes_[m].firstDrawItem + j; }
    [[nodiscard]] ModelDrawItemRecord* GetDrawItem(uint32_t i) const { return &drawItems_[i]; }
    [[nodiscard]] uint16_t GetDrawItemCount() const { return drawItemCount_; }
    [[nodiscard]] uint16_t GetMeshCount() const { return meshCount_; }
    [[nodiscard]] uint16_t GetReferenceCount() const { return referenceCount_; }
    [[nodiscard]] RefCountObject* GetBindingObject() const { return references_[kBindingReference]; }
    [[nodiscard]] RefCountObject* GetSourceModel(uint32_t i) const { return references_[i + 1]; }
    [[nodiscard]] uint16_t GetSequenceId() const { return sequenceId_; }
    [[nodiscard]] uint32_t GetGroupMask() const { return groupMask_; }
    [[nodiscard]] uint32_t GetSourceWord() const { return sourceWord_; }
    [[nodiscard]] uint32_t GetOccluderGroupMask() const { return occluderGroupMask_; }
    [[nodiscard]] uint32_t GetCullType() const { return cullType_; }

    // For the builder, which fills the tables before the object is shared.
    [[nodiscard]] MeshGroupRecord* Groups() { return groups_; }
    [[nodiscard]] ModelMeshRecord* Meshes() { return meshes_; }
    [[nodiscard]] ModelDrawItemRecord* DrawItems() { return drawItems_; }
    // Each entry carries one reference the object releases when it goes.
    [[nodiscard]] RefCountObject** References() { return references_; }
    void SetResourceWords(const void* copiedPointer, uint32_t sourceWord) {
        copiedPointer_ = copiedPointer;
        sourceWord_ = sourceWord;
    }
    void SetGroupMask(uint32_t mask) { groupMask_ = mask; }
    void SetOccluderGroupMask(uint32_t mask) { occluderGroupMask_ = mask; }
    void SetCullType(uint32_t cullType) { cullType_ = cullType & 3u; }
    void SetBuiltModelMark(uint16_t mark) { builtModelMark_ = mark; }

    // The 16-bit id the next model data object takes (wraps from 65535 to 0).
    static void SetNextSequenceId(uint16_t id);

private:
    ModelData(uint32_t keyOffset, uint32_t keyLength) : ModelDataBase(keyOffset, keyLength) {}

    MeshGroupRecord* groups_ = nullptr;
    ModelMeshRecord* meshes_ = nullptr;
    ModelDrawItemRecord* drawItems_ = nullptr;
    RefCountObject** references_ = nullptr;
    const void* copiedPointer_ = nullptr;
    uint32_t groupMask_ = 0;
    uint16_t groupCount_ = 0;
    uint16_t drawItemCount_ = 0;
    uint16_t builtModelMark_ = 0;
    uint16_t meshCount_ = 0;
    uint16_t referenceCount_ = 0;
    uint16_t sequenceId_ = 0;
    uint32_t sourceWord_ = 0;
    uint32_t occluderGroupMask_ = 0;
    uint32_t cullType_ = 0;
};

}  // namespace rk::vadrel
