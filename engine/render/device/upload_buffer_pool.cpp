#include "engine/render/device/upload_buffer_pool.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "engine/render/base/render_allocator.h"

namespace rk::vadrel::ImplGpu {

namespace gpu = platform::gpu;
namespace os = platform::os;

UploadBufferPool::UploadBufferPool() {
    for (os::SListHeader& list : lists_) os::InitializeSListHead(&list);
}

int32_t UploadBufferPool::SizeClassOf(uint32_t size) {
    if (size > kLargestRequest) return -1;
    const uint32_t shift = std::max<uint32_t>(std::bit_width(std::max(size, 1u) - 1), kSmallestShift);
    return static_cast<int32_t>(shift - kSmallestShift);
}

void UploadBufferPool::Destroy(UploadNode* node) {
    gpu::ReleaseObject(node->buffer);
    node->~UploadNode();
    Free(node);
}

void* UploadBufferPool::AllocateUploadData(UploadList& list, gpu::Device& device, gpu::Buffer** buffer,
                                           uint32_t size) {
    *buffer = nullptr;
    const int32_t sizeClass = SizeClassOf(size);
    if (sizeClass < 0) return nullptr;
    UploadNode* node = nullptr;
    for (uint32_t j = 0; j < 3 && node == nullptr; ++j) {
        node = reinterpret_cast<UploadNode*>(os::InterlockedPopEntrySList(&List(frame_ + j, static_cast<uint32_t>(sizeClass))));
    }
    if (node == nullptr) {
        const uint32_t bytes = 1u << (kSmallestShift + static_cast<uint32_t>(sizeClass));
        gpu::BufferDesc desc;
        desc.byteWidth = bytes;
        desc.bindFlags = gpu::kBindConstantBuffer;
        gpu::Buffer* made = nullptr;
        if (!gpu::IsOk(device.CreateBuffer(desc, nullptr, &made))) return nullptr;
        void* memory = AllocateAligned(sizeof(UploadNode) + bytes, 16);
        if (memory == nullptr) {
            made->Release();
            return nullptr;
        }
        node = new (memory) UploadNode{{nullptr}, 0, made, bytes, static_cast<uint32_t>(sizeClass)};
    }
    os::InterlockedPushEntrySList(&list.head, &node->link);
    std::memset(node->Data(), 0, node->byteSize);
    *buffer = node->buffer;
    return node->Data();
}

void UploadBufferPool::FlushUploads(UploadList& list, gpu::DeviceContext& context) {
    auto* node = reinterpret_cast<UploadNode*>(os::InterlockedFlushSList(&list.head));
    list.flushed = node;
    for (; node != nullptr; node = reinterpret_cast<UploadNode*>(node->link.next)) {
        context.UpdateSubresource(node->buffer, 0, nullptr, node->Data(), 0, 0);
    }
}

void UploadBufferPool::ReturnUploads(UploadList& list) {
    UploadNode* node = list.flushed;
    list.flushed = nullptr;
    while (node != nullptr) {
        auto* next = reinterpret_cast<UploadNode*>(node->link.next);
        os::InterlockedPushEntrySList(&List(frame_ + kFrames - 1, node->sizeClass), &node->link);
        node = next;
    }
}

void UploadBufferPool::AdvanceUploadFrame() {
    for (uint32_t sizeClass = 0; sizeClass < kClasses; ++sizeClass) {
        while (auto* entry = os::InterlockedPopEntrySList(&List(frame_, sizeClass))) {
            Destroy(reinterpret_cast<UploadNode*>(entry));
        }
    }
    frame_ = (frame_ + 1) % kFrames;
}

void UploadBufferPool::ReleaseUploads() {
    for (os::SListHeader& list : lists_) {
        while (auto* entry = os::InterlockedPopEntrySList(&list)) Destroy(reinterpret_cast<UploadNode*>(entry));
    }
}

}  // namespace rk::vadrel::ImplGpu
