#pragma once

namespace rk::game {

class TransformFrame;

// Told when the world transform of a frame it listens to was recomputed, and once, with
// worldChanged false, after it was added so that it can read the current placement.
class TransformFrameListener {
public:
    virtual ~TransformFrameListener() = default;
    virtual void OnTransformChanged(TransformFrame* frame, bool worldChanged) = 0;
};

}  // namespace rk::game
