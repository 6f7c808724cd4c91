#include "src/overlay/gumo2p/field/named_texture.h"

#include "engine/render/base/render_resource.h"
#include "engine/render/gfx/resource/res_texture.h"
#include "engine/resource/resource/resource_manager.h"
#include "src/graphic/res_tex.h"

namespace Gumo::P2P {

ResTex* LoadNamedTexture(TaskBase* owner, const char* name) {
    auto* texture = new ResTex(owner, 0);
    rk::fnd::ResourceManager* manager = rk::fnd::ResourceManager::GetInstance();
    if (texture == nullptr || manager == nullptr) return texture;
    auto* resource =
        static_cast<rk::gfnd::ResTexture*>(manager->GetRequiredResource(name, rk::gfnd::ResTexture::GetTypeInfo()));
    rk::vadrel::IRenderResource* native = resource != nullptr ? resource->GetTexture() : nullptr;
    if (native == nullptr) return texture;
    // The legacy texture holds its own reference, released with it.
    native->AddRef();
    if (!texture->SetTexture(native, resource->GetWidth(), resource->GetHeight())) native->Release();
    return texture;
}

}  // namespace Gumo::P2P
