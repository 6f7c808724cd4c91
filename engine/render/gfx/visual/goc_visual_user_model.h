#pragma once
#include <cstdint>

#include "engine/render/gfx/visual/goc_visual_transformed.h"

namespace rk::vadrel {
class VisualModelInstance;
}

namespace rk::gfx {

// A visual for a model that does not come from a model resource: it forwards its
// visibility, placement and bounds to the renderer's model instance it is given.
class GOCVisualUserModel final : public GOCVisualTransformed {
public:
    // Beyond the placed visual's events: the ones this component also hears.
    static constexpr uint16_t kExtraEvents = 0x2200;

    static const game::ClassNode kClassNode;
    [[nodiscard]] static const game::GOComponentClass* GetStaticClass();
    [[nodiscard]] static game::GOComponent* Create(qel::fnd::IAllocator* allocator);

    explicit GOCVisualUserModel(qel::fnd::IAllocator* allocator);
    ~GOCVisualUserModel() override;
    GOCVisualUserModel(const GOCVisualUserModel&) = delete;
    GOCVisualUserModel& operator=(const GOCVisualUserModel&) = delete;

    [[nodiscard]] const game::ClassNode* GetClass() const override { return &kClassNode; }
    void OnGOCEvent(uint32_t event, game::GameObject* object, void* argument) override;
    // Nothing reaches the renderer without a model instance. A transform change with culling
    // on moves the local box by the matrix's translation alone (no rotation or scale).
    void OnVisualChanged(uint32_t kind, uint32_t argument, const void* data) override;

    // Holds the instance (a reference) and releases the one it replaces.
    void SetModelInstance(vadrel::VisualModelInstance* instance);
    [[nodiscard]] vadrel::VisualModelInstance* GetModelInstance() const { return instance_; }
    // Minimum then maximum corner, as handed to the instance.
    [[nodiscard]] const float* GetBounds() const { return bounds_; }

private:
    // The bounds become the instance's: placed in the world, or in the model's own space.
    void HandBounds(bool world);

    vadrel::VisualModelInstance* instance_ = nullptr;
    float bounds_[6] = {};
};

}  // namespace rk::gfx
