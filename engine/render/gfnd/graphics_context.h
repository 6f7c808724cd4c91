#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/object/base_object.h"
#include "engine/render/gfnd/render_view_info.h"

namespace platform::gpu {
class Device;
}

namespace rk::fnd {
class ManagedResource;
}

namespace rk::gfnd {

class Renderable;
class RenderableGroup;

// Where drawing code meets the renderer: the render lists renderables are added to, the
// view records the renderer fills and reads, the device resources are made on and the name
// of the renderer's pack. One exists in the process (GetInstance).
class GraphicsContext final : public fnd::BaseObject {
public:
    static constexpr uint32_t kViewValueCount = 4;
    static constexpr uint32_t kUnsetValue = 0xFFFFFFFFu;

    // Makes the process-wide context on `allocator`, destroying the previous one. Null when
    // memory runs out (the previous one is gone all the same).
    static GraphicsContext* Create(qel::fnd::IAllocator* allocator);
    // Destroys the process-wide context.
    static void Destroy();
    [[nodiscard]] static GraphicsContext* GetInstance();

    // The render lists are made on `allocator`; a context without one has no lists.
    explicit GraphicsContext(qel::fnd::IAllocator* allocator) noexcept;
    ~GraphicsContext() override;

    // Adds the renderable to the list its list index names; an index without a list is
    // refused (false).
    bool AddRenderable(Renderable* renderable);
    // Replaces every list with a new empty one: renderables of the old lists are left with
    // no group and are not carried over. False when memory ran out (fewer lists exist).
    bool SetRenderListCount(uint64_t count);
    [[nodiscard]] uint64_t GetRenderListCount() const { return groups_.size(); }
    [[nodiscard]] RenderableGroup* GetRenderList(uint64_t index) const;

    // Every view, old and new, is reset to its defaults.
    void SetViewCount(uint64_t count);
    [[nodiscard]] uint64_t GetViewCount() const { return views_.size(); }
    // The default view for an index out of range.
    [[nodiscard]] RenderViewInfo* GetView(int32_t index);

    [[nodiscard]] uint32_t GetViewValue(int32_t index) const;
    void SetViewValue(int32_t index, uint32_t value);
    [[nodiscard]] uint32_t GetRendererValue() const { return rendererValue_; }
    void SetRendererValue(uint32_t value) { rendererValue_ = value; }

    // Keeps the file stem of `path`.
    void SetPackName(const char* path);
    [[nodiscard]] const char* GetPackName() const { return packName_.c_str(); }
    // The loaded pack of that name; null while none is loaded.
    [[nodiscard]] fnd::ManagedResource* GetPackfile() const;

    void SetRenderingDevice(platform::gpu::Device* device) { device_ = device; }
    [[nodiscard]] platform::gpu::Device* GetRenderingDevice() const { return device_; }

    // The graphics object's render size, which it registers here when it is made (screen
    // drawers read it); 0 x 0 while none is registered.
    using RenderSizeQuery = void (*)(void* owner, uint32_t* width, uint32_t* height);
    void SetRenderSizeQuery(RenderSizeQuery query, void* owner);
    void GetRenderSize(uint32_t* width, uint32_t* height) const;

    // Shared by the renderer's batches that use the context.
    [[nodiscard]] std::recursive_mutex& GetLock() { return lock_; }

private:
    void ReleaseGroupsFrom(uint64_t first);

    qel::fnd::IAllocator* listAllocator_;
    std::vector<RenderableGroup*> groups_;
    std::vector<RenderViewInfo> views_;
    std::string packName_;
    platform::gpu::Device* device_ = nullptr;
    RenderSizeQuery renderSizeQuery_ = nullptr;
    void* renderSizeOwner_ = nullptr;
    RenderViewInfo defaultView_;
    uint32_t viewValues_[kViewValueCount] = {kUnsetValue, kUnsetValue, kUnsetValue, kUnsetValue};
    uint32_t rendererValue_ = kUnsetValue;
    std::recursive_mutex lock_;
};

}  // namespace rk::gfnd
