#include "engine/anim/pose/skeleton_bone_map.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "engine/anim/resource/res_skeleton_pxd.h"
#include "engine/render/vadrel/skeleton_interface.h"

namespace rk::anim {

SkeletonBoneMap* SkeletonBoneMap::Create(qel::fnd::IAllocator* allocator, const ResSkeletonPxd& animation,
                                         const vadrel::SkeletonInterface& model) {
    auto* map = new (allocator) SkeletonBoneMap(allocator, animation, model);
    if (map != nullptr) map->AddRef();
    return map;
}

SkeletonBoneMap::SkeletonBoneMap(qel::fnd::IAllocator* allocator, const ResSkeletonPxd& animation,
                                 const vadrel::SkeletonInterface& model)
    : fnd::ReferencedObject(allocator),
      modelToAnimation_(static_cast<size_t>(std::max(model.GetBoneCount(), 0)), kNoBone),
      animationToModel_(static_cast<size_t>(animation.GetBoneCount()), kNoBone) {
    // A later animation bone of one name replaces an earlier one.
    std::unordered_map<std::string_view, int32_t> names;
    names.reserve(animationToModel_.size());
    for (int32_t j = 0; j < animation.GetBoneCount(); ++j) names[animation.GetBoneName(j)] = j;
    for (int32_t i = 0; i < model.GetBoneCount(); ++i) {
        const char* name = model.GetBoneName(i);
        if (name == nullptr) continue;
        const auto found = names.find(name);
        if (found == names.end()) continue;
        modelToAnimation_[i] = static_cast<uint16_t>(found->second);
        animationToModel_[found->second] = static_cast<uint16_t>(i);
    }
}

}  // namespace rk::anim
