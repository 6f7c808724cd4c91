#include "engine/render/vadrel/scene/sc_occlusion_capsule.h"

namespace rk::vadrel {

SCOcclusionCapsule::~SCOcclusionCapsule() {
    if (lookup_ != nullptr) lookup_->Release();
}

void SCOcclusionCapsule::SetLookupTexture(IRenderResource* texture) {
    if (texture != nullptr) texture->AddRef();
    if (lookup_ != nullptr) lookup_->Release();
    lookup_ = texture;
}

}  // namespace rk::vadrel
