#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

namespace rk::vadrel {

// Base of every renderer object shared between owners: an intrusive atomic reference
// count, and a destruction protocol that lets an object live inside memory owned by
// another object (a pool, an array): such an object reports that owner, which it keeps
// alive until it is gone itself.
//
// Instances are allocated from the renderer heap; creation operations return objects
// with count 0 and the caller takes the first reference.
class RefCountObject {
public:
    // Null when the renderer heap is exhausted; the constructor then does not run.
    static void* operator new(std::size_t size) noexcept;
    // Chosen by the language for types aligned beyond the default new alignment.
    static void* operator new(std::size_t size, std::align_val_t alignment) noexcept;
    static void* operator new(std::size_t, void* address) noexcept { return address; }
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, std::align_val_t) noexcept { operator delete(block); }
    static void operator delete(void*, void*) noexcept {}

    RefCountObject() = default;
    RefCountObject(const RefCountObject&) = delete;
    RefCountObject& operator=(const RefCountObject&) = delete;
    virtual ~RefCountObject() = default;

    void AddRef() noexcept { refCount_.fetch_add(1, std::memory_order_relaxed); }
    // The release of the last reference leaves the count at 1 and calls DestroyThis, so
    // an override may still keep the object when another thread took a reference
    // meanwhile. The count is never taken to 0 and back: a second thread that found the
    // object in a registry in that moment would see 1 as well and destroy it twice.
    void Release() noexcept;

    [[nodiscard]] uint32_t GetRefCount() const { return refCount_.load(std::memory_order_acquire); }

    // Called by the last Release with the count at 1. The default destroys the object in
    // place when it has a memory owner (releasing the owner afterwards), else destroys it
    // and frees its storage.
    virtual void DestroyThis();
    // The object whose memory this object lives in, or null.
    [[nodiscard]] virtual RefCountObject* GetMemoryOwner() { return nullptr; }

protected:
    // The deleting destructor: the whole object's destructors, then its storage back to
    // the renderer heap when `freeMemory` is set.
    void DeleteThis(bool freeMemory);
    // For destroy protocols: gives up the reference DestroyThis was called for when
    // another holder appeared meanwhile (count above 1) and returns true; returns false,
    // changing nothing, when the caller is still the only holder.
    [[nodiscard]] bool DropReferenceIfShared() noexcept;

private:
    std::atomic<uint32_t> refCount_{0};
};

// Keeps a counted reference; releases it when replaced or destroyed. A new value takes
// its reference before the old one is released, so assigning an object to itself is safe.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    explicit RefPtr(T* object) : object_(object) {
        if (object_) object_->AddRef();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr& operator=(const RefPtr& other) {
        Reset(other.object_);
        return *this;
    }
    ~RefPtr() {
        if (object_) object_->Release();
    }
    void Reset(T* object = nullptr) {
        if (object) object->AddRef();
        T* old = object_;
        object_ = object;
        if (old) old->Release();
    }
    [[nodiscard]] T* Get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

}  // namespace rk::vadrel
