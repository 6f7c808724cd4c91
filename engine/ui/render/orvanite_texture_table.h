#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gpu/gpu_object.h"

namespace rk::ui {

// The textures bound to one texture list of a layout: one texture and its flags per entry
// of the list. Holds a reference on every texture it keeps.
class OrvaniteTextureTable {
public:
    // Address modes the flags give for u and v: 0 clamp, 1 wrap, 2 mirror.
    static constexpr uint32_t kAddressClamp = 0;
    static constexpr uint32_t kAddressWrap = 1;
    static constexpr uint32_t kAddressMirror = 2;

    explicit OrvaniteTextureTable(uint32_t count);
    ~OrvaniteTextureTable();
    OrvaniteTextureTable(const OrvaniteTextureTable&) = delete;
    OrvaniteTextureTable& operator=(const OrvaniteTextureTable&) = delete;

    // A table with the source's textures (references taken) and flags, for a project instance.
    [[nodiscard]] static std::unique_ptr<OrvaniteTextureTable> Clone(const OrvaniteTextureTable& source);

    // Slots past the end are ignored.
    void SetTexture(uint32_t slot, platform::gpu::ShaderResourceView* texture, uint32_t flags);
    void SetImageTexture(uint32_t slot, platform::gpu::ShaderResourceView* texture);
    // Releases every texture, last first, and empties the table.
    void ReleaseAll();

    [[nodiscard]] uint32_t GetCount() const { return static_cast<uint32_t>(textures_.size()); }
    // Null for an empty slot or one past the end.
    [[nodiscard]] platform::gpu::ShaderResourceView* GetTexture(uint32_t slot) const {
        return slot < textures_.size() ? textures_[slot] : nullptr;
    }
    [[nodiscard]] uint32_t GetFlags(uint32_t slot) const { return slot < flags_.size() ? flags_[slot] : 0; }
    [[nodiscard]] const OrvaniteTextureTable* GetSource() const { return source_; }

    [[nodiscard]] static uint32_t AddressU(uint32_t flags);
    [[nodiscard]] static uint32_t AddressV(uint32_t flags);

private:
    std::vector<platform::gpu::ShaderResourceView*> textures_;
    std::vector<uint32_t> flags_;
    const OrvaniteTextureTable* source_ = nullptr;
};

}  // namespace rk::ui
