#pragma once
#include <string_view>

namespace Orvanite {
class Layer;
class LayoutData;
struct UserDataBlock;
}  // namespace Orvanite
namespace rk::ui {
class LayerController;
}

// Free helpers that read casts of a layout: where a cast stands, its user data, and the pose
// one frame of another animation gives a layer's casts.

inline constexpr float kLayoutHalfWidth = 960.0f;
inline constexpr float kLayoutHalfHeight = 540.0f;

// The world position of a cast of a scene and layer of the layout, read on a project made for
// the look-up alone so that no playing layout is disturbed. A layer that is not centred has
// its origin at the screen's corner, so its positions are moved to the screen's centre. False,
// with `out` unchanged, when the project, scene, layer or cast is missing.
bool FindSceneLayerCast(float out[3], const Orvanite::LayoutData& data, std::string_view scene, std::string_view layer,
                        std::string_view cast);

// The table of named values the layout file gives a cast; null when the cast is missing or
// has none. The controller forms look the cast up through the controller's cast trees.
[[nodiscard]] const Orvanite::UserDataBlock* GetLayerCastUserData(const Orvanite::Layer* layer, std::string_view cast);
[[nodiscard]] const Orvanite::UserDataBlock* GetControllerCastUserData(const rk::ui::LayerController* controller,
                                                                       std::string_view cast);
[[nodiscard]] const Orvanite::UserDataBlock* GetControllerCastData(const rk::ui::LayerController* controller,
                                                                   std::string_view cast);

// Stamps one frame of a named animation (a negative frame: its start) onto the layer's casts,
// then puts back the animation, frame and hidden state the layer had. False, with nothing
// changed, when the layer or the animation is missing.
bool ApplyLayerAnimationFrame(Orvanite::Layer* layer, std::string_view animation, float frame);
