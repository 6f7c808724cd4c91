#include "engine/core/object/base_object.h"

#include <climits>

#include "engine/core/memory/allocator.h"

namespace rk::fnd {
namespace {

// What an operator new form recorded for storage whose constructor has not run yet. The
// record is taken by the first engine object constructed inside the storage, which is the
// object's own base: bases are constructed before members. Records are kept per thread
// and matched newest first, so nested new-expressions (an argument that itself makes an
// object) each find their own storage.
struct PendingStorage {
    const char* begin;
    const char* end;
    qel::fnd::IAllocator* allocator;
    uint32_t sizeWord;
};

constexpr uint32_t kMaxPending = 16;
thread_local PendingStorage tPending[kMaxPending];
thread_local uint32_t tPendingCount = 0;

// Handed from BaseObject's constructor to ReferencedObject's, which runs right after it.
thread_local const void* tTakenAddress = nullptr;
thread_local uint32_t tTakenSizeWord = 0;

bool RecordPending(void* address, uint64_t size, qel::fnd::IAllocator* allocator,
                   uint32_t sizeWord) {
    if (tPendingCount == kMaxPending) {
        return false;
    }
    const char* begin = static_cast<const char*>(address);
    tPending[tPendingCount++] = {begin, begin + (size == 0 ? 1 : size), allocator, sizeWord};
    return true;
}

}  // namespace

void* BaseObject::NewWithAllocator(uint64_t size, qel::fnd::IAllocator* allocator,
                                   uint64_t alignment) noexcept {
    if (allocator == nullptr || alignment > uint64_t{INT32_MAX}) {
        return nullptr;
    }
    if (alignment < kDefaultObjectAlignment) {
        alignment = kDefaultObjectAlignment;
    }
    void* storage = allocator->Alloc(size, static_cast<int32_t>(alignment));
    if (storage == nullptr) {
        return nullptr;
    }
    if (!RecordPending(storage, size, allocator, static_cast<uint32_t>(size))) {
        allocator->Free(storage);
        return nullptr;
    }
    return storage;
}

void* BaseObject::NewInPlace(uint64_t size, void* address) noexcept {
    if (address != nullptr) {
        // An unowned placement needs no record, but one keeps an enclosing record from
        // being taken by an object placed inside that storage.
        (void)RecordPending(address, size, nullptr, 0);
    }
    return address;
}

void* BaseObject::NewInPlaceWithAllocator(uint64_t size, void* address,
                                          qel::fnd::IAllocator* allocator,
                                          uint32_t sizeWord) noexcept {
    if (address == nullptr) {
        return nullptr;
    }
    if (!RecordPending(address, size, allocator, sizeWord)) {
        return nullptr;
    }
    return address;
}

void BaseObject::operator delete(void* block, qel::fnd::IAllocator* allocator) noexcept {
    if (allocator != nullptr) {
        allocator->Free(block);
    }
}

void BaseObject::operator delete(BaseObject* object, std::destroying_delete_t) noexcept {
    object->DeleteObject(kDeleteFree);
}

BaseObject::BaseObject() noexcept : allocator_(nullptr) {
    tTakenAddress = nullptr;
    tTakenSizeWord = 0;
    const char* self = reinterpret_cast<const char*>(this);
    for (uint32_t i = tPendingCount; i > 0; --i) {
        PendingStorage& p = tPending[i - 1];
        if (self >= p.begin && self < p.end) {
            allocator_ = p.allocator;
            tTakenAddress = this;
            tTakenSizeWord = p.sizeWord;
            for (uint32_t j = i; j < tPendingCount; ++j) {
                tPending[j - 1] = tPending[j];
            }
            --tPendingCount;
            break;
        }
    }
}

BaseObject::~BaseObject() = default;

uint32_t BaseObject::TakeRecordedSizeWord(const void* self) noexcept {
    if (tTakenAddress != self) {
        return 0;
    }
    tTakenAddress = nullptr;
    return tTakenSizeWord;
}

void BaseObject::DeleteObject(uint32_t flags) noexcept {
    // The storage starts at the most derived object, which need not be this base.
    void* storage = dynamic_cast<void*>(this);
    qel::fnd::IAllocator* allocator = allocator_;
    this->~BaseObject();
    if ((flags & kDeleteFree) == 0 || (flags & kDeleteKeepStorage) != 0) {
        return;
    }
    if (allocator != nullptr) {
        allocator->Free(storage);
    }
}

}  // namespace rk::fnd
