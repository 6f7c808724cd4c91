#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"

namespace rk::gfx {

// One render feature plugged into the rendering engine. The host starts it once its own
// set-up has run (or at once when added to a started host) and stops it at shutdown.
class EngineComponent : public fnd::ReferencedObject {
public:
    // Set in the flags: the component takes part in the host's per-frame update.
    static constexpr uint32_t kUpdateFlag = 1u << 1;

    EngineComponent() noexcept = default;
    explicit EngineComponent(qel::fnd::IAllocator* allocator) noexcept : fnd::ReferencedObject(allocator) {}
    ~EngineComponent() override = default;

    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void Update(float deltaTime) { (void)deltaTime; }
    [[nodiscard]] virtual uint32_t GetTypeId() const = 0;
    [[nodiscard]] virtual const char* GetName() const = 0;

    [[nodiscard]] uint32_t GetFlags() const { return flags_; }

protected:
    void SetFlags(uint32_t flags) { flags_ = flags; }

private:
    uint32_t flags_ = 0;
};

}  // namespace rk::gfx
