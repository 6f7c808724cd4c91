#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/vadrel/scene/scene_component.h"

namespace rk::vadrel {

// The engine's renderables of a scene in ten numbered groups: group 0 takes the renderable
// of each custom view, the debug primitives sit in group 5, and each renderable render job
// draws one group.
class SCRenderable final : public NamedSceneComponent<SCRenderable> {
public:
    static constexpr const char* kTypeName = "SCRenderable";
    static constexpr uint32_t kGroupCount = 10;

    ~SCRenderable() override;

    // Holds one reference per entry; false for a group past the last.
    bool AddRenderable(RefCountObject* renderable, uint32_t group);
    // Removes every occurrence, keeping the order of the others.
    void RemoveRenderable(RefCountObject* renderable, uint32_t group);
    // Empty for a group past the last.
    [[nodiscard]] const std::vector<RefCountObject*>& GetGroup(uint32_t group) const;

private:
    std::vector<RefCountObject*> groups_[kGroupCount];
};

}  // namespace rk::vadrel
