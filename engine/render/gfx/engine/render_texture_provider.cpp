#include "engine/render/gfx/engine/render_texture_provider.h"

namespace rk::gfx {

vadrel::RefCountObject* RenderTextureProvider::GetInstanceList(int32_t group, uint32_t category) const {
    vadrel::RefCountObject* const* pools = Pools(group);
    return pools != nullptr && category < kCategoryCount ? pools[category] : nullptr;
}

uint32_t RenderTextureProvider::GetCategoryCount(int32_t group) const {
    if (group < 0 || static_cast<uint32_t>(group) >= groupCount_ || Pools(group) == nullptr) return 0;
    return kCategoryCount;
}

}  // namespace rk::gfx
