#include "engine/render/vadrel/scene/density_renderer.h"

namespace rk::vadrel {
namespace {

void ReleaseDensityObject(IRenderResource*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

// Frees a list's storage, not just its elements, so that a released renderer keeps nothing.
template <class T>
void FreeDensityList(std::vector<T>& list) {
    std::vector<T>().swap(list);
}

}  // namespace

DensityRenderer::DensityRenderer(ImplGpu::RenderingDeviceGpu* device, uint32_t batchCount)
    : device_(device), batchCount_(batchCount) {}

DensityRenderer::~DensityRenderer() { ReleaseResources(); }

void DensityRenderer::ReleaseResources() {
    for (BufferRecord& record : buffers_) {
        ReleaseDensityObject(record.view);
        ReleaseDensityObject(record.buffer);
        record.elementCount = 0;
    }
    FreeDensityList(instanceLists_);
    FreeDensityList(visibleLists_);
    FreeDensityList(pendingLists_);
    FreeDensityList(batchOffsets_);
    FreeDensityList(batchCounts_);
}

void DensityRenderer::AllocateFrameData() {
    if (batchOffsets_.empty()) batchOffsets_.assign(size_t{batchCount_} + 1, BatchRecord{});
    if (batchCounts_.empty()) batchCounts_.assign(batchCount_, BatchRecord{});
}

bool DensityRenderer::SetBuffer(uint32_t index, IRenderResource* buffer, IRenderResource* view,
                                uint32_t elementCount) {
    if (index >= kBufferRecordCount) return false;
    BufferRecord& record = buffers_[index];
    if (buffer != nullptr) buffer->AddRef();
    if (view != nullptr) view->AddRef();
    ReleaseDensityObject(record.view);
    ReleaseDensityObject(record.buffer);
    record.buffer = buffer;
    record.view = view;
    record.elementCount = elementCount;
    return true;
}

}  // namespace rk::vadrel
