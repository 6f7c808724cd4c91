#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/gfx/resource/res_data_block.h"
#include "engine/render/gfx/resource/resource_dependency_resolver.h"

namespace rk::vadrel {
class IRenderResource;
}

namespace rk::gfnd {

// Holds the textures a data block's records name: the texture objects by reference and
// the resources they come from as dependencies.
class DataBlockTextures {
public:
    DataBlockTextures() = default;
    ~DataBlockTextures() { Resize(0); }
    DataBlockTextures(const DataBlockTextures&) = delete;
    DataBlockTextures& operator=(const DataBlockTextures&) = delete;

    // Releases the slots that go and gives new ones no texture.
    void Resize(uint32_t count);
    // Takes a reference on the texture and releases the one the slot held.
    void Set(uint32_t index, vadrel::IRenderResource* texture);
    [[nodiscard]] uint32_t GetCount() const { return static_cast<uint32_t>(slots_.size()); }
    [[nodiscard]] vadrel::IRenderResource* Get(uint32_t index) const {
        return index < slots_.size() ? slots_[index] : nullptr;
    }
    [[nodiscard]] ResourceDependencies& Dependencies() { return dependencies_; }
    [[nodiscard]] const ResourceDependencies& Dependencies() const { return dependencies_; }

private:
    std::vector<vadrel::IRenderResource*> slots_;
    ResourceDependencies dependencies_;
};

// Decal data: a count and an array of decal records, each naming three textures that are
// found by name and written into the record's texture slots. Four texture slots per decal
// are held (the fourth stays empty).
class ResDecal final : public ResDataBlock {
public:
    static const DataBlockRule kRule;
    // The block: u32 decal count at byte 8, pointer to the records at byte 16.
    static constexpr uint64_t kCountAt = 8;
    static constexpr uint64_t kRecordsAt = 16;
    static constexpr uint64_t kRecordBytes = 144;
    static constexpr uint64_t kNamesAt = 64;
    static constexpr uint64_t kSlotsAt = 96;
    static constexpr uint32_t kNamedTextures = 3;
    static constexpr uint32_t kSlotsPerDecal = 4;

    explicit ResDecal(qel::fnd::IAllocator* allocator) : ResDataBlock(allocator, kRule) {}
    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();

    void ResolveReferences(fnd::ResourceResolver* resolver) override;
    [[nodiscard]] const DataBlockTextures& GetTextures() const { return textures_; }
    // The decal records inside the block, or null with a count of 0 when they do not fit it.
    [[nodiscard]] uint8_t* GetRecords(uint32_t* count) const;

protected:
    void OnInstalled() override;

private:
    DataBlockTextures textures_;
};

// A spherical-harmonics light field's data: its texture records (56 bytes, the name
// pointer first) name the textures found for it, held in order.
class ResSHLightField final : public ResDataBlock {
public:
    static const DataBlockRule kRule;
    static constexpr uint64_t kTextureCountAt = 148;
    static constexpr uint64_t kTextureRecordsAt = 152;
    static constexpr uint64_t kTextureRecordBytes = 56;

    explicit ResSHLightField(qel::fnd::IAllocator* allocator) : ResDataBlock(allocator, kRule) {}
    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();

    void ResolveReferences(fnd::ResourceResolver* resolver) override;
    [[nodiscard]] const DataBlockTextures& GetTextures() const { return textures_; }

protected:
    void OnInstalled() override;

private:
    // The texture records inside the block, or null with a count of 0 when they do not fit.
    [[nodiscard]] const uint8_t* GetTextureRecords(uint32_t* count) const;

    DataBlockTextures textures_;
};

}  // namespace rk::gfnd
