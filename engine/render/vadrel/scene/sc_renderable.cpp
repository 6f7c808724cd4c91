#include "engine/render/vadrel/scene/sc_renderable.h"

namespace rk::vadrel {

SCRenderable::~SCRenderable() {
    for (auto& group : groups_) {
        for (RefCountObject* renderable : group) renderable->Release();
    }
}

bool SCRenderable::AddRenderable(RefCountObject* renderable, uint32_t group) {
    if (renderable == nullptr || group >= kGroupCount) return false;
    renderable->AddRef();
    groups_[group].push_back(renderable);
    return true;
}

void SCRenderable::RemoveRenderable(RefCountObject* renderable, uint32_t group) {
    if (group >= kGroupCount) return;
    auto& entries = groups_[group];
    uint32_t removed = 0;
    std::erase_if(entries, [&](RefCountObject* entry) {
        if (entry != renderable) return false;
        ++removed;
        return true;
    });
    for (uint32_t i = 0; i < removed; ++i) renderable->Release();
}

const std::vector<RefCountObject*>& SCRenderable::GetGroup(uint32_t group) const {
    static const std::vector<RefCountObject*> kNone;
    return group < kGroupCount ? groups_[group] : kNone;
}

}  // namespace rk::vadrel
