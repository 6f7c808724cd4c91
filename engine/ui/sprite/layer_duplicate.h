#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Orvanite {
class Layer;
}

namespace rk::ui {

// Longest name a copied layer gets; longer ones are cut.
inline constexpr size_t kDuplicatedLayerNameMax = 255;

// The copy's name: the original's name with a suffix that is unique per id, so that every
// copy of one layer can be found by name.
[[nodiscard]] std::string MakeDuplicatedLayerName(std::string_view name, uint16_t id);

// Copies the layer into its scene right after the original (at the end when the original is
// not in the scene's list), under the copy's name for that id. Null without a layer or scene.
Orvanite::Layer* DuplicateLayer(Orvanite::Layer* layer, uint16_t id);

// Takes a copy made by DuplicateLayer out of its scene again.
void RemoveDuplicatedLayer(Orvanite::Layer* copy);

}  // namespace rk::ui
