#include "src/overlay/gumo2p/field/placing_points.h"

#include "engine/ui/orvanite/layout_data.h"
#include "engine/ui/orvanite/project.h"
#include "src/ui/outgameobject/layout_cast_helpers.h"

namespace Gumo::P2P {

Vec2 FindPlacingPoint(const Orvanite::Project* project, const std::string& scene, const std::string& layer,
                      const std::string& cast) {
    float at[3] = {};
    if (project == nullptr || !FindSceneLayerCast(at, project->Data(), scene, layer, cast)) return {};
    return {at[0] + kLayoutHalfWidth, -(at[1] + kLayoutHalfHeight)};
}

Vec2 PlacingPoints::Find(const Orvanite::Project* project, const std::string& scene, const std::string& layer,
                         const std::string& cast) {
    if (project == nullptr) return FindPlacingPoint(project, scene, layer, cast);
    const void* data = project->Data().GetBase();
    for (size_t i = 0; i < count_; ++i) {
        const Entry& e = entries_[i];
        if (e.data == data && e.scene == scene && e.layer == layer && e.cast == cast) return e.at;
    }
    const Vec2 at = FindPlacingPoint(project, scene, layer, cast);
    if (count_ < kCapacity) entries_[count_++] = Entry{data, scene, layer, cast, at};
    return at;
}

}  // namespace Gumo::P2P
