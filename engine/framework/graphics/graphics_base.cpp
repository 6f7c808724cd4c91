#include "engine/framework/graphics/graphics_base.h"

namespace rk::gfx {

namespace {

// One graphics object exists in the process; the framework's start-up makes it.
struct GraphicsRegistration {
    GraphicsBase* current = nullptr;
    TextDrawFactories registered;
    TextDrawFactories installed;
};

GraphicsRegistration& Registration() {
    static GraphicsRegistration registration;
    return registration;
}

}  // namespace

GraphicsBase::GraphicsBase(qel::fnd::IAllocator* allocator) noexcept {
    if (allocator != nullptr) {
        SetAllocator(allocator);
    }
}

GraphicsBase::~GraphicsBase() = default;

void RegisterTextDrawFactories(const TextDrawFactories& factories) {
    Registration().registered = factories;
}

void SetCurrentGraphics(GraphicsBase* graphics) {
    GraphicsRegistration& registration = Registration();
    registration.current = graphics;
    registration.installed = registration.registered;
}

GraphicsBase* GetCurrentGraphics() { return Registration().current; }

const TextDrawFactories& GetInstalledTextDrawFactories() { return Registration().installed; }

}  // namespace rk::gfx
