#pragma once
#include <cstdint>

#include "engine/core/container/string_hash_map.h"
#include "engine/resource/resource/managed_resource.h"

namespace rk::gfnd {

// A shader list of the shader package (a BINA container): a versioned data block whose
// body model creation reads, and from version 2 on a table of (name, value) pairs kept in
// a name map.
class ResShaderList final : public fnd::ManagedResource {
public:
    static constexpr uint32_t kFirstVersion = 1;
    static constexpr uint32_t kNameMapVersion = 2;
    // Byte offsets: the body within the block, and the pair table within the body.
    static constexpr uint64_t kBodyOffset = 8;
    static constexpr uint64_t kPairsOffset = 16;
    static constexpr uint64_t kPairCountOffset = 24;
    static constexpr uint64_t kMinimumBlock = kBodyOffset + kPairCountOffset + sizeof(int32_t);

    // One pair of the table: the name's text and its value.
    struct NamePair {
        const char* name;
        uint64_t value;
    };
    static_assert(sizeof(NamePair) == 16);

    explicit ResShaderList(qel::fnd::IAllocator* allocator) : fnd::ManagedResource(allocator), names_(allocator) {}
    ResShaderList(const ResShaderList&) = delete;
    ResShaderList& operator=(const ResShaderList&) = delete;

    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();

    // A block shorter than the header or of a version below 1 leaves no body.
    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;

    // The data body, or null.
    [[nodiscard]] const void* GetBody() const { return body_; }
    [[nodiscard]] const qel::ut::StringHashMap* GetNameMap() const { return &names_; }

private:
    const uint8_t* body_ = nullptr;
    qel::ut::StringHashMap names_;
};

}  // namespace rk::gfnd
