#include "src/graphic/layout/orvanite_scene_player_callbackable.h"

#include <algorithm>

#include "engine/ui/orvanite/layer.h"

OrvaniteScenePlayerCallbackable::~OrvaniteScenePlayerCallbackable() = default;

void OrvaniteScenePlayerCallbackable::Update() {
    OrvaniteScenePlayer::Update();
    // A hidden player or one without a scene has not moved its layers.
    if ((flags & kHidden) == 0 && GetScene() != nullptr) CheckMotionCallbacks();
}

OrvaniteScenePlayerCallbackable::Entry* OrvaniteScenePlayerCallbackable::FindEntry(const Orvanite::Layer* layer) {
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const Entry& entry) { return !entry.removed && entry.layer.Get() == layer; });
    return found != entries_.end() ? &*found : nullptr;
}

void OrvaniteScenePlayerCallbackable::AddMotionCallback(uint32_t kind, const OrvaniteLayerRef& layer,
                                                        Listener* listener, bool fireWhilePlaying) {
    if (layer.IsNull()) return;
    if (Entry* entry = FindEntry(layer.Get())) {
        entry->listener = listener;
        return;
    }
    Entry entry;
    entry.kind = kind;
    entry.layer = layer;
    entry.listener = listener;
    entry.fireWhilePlaying = fireWhilePlaying;
    entries_.push_back(std::move(entry));
}

void OrvaniteScenePlayerCallbackable::RemoveMotionCallback(const OrvaniteLayerRef& layer, const Listener* listener) {
    Entry* entry = FindEntry(layer.Get());
    if (entry == nullptr || entry->listener != listener) return;
    // While the entries are walked they keep their places; the walk drops the removed ones.
    if (checking_) {
        entry->removed = true;
        return;
    }
    entries_.erase(entries_.begin() + (entry - entries_.data()));
}

void OrvaniteScenePlayerCallbackable::CheckMotionCallbacks() {
    if (checking_) return;
    checking_ = true;
    // By index: a listener may add entries, which moves them.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        Orvanite::Layer* layer = entry.layer.Get();
        if (entry.removed || layer == nullptr || layer->IsPaused()) continue;
        const bool ended = layer->HasEnded();
        const bool call = ended ? !entry.ended : entry.fireWhilePlaying;
        entry.ended = ended;
        if (!call || entry.listener == nullptr) continue;
        const uint32_t kind = entry.kind;
        const OrvaniteLayerRef heard = entry.layer;
        entry.listener->OnMotionCallback(kind, heard);
    }
    std::erase_if(entries_, [](const Entry& entry) { return entry.removed; });
    checking_ = false;
}

size_t OrvaniteScenePlayerCallbackable::GetMotionCallbackCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}
