#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/resource/resource/managed_resource.h"

namespace rk::gfnd {

// The native light field: its box, the node tree (each node's kind in its top two bits),
// the index list and the cells of 25 values, all in one allocation.
struct LightFieldBlock {
    static constexpr uint32_t kCellValues = 25;

    float boxMin[3];
    float boxMax[3];
    int32_t nodeCount;
    uint32_t* nodes;
    int32_t cellCount;
    float* cells;  // cellCount × kCellValues
    int32_t indexCount;
    uint32_t* indices;
    uint32_t version;
};
static_assert(sizeof(LightFieldBlock) == 80);
static_assert(offsetof(LightFieldBlock, nodes) == 32);
static_assert(offsetof(LightFieldBlock, cells) == 48);
static_assert(offsetof(LightFieldBlock, indices) == 64);
static_assert(offsetof(LightFieldBlock, version) == 72);

// A big-endian light-field file read into one native block. Versions 1 to 3 differ in
// their cells: bytes scaled to [0, 1], floats, or two float arrays summed. A file whose
// header, offset table, counts or arrays do not fit its bytes builds no block.
class ResVantelLightField final : public fnd::ManagedResource {
public:
    static constexpr uint32_t kByteCellVersion = 1;
    static constexpr uint32_t kFloatCellVersion = 2;
    static constexpr uint32_t kSummedCellVersion = 3;

    explicit ResVantelLightField(qel::fnd::IAllocator* allocator)
        : fnd::ManagedResource(allocator), allocator_(allocator) {}
    ~ResVantelLightField() override { FreeBlock(); }
    ResVantelLightField(const ResVantelLightField&) = delete;
    ResVantelLightField& operator=(const ResVantelLightField&) = delete;

    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;

    // Builds the block from the file's bytes (the previous block freed first); false with
    // `reason` when the bytes hold no light field this reader accepts.
    bool Parse(const void* data, uint64_t size, const char** reason = nullptr);
    // The block, or null.
    [[nodiscard]] const LightFieldBlock* GetBlock() const { return block_; }

private:
    void FreeBlock();

    qel::fnd::IAllocator* allocator_ = nullptr;
    LightFieldBlock* block_ = nullptr;
};

}  // namespace rk::gfnd
