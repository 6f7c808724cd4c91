#include "engine/resource/load/create_packfile_command.h"

#include "engine/resource/cache/file_buffer.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/resource/managed_resource.h"

namespace rk::fnd {

const LoadCommandClass CreatePackfileCommand::ClassRecord{"CreatePackfileCommand", &LoadCommand::ClassRecord};

CreatePackfileCommand::CreatePackfileCommand(qel::fnd::IAllocator* allocator, FileBuffer* source, const char* name,
                                             qel::fnd::IAllocator* resourceAllocator)
    : LoadCommand(allocator, LoadCommandKind::kResource),
      source_(source),
      path_(allocator),
      name_(name, allocator),
      resourceAllocator_(resourceAllocator != nullptr ? resourceAllocator : allocator),
      type_(Packfile::GetTypeInfo()) {
    if (source_ != nullptr) {
        source_->AddRef();
    }
}

CreatePackfileCommand::~CreatePackfileCommand() {
    if (resource_ != nullptr) {
        resource_->Release();
    }
    if (source_ != nullptr) {
        source_->Release();
    }
}

ManagedResource* CreatePackfileCommand::TakeResource() {
    ManagedResource* resource = resource_;
    resource_ = nullptr;
    return resource;
}

void CreatePackfileCommand::Execute(LoadCommandContext& context) {
    (void)context;
    SetSuccess(false);
    if (source_ == nullptr || source_->GetData() == nullptr || resource_ != nullptr) {
        return;
    }
    if (path_.GetLength() != 0) {
        source_->GetPath().SetText(path_.GetText());
    }
    resource_ = ManagedResource::CreateFromTypeInfo(resourceAllocator_, source_, name_.GetCString(), type_);
    if (resource_ == nullptr) {
        return;
    }
    resource_->AddRef();
    resource_->Load(resource_->GetData(), resource_->GetSize(), nullptr);
    SetSuccess(true);
}

}  // namespace rk::fnd
