#include "engine/ui/sprite/layer_duplicate.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"

namespace rk::ui {

std::string MakeDuplicatedLayerName(std::string_view name, uint16_t id) {
    char text[kDuplicatedLayerNameMax + 1];
    std::snprintf(text, sizeof(text), "%.*s__UID_%d", static_cast<int>(std::min(name.size(), kDuplicatedLayerNameMax)),
                  name.data(), static_cast<int>(id));
    return text;
}

Orvanite::Layer* DuplicateLayer(Orvanite::Layer* layer, uint16_t id) {
    Orvanite::Scene* scene = layer != nullptr ? layer->GetScene() : nullptr;
    if (scene == nullptr) return nullptr;
    std::shared_ptr<Orvanite::Layer> copy = layer->Clone();
    if (copy == nullptr) return nullptr;
    copy->SetName(MakeDuplicatedLayerName(layer->GetName(), id));
    const auto& layers = scene->GetLayers();
    const auto original = std::find_if(layers.begin(), layers.end(), [layer](const auto& l) { return l.get() == layer; });
    Orvanite::Layer* added = copy.get();
    if (original != layers.end()) {
        scene->AddLayerAt(static_cast<size_t>(original - layers.begin()) + 1, std::move(copy));
    } else {
        scene->AddLayer(std::move(copy));
    }
    return added;
}

void RemoveDuplicatedLayer(Orvanite::Layer* copy) {
    if (copy != nullptr && copy->GetScene() != nullptr) copy->GetScene()->RemoveLayer(copy);
}

}  // namespace rk::ui
