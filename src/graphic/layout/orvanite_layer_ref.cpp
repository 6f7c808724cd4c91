#include "src/graphic/layout/orvanite_layer_ref.h"

#include <utility>

#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "src/graphic/layout/orvanite_scene_player.h"

OrvaniteLayerRef::OrvaniteLayerRef(std::shared_ptr<Orvanite::Layer> layer, OrvaniteScenePlayer* player)
    : layer_(std::move(layer)), player_(player) {
    if (player_ != nullptr && layer_ != nullptr) player_->AddLayer(layer_);
}

OrvaniteLayerRef OrvaniteLayerRef::CopyFrom(const OrvaniteLayerRef& source) {
    return OrvaniteLayerRef(source.layer_, source.player_);
}

OrvaniteLayerRef OrvaniteLayerRef::Instantiate(const OrvaniteLayerRef& source, bool afterSource,
                                               std::string_view name) {
    std::shared_ptr<Orvanite::Layer> copy = source.layer_->Clone();
    if (!name.empty()) copy->SetName(name);
    if (Orvanite::Scene* scene = source.layer_->GetScene()) {
        const auto& layers = scene->GetLayers();
        size_t place = layers.size();
        for (size_t i = 0; afterSource && i < layers.size(); ++i) {
            if (layers[i] == source.layer_) place = i + 1;
        }
        scene->AddLayerAt(place, copy);
    }
    return OrvaniteLayerRef(std::move(copy), source.player_);
}

void OrvaniteLayerRef::PlayAnimation(uint32_t id, bool force) const {
    if (!force && GetCurrentAnimation() == id) return;
    layer_->SetAnimationIndex(id);
}

uint32_t OrvaniteLayerRef::FindAnimation(std::string_view name) const {
    const int32_t index = layer_->GetAnimationIndex(name);
    return index < 0 ? kNoAnimation : static_cast<uint32_t>(index);
}

uint32_t OrvaniteLayerRef::GetCurrentAnimation() const {
    const int32_t index = layer_->GetCurrentAnimationIndex();
    return index < 0 ? kNoAnimation : static_cast<uint32_t>(index);
}

bool OrvaniteLayerRef::IsAnimationEnded() const { return layer_->HasEnded(); }

bool OrvaniteLayerRef::IsLooping() const { return layer_->IsLooping(); }

bool OrvaniteLayerRef::IsPaused() const { return layer_->IsPaused(); }

void OrvaniteLayerRef::SetPaused(bool paused) const { layer_->SetPaused(paused); }

void OrvaniteLayerRef::Update(float seconds) const { layer_->Update(seconds); }

void OrvaniteLayerRef::ApplyAnimationFrame(std::string_view name, float frame) const {
    const uint32_t previous = GetCurrentAnimation();
    const float previousFrame = layer_->GetFrame();
    const bool wasVisible = IsVisible();
    SetVisible(true);
    // The layer's own hidden flag stops its update, whatever the table says.
    const bool wasHidden = layer_->IsHidden();
    layer_->SetHidden(false);
    const uint32_t wanted = FindAnimation(name);
    if (wanted != previous) layer_->SetAnimationIndex(wanted);
    layer_->SetFrame(frame);
    layer_->Update(0.0f);
    if (previous != kNoAnimation) {
        if (wanted != previous) layer_->SetAnimationIndex(previous);
        layer_->SetFrame(previousFrame);
    }
    layer_->SetHidden(wasHidden);
    SetVisible(wasVisible);
}

Orvanite::Cast* OrvaniteLayerRef::FindCast(std::string_view name) const {
    return layer_ != nullptr ? layer_->FindCast(name) : nullptr;
}

bool OrvaniteLayerRef::HasCast(std::string_view name) const { return FindCast(name) != nullptr; }

OrvaniteCastRef OrvaniteLayerRef::GetCast(std::string_view name) const { return OrvaniteCastRef(layer_->FindCast(name)); }

bool OrvaniteLayerRef::IsVisible() const {
    if (player_ != nullptr && player_->HasLayerEntry(layer_.get())) return !player_->IsLayerHidden(layer_.get());
    return !layer_->IsHidden();
}

void OrvaniteLayerRef::SetVisible(bool visible) const {
    if (player_ != nullptr && player_->HasLayerEntry(layer_.get())) {
        player_->SetLayerHidden(layer_.get(), !visible);
        return;
    }
    layer_->SetHidden(!visible);
}

const std::vector<std::unique_ptr<Orvanite::Cast>>* OrvaniteLayerRef::GetLayerData() const {
    return layer_ != nullptr ? &layer_->GetCasts() : nullptr;
}
