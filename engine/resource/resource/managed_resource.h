#pragma once
#include <cstdint>

#include "engine/core/memory/allocator.h"
#include "engine/core/object/referenced_object.h"
#include "engine/core/string/dynamic_string.h"
#include "engine/resource/resource/resource_type_info.h"

namespace rk::fnd {

class FileBuffer;
class ResourceResolver;

// Base of every piece of loaded data. A resource is made through its class's type record,
// named, given its bytes (which it never copies) and then told to interpret them through
// OnLoad; its container or loader calls OnUnload before it lets go of the bytes.
class ManagedResource : public ReferencedObject {
public:
    explicit ManagedResource(qel::fnd::IAllocator* allocator);
    ~ManagedResource() override;

    // Creates through the record and names it; over a file buffer, also takes the buffer's
    // bytes (a reference to the buffer is held) and the directory and stem of its path, and
    // moves a BINA-flagged type's data to the container's first data block. OnLoad is left
    // to the caller.
    [[nodiscard]] static ManagedResource* CreateFromTypeInfo(qel::fnd::IAllocator* allocator,
                                                             FileBuffer* buffer, const char* name,
                                                             const ResourceTypeInfo* type);
    // Creates through the record with no bytes. Null for a null record.
    [[nodiscard]] static ManagedResource* CreateSimple(const ResourceTypeInfo* type, const char* name,
                                                       qel::fnd::IAllocator* allocator);

    // `context` is the owning table when a pack creates the resource, or the load operation.
    virtual void Load(void* data, uint64_t size, void* context) { OnLoad(data, size, context); }
    virtual void OnLoad(void* data, uint64_t size, void* context) = 0;
    virtual void OnUnload(void* data, uint64_t size) = 0;
    virtual void ResolveReferences(ResourceResolver* resolver) { (void)resolver; }
    // New bytes while the resource stays in use.
    virtual void OnReload(void* data, uint64_t size) {
        (void)data;
        (void)size;
    }

    [[nodiscard]] const char* GetName() const { return name_.GetCString(); }
    void SetName(const char* name) { name_.Assign(name); }
    [[nodiscard]] const char* GetDirectory() const { return directory_.GetCString(); }
    void SetDirectory(const char* directory) { directory_.Assign(directory); }
    [[nodiscard]] const char* GetFileName() const { return fileName_.GetCString(); }
    void SetFileName(const char* fileName) { fileName_.Assign(fileName); }
    [[nodiscard]] const ResourceTypeInfo* GetTypeInfo() const { return type_; }
    void SetTypeInfo(const ResourceTypeInfo* type) { type_ = type; }
    // The allocator of the bytes; a container frees the owned buffer through it.
    [[nodiscard]] qel::fnd::IAllocator* GetDataAllocator() const { return dataAllocator_; }
    void SetDataAllocator(qel::fnd::IAllocator* allocator) { dataAllocator_ = allocator; }
    [[nodiscard]] void* GetOwnedBuffer() const { return ownedBuffer_; }
    void SetOwnedBuffer(void* buffer) { ownedBuffer_ = buffer; }
    [[nodiscard]] void* GetData() const { return data_; }
    void SetData(void* data) { data_ = data; }
    [[nodiscard]] uint64_t GetSize() const { return size_; }
    void SetSize(uint64_t size) { size_ = size; }
    [[nodiscard]] ReferencedObject* GetOwner() const { return owner_; }
    // Holds one reference to the new owner and releases the previous one.
    void SetOwner(ReferencedObject* owner);

    // Frees the owned buffer through the data allocator and forgets it.
    void FreeOwnedBuffer();

private:
    qel::ut::DynamicString name_;
    qel::ut::DynamicString directory_;
    qel::ut::DynamicString fileName_;
    const ResourceTypeInfo* type_ = nullptr;
    qel::fnd::IAllocator* dataAllocator_ = nullptr;
    void* ownedBuffer_ = nullptr;
    void* data_ = nullptr;
    uint64_t size_ = 0;
    ReferencedObject* owner_ = nullptr;
};

// The create function of a resource class T constructed with its allocator.
template <class T>
ManagedResource* CreateResourceObject(qel::fnd::IAllocator* allocator) {
    if (allocator == nullptr) {
        return nullptr;
    }
    constexpr int32_t kAlignment = alignof(T) < 8 ? 8 : static_cast<int32_t>(alignof(T));
    void* storage = allocator->Alloc(sizeof(T), kAlignment);
    if (storage == nullptr) {
        return nullptr;
    }
    return new (storage, allocator, ReferencedObject::kSizeFromConstructor) T(allocator);
}

}  // namespace rk::fnd
