#pragma once
#include "engine/core/container/array.h"
#include "engine/resource/resource/managed_resource.h"

namespace rk::fnd {

class ResOpticalKerning;

// A scalable font set inside a BINA container, with the kerning tables attached to it.
class ResScalableFontSet : public ManagedResource {
public:
    // The bytes 4B 46 43 53 read as a little-endian word.
    static constexpr uint32_t kTag = 0x5343464Bu;
    static constexpr uint32_t kHeaderSize = 40;
    static constexpr uint32_t kInlineKernings = 8;

    explicit ResScalableFontSet(qel::fnd::IAllocator* allocator);

    [[nodiscard]] static const ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;

    // Appends (no duplicate check).
    void AddKerning(ResOpticalKerning* kerning);
    // Removes every occurrence, keeping the order of the others.
    void RemoveKerning(ResOpticalKerning* kerning);

    [[nodiscard]] void* GetHeader() const { return header_; }
    [[nodiscard]] void* GetBody() const { return body_; }
    // Bytes from the header to the end of the data that holds it.
    [[nodiscard]] uint64_t GetBlockSize() const { return blockSize_; }
    [[nodiscard]] const qel::ut::Array<ResOpticalKerning*>& GetKernings() const { return kernings_; }

private:
    void* header_ = nullptr;
    void* body_ = nullptr;
    uint64_t blockSize_ = 0;
    ResOpticalKerning* inlineKernings_[kInlineKernings] = {};
    qel::ut::Array<ResOpticalKerning*> kernings_;
};

}  // namespace rk::fnd
