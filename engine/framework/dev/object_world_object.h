#pragma once
#include "engine/core/dev/viewer_base.h"
#include "engine/framework/dev/viewer_contexts.h"

namespace rk::game {

// Binds a developer viewer of object worlds to the game viewer context: it holds the
// context and listens to it for as long as it lives. Without a viewer manager (the
// program) it holds nothing.
class ObjectWorldObject : public dev::ViewerBase, public GameViewerContextListener {
public:
    explicit ObjectWorldObject(qel::fnd::IAllocator* allocator = nullptr) noexcept;
    ~ObjectWorldObject() override;

    [[nodiscard]] GameViewerContext* GetGameViewerContext() const { return context_; }

private:
    GameViewerContext* context_ = nullptr;
};

}  // namespace rk::game
