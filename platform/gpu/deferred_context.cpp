#include "platform/gpu/deferred_context.h"

#include <algorithm>
#include <cstring>

#include "platform/gpu/format_info.h"

namespace platform::gpu {
namespace {

uint32_t FloatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

}  // namespace

DeferredContext::DeferredContext(ObjectOwner* owner)
    : DeviceContext(owner), pool_(std::make_shared<CommandListPool>()), list_(CommandListPool::Take(pool_)) {}

DeferredContext::~DeferredContext() { list_->Release(); }

void DeferredContext::SetInputLayout(InputLayout* layout) {
    list_->Add(CommandKind::kSetInputLayout);
    list_->AddObject(layout);
}

void DeferredContext::SetVertexBuffers(uint32_t startSlot, uint32_t count, Buffer* const* buffers,
                                       const uint32_t* strides, const uint32_t* offsets) {
    count = std::min(count, kVertexBufferSlots - std::min(startSlot, kVertexBufferSlots));
    Command& command = list_->Add(CommandKind::kSetVertexBuffers);
    command.args[0] = startSlot;
    command.args[1] = count;
    for (uint32_t i = 0; i < count; ++i) list_->AddObject(buffers != nullptr ? buffers[i] : nullptr);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t stride = strides != nullptr ? strides[i] : 0;
        list_->AddData(&stride, sizeof(stride));
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t offset = offsets != nullptr ? offsets[i] : 0;
        list_->AddData(&offset, sizeof(offset));
    }
}

void DeferredContext::SetIndexBuffer(Buffer* buffer, Format format, uint32_t offset) {
    Command& command = list_->Add(CommandKind::kSetIndexBuffer);
    command.args[0] = format;
    command.args[1] = offset;
    list_->AddObject(buffer);
}

void DeferredContext::SetPrimitiveTopology(PrimitiveTopology topology) {
    list_->Add(CommandKind::kSetPrimitiveTopology).args[0] = static_cast<uint32_t>(topology);
}

void DeferredContext::SetShader(ShaderStage stage, Shader* shader) {
    list_->Add(CommandKind::kSetShader).stage = static_cast<uint16_t>(stage);
    list_->AddObject(shader);
}

template <class T>
static void RecordSlots(CommandList& list, CommandKind kind, ShaderStage stage, uint32_t startSlot,
                        uint32_t count, uint32_t slotCount, T* const* objects) {
    count = std::min(count, slotCount - std::min(startSlot, slotCount));
    Command& command = list.Add(kind);
    command.stage = static_cast<uint16_t>(stage);
    command.args[0] = startSlot;
    command.args[1] = count;
    for (uint32_t i = 0; i < count; ++i) list.AddObject(objects != nullptr ? objects[i] : nullptr);
}

void DeferredContext::SetConstantBuffers(ShaderStage stage, uint32_t startSlot, uint32_t count,
                                         Buffer* const* buffers) {
    RecordSlots(*list_, CommandKind::kSetConstantBuffers, stage, startSlot, count,
                kConstantBufferSlots, buffers);
}

void DeferredContext::SetShaderResources(ShaderStage stage, uint32_t startSlot, uint32_t count,
                                         ShaderResourceView* const* views) {
    RecordSlots(*list_, CommandKind::kSetShaderResources, stage, startSlot, count,
                kShaderResourceSlots, views);
}

void DeferredContext::SetSamplers(ShaderStage stage, uint32_t startSlot, uint32_t count,
                                  SamplerState* const* samplers) {
    RecordSlots(*list_, CommandKind::kSetSamplers, stage, startSlot, count, kSamplerSlots, samplers);
}

void DeferredContext::SetRasterizerState(RasterizerState* state) {
    list_->Add(CommandKind::kSetRasterizerState);
    list_->AddObject(state);
}

void DeferredContext::SetViewports(uint32_t count, const Viewport* viewports) {
    count = std::min(count, kViewportSlots);
    list_->Add(CommandKind::kSetViewports).args[0] = count;
    list_->AddData(viewports, count * static_cast<uint32_t>(sizeof(Viewport)));
}

void DeferredContext::SetScissorRects(uint32_t count, const Rect* rects) {
    count = std::min(count, kViewportSlots);
    list_->Add(CommandKind::kSetScissorRects).args[0] = count;
    list_->AddData(rects, count * static_cast<uint32_t>(sizeof(Rect)));
}

void DeferredContext::SetBlendState(BlendState* state, const float blendFactor[4], uint32_t sampleMask) {
    Command& command = list_->Add(CommandKind::kSetBlendState);
    command.args[0] = sampleMask;
    for (int i = 0; i < 4; ++i) command.args[1 + i] = FloatBits(blendFactor != nullptr ? blendFactor[i] : 1.0f);
    list_->AddObject(state);
}

void DeferredContext::SetDepthStencilState(DepthStencilState* state, uint32_t stencilRef) {
    list_->Add(CommandKind::kSetDepthStencilState).args[0] = stencilRef;
    list_->AddObject(state);
}

void DeferredContext::SetRenderTargets(uint32_t count, RenderTargetView* const* views,
                                       DepthStencilView* depthView) {
    count = std::min(count, kMaxRenderTargets);
    list_->Add(CommandKind::kSetRenderTargets).args[0] = count;
    list_->AddObject(depthView);
    for (uint32_t i = 0; i < count; ++i) list_->AddObject(views != nullptr ? views[i] : nullptr);
}

void DeferredContext::SetRenderTargetsAndUnorderedAccessViews(
    uint32_t count, RenderTargetView* const* views, DepthStencilView* depthView, uint32_t uavStart,
    uint32_t uavCount, UnorderedAccessView* const* uavs, const uint32_t* initialCounts) {
    count = std::min(count, kMaxRenderTargets);
    uavCount = std::min(uavCount, kUnorderedAccessSlots);
    Command& command = list_->Add(CommandKind::kSetRenderTargetsAndUavs);
    command.args[0] = count;
    command.args[1] = uavStart;
    command.args[2] = uavCount;
    list_->AddObject(depthView);
    for (uint32_t i = 0; i < count; ++i) list_->AddObject(views != nullptr ? views[i] : nullptr);
    for (uint32_t i = 0; i < uavCount; ++i) {
        list_->AddObject(uavs != nullptr ? uavs[i] : nullptr);
        const uint32_t initial = initialCounts != nullptr ? initialCounts[i] : 0xFFFFFFFFu;
        list_->AddData(&initial, sizeof(initial));
    }
}

void DeferredContext::SetComputeUnorderedAccessViews(uint32_t startSlot, uint32_t count,
                                                     UnorderedAccessView* const* uavs,
                                                     const uint32_t* initialCounts) {
    count = std::min(count, kUnorderedAccessSlots);
    Command& command = list_->Add(CommandKind::kSetComputeUavs);
    command.args[0] = startSlot;
    command.args[1] = count;
    for (uint32_t i = 0; i < count; ++i) {
        list_->AddObject(uavs != nullptr ? uavs[i] : nullptr);
        const uint32_t initial = initialCounts != nullptr ? initialCounts[i] : 0xFFFFFFFFu;
        list_->AddData(&initial, sizeof(initial));
    }
}

void DeferredContext::Draw(uint32_t vertexCount, uint32_t startVertex) {
    Command& command = list_->Add(CommandKind::kDraw);
    command.args[0] = vertexCount;
    command.args[1] = startVertex;
}

void DeferredContext::DrawIndexed(uint32_t indexCount, uint32_t startIndex, int32_t baseVertex) {
    Command& command = list_->Add(CommandKind::kDrawIndexed);
    command.args[0] = indexCount;
    command.args[1] = startIndex;
    command.args[2] = static_cast<uint32_t>(baseVertex);
}

void DeferredContext::DrawInstanced(uint32_t vertexCount, uint32_t instanceCount,
                                    uint32_t startVertex, uint32_t startInstance) {
    Command& command = list_->Add(CommandKind::kDrawInstanced);
    command.args[0] = vertexCount;
    command.args[1] = instanceCount;
    command.args[2] = startVertex;
    command.args[3] = startInstance;
}

void DeferredContext::DrawIndexedInstanced(uint32_t indexCount, uint32_t instanceCount,
                                           uint32_t startIndex, int32_t baseVertex,
                                           uint32_t startInstance) {
    Command& command = list_->Add(CommandKind::kDrawIndexedInstanced);
    command.args[0] = indexCount;
    command.args[1] = instanceCount;
    command.args[2] = startIndex;
    command.args[3] = static_cast<uint32_t>(baseVertex);
    command.args[4] = startInstance;
}

void DeferredContext::DrawIndexedInstancedIndirect(Buffer* arguments, uint32_t offset) {
    list_->Add(CommandKind::kDrawIndexedInstancedIndirect).args[0] = offset;
    list_->AddObject(arguments);
}

void DeferredContext::DrawInstancedIndirect(Buffer* arguments, uint32_t offset) {
    list_->Add(CommandKind::kDrawInstancedIndirect).args[0] = offset;
    list_->AddObject(arguments);
}

void DeferredContext::Dispatch(uint32_t x, uint32_t y, uint32_t z) {
    Command& command = list_->Add(CommandKind::kDispatch);
    command.args[0] = x;
    command.args[1] = y;
    command.args[2] = z;
}

void DeferredContext::ClearRenderTargetView(RenderTargetView* view, const float color[4]) {
    Command& command = list_->Add(CommandKind::kClearRenderTarget);
    for (int i = 0; i < 4; ++i) command.args[i] = FloatBits(color[i]);
    list_->AddObject(view);
}

void DeferredContext::ClearDepthStencilView(DepthStencilView* view, uint32_t flags, float depth,
                                            uint8_t stencil) {
    Command& command = list_->Add(CommandKind::kClearDepthStencil);
    command.args[0] = flags;
    command.args[1] = FloatBits(depth);
    command.args[2] = stencil;
    list_->AddObject(view);
}

void DeferredContext::ClearUnorderedAccessViewUint(UnorderedAccessView* view, const uint32_t values[4]) {
    Command& command = list_->Add(CommandKind::kClearUavUint);
    std::copy(values, values + 4, command.args);
    list_->AddObject(view);
}

void DeferredContext::CopyResource(Resource* destination, Resource* source) {
    list_->Add(CommandKind::kCopyResource);
    list_->AddObject(destination);
    list_->AddObject(source);
}

void DeferredContext::CopySubresourceRegion(Resource* destination, uint32_t destinationSubresource,
                                            uint32_t x, uint32_t y, uint32_t z, Resource* source,
                                            uint32_t sourceSubresource, const Box* box) {
    Command& command = list_->Add(CommandKind::kCopySubresourceRegion);
    command.args[0] = destinationSubresource;
    command.args[1] = x;
    command.args[2] = y;
    command.args[3] = z;
    command.args[4] = sourceSubresource;
    list_->AddObject(destination);
    list_->AddObject(source);
    if (box != nullptr) list_->AddData(box, sizeof(Box));
}

void DeferredContext::ResolveSubresource(Resource* destination, uint32_t destinationSubresource,
                                         Resource* source, uint32_t sourceSubresource, Format format) {
    Command& command = list_->Add(CommandKind::kResolveSubresource);
    command.args[0] = destinationSubresource;
    command.args[1] = sourceSubresource;
    command.args[2] = format;
    list_->AddObject(destination);
    list_->AddObject(source);
}

// The bytes an update reads: rows of the box (or of the whole subresource) at the caller's
// pitches.
static uint64_t UpdateSize(const Resource* resource, uint32_t subresource, const Box* box,
                           uint32_t rowPitch, uint32_t depthPitch) {
    if (resource->GetKind() == ObjectKind::kBuffer) {
        const auto* buffer = static_cast<const Buffer*>(resource);
        return box != nullptr ? box->right - std::min(box->left, box->right) : buffer->GetDesc().byteWidth;
    }
    const auto* texture = static_cast<const Texture*>(resource);
    const TextureDesc& desc = texture->GetDesc();
    const uint32_t mip = subresource % std::max(desc.mipLevels, 1u);
    const uint32_t width = box != nullptr ? box->right - std::min(box->left, box->right) : texture->MipWidth(mip);
    const uint32_t height = box != nullptr ? box->bottom - std::min(box->top, box->bottom) : texture->MipHeight(mip);
    const uint32_t depth = box != nullptr ? box->back - std::min(box->front, box->back) : texture->MipDepth(mip);
    const uint32_t rows = RowCount(desc.format, height);
    if (rows == 0 || depth == 0) return 0;
    const uint64_t lastRow = RowPitch(desc.format, width);
    return static_cast<uint64_t>(depth - 1) * depthPitch + static_cast<uint64_t>(rows - 1) * rowPitch + lastRow;
}

void DeferredContext::UpdateSubresource(Resource* destination, uint32_t subresource, const Box* box,
                                        const void* data, uint32_t rowPitch, uint32_t depthPitch) {
    if (destination == nullptr || data == nullptr) return;
    const uint64_t size = UpdateSize(destination, subresource, box, rowPitch, depthPitch);
    if (size > 0xFFFFFFFFu) return;
    Command& command = list_->Add(CommandKind::kUpdateSubresource);
    command.args[0] = subresource;
    command.args[1] = rowPitch;
    command.args[2] = depthPitch;
    command.args[3] = box != nullptr ? 1 : 0;
    list_->AddObject(destination);
    if (box != nullptr) list_->AddData(box, sizeof(Box));
    list_->AddData(data, static_cast<uint32_t>(size));
}

int32_t DeferredContext::Map(Resource* resource, uint32_t subresource, MapMode mode, uint32_t flags,
                             MappedSubresource* mapped) {
    (void)flags;
    if (resource == nullptr || mapped == nullptr || resource->GetKind() != ObjectKind::kBuffer ||
        subresource != 0 || (mode != MapMode::kWriteDiscard && mode != MapMode::kWriteNoOverwrite)) {
        return kErrorInvalidArgument;
    }
    const auto* buffer = static_cast<const Buffer*>(resource);
    if (buffer->GetDesc().usage != Usage::kDynamic) return kErrorInvalidArgument;
    PendingMap& pending = pendingMaps_.emplace_back();
    pending.resource = resource;
    pending.subresource = subresource;
    pending.mode = mode;
    if (!spareBytes_.empty()) {
        pending.bytes = std::move(spareBytes_.back());
        spareBytes_.pop_back();
    }
    pending.bytes.assign(buffer->GetDesc().byteWidth, 0);
    // A write without overwrite keeps what the buffer holds, which a recording cannot see:
    // only the bytes of this map are written back, over the whole range.
    mapped->data = pending.bytes.data();
    mapped->rowPitch = buffer->GetDesc().byteWidth;
    mapped->depthPitch = buffer->GetDesc().byteWidth;
    return kOk;
}

void DeferredContext::Unmap(Resource* resource, uint32_t subresource) {
    for (auto it = pendingMaps_.begin(); it != pendingMaps_.end(); ++it) {
        if (it->resource != resource || it->subresource != subresource) continue;
        Command& command = list_->Add(CommandKind::kWriteMapped);
        command.args[0] = subresource;
        command.args[1] = static_cast<uint32_t>(it->mode);
        list_->AddObject(resource);
        list_->AddData(it->bytes.data(), static_cast<uint32_t>(it->bytes.size()));
        KeepSpareBytes(it->bytes);
        pendingMaps_.erase(it);
        return;
    }
}

// Map storage is kept for the next maps, so that recording frame after frame allocates
// nothing once the buffers have been mapped at their sizes.
void DeferredContext::KeepSpareBytes(std::vector<uint8_t>& bytes) {
    if (bytes.capacity() != 0) spareBytes_.push_back(std::move(bytes));
    bytes = std::vector<uint8_t>();
}

void DeferredContext::GenerateMips(ShaderResourceView* view) {
    list_->Add(CommandKind::kGenerateMips);
    list_->AddObject(view);
}

void DeferredContext::Begin(Query* query) {
    list_->Add(CommandKind::kBegin);
    list_->AddObject(query);
}

void DeferredContext::End(Query* query) {
    list_->Add(CommandKind::kEnd);
    list_->AddObject(query);
}

int32_t DeferredContext::GetData(Query* query, void* data, uint32_t size, uint32_t flags) {
    (void)query;
    (void)data;
    (void)size;
    (void)flags;
    return kErrorInvalidArgument;
}

void DeferredContext::SetPredication(Query* predicate, bool value) {
    list_->Add(CommandKind::kSetPredication).args[0] = value ? 1 : 0;
    list_->AddObject(predicate);
}

void DeferredContext::ClearState() { list_->Add(CommandKind::kClearState); }

int32_t DeferredContext::FinishCommandList(bool restoreState, CommandList** list) {
    (void)restoreState;
    if (list == nullptr) return kErrorInvalidArgument;
    pool_->NoteRecorded(*list_);
    CommandList* finished = CommandListPool::Take(pool_);
    std::swap(finished, list_);
    for (PendingMap& pending : pendingMaps_) KeepSpareBytes(pending.bytes);
    pendingMaps_.clear();
    // The next recording starts from the default state, as a new deferred context does.
    *list = finished;
    return kOk;
}

void DeferredContext::ExecuteCommandList(CommandList* list, bool restoreState) {
    (void)list;
    (void)restoreState;
}

}  // namespace platform::gpu
