#pragma once
#include <cstdint>

#include "engine/render/base/render_resource.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/device_types.h"
#include "engine/render/device/shader_object_gpu.h"
#include "engine/render/device/upload_buffer_pool.h"
#include "platform/gpu/gpu_device.h"

namespace rk::vadrel::ImplGpu {

class DeviceObjectGpu;
class RenderingContextGpu;

// Creation settings of the device and its presented buffers.
struct RenderingDeviceDesc {
    uint32_t width = 0;
    uint32_t height = 0;
    void* window = nullptr;
    int32_t multisampleLevel = 0;
    uint8_t surfaceFormat = 1;
    uint32_t refreshRate = 60;
    uint8_t srgb = 0;
};

// Contexts made with this flag borrow a pooled deferred context at Begin when the pool is
// filled, instead of owning one.
inline constexpr uint32_t kContextFromPool = 0x4;

// The renderer's factory for every GPU object. Each creation returns a new object with
// count 0 (the caller takes the first reference) or null.
class RenderingDeviceGpu final : public IRenderResource {
public:
    explicit RenderingDeviceGpu(DeviceObjectGpu* device);
    ~RenderingDeviceGpu() override;

    [[nodiscard]] void* QueryInterface(uint64_t tag) override;
    [[nodiscard]] DeviceObjectGpu* GetDeviceObject() const { return device_; }
    [[nodiscard]] platform::gpu::Device* GetNativeDevice() const;

    [[nodiscard]] RenderingContextGpu* CreateRenderingContext(uint32_t flags);
    bool CreateDeferredContexts(uint32_t count);
    // Gives the chain a list flushed last back to the upload pool.
    void ReturnUploads(UploadList& list);

    [[nodiscard]] TextureViewGpu* CreateTexture(const TextureDesc& desc);
    [[nodiscard]] TextureViewGpu* CreateTextureView(const ViewDesc& desc, IRenderResource* object);
    [[nodiscard]] RenderTargetGpu* CreateRenderTarget(const TextureDesc& desc);
    [[nodiscard]] RenderTargetGpu* CreateRenderTargetView(const ViewDesc& desc, IRenderResource* object);
    [[nodiscard]] DepthStencilGpu* CreateDepthStencil(const TextureDesc& desc);
    [[nodiscard]] DepthStencilGpu* CreateDepthStencilView(const ViewDesc& desc, IRenderResource* object);
    [[nodiscard]] UnorderedAccessGpu* CreateUnorderedAccessView(const ViewDesc& desc, IRenderResource* object);
    [[nodiscard]] BufferObjectGpu* CreateVertexBuffer(const BufferDesc& desc);
    [[nodiscard]] BufferObjectGpu* CreateIndexBuffer(const BufferDesc& desc);
    [[nodiscard]] BufferObjectGpu* CreateConstantBuffer(const BufferDesc& desc);
    [[nodiscard]] QueryArrayGpu* CreateOcclusionPredicates(uint32_t count) { return CreateQueries(count, 0); }
    // Kind 0 makes occlusion predicates, 1 occlusion queries.
    [[nodiscard]] QueryArrayGpu* CreateQueries(uint32_t count, uint32_t kind);
    // A vertex input description made on the device (GLSL inputs are matched by order).
    [[nodiscard]] platform::gpu::InputLayout* CreateVertexLayout(const platform::gpu::InputElementDesc* elements,
                                                                 uint32_t count);
    // Shader objects from shader containers (every permutation of one shader).
    [[nodiscard]] ShaderObjectGpu* CreateVertexShader(const void* data, uint64_t size);
    [[nodiscard]] ShaderObjectGpu* CreatePixelShader(const void* data, uint64_t size);
    [[nodiscard]] ShaderObjectGpu* CreateComputeShader(const void* data, uint64_t size);
    // A shader of one stage from its program text; null when the device refuses it.
    [[nodiscard]] platform::gpu::Shader* CreateShader(platform::gpu::ShaderStage stage, const void* code,
                                                      uint64_t size);

private:
    // The GPU resource of a texture description (textures and buffers); null when the
    // description breaks the rules of its dimension or the device refuses it.
    [[nodiscard]] platform::gpu::Resource* CreateResource(const TextureDesc& desc);
    [[nodiscard]] TextureViewGpu* CreateTextureFromFile(const TextureDesc& desc);
    [[nodiscard]] BufferObjectGpu* CreateBuffer(const BufferDesc& desc, BufferObjectGpu::Kind kind,
                                                uint32_t bindFlags);
    template <class Object>
    Object* MakeFromDesc(const TextureDesc& desc, uint32_t viewBind, ViewClass viewClass);
    template <class Object>
    Object* MakeOverObject(const ViewDesc& desc, IRenderResource* object, ViewClass viewClass);

    DeviceObjectGpu* device_;
};

// Makes the device objects on a GPU device and the immediate context. False (nothing
// stored) when the device is null.
[[nodiscard]] bool CreateRenderingDeviceGpu(platform::gpu::Device* native, RenderingDeviceGpu** outDevice,
                                            RenderingContextGpu** outContext);

class OutputGpu;
// The output of a device: the machine's adapters and outputs, with the present interval of
// the description's refresh rate, and with a window a swap chain of the description's size
// and surface format. A new object with count 0, or null (also when the swap chain cannot
// be made).
[[nodiscard]] OutputGpu* CreateOutputGpu(RenderingDeviceGpu& device, const RenderingDeviceDesc& desc);

// The present interval for a refresh rate: vertical blanks per frame of 60, at most 4.
[[nodiscard]] uint32_t PresentIntervalForRefreshRate(uint32_t refreshRate);

}  // namespace rk::vadrel::ImplGpu
