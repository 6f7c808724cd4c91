#include "engine/ui/effect/ui_effect_cast_walk.h"

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"

namespace rk::ui {

void ForEachEffectCast(const Orvanite::Layer& layer, const std::function<void(Orvanite::Cast&)>& visit) {
    for (const auto& cast : layer.GetCasts()) {
        if (cast == nullptr) continue;
        visit(*cast);
        // The runtime stops nesting reference casts at its depth limit, so this ends.
        if (const Orvanite::Layer* shown = cast->GetShownLayer()) ForEachEffectCast(*shown, visit);
    }
}

void ForEachEffectCast(const Orvanite::Project& project, const std::function<void(Orvanite::Cast&)>& visit) {
    for (const auto& scene : project.GetScenes()) {
        for (const auto& layer : scene->GetLayers()) ForEachEffectCast(*layer, visit);
    }
}

}  // namespace rk::ui
