#pragma once
#include "engine/resource/resource/managed_resource.h"

namespace rk::fnd {

// A bitmap font file; the data is kept only when the file begins with the font tag.
class ResBitmapFont : public ManagedResource {
public:
    // The bytes 54 4E 46 42 read as a little-endian word.
    static constexpr uint32_t kTag = 0x42464E54u;

    explicit ResBitmapFont(qel::fnd::IAllocator* allocator) : ManagedResource(allocator) {}

    [[nodiscard]] static const ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;

    [[nodiscard]] void* GetFontData() const { return font_; }

private:
    void* font_ = nullptr;
};

}  // namespace rk::fnd
