#pragma once
#include <cstddef>
#include <cstdint>
#include <new>

namespace qel::fnd {
class IAllocator;
}

namespace rk::fnd {

// Flags of the deleting destructor (`BaseObject::DeleteObject`).
inline constexpr uint32_t kDeleteFree = 1u;         // give the storage back afterwards
inline constexpr uint32_t kDeleteKeepStorage = 4u;  // with kDeleteFree: destroy only

// Root of every engine object: remembers the allocator that gave the object its storage
// so that deletion gives it back to the same allocator. Objects whose storage nobody
// allocated for them (stack, member, static, placed in memory of another owner) keep a
// null allocator and are destroyed by their owner with the destructor alone.
//
// Objects are made through the class-level operator new forms below:
//   new (allocator) Foo(...)                     storage from `allocator`, counted, on
//                                                Foo's alignment when that exceeds 32
//   new (address) Foo(...)                       placed, not owned
//   new (address, allocator, sizeof(Foo)) Foo()  placed in storage taken from `allocator`
// The allocator and size word those forms record are picked up by the constructors of
// this class and of `ReferencedObject`, so a constructor that takes no allocator still
// yields an object that knows where its storage came from.
class BaseObject {
public:
    // The alignment of storage made by `new (allocator)` for ordinarily aligned types.
    static constexpr uint64_t kDefaultObjectAlignment = 32;

    // Storage of `size` bytes, aligned to `alignment` (at least 32), from `allocator`; null
    // when it has none.
    [[nodiscard]] static void* NewWithAllocator(
        uint64_t size, qel::fnd::IAllocator* allocator,
        uint64_t alignment = kDefaultObjectAlignment) noexcept;
    // Placement for storage the object will not own.
    static void* NewInPlace(uint64_t size, void* address) noexcept;
    // Placement for storage already taken from `allocator`; `sizeWord` is the object's
    // byte size (0xFFFFFFFF when the constructor is handed the allocator as well).
    static void* NewInPlaceWithAllocator(uint64_t size, void* address,
                                         qel::fnd::IAllocator* allocator,
                                         uint32_t sizeWord) noexcept;

    static void* operator new(std::size_t size, qel::fnd::IAllocator* allocator) noexcept {
        return NewWithAllocator(size, allocator);
    }
    // Chosen by the language for types aligned beyond the default new alignment, so a
    // cache-line-aligned object is not placed on the 32-byte default.
    static void* operator new(std::size_t size, std::align_val_t alignment,
                              qel::fnd::IAllocator* allocator) noexcept {
        return NewWithAllocator(size, allocator, static_cast<uint64_t>(alignment));
    }
    static void* operator new(std::size_t size, void* address) noexcept {
        return NewInPlace(size, address);
    }
    static void* operator new(std::size_t size, void* address, qel::fnd::IAllocator* allocator,
                              uint32_t sizeWord) noexcept {
        return NewInPlaceWithAllocator(size, address, allocator, sizeWord);
    }
    // Counterparts of the forms above; the language calls them only when a constructor
    // throws, which engine code does not.
    static void operator delete(void* block, qel::fnd::IAllocator* allocator) noexcept;
    static void operator delete(void* block, std::align_val_t,
                                qel::fnd::IAllocator* allocator) noexcept {
        operator delete(block, allocator);
    }
    static void operator delete(void*, void*) noexcept {}
    static void operator delete(void*, void*, qel::fnd::IAllocator*, uint32_t) noexcept {}
    // `delete object` is the deleting destructor with kDeleteFree.
    static void operator delete(BaseObject* object, std::destroying_delete_t) noexcept;

    BaseObject(const BaseObject&) = delete;
    BaseObject& operator=(const BaseObject&) = delete;
    virtual ~BaseObject();

    // The deleting destructor: runs the destructors of the whole object, then gives the
    // storage back to the recorded allocator when `flags` has kDeleteFree without
    // kDeleteKeepStorage. An object without an allocator is only destroyed.
    void DeleteObject(uint32_t flags) noexcept;

    [[nodiscard]] qel::fnd::IAllocator* GetAllocator() const { return allocator_; }

protected:
    BaseObject() noexcept;
    void SetAllocator(qel::fnd::IAllocator* allocator) { allocator_ = allocator; }

    // The size word recorded by the operator new that made the object at `self`, or 0
    // when none did. Read once by `ReferencedObject`'s constructor right after this
    // class's constructor ran.
    static uint32_t TakeRecordedSizeWord(const void* self) noexcept;

private:
    qel::fnd::IAllocator* allocator_;
};

}  // namespace rk::fnd
