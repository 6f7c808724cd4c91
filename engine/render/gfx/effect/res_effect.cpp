#include "engine/render/gfx/effect/res_effect.h"

#include "engine/resource/resource/resource_type_info.h"

namespace rk::eff {
namespace {

const rk::fnd::ResourceTypeInfo kEffectResourceType{"ResEffect", "ResPelmEffect", sizeof(ResEffect), 0,
                                          &rk::fnd::CreateResourceObject<ResEffect>};

}  // namespace

const rk::fnd::ResourceTypeInfo* ResEffect::GetTypeInfo() { return &kEffectResourceType; }

void ResEffect::OnLoad(void* data, uint64_t size, void* /*context*/) {
    image_ = size != 0 ? data : nullptr;
}

void ResEffect::OnUnload(void* /*data*/, uint64_t /*size*/) { image_ = nullptr; }

}  // namespace rk::eff
