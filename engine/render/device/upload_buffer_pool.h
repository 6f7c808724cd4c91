#pragma once
#include <cstdint>

#include "platform/gpu/gpu_device.h"
#include "platform/os/slist.h"

namespace rk::vadrel::ImplGpu {

// A constant buffer of a power-of-two size with a processor-side copy: jobs fill the copy
// while they build draw parameters, a context uploads the copies in one sweep.
struct UploadNode {
    platform::os::SListEntry link;  // first: the node is its own list entry
    uint64_t reserved;
    platform::gpu::Buffer* buffer;
    uint32_t byteSize;
    uint32_t sizeClass;
    // The data area of byteSize bytes follows the node.
    [[nodiscard]] uint8_t* Data() { return reinterpret_cast<uint8_t*>(this + 1); }
};

// What one job took: a lock-free list and the chain it flushed last.
struct UploadList {
    platform::os::SListHeader head{};
    UploadNode* flushed = nullptr;
    UploadList() { platform::os::InitializeSListHead(&head); }
};

// Recycles upload buffers by size class (128 bytes to 64 KB) over four frames: a node
// given back can be taken again in the three frames that follow and is destroyed by the
// frame step after those when nobody took it, so a steady frame creates nothing.
class UploadBufferPool {
public:
    static constexpr uint32_t kFrames = 4;
    static constexpr uint32_t kClasses = 10;
    static constexpr uint32_t kSmallestShift = 7;
    static constexpr uint32_t kLargestRequest = 1u << (kSmallestShift + kClasses - 1);

    UploadBufferPool();
    ~UploadBufferPool() { ReleaseUploads(); }
    UploadBufferPool(const UploadBufferPool&) = delete;
    UploadBufferPool& operator=(const UploadBufferPool&) = delete;

    // The size class of a request, or -1 above 64 KB.
    [[nodiscard]] static int32_t SizeClassOf(uint32_t size);
    // A zeroed data area of at least `size` bytes on the list, its buffer in `buffer`; null
    // when the request is larger than a class or the device refuses a new buffer.
    [[nodiscard]] void* AllocateUploadData(UploadList& list, platform::gpu::Device& device,
                                           platform::gpu::Buffer** buffer, uint32_t size);
    // Uploads every node of the list and keeps the chain for ReturnUploads.
    static void FlushUploads(UploadList& list, platform::gpu::DeviceContext& context);
    void ReturnUploads(UploadList& list);
    void AdvanceUploadFrame();
    void ReleaseUploads();
    [[nodiscard]] uint32_t GetFrame() const { return frame_; }

private:
    [[nodiscard]] platform::os::SListHeader& List(uint32_t frame, uint32_t sizeClass) {
        return lists_[frame % kFrames + kFrames * sizeClass];
    }
    static void Destroy(UploadNode* node);

    platform::os::SListHeader lists_[kFrames * kClasses];
    uint32_t frame_ = 0;
};

}  // namespace rk::vadrel::ImplGpu
