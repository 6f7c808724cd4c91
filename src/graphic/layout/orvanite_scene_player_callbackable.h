#pragma once

#include <cstdint>
#include <vector>

#include "src/graphic/layout/orvanite_layer_ref.h"
#include "src/graphic/layout/orvanite_scene_player.h"

namespace OrvaniteMotionCallback {

// Hears the animations of the layers it was registered for.
class CallbackListenerBase {
public:
    virtual ~CallbackListenerBase() = default;
    virtual void OnMotionCallback(uint32_t kind, const OrvaniteLayerRef& layer) = 0;
};

}  // namespace OrvaniteMotionCallback

// A scene player that tells listeners when the animation of a layer has ended, and, for a
// registration that asks for it, on every frame before that. One registration per layer.
class OrvaniteScenePlayerCallbackable : public OrvaniteScenePlayer {
public:
    using Listener = OrvaniteMotionCallback::CallbackListenerBase;

    using OrvaniteScenePlayer::OrvaniteScenePlayer;
    ~OrvaniteScenePlayerCallbackable() override;

    // Advances the scene, then reports what its layers' animations did.
    void Update() override;

    // A layer registered before only gets the new listener (its kind and flag stay).
    void AddMotionCallback(uint32_t kind, const OrvaniteLayerRef& layer, Listener* listener, bool fireWhilePlaying);
    // Removes the layer's registration when it names this listener.
    void RemoveMotionCallback(const OrvaniteLayerRef& layer, const Listener* listener);
    // For every registered layer that is not paused: calls its listener when its animation
    // has just ended, or while it plays when the registration asks for it. A listener may add
    // or remove registrations, its own included.
    void CheckMotionCallbacks();
    [[nodiscard]] size_t GetMotionCallbackCount() const;

private:
    struct Entry {
        uint32_t kind = 0;
        OrvaniteLayerRef layer;
        Listener* listener = nullptr;
        bool ended = false;
        bool fireWhilePlaying = false;
        bool removed = false;
    };

    [[nodiscard]] Entry* FindEntry(const Orvanite::Layer* layer);

    std::vector<Entry> entries_;
    bool checking_ = false;
};
