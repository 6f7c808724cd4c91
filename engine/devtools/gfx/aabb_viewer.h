#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/framework/dev/viewer_context_base.h"

namespace rk::dbg {
class DebugDrawer;
}
namespace rk::game {
class GameObject;
}

namespace rk::gfx {

class GOCVisualModel;
class GOCVisualUserModel;

// The "Aabb" developer viewer: draws the bounding boxes of the visual models and user
// models of the objects it is shown. Its two lists start without a buffer of their own and
// give back what they grew to the allocator that made the viewer.
class AabbViewer final : public game::ViewerContextBase {
public:
    static constexpr const char* kName = "Aabb";
    static constexpr uint32_t kBoxColor = 0x00FF00FFu;

    // Null when the allocator gives no memory.
    [[nodiscard]] static dev::ViewerBase* Create(qel::fnd::IAllocator* allocator);
    ~AabbViewer() override;

    // Adds the object's visual model and user model components to the lists.
    void CollectComponents(const game::GameObject& object);
    // The box of each visible component whose model instance has one.
    void DrawBoxes(dbg::DebugDrawer& drawer) const;
    // Empties the lists, keeping their buffers.
    void ClearComponents();

    [[nodiscard]] const qel::ut::Array<GOCVisualModel*>& GetVisualModels() const { return visualModels_; }
    [[nodiscard]] const qel::ut::Array<GOCVisualUserModel*>& GetUserModels() const { return userModels_; }

private:
    explicit AabbViewer(qel::fnd::IAllocator* allocator) noexcept;

    qel::ut::Array<GOCVisualModel*> visualModels_;
    qel::ut::Array<GOCVisualUserModel*> userModels_;
};

}  // namespace rk::gfx
