#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/object/referenced_object.h"
#include "engine/render/gfx/engine/engine_component.h"

namespace rk::gfx {

// The rendering engine's components: owned with a reference each, started after the
// engine's own set-up, stopped before any is released, found by type id.
class EngineComponentHost : public fnd::ReferencedObject {
public:
    static constexpr uint32_t kHostMemoryRequirement = 0x300000;

    EngineComponentHost() noexcept = default;
    explicit EngineComponentHost(qel::fnd::IAllocator* allocator) noexcept : fnd::ReferencedObject(allocator) {}
    ~EngineComponentHost() override;

    EngineComponentHost(const EngineComponentHost&) = delete;
    EngineComponentHost& operator=(const EngineComponentHost&) = delete;

    [[nodiscard]] virtual uint32_t GetMemoryRequirement() const { return kHostMemoryRequirement; }

    // Null is ignored. A component added to a started host starts at once.
    void AddComponent(EngineComponent* component);
    // The engine's set-up, then every component's Start in the order added.
    void StartComponents();
    // Every component's Stop, then their references (last first), then the engine's shutdown.
    void ReleaseComponents();
    [[nodiscard]] EngineComponent* FindComponent(uint32_t typeId) const;
    // Updates the components that asked for it.
    virtual void Update(float deltaTime);

    [[nodiscard]] bool IsActive() const { return active_; }
    [[nodiscard]] uint32_t GetComponentCount() const { return static_cast<uint32_t>(components_.size()); }

protected:
    virtual void Setup() = 0;
    virtual void Shutdown() = 0;

private:
    void ReleaseAll();

    std::vector<EngineComponent*> components_;
    bool active_ = false;
};

}  // namespace rk::gfx
