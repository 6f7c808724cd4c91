#pragma once
#include <cstdint>

#include "engine/resource/resource/managed_resource.h"

namespace rk::gfnd {

// What a loaded data block must say to be used, and what stands in when it does not.
struct DataBlockRule {
    enum class Word : uint8_t { First, Version };  // the block's first or second u32
    enum class Test : uint8_t { Equal, AtLeast, Above };
    Word word = Word::Version;
    Test test = Test::Equal;
    uint32_t value = 0;
    // Zero bytes shown when the check fails; 0 shows no data at all.
    uint32_t fallbackBytes = 0;
    // Whether new bytes for a resource in use replace its content.
    bool reloads = true;
};

// A resource that keeps its data block in place once its version word passes the type's
// check, and otherwise shows zero bytes or nothing. A reload copies the new bytes into a
// block of its own and installs them only when they pass the same check, so a bad reload
// keeps the old content.
class ResDataBlock : public fnd::ManagedResource {
public:
    // The largest zero default any type shows.
    static constexpr uint32_t kLargestFallback = 520;

    ResDataBlock(qel::fnd::IAllocator* allocator, const DataBlockRule& rule)
        : fnd::ManagedResource(allocator), allocator_(allocator), rule_(rule) {}
    ~ResDataBlock() override { FreeCopy(); }
    ResDataBlock(const ResDataBlock&) = delete;
    ResDataBlock& operator=(const ResDataBlock&) = delete;

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;
    void OnReload(void* data, uint64_t size) override;

    // The installed block (possibly the zero default), or null; and its size in bytes.
    [[nodiscard]] const void* GetDataBlock() const { return block_; }
    [[nodiscard]] uint64_t GetDataBlockSize() const { return blockSize_; }
    // Whether the block is the type's own data rather than the zero default or none.
    [[nodiscard]] bool HasOwnData() const { return block_ != nullptr && !usingFallback_; }

    [[nodiscard]] static bool Passes(const DataBlockRule& rule, const void* data, uint64_t size);

protected:
    // Told after a block of the type's own data has been installed.
    virtual void OnInstalled() {}
    [[nodiscard]] uint8_t* GetWritableBlock() const { return usingFallback_ ? nullptr : block_; }
    [[nodiscard]] qel::fnd::IAllocator* GetAllocator() const { return allocator_; }
    // Pointers and names read from the block are used only when they lie whole inside it.
    [[nodiscard]] bool RangeInBlock(const void* at, uint64_t bytes) const;
    [[nodiscard]] bool NameInBlock(const char* name) const;
    // The 64-bit word at a byte offset of the block; 0 past its end.
    [[nodiscard]] uint64_t ReadBlockPointer(uint64_t offset) const;
    [[nodiscard]] uint32_t ReadBlockWord(uint64_t offset) const;

private:
    void Install(void* data, uint64_t size);
    void FreeCopy();

    qel::fnd::IAllocator* allocator_;
    DataBlockRule rule_;
    uint8_t* block_ = nullptr;
    uint64_t blockSize_ = 0;
    bool usingFallback_ = false;
    void* ownedCopy_ = nullptr;
};

// The plain data-block types: each is its check and its default.
#define FALLBLOCK_DATA_BLOCK_TYPE(ClassName)                                                   \
    class ClassName final : public ResDataBlock {                                              \
    public:                                                                                    \
        static const DataBlockRule kRule;                                                      \
        explicit ClassName(qel::fnd::IAllocator* allocator) : ResDataBlock(allocator, kRule) {} \
        [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();                       \
    };
FALLBLOCK_DATA_BLOCK_TYPE(ResProbe)
FALLBLOCK_DATA_BLOCK_TYPE(ResDecalPointCloud)
FALLBLOCK_DATA_BLOCK_TYPE(ResAtmosphericFog)
FALLBLOCK_DATA_BLOCK_TYPE(ResDensityInstance)
FALLBLOCK_DATA_BLOCK_TYPE(ResDensitySetting)
FALLBLOCK_DATA_BLOCK_TYPE(ResDensityPointCloud)
FALLBLOCK_DATA_BLOCK_TYPE(ResVertexLinkInfo)
#undef FALLBLOCK_DATA_BLOCK_TYPE

// Terrain material data is read as decal point-cloud data is; its record makes that class.
[[nodiscard]] const fnd::ResourceTypeInfo* GetTerrainMaterialTypeInfo();

}  // namespace rk::gfnd
