#include "engine/core/message/message_holder_pool.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

namespace rk::fnd {
namespace {

// Every block starts with this record right before the address handed out.
struct BlockHeader {
    uint32_t sizeClass;  // kUnpooled for a block that goes straight back to the parent
    uint32_t offset;     // from the parent's block to the address handed out
    uint64_t reserved;
};
static_assert(sizeof(BlockHeader) == 16);
static_assert(offsetof(BlockHeader, offset) == 4);

constexpr uint32_t kUnpooled = 0xFFFFFFFFu;
constexpr uint64_t kHeaderSize = sizeof(BlockHeader);
constexpr int32_t kHeaderAlignment = 16;

uint32_t SizeClassOf(uint64_t size) {
    uint32_t sizeClass = 0;
    for (uint64_t classSize = MessageHolderPool::kSmallestClass; classSize < size; classSize <<= 1) ++sizeClass;
    return sizeClass;
}

uint64_t ClassSize(uint32_t sizeClass) { return MessageHolderPool::kSmallestClass << sizeClass; }

BlockHeader* HeaderOf(void* block) { return reinterpret_cast<BlockHeader*>(static_cast<char*>(block) - kHeaderSize); }

}  // namespace

MessageHolderPool* MessageHolderPool::Create(qel::fnd::IAllocator* parent, uint32_t keptPerClass) {
    if (parent == nullptr) return nullptr;
    void* storage = parent->Alloc(sizeof(MessageHolderPool), alignof(MessageHolderPool));
    if (storage == nullptr) return nullptr;
    return new (storage) MessageHolderPool(parent, keptPerClass);
}

void* MessageHolderPool::Alloc(uint64_t size, int32_t alignment) {
    const uint64_t wanted = alignment < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(alignment)) : static_cast<uint64_t>(alignment);
    const bool pooled = size <= kLargestClass && wanted <= static_cast<uint64_t>(kHeaderAlignment);
    const uint32_t sizeClass = pooled ? SizeClassOf(size) : kUnpooled;
    std::unique_lock lock(mutex_);
    if (retired_) return nullptr;
    if (pooled && kept_[sizeClass] != nullptr) {
        FreeBlock* block = kept_[sizeClass];
        kept_[sizeClass] = block->next;
        --keptCount_[sizeClass];
        ++lent_;
        return block;
    }
    // Counted as lent before the lock is let go, so the pool cannot go while the parent
    // is asked.
    ++lent_;
    lock.unlock();
    // Room for the header before an address of the wanted alignment.
    const uint64_t offset = pooled || wanted < kHeaderSize ? kHeaderSize : wanted;
    const uint64_t payload = pooled ? ClassSize(sizeClass) : size;
    void* base = nullptr;
    if (payload <= UINT64_MAX - offset && offset <= UINT32_MAX) {
        const auto alignment = pooled ? kHeaderAlignment : static_cast<int32_t>(std::max<uint64_t>(wanted, kHeaderAlignment));
        base = parent_->Alloc(payload + offset, alignment);
    }
    if (base == nullptr) {
        lock.lock();
        --lent_;
        return nullptr;
    }
    void* block = static_cast<char*>(base) + offset;
    *HeaderOf(block) = BlockHeader{sizeClass, static_cast<uint32_t>(offset), 0};
    return block;
}

void MessageHolderPool::Free(void* block) {
    if (block == nullptr) return;
    BlockHeader* header = HeaderOf(block);
    const uint32_t sizeClass = header->sizeClass;
    void* base = static_cast<char*>(block) - header->offset;
    std::unique_lock lock(mutex_);
    --lent_;
    if (!retired_ && sizeClass < kClassCount && keptCount_[sizeClass] < keptPerClass_) {
        auto* kept = static_cast<FreeBlock*>(block);
        kept->next = kept_[sizeClass];
        kept_[sizeClass] = kept;
        ++keptCount_[sizeClass];
        return;
    }
    const bool last = retired_ && lent_ == 0;
    lock.unlock();
    parent_->Free(base);
    if (last) Destroy();
}

void MessageHolderPool::Retire() {
    std::unique_lock lock(mutex_);
    retired_ = true;
    ReleaseKeptLocked();
    const bool last = lent_ == 0;
    lock.unlock();
    if (last) Destroy();
}

void MessageHolderPool::ReleaseKeptLocked() {
    for (uint32_t sizeClass = 0; sizeClass < kClassCount; ++sizeClass) {
        while (FreeBlock* block = kept_[sizeClass]) {
            kept_[sizeClass] = block->next;
            parent_->Free(static_cast<char*>(static_cast<void*>(block)) - HeaderOf(block)->offset);
        }
        keptCount_[sizeClass] = 0;
    }
}

void MessageHolderPool::Destroy() {
    qel::fnd::IAllocator* parent = parent_;
    this->~MessageHolderPool();
    parent->Free(this);
}

uint64_t MessageHolderPool::LentBlocks() const {
    std::lock_guard lock(mutex_);
    return lent_;
}

uint64_t MessageHolderPool::KeptBlocks() const {
    std::lock_guard lock(mutex_);
    uint64_t kept = 0;
    for (uint32_t count : keptCount_) kept += count;
    return kept;
}

}  // namespace rk::fnd
