#include "engine/resource/load/file_load_operation.h"

#include "engine/resource/cache/file_buffer.h"
#include "engine/resource/file/file_reader.h"
#include "engine/resource/load/cache_store_command.h"
#include "engine/resource/load/load_command_dispatcher.h"
#include "engine/resource/load/load_operation_steps.h"
#include "engine/resource/load/open_file_command.h"
#include "engine/resource/load/read_file_command.h"
#include "engine/resource/load/release_command.h"
#include "engine/resource/resource/managed_resource.h"
#include "engine/resource/uri/path_util.h"

namespace rk::fnd {
namespace {

using load_steps::MakeCommand;
using load_steps::Proceed;

FileLoadOperation* Self(void* target) { return static_cast<FileLoadOperation*>(target); }

}  // namespace

const LoadOperationClass FileLoadOperation::ClassRecord{"FileLoadOperation", &LoadOperation::ClassRecord};

FileLoadOperation::FileLoadOperation(qel::fnd::IAllocator* allocator, qel::fnd::IAllocator* resourceAllocator,
                                     const ResourceTypeInfo* type, const char* resourceName,
                                     const FileCacheSettings& cacheSettings, bool cacheOnly)
    : LoadOperation(allocator),
      type_(type),
      resourceAllocator_(resourceAllocator != nullptr ? resourceAllocator : allocator),
      resourceName_(resourceName, allocator),
      cacheSettings_(cacheSettings),
      cacheOnly_(cacheOnly ? 1 : 0) {}

FileLoadOperation::~FileLoadOperation() {
    if (resource_ != nullptr) {
        if (kept_ == 0) {
            resource_->OnUnload(resource_->GetData(), resource_->GetSize());
        }
        resource_->Release();
    }
    if (stream_ != nullptr) {
        stream_->Release();
    }
}

void FileLoadOperation::Start(LoadCommandDispatcher* dispatcher) {
    if (cacheOnly_ != 0 && IsNvmePath()) {
        Complete();
        return;
    }
    StartByOpening(dispatcher, &OnOpened);
}

void FileLoadOperation::OnOpened(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command) {
    FileLoadOperation* self = Self(target);
    auto* open = Proceed<OpenFileCommand>(self, command);
    self->stream_ = open != nullptr ? open->TakeStream() : nullptr;
    if (self->stream_ == nullptr) {
        self->End(dispatcher);
        return;
    }
    const uint64_t size = self->stream_->GetSize();
    qel::fnd::IAllocator* allocator = self->GetOperationAllocator();
    if (self->cacheOnly_ != 0) {
        auto* store = MakeCommand<CacheStoreCommand>(allocator, self->stream_);
        if (store != nullptr) {
            store->SetName(GetFileName(self->GetPath().GetText()));
            store->SetRange(0, size);
            store->SetCacheSettings(self->cacheSettings_);
        }
        if (!self->Submit(dispatcher, store, &OnStored)) {
            self->End(dispatcher);
        }
        return;
    }
    const bool nvme = self->IsNvmePath();
    auto* read = MakeCommand<ReadFileCommand>(allocator, self->stream_, nvme ? LoadCommandKind::kNvme : LoadCommandKind::kIo);
    if (read != nullptr) {
        read->SetRange(0, 0);
        read->SetBuffer(self->resourceAllocator_, size, 0, -64);
        read->SetCacheSettings(self->cacheSettings_);
        if (self->cacheSettings_.use != 0 && !nvme) {
            read->SetFileName(GetFileName(self->GetPath().GetText()));
        }
        read->SetPath(self->GetPath());
    }
    if (!self->Submit(dispatcher, read, &OnRead)) {
        self->End(dispatcher);
    }
}

void FileLoadOperation::OnRead(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command) {
    FileLoadOperation* self = Self(target);
    auto* read = Proceed<ReadFileCommand>(self, command);
    FileBuffer* buffer = read != nullptr ? read->GetBuffer() : nullptr;
    if (buffer != nullptr) {
        self->resource_ =
            ManagedResource::CreateFromTypeInfo(self->resourceAllocator_, buffer, self->resourceName_.GetCString(), self->type_);
    }
    if (self->resource_ != nullptr) {
        self->resource_->AddRef();
        // The bytes that arrived, not the buffer's rounded room, unless the type moved the
        // data into its container's block.
        if (self->resource_->GetData() == buffer->GetData() && buffer->GetBytesDone() < self->resource_->GetSize()) {
            self->resource_->SetSize(buffer->GetBytesDone());
        }
        self->resource_->OnLoad(self->resource_->GetData(), self->resource_->GetSize(), self);
    }
    self->End(dispatcher);
}

void FileLoadOperation::OnStored(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command) {
    (void)command;
    Self(target)->End(dispatcher);
}

void FileLoadOperation::End(LoadCommandDispatcher* dispatcher) {
    FileReader* stream = stream_;
    stream_ = nullptr;
    auto* release = stream != nullptr ? MakeCommand<ReleaseCommand>(GetOperationAllocator(), stream) : nullptr;
    if (stream != nullptr && release == nullptr) {
        stream->Release();
    }
    if (!Submit(dispatcher, release, &OnReleased)) {
        Complete();
    }
}

void FileLoadOperation::OnReleased(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command) {
    (void)dispatcher;
    (void)command;
    Self(target)->Complete();
}

}  // namespace rk::fnd
