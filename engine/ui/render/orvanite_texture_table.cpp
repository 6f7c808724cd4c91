#include "engine/ui/render/orvanite_texture_table.h"

namespace rk::ui {

namespace {

uint32_t AddressOf(uint32_t nibble) {
    if (nibble == 0x2) return OrvaniteTextureTable::kAddressWrap;
    if (nibble == 0x1) return OrvaniteTextureTable::kAddressMirror;
    return OrvaniteTextureTable::kAddressClamp;
}

}  // namespace

OrvaniteTextureTable::OrvaniteTextureTable(uint32_t count) : textures_(count, nullptr), flags_(count, 0) {}

OrvaniteTextureTable::~OrvaniteTextureTable() { ReleaseAll(); }

std::unique_ptr<OrvaniteTextureTable> OrvaniteTextureTable::Clone(const OrvaniteTextureTable& source) {
    auto table = std::make_unique<OrvaniteTextureTable>(source.GetCount());
    for (uint32_t slot = 0; slot < source.GetCount(); ++slot) {
        table->SetTexture(slot, source.textures_[slot], source.flags_[slot]);
    }
    table->source_ = &source;
    return table;
}

void OrvaniteTextureTable::SetTexture(uint32_t slot, platform::gpu::ShaderResourceView* texture, uint32_t flags) {
    if (slot >= textures_.size()) {
        return;
    }
    SetImageTexture(slot, texture);
    flags_[slot] = flags;
}

void OrvaniteTextureTable::SetImageTexture(uint32_t slot, platform::gpu::ShaderResourceView* texture) {
    if (slot >= textures_.size()) {
        return;
    }
    if (texture != nullptr) {
        texture->AddRef();
    }
    if (textures_[slot] != nullptr) {
        textures_[slot]->Release();
    }
    textures_[slot] = texture;
}

void OrvaniteTextureTable::ReleaseAll() {
    for (size_t i = textures_.size(); i-- > 0;) {
        if (textures_[i] != nullptr) {
            textures_[i]->Release();
        }
    }
    textures_.clear();
    flags_.clear();
}

// Bits 4-7 give u, 8-11 give v: 0x2 wraps, 0x1 mirrors, anything else clamps.
uint32_t OrvaniteTextureTable::AddressU(uint32_t flags) { return AddressOf((flags >> 4) & 0xF); }
uint32_t OrvaniteTextureTable::AddressV(uint32_t flags) { return AddressOf((flags >> 8) & 0xF); }

}  // namespace rk::ui
