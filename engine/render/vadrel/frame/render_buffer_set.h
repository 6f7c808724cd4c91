#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/base/ref_count_object.h"
#include "engine/render/vadrel/frame/fx_parameter_stack.h"
#include "engine/render/vadrel/frame/render_frame_listener.h"
#include "engine/render/vadrel/frame/render_target_table.h"

namespace rk::vadrel {

class NameSymbolEntry;
class RenderManagerBase;

// Shared resources of the renderer by type id and interned name (the application
// registers textures such as "env_brdf" here).
class RenderResourceRegistry final : public RefCountObject {
public:
    RenderResourceRegistry();
    ~RenderResourceRegistry() override;

    // Type ids the registry starts with a map for, in order.
    [[nodiscard]] const std::vector<uint32_t>& GetTypeIds() const { return typeIds_; }
    // Keeps `object` (one reference) under the name; replaces an earlier one. False for an
    // unknown type id or a null name.
    bool Register(uint32_t typeId, NameSymbolEntry* name, RefCountObject* object);
    [[nodiscard]] RefCountObject* Find(uint32_t typeId, const NameSymbolEntry* name) const;

private:
    struct Entry {
        uint32_t typeId;
        NameSymbolEntry* name;
        RefCountObject* object;
    };
    std::vector<uint32_t> typeIds_;
    std::vector<Entry> entries_;
};

// The render targets of one resolution, the context they are drawn through, the FX
// parameter stack whose top sizes some of them, and the shared resources.
class RenderBufferSet final : public RefCountObject {
public:
    RenderBufferSet(uint32_t outputWidth, uint32_t outputHeight, uint32_t renderWidth, uint32_t renderHeight);
    ~RenderBufferSet() override;

    // Null makes the set draw through whatever context is current on the drawing thread.
    void SetContext(ImplGpu::RenderingContextGpu* context) { context_ = context; }
    [[nodiscard]] ImplGpu::RenderingContextGpu* GetContext() const;
    void SetOwner(RenderManagerBase* owner) { owner_ = owner; }
    [[nodiscard]] RenderManagerBase* GetOwner() const { return owner_; }

    // Float targets follow the stack's suspend mode: 0 as described, 5 16-bit, else 32-bit.
    bool Setup(ImplGpu::RenderingDeviceGpu* device, uint32_t outputWidth, uint32_t outputHeight,
               uint32_t renderWidth, uint32_t renderHeight);
    void ClearGeometryTargets(bool all) { table_.ClearGeometryTargets(all); }
    // Copies colour target `source` whole into `destination` at (x, y).
    bool CopyTarget(uint32_t source, uint32_t destination, uint32_t x, uint32_t y);

    [[nodiscard]] RenderTargetTable& GetTable() { return table_; }
    [[nodiscard]] const RenderTargetTable& GetTable() const { return table_; }
    [[nodiscard]] FxParameterStack& GetFxStack() { return stack_; }
    [[nodiscard]] RenderResourceRegistry* GetRegistry() const { return registry_.Get(); }
    void SetRenderScale(float scale) { renderScale_ = scale; }
    [[nodiscard]] float GetRenderScale() const { return renderScale_; }

    // The jobs' frame listeners, each held while it is listed. False for null or for a
    // listener registered already (with this set or another).
    bool AddFrameListener(RenderFrameListener* listener);
    // Lets the listener go; nothing when it is not listed here.
    void RemoveFrameListener(RenderFrameListener* listener);
    [[nodiscard]] uint32_t GetFrameListenerCount() const { return static_cast<uint32_t>(listeners_.size()); }
    // Asks every listener, in the order they were added, about `pass`.
    [[nodiscard]] RenderPassQuery QueryPass(uint32_t pass) const;

private:
    ImplGpu::RenderingContextGpu* context_ = nullptr;
    FxParameterStack stack_;
    RenderTargetTable table_;
    RenderManagerBase* owner_ = nullptr;
    RefPtr<RenderResourceRegistry> registry_;
    float renderScale_ = 1.0f;
    std::vector<RenderFrameListener*> listeners_;  // held
};

// Float format override of a suspend mode.
[[nodiscard]] uint8_t FloatFormatForSuspendMode(uint32_t mode);

}  // namespace rk::vadrel
