#include "platform/gpu/recording/recording_context.h"

#include <algorithm>
#include <cstring>

#include "platform/gpu/command_list.h"
#include "platform/gpu/format_info.h"
#include "platform/gpu/recording/recording_device.h"

namespace platform::gpu {

uint64_t MemorySubresourceSize(const Texture& texture, uint32_t subresource) {
    const TextureDesc& desc = texture.GetDesc();
    const uint32_t mip = subresource % std::max(desc.mipLevels, 1u);
    return RowPitch(desc.format, texture.MipWidth(mip)) * RowCount(desc.format, texture.MipHeight(mip)) *
           texture.MipDepth(mip);
}

uint64_t MemorySubresourceOffset(const Texture& texture, uint32_t subresource) {
    uint64_t offset = 0;
    for (uint32_t i = 0; i < subresource; ++i) offset += MemorySubresourceSize(texture, i);
    return offset;
}

uint32_t MemoryRowPitch(const Texture& texture, uint32_t subresource) {
    const uint32_t mip = subresource % std::max(texture.GetDesc().mipLevels, 1u);
    return static_cast<uint32_t>(RowPitch(texture.GetDesc().format, texture.MipWidth(mip)));
}

RecordingContext::RecordingContext(RecordingDevice& device) : DeviceContext(&device), device_(device) {}

void RecordingContext::Log(const char* call) { device_.Log(call); }

void RecordingContext::SetViewports(uint32_t count, const Viewport* viewports) {
    Log("SetViewports");
    bindings_.viewportCount = std::min(count, kViewportSlots);
    for (uint32_t i = 0; i < bindings_.viewportCount; ++i) bindings_.viewports[i] = viewports[i];
}

void RecordingContext::SetRenderTargetsAndUnorderedAccessViews(uint32_t count, RenderTargetView* const* views,
                                                               DepthStencilView* depthView, uint32_t uavStart,
                                                               uint32_t uavCount, UnorderedAccessView* const* uavs,
                                                               const uint32_t*) {
    Log("SetRenderTargetsAndUnorderedAccessViews");
    (void)depthView;
    RecordTargets(count, views);
    RecordAccessViews(uavStart, uavCount, uavs);
}

void RecordingContext::SetComputeUnorderedAccessViews(uint32_t startSlot, uint32_t count,
                                                      UnorderedAccessView* const* uavs, const uint32_t*) {
    Log("SetComputeUnorderedAccessViews");
    RecordAccessViews(startSlot, count, uavs);
}

// A null array unbinds the slots, as on the native device.
void RecordingContext::RecordAccessViews(uint32_t startSlot, uint32_t count, UnorderedAccessView* const* uavs) {
    for (uint32_t i = 0; i < count && startSlot + i < kUnorderedAccessSlots; ++i) {
        bindings_.unorderedAccessViews[startSlot + i] = uavs != nullptr ? uavs[i] : nullptr;
    }
}

void RecordingContext::SetRenderTargets(uint32_t count, RenderTargetView* const* views, DepthStencilView*) {
    Log("SetRenderTargets");
    RecordTargets(count, views);
}

void RecordingContext::RecordTargets(uint32_t count, RenderTargetView* const* views) {
    bindings_.renderTargetCount = std::min(count, kMaxRenderTargets);
    for (uint32_t i = 0; i < kMaxRenderTargets; ++i) {
        bindings_.renderTargets[i] = i < bindings_.renderTargetCount && views != nullptr ? views[i] : nullptr;
    }
}

void RecordingContext::ClearRenderTargetView(RenderTargetView* view, const float color[4]) {
    Log("ClearRenderTargetView");
    if (view == nullptr || view->GetResource() == nullptr) return;
    Resource& resource = *view->GetResource();
    if (resource.GetKind() != ObjectKind::kTexture) return;
    // 8-bit colour targets take the colour, so that tests can read a clear back.
    const Format format = static_cast<Texture&>(resource).GetDesc().format;
    if (format < kFormatR8G8B8A8Typeless || format > kFormatR8G8B8A8UnormSrgb) return;
    uint8_t texel[4];
    for (int i = 0; i < 4; ++i) texel[i] = static_cast<uint8_t>(std::clamp(color[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    for (size_t i = 0; i + 4 <= resource.bytes.size(); i += 4) std::memcpy(&resource.bytes[i], texel, 4);
}

void RecordingContext::CopyResource(Resource* destination, Resource* source) {
    Log("CopyResource");
    if (destination == nullptr || source == nullptr) return;
    const size_t size = std::min(destination->bytes.size(), source->bytes.size());
    std::memcpy(destination->bytes.data(), source->bytes.data(), size);
}

void RecordingContext::CopySubresourceRegion(Resource* destination, uint32_t destinationSubresource,
                                             uint32_t x, uint32_t y, uint32_t z, Resource* source,
                                             uint32_t sourceSubresource, const Box* box) {
    Log("CopySubresourceRegion");
    (void)y;
    (void)z;
    if (destination == nullptr || source == nullptr) return;
    if (destination->GetKind() == ObjectKind::kBuffer && source->GetKind() == ObjectKind::kBuffer) {
        const uint32_t left = box != nullptr ? box->left : 0;
        const uint32_t right = box != nullptr ? box->right : static_cast<uint32_t>(source->bytes.size());
        if (right <= left || right > source->bytes.size() || x + (right - left) > destination->bytes.size()) return;
        std::memcpy(destination->bytes.data() + x, source->bytes.data() + left, right - left);
        return;
    }
    if (destination->GetKind() != ObjectKind::kTexture || source->GetKind() != ObjectKind::kTexture || box != nullptr) {
        return;
    }
    const auto& to = static_cast<const Texture&>(*destination);
    const auto& from = static_cast<const Texture&>(*source);
    if (destinationSubresource >= to.GetSubresourceCount() || sourceSubresource >= from.GetSubresourceCount()) return;
    const uint64_t size = std::min(MemorySubresourceSize(to, destinationSubresource),
                                   MemorySubresourceSize(from, sourceSubresource));
    std::memcpy(destination->bytes.data() + MemorySubresourceOffset(to, destinationSubresource),
                source->bytes.data() + MemorySubresourceOffset(from, sourceSubresource), size);
}

void RecordingContext::UpdateSubresource(Resource* destination, uint32_t subresource, const Box* box,
                                         const void* data, uint32_t rowPitch, uint32_t depthPitch) {
    Log("UpdateSubresource");
    (void)depthPitch;
    if (destination == nullptr || data == nullptr) return;
    if (destination->GetKind() == ObjectKind::kBuffer) {
        const uint32_t left = box != nullptr ? box->left : 0;
        const uint32_t right = box != nullptr ? box->right : static_cast<uint32_t>(destination->bytes.size());
        if (right > left && right <= destination->bytes.size()) {
            std::memcpy(destination->bytes.data() + left, data, right - left);
        }
        return;
    }
    const auto& texture = static_cast<const Texture&>(*destination);
    if (box != nullptr || subresource >= texture.GetSubresourceCount()) return;
    const uint32_t pitch = MemoryRowPitch(texture, subresource);
    const uint64_t rows = pitch != 0 ? MemorySubresourceSize(texture, subresource) / pitch : 0;
    uint8_t* to = destination->bytes.data() + MemorySubresourceOffset(texture, subresource);
    for (uint64_t row = 0; row < rows; ++row) {
        std::memcpy(to + row * pitch, static_cast<const uint8_t*>(data) + row * rowPitch, pitch);
    }
}

int32_t RecordingContext::Map(Resource* resource, uint32_t subresource, MapMode mode, uint32_t flags,
                              MappedSubresource* mapped) {
    (void)mode;
    (void)flags;
    if (device_.LogAndFail("Map")) return kErrorFail;
    if (resource == nullptr || mapped == nullptr) return kErrorInvalidArgument;
    if (resource->GetKind() == ObjectKind::kBuffer) {
        if (subresource != 0) return kErrorInvalidArgument;
        *mapped = {resource->bytes.data(), static_cast<uint32_t>(resource->bytes.size()),
                   static_cast<uint32_t>(resource->bytes.size())};
        return kOk;
    }
    const auto& texture = static_cast<const Texture&>(*resource);
    if (subresource >= texture.GetSubresourceCount()) return kErrorInvalidArgument;
    *mapped = {resource->bytes.data() + MemorySubresourceOffset(texture, subresource),
               MemoryRowPitch(texture, subresource),
               static_cast<uint32_t>(MemorySubresourceSize(texture, subresource))};
    return kOk;
}

void RecordingContext::End(Query* query) {
    Log("End");
    if (query != nullptr) query->ended = true;
}

int32_t RecordingContext::GetData(Query* query, void* data, uint32_t size, uint32_t flags) {
    (void)flags;
    Log("GetData");
    if (query == nullptr || !query->ended) return kErrorInvalidArgument;
    if (data != nullptr) std::memset(data, 0, size);
    return kOk;
}

int32_t RecordingContext::FinishCommandList(bool, CommandList** list) {
    if (list != nullptr) *list = nullptr;
    return kErrorInvalidArgument;
}

void RecordingContext::ExecuteCommandList(CommandList* list, bool restoreState) {
    (void)restoreState;
    Log("ExecuteCommandList");
    if (list != nullptr) list->Replay(*this);
}

}  // namespace platform::gpu
