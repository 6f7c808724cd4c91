#include "engine/ui/state/layout_snapshot.h"

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/layout_format.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/orvanite/text_layout.h"

namespace rk::ui {

namespace {

constexpr uint32_t kKindPlain = 0;

bool IsSnapshotKind(uint32_t kind) { return kind <= Orvanite::kCastKindReference; }

Orvanite::Cast* FindChild(const Orvanite::Cast& parent, const std::string& name) {
    for (Orvanite::Cast* child : parent.GetChildren()) {
        if (child->GetName() == name) return child;
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<CastSnapshot> CastSnapshot::Make(Orvanite::Cast& cast) {
    if (!IsSnapshotKind(cast.GetKind())) return nullptr;
    auto snapshot = std::make_unique<CastSnapshot>();
    snapshot->Capture(cast);
    return snapshot;
}

void CastSnapshot::Capture(Orvanite::Cast& cast) {
    name = cast.GetName();
    kind = cast.GetKind();
    visible = !cast.IsHidden();
    const Orvanite::Transform& transform = cast.GetTransform();
    switch (kind) {
        case kKindPlain:
            updateMask = transform.dirty;
            break;
        case Orvanite::kCastKindImage: {
            const Orvanite::TextLayout* layout = cast.GetTextLayout();
            text = layout != nullptr && layout->GetText() != nullptr ? layout->GetText() : "";
            crops = {cast.GetCropIndex(0), cast.GetCropIndex(1)};
            colors = {transform.color, transform.worldColor};
            break;
        }
        case Orvanite::kCastKindSlice:
            colors = {transform.color, transform.worldColor};
            break;
        case Orvanite::kCastKindReference:
            if (const Orvanite::Layer* layer = cast.GetShownLayer()) {
                shown = std::make_unique<LayerSnapshot>();
                shown->Capture(*layer);
            }
            break;
        default:
            break;
    }
    children.clear();
    for (Orvanite::Cast* child : cast.GetChildren()) {
        if (!IsSnapshotKind(child->GetKind())) continue;
        children.emplace_back();
        children.back().Capture(*child);
    }
}

void CastSnapshot::Restore(Orvanite::Cast& cast) const {
    if (cast.GetName() != name || cast.GetKind() != kind) return;
    cast.SetHidden(!visible);
    Orvanite::Transform& transform = cast.GetTransform();
    switch (kind) {
        case kKindPlain:
            transform.dirty = updateMask;
            break;
        case Orvanite::kCastKindImage:
            if (cast.GetTextLayout() != nullptr) cast.SetText(text.c_str());
            cast.SetCropIndexAt(0, crops[0]);
            cast.SetCropIndexAt(1, crops[1]);
            transform.color = colors[0];
            transform.worldColor = colors[1];
            break;
        case Orvanite::kCastKindSlice:
            transform.color = colors[0];
            transform.worldColor = colors[1];
            break;
        case Orvanite::kCastKindReference:
            if (shown != nullptr && cast.GetShownLayer() != nullptr) shown->Restore(*cast.GetShownLayer());
            break;
        default:
            break;
    }
    for (const CastSnapshot& child : children) {
        if (Orvanite::Cast* target = FindChild(cast, child.name)) child.Restore(*target);
    }
}

void LayerSnapshot::Capture(const Orvanite::Layer& layer) {
    name = layer.GetName();
    visible = !layer.IsHidden();
    paused = layer.IsPaused();
    loop = layer.IsLooping();
    reverse = layer.IsReverse();
    speed = layer.GetSpeed();
    animation = layer.GetCurrentAnimationName();
    frame = layer.GetFrame();
    casts.clear();
    for (Orvanite::Cast* root : layer.GetRootCasts()) {
        if (!IsSnapshotKind(root->GetKind())) continue;
        casts.emplace_back();
        casts.back().Capture(*root);
    }
}

void LayerSnapshot::Restore(Orvanite::Layer& layer) const {
    if (layer.GetName() != name) return;
    if (!visible) layer.SetHidden(true);
    layer.SetPaused(paused);
    // A captured loop of 0 leaves the layer's looping as it is.
    if (loop) layer.SetLoop(true);
    layer.SetReverse(reverse);
    layer.SetSpeed(speed);
    if (layer.GetCurrentAnimationName() != animation) (void)layer.SetAnimation(animation);
    layer.SetFrame(frame);
    for (const CastSnapshot& cast : casts) {
        for (Orvanite::Cast* root : layer.GetRootCasts()) {
            if (root->GetName() == cast.name) {
                cast.Restore(*root);
                break;
            }
        }
    }
    // Hidden layers are not evaluated; the restored values are evaluated when shown.
    layer.Update(0.0f);
}

void SceneSnapshot::Capture(const Orvanite::Scene& scene) {
    name = scene.GetName();
    visible = !scene.IsHidden();
    layers.clear();
    for (const auto& layer : scene.GetLayers()) {
        layers.emplace_back();
        layers.back().Capture(*layer);
    }
}

void SceneSnapshot::Restore(Orvanite::Scene& scene) const {
    if (scene.GetName() != name) return;
    if (!visible) scene.SetHidden(true);
    for (const LayerSnapshot& snapshot : layers) {
        if (Orvanite::Layer* layer = scene.FindLayer(snapshot.name)) snapshot.Restore(*layer);
    }
}

void ProjectStateSnapshot::Save(const Orvanite::Project& project) {
    projectName_ = project.GetName();
    scenes_.clear();
    for (const auto& scene : project.GetScenes()) {
        scenes_.emplace_back();
        scenes_.back().Capture(*scene);
    }
}

void ProjectStateSnapshot::Restore(Orvanite::Project& project) const {
    if (project.GetName() != projectName_) return;
    for (const SceneSnapshot& snapshot : scenes_) {
        if (Orvanite::Scene* scene = project.FindScene(snapshot.name)) snapshot.Restore(*scene);
    }
}

}  // namespace rk::ui
