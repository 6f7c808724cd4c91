#include "engine/core/memory/thread_temp_allocator.h"

#include <cstring>
#include <new>

#include "engine/core/thread/tls_slot.h"

namespace rk::fnd {
namespace {

constexpr uint64_t kAreaAlignment = 16;
constexpr uint64_t kBlockGranule = 16;
constexpr uint64_t kHeaderSize = 16;
// Larger alignments would let one block's padding eat most of a thread's area.
constexpr uint64_t kMaxBlockAlignment = 4096;
constexpr uint64_t kMaxCapacity = 0xFFFFFFFFu;
constexpr uint64_t kObjectSize =
    (sizeof(ThreadTempAllocator) + kAreaAlignment - 1) & ~(kAreaAlignment - 1);

uint32_t ReadWord(const uint8_t* at) {
    uint32_t value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

void WriteWord(uint8_t* at, uint32_t value) { std::memcpy(at, &value, sizeof(value)); }

// The process-wide slot that binds each thread to its temporary allocator. It exists from
// before main (see below) until static destruction.
class TempAllocatorSlot {
public:
    TempAllocatorSlot() : slot_(qel::fnd::AllocTlsSlot()) {}
    ~TempAllocatorSlot() { qel::fnd::FreeTlsSlot(slot_); }
    uint32_t Get() const { return slot_; }

private:
    uint32_t slot_;
};

uint32_t Slot() {
    static const TempAllocatorSlot slot;
    return slot.Get();
}

// Allocates the slot during static initialisation, before any thread but the first exists.
const uint32_t g_slotAtStart = Slot();

ThreadTempAllocator* Current() {
    return static_cast<ThreadTempAllocator*>(qel::fnd::GetTlsValue(Slot()));
}

}  // namespace

ThreadTempAllocator::ThreadTempAllocator(uint8_t* buffer, uint32_t capacity,
                                         qel::fnd::IAllocator* parent)
    : buffer_(buffer), capacity_(capacity), parent_(parent) {}

ThreadTempAllocator* ThreadTempAllocator::Create(qel::fnd::IAllocator* parent, uint64_t size) {
    // The capacity is a 32-bit word; a larger area could not be addressed by its blocks.
    if (parent == nullptr || size > kMaxCapacity) {
        return nullptr;
    }
    const uint64_t area = (size + kAreaAlignment - 1) & ~(kAreaAlignment - 1);
    void* memory = parent->Alloc(kObjectSize + area, static_cast<int32_t>(kAreaAlignment));
    if (memory == nullptr) {
        return nullptr;
    }
    auto* buffer = static_cast<uint8_t*>(memory) + kObjectSize;
    return new (memory) ThreadTempAllocator(buffer, static_cast<uint32_t>(size), parent);
}

void ThreadTempAllocator::Destroy(ThreadTempAllocator* allocator) {
    if (allocator == nullptr) {
        return;
    }
    qel::fnd::IAllocator* parent = allocator->parent_;
    allocator->~ThreadTempAllocator();
    parent->Free(allocator);
}

void* ThreadTempAllocator::Alloc(uint64_t size, int32_t alignment) {
    // Sizes are checked in 64 bits: a request near 4 GiB must fail, not wrap into a small
    // block.
    if (size > capacity_) {
        return nullptr;
    }
    // A negative alignment asks for the back, which this stack does not have: only the
    // amount counts. The frame's padding sits before its header, and the header records
    // it so that a free finds the frame's start again.
    const uint64_t wanted = alignment < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(alignment))
                                          : static_cast<uint64_t>(alignment);
    if (wanted > kMaxBlockAlignment || (wanted & (wanted - 1)) != 0) {
        return nullptr;
    }
    const uint64_t blockAlignment = wanted < kBlockGranule ? kBlockGranule : wanted;
    const uintptr_t firstBlock = reinterpret_cast<uintptr_t>(buffer_ + top_) + kHeaderSize;
    const uint64_t padding = (blockAlignment - firstBlock % blockAlignment) % blockAlignment;
    const uint64_t rounded = (size + kBlockGranule - 1) & ~(kBlockGranule - 1);
    const uint64_t total = padding + rounded + kFrameSize;
    if (top_ + total > capacity_) {
        return nullptr;
    }
    uint8_t* header = buffer_ + top_ + padding;
    WriteWord(header, static_cast<uint32_t>(total));
    WriteWord(header + 4, kHeaderMagic);
    WriteWord(header + 8, static_cast<uint32_t>(padding));
    uint8_t* footer = header + kHeaderSize + rounded;
    WriteWord(footer, static_cast<uint32_t>(total));
    WriteWord(footer + 4, kFooterInUse);
    top_ += total;
    return header + kHeaderSize;
}

void ThreadTempAllocator::Free(void* block) {
    if (block == nullptr) {
        return;
    }
    uint8_t* header = static_cast<uint8_t*>(block) - kHeaderSize;
    const uint32_t total = ReadWord(header);
    uint8_t* frame = header - ReadWord(header + 8);
    const auto offset = static_cast<uint32_t>(frame - buffer_);
    if (static_cast<uint64_t>(offset) + total != top_) {
        // Not the topmost block: mark it free; its space comes back once the blocks above go.
        WriteWord(frame + total - 12, total);
        return;
    }
    top_ = offset;
    while (top_ != 0) {
        const uint32_t size = ReadWord(buffer_ + top_ - 16);
        const uint32_t state = ReadWord(buffer_ + top_ - 12);
        if (size != state) {
            break;
        }
        top_ -= size;
    }
}

qel::fnd::IAllocator* GetTempAllocator() { return Current(); }

bool CreateThreadTempAllocatorFrom(AllocatorHolder* holder, uint64_t size) {
    if (Current() != nullptr || holder == nullptr) {
        return false;
    }
    ThreadTempAllocator* allocator = ThreadTempAllocator::Create(*holder, size);
    if (allocator == nullptr) {
        return false;
    }
    if (!qel::fnd::SetTlsValue(Slot(), allocator)) {
        ThreadTempAllocator::Destroy(allocator);
        return false;
    }
    return true;
}

bool CreateThreadTempAllocator(uint64_t size) {
    return CreateThreadTempAllocatorFrom(GetGlobalAllocatorHolder(), size);
}

void DestroyThreadTempAllocator() {
    ThreadTempAllocator* allocator = Current();
    if (allocator == nullptr) {
        return;
    }
    ThreadTempAllocator::Destroy(allocator);
    qel::fnd::SetTlsValue(Slot(), nullptr);
}

}  // namespace rk::fnd
