#include "engine/resource/resource/managed_resource.h"

#include "engine/core/string/basic_string.h"
#include "engine/resource/cache/file_buffer.h"
#include "engine/resource/container/bina_file.h"
#include "engine/resource/uri/path_util.h"

namespace rk::fnd {

ManagedResource::ManagedResource(qel::fnd::IAllocator* allocator)
    : ReferencedObject(allocator),
      name_(nullptr, allocator),
      directory_(nullptr, allocator),
      fileName_(nullptr, allocator) {}

ManagedResource::~ManagedResource() {
    if (owner_ != nullptr) {
        owner_->Release();
        owner_ = nullptr;
    }
}

void ManagedResource::SetOwner(ReferencedObject* owner) {
    if (owner != nullptr) {
        owner->AddRef();
    }
    if (owner_ != nullptr) {
        owner_->Release();
    }
    owner_ = owner;
}

void ManagedResource::FreeOwnedBuffer() {
    if (ownedBuffer_ != nullptr && dataAllocator_ != nullptr) {
        dataAllocator_->Free(ownedBuffer_);
    }
    ownedBuffer_ = nullptr;
}

ManagedResource* ManagedResource::CreateFromTypeInfo(qel::fnd::IAllocator* allocator, FileBuffer* buffer,
                                                     const char* name, const ResourceTypeInfo* type) {
    if (type == nullptr || type->create == nullptr) {
        return nullptr;
    }
    ManagedResource* resource = type->create(allocator);
    if (resource == nullptr) {
        return nullptr;
    }
    resource->SetName(name);
    resource->type_ = type;
    if (buffer != nullptr) {
        qel::ut::BasicString path(allocator);
        qel::ut::BasicString part(allocator);
        if (buffer->GetPath().GetPath(&path)) {
            if (GetFileStem(path.GetCString(), &part)) {
                resource->SetFileName(part.GetCString());
            }
            if (::rk::fnd::GetDirectory(path.GetCString(), &part)) {
                resource->SetDirectory(part.GetCString());
            }
        }
    }
    resource->dataAllocator_ = nullptr;
    resource->ownedBuffer_ = nullptr;
    if (buffer == nullptr) {
        return resource;
    }
    resource->SetOwner(buffer);
    resource->size_ = buffer->GetSize();
    resource->data_ = buffer->GetData();
    resource->dataAllocator_ = buffer->GetDataAllocator();
    if (type->IsBina()) {
        const BinaFile bina(resource->data_, resource->size_);
        if (bina.IsValid()) {
            // The size follows the data: a reader that looks at the block must not be told
            // it runs on for the length of the whole file.
            if (void* block = bina.GetDataBlock(-1); block != nullptr) {
                resource->data_ = block;
                resource->size_ = bina.GetDataSize(-1);
            }
        }
    }
    return resource;
}

ManagedResource* ManagedResource::CreateSimple(const ResourceTypeInfo* type, const char* name,
                                               qel::fnd::IAllocator* allocator) {
    if (type == nullptr || type->create == nullptr) {
        return nullptr;
    }
    ManagedResource* resource = type->create(allocator);
    if (resource == nullptr) {
        return nullptr;
    }
    resource->SetName(name);
    resource->type_ = type;
    resource->dataAllocator_ = allocator;
    return resource;
}

}  // namespace rk::fnd
