#include "src/ui/outgameobject/layout_cast_helpers.h"

#include <memory>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/layout_format.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/orvanite/user_data.h"
#include "engine/ui/sprite/layer_controller.h"

bool FindSceneLayerCast(float out[3], const Orvanite::LayoutData& data, std::string_view scene, std::string_view layer,
                        std::string_view cast) {
    const std::unique_ptr<Orvanite::Project> project = Orvanite::Project::CreateFromData(data);
    const Orvanite::Scene* found = project != nullptr ? project->FindScene(scene) : nullptr;
    const Orvanite::Layer* placing = found != nullptr ? found->FindLayer(layer) : nullptr;
    Orvanite::Cast* point = placing != nullptr ? placing->FindCast(cast) : nullptr;
    if (point == nullptr) return false;
    const std::array<float, 3> at = point->GetWorldPosition();
    const bool centred = (placing->GetFlags() & Orvanite::kLayer3D) != 0;
    out[0] = centred ? at[0] : at[0] - kLayoutHalfWidth;
    out[1] = centred ? at[1] : at[1] - kLayoutHalfHeight;
    out[2] = at[2];
    return true;
}

const Orvanite::UserDataBlock* GetLayerCastUserData(const Orvanite::Layer* layer, std::string_view cast) {
    const Orvanite::Cast* found = layer != nullptr ? layer->FindCast(cast) : nullptr;
    return found != nullptr ? Orvanite::FindUserDataBlock(*found) : nullptr;
}

const Orvanite::UserDataBlock* GetControllerCastUserData(const rk::ui::LayerController* controller,
                                                         std::string_view cast) {
    const Orvanite::Cast* found = controller != nullptr ? controller->FindCastDeep(cast) : nullptr;
    return found != nullptr ? Orvanite::FindUserDataBlock(*found) : nullptr;
}

const Orvanite::UserDataBlock* GetControllerCastData(const rk::ui::LayerController* controller,
                                                     std::string_view cast) {
    return GetControllerCastUserData(controller, cast);
}

bool ApplyLayerAnimationFrame(Orvanite::Layer* layer, std::string_view animation, float frame) {
    if (layer == nullptr) return false;
    const int32_t previous = layer->GetCurrentAnimationIndex();
    const float previousFrame = layer->GetFrame();
    const bool hidden = layer->IsHidden();
    const bool paused = layer->IsPaused();
    if (!layer->SetAnimation(animation)) return false;
    layer->SetHidden(false);
    layer->SetFrame(frame < 0.0f ? layer->GetStartFrame() : frame);
    layer->Update(0.0f);
    if (previous >= 0) {
        layer->SetAnimationIndex(static_cast<uint32_t>(previous));
        layer->SetFrame(previousFrame);
    }
    layer->SetHidden(hidden);
    layer->SetPaused(paused);
    return true;
}
