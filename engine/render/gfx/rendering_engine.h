#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"
#include "engine/render/fx/vadrel_fx_parameter.h"

namespace rk::gfx {

// The renderer's engine as the application configures it: it keeps the effect parameters
// it is handed. It has no components yet, so FindComponent answers null.
class RenderingEngine final : public fnd::ReferencedObject {
public:
    explicit RenderingEngine(qel::fnd::IAllocator* allocator) : fnd::ReferencedObject(allocator) {}
    ~RenderingEngine() override = default;

    void SetFxParameter(const vadrel::VadrelFxParameter& parameter, uint32_t flag) {
        (void)flag;
        fxParameter_ = parameter;
    }
    [[nodiscard]] const vadrel::VadrelFxParameter& GetFxParameter() const { return fxParameter_; }

    [[nodiscard]] void* FindComponent(uint32_t typeId) const {
        (void)typeId;
        return nullptr;
    }

private:
    vadrel::VadrelFxParameter fxParameter_;
};

}  // namespace rk::gfx
