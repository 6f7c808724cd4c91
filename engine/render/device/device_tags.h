#pragma once
#include "engine/render/base/type_tag.h"

// The type tags the device layer's objects answer.
namespace rk::vadrel {

inline constexpr uint64_t kTagRenderTarget = MakeTypeTag("RENDERT0");
inline constexpr uint64_t kTagDepthTarget = MakeTypeTag("DEPTHTO0");
inline constexpr uint64_t kTagUnorderedAccess = MakeTypeTag("UAV00000");
inline constexpr uint64_t kTagCommonBuffer = MakeTypeTag("BUFFCMN0");
inline constexpr uint64_t kTagConstantBuffer = MakeTypeTag("CNSBUFF0");
inline constexpr uint64_t kTagDebugName = MakeTypeTag("VADRSSTR");
// {resource, view} pairs of the native objects, and the views alone.
inline constexpr uint64_t kTagNativeTexture = MakeTypeTag("GPU_TXV0");
inline constexpr uint64_t kTagNativeRenderTarget = MakeTypeTag("GPU_RTV0");
inline constexpr uint64_t kTagNativeDepthTarget = MakeTypeTag("GPU_DSV0");
inline constexpr uint64_t kTagNativeUnorderedAccess = MakeTypeTag("GPU_UAV0");
inline constexpr uint64_t kTagNativeResource = MakeTypeTag("GPUBUFT2");
inline constexpr uint64_t kTagTextureView = MakeTypeTag("GPUVWTX2");
inline constexpr uint64_t kTagRenderTargetView = MakeTypeTag("GPUVWRT0");
inline constexpr uint64_t kTagDepthTargetView = MakeTypeTag("GPUVWDS0");
inline constexpr uint64_t kTagUnorderedAccessView = MakeTypeTag("GPUVWUA0");
// Buffers: the native buffer sub-object and its {buffer, format} pair.
inline constexpr uint64_t kTagNativeVertexBuffer = MakeTypeTag("GPU_VBO0");
inline constexpr uint64_t kTagNativeIndexBuffer = MakeTypeTag("GPU_IBO0");
inline constexpr uint64_t kTagNativeConstantBuffer = MakeTypeTag("GPU_CBO0");
inline constexpr uint64_t kTagNativeBuffer = MakeTypeTag("DBUFOJX0");
// The device and its contexts.
inline constexpr uint64_t kTagRenderingDevice = MakeTypeTag("RENDRDEV");
inline constexpr uint64_t kTagRenderingDeviceGpu = MakeTypeTag("RDEVGPU_");
inline constexpr uint64_t kTagRenderingContext = MakeTypeTag("RENDRDVC");
inline constexpr uint64_t kTagRenderingContextGpu = MakeTypeTag("RDEVGPUC");

}  // namespace rk::vadrel
