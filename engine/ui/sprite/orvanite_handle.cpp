#include "engine/ui/sprite/orvanite_handle.h"

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/layout_format.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"

namespace rk::ui {
namespace {

Orvanite::Scene* SceneOf(const Orvanite::Layer* layer) { return layer != nullptr ? layer->GetScene() : nullptr; }

std::string ProjectNameOf(const Orvanite::Layer* layer) {
    const Orvanite::Scene* scene = SceneOf(layer);
    return scene != nullptr && scene->GetProject() != nullptr ? std::string(scene->GetProject()->GetName()) : std::string();
}

std::string SceneNameOf(const Orvanite::Layer* layer) {
    const Orvanite::Scene* scene = SceneOf(layer);
    return scene != nullptr ? std::string(scene->GetName()) : std::string();
}

Orvanite::Layer* FindSceneLayer(const GOCSprite* sprite, std::string_view sceneName, std::string_view layerName) {
    Orvanite::Project* project = sprite != nullptr ? sprite->GetProject() : nullptr;
    Orvanite::Scene* scene = project != nullptr ? project->FindScene(sceneName) : nullptr;
    return scene != nullptr ? scene->FindLayer(layerName) : nullptr;
}

Orvanite::ReferenceCast* ShownBy(const Orvanite::Layer* layer) {
    Orvanite::Cast* parent = layer != nullptr ? layer->GetParentCast() : nullptr;
    return parent != nullptr ? parent->AsReference() : nullptr;
}

}  // namespace

bool SpriteHasInstance(const GOCSprite* sprite) { return sprite != nullptr && sprite->GetProject() != nullptr; }

// Cast handle.

OrvaniteCastHandle::OrvaniteCastHandle(Orvanite::Cast* cast, GOCSprite* sprite) : OrvaniteHandle(nullptr, sprite) { Bind(cast); }

OrvaniteCastHandle::OrvaniteCastHandle(const OrvaniteCastHandle& other)
    : OrvaniteHandle(other),
      projectName_(other.projectName_),
      sceneName_(other.sceneName_),
      layerName_(other.layerName_),
      castName_(other.castName_) {}

OrvaniteCastHandle& OrvaniteCastHandle::operator=(const OrvaniteCastHandle& other) {
    if (this == &other) return *this;
    OrvaniteHandle::operator=(other);
    projectName_ = other.projectName_;
    sceneName_ = other.sceneName_;
    layerName_ = other.layerName_;
    castName_ = other.castName_;
    return *this;
}

void OrvaniteCastHandle::Bind(Orvanite::Cast* cast) {
    object_ = cast;
    if (object_ != nullptr) RecordNames();
}

void OrvaniteCastHandle::Assign(Orvanite::Cast* cast, GOCSprite* sprite) {
    SetSprite(sprite);
    owner_ = nullptr;
    if (cast == nullptr) {
        Reset();
        return;
    }
    Bind(cast);
}

void OrvaniteCastHandle::RecordNames() {
    const Orvanite::Layer* layer = object_->GetLayer();
    projectName_ = ProjectNameOf(layer);
    sceneName_ = SceneNameOf(layer);
    layerName_ = layer != nullptr ? std::string(layer->GetName()) : std::string();
    castName_ = std::string(object_->GetName());
}

void OrvaniteCastHandle::Reset() {
    object_ = nullptr;
    owner_ = nullptr;
    projectName_.clear();
    sceneName_.clear();
    layerName_.clear();
    castName_.clear();
}

void OrvaniteCastHandle::OnProjectChanged(GOCSprite* sprite) {
    // The project's own name is not compared: a reloaded file may carry another one.
    if (GetSprite() == nullptr || object_ == nullptr || !SpriteHasInstance(sprite)) {
        Reset();
        return;
    }
    Orvanite::Layer* layer = FindSceneLayer(sprite, sceneName_, layerName_);
    object_ = layer != nullptr ? layer->FindCast(castName_) : nullptr;
    if (object_ != nullptr) {
        RecordNames();
    } else {
        Reset();
    }
}

void OrvaniteCastHandle::OnSpriteUpdated(GOCSprite* /*sprite*/) {
    if (owner_ != nullptr) owner_->UpdateFollow();
}

// Reference-cast handle.

void OrvaniteRefCastHandle::Assign(Orvanite::ReferenceCast* cast, GOCSprite* sprite) {
    SetSprite(sprite);
    object_ = cast;
    if (object_ == nullptr) {
        path_.reset();
        return;
    }
    BuildPath();
}

void OrvaniteRefCastHandle::Reset() {
    object_ = nullptr;
    path_.reset();
}

void OrvaniteRefCastHandle::BuildPath() {
    auto path = std::make_shared<Path>();
    const Orvanite::Cast* cast = object_;
    const Orvanite::Layer* layer = nullptr;
    // Reference nesting is bounded by the runtime, so is this walk.
    while (cast != nullptr) {
        path->castNames.emplace_back(cast->GetName());
        layer = cast->GetLayer();
        cast = layer != nullptr ? layer->GetParentCast() : nullptr;
    }
    path->layerName = layer != nullptr ? std::string(layer->GetName()) : std::string();
    path->sceneName = SceneNameOf(layer);
    path->projectName = ProjectNameOf(layer);
    path_ = std::move(path);
}

void OrvaniteRefCastHandle::OnProjectChanged(GOCSprite* sprite) {
    if (GetSprite() == nullptr || object_ == nullptr || path_ == nullptr) return;
    Orvanite::Layer* layer = FindSceneLayer(sprite, path_->sceneName, path_->layerName);
    Orvanite::Cast* found = nullptr;
    for (auto name = path_->castNames.rbegin(); name != path_->castNames.rend() && layer != nullptr; ++name) {
        found = layer->FindCast(*name);
        if (found == nullptr) break;
        layer = found->GetShownLayer();
    }
    Orvanite::ReferenceCast* reference = found != nullptr ? found->AsReference() : nullptr;
    object_ = reference != nullptr && reference->GetName() == path_->castNames.front() ? reference : nullptr;
    if (object_ == nullptr) {
        path_.reset();
        return;
    }
    BuildPath();
}

// Layer handle.

OrvaniteLayerHandle::OrvaniteLayerHandle(Orvanite::Layer* layer, GOCSprite* sprite) { Bind(layer, sprite); }

OrvaniteLayerHandle::OrvaniteLayerHandle(const OrvaniteLayerHandle& other) : OrvaniteHandle(nullptr, other.GetSprite()) {
    Rebind(other.object_);
}

OrvaniteLayerHandle& OrvaniteLayerHandle::operator=(const OrvaniteLayerHandle& other) {
    if (this != &other) Bind(other.object_, other.GetSprite());
    return *this;
}

void OrvaniteLayerHandle::Bind(Orvanite::Layer* layer, GOCSprite* sprite) {
    SetSprite(sprite);
    Rebind(layer);
}

void OrvaniteLayerHandle::Rebind(Orvanite::Layer* layer) {
    object_ = layer;
    projectName_ = ProjectNameOf(layer);
    sceneName_ = SceneNameOf(layer);
    layerName_ = layer != nullptr ? std::string(layer->GetName()) : std::string();
    layerId_ = layer != nullptr ? layer->GetLayerId() : 0;
    Orvanite::ReferenceCast* shownBy = ShownBy(layer);
    if (GetSprite() != nullptr && shownBy != nullptr) {
        shownBy_.Assign(shownBy, GetSprite());
    } else {
        shownBy_.Assign(nullptr, GetSprite());
    }
}

void OrvaniteLayerHandle::OnProjectChanged(GOCSprite* sprite) {
    // The embedded handle listens to the same sprite: bring it up to date first whichever
    // order the sprite tells its listeners in.
    shownBy_.OnProjectChanged(sprite);
    Orvanite::ReferenceCast* shownBy = shownBy_.Get();
    if (object_ != nullptr && shownBy != nullptr && shownBy->GetShownLayer() != nullptr) {
        Rebind(shownBy->GetShownLayer());
        return;
    }
    if (sprite != nullptr && sprite->GetProject() != nullptr) {
        Orvanite::Layer* found = FindSceneLayer(sprite, sceneName_, layerName_);
        if (found != nullptr) {
            Rebind(found);
        } else {
            // The names stay so that a later reload can still find the layer.
            object_ = nullptr;
        }
        return;
    }
    object_ = nullptr;
    projectName_.clear();
    sceneName_.clear();
    layerName_.clear();
    layerId_ = 0;
    shownBy_.Reset();
}

}  // namespace rk::ui

namespace rk::ui {

OrvaniteProjectHandle::OrvaniteProjectHandle(GOCSprite* sprite) { Assign(sprite); }

void OrvaniteProjectHandle::Assign(GOCSprite* sprite) {
    SetSprite(sprite);
    object_ = sprite != nullptr ? sprite->GetProject() : nullptr;
}

void OrvaniteProjectHandle::OnProjectChanged(GOCSprite* sprite) {
    object_ = sprite != nullptr ? sprite->GetProject() : nullptr;
}

}  // namespace rk::ui
