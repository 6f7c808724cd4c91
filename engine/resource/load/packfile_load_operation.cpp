#include "engine/resource/load/packfile_load_operation.h"

#include <thread>

#include "engine/resource/cache/file_buffer.h"
#include "engine/resource/container/pac_format.h"
#include "engine/resource/container/pac_info_header.h"
#include "engine/resource/file/file_reader.h"
#include "engine/resource/load/create_packfile_command.h"
#include "engine/resource/load/decompress_command.h"
#include "engine/resource/load/load_command_dispatcher.h"
#include "engine/resource/load/load_operation_steps.h"
#include "engine/resource/load/open_file_command.h"
#include "engine/resource/load/read_file_command.h"
#include "engine/resource/load/read_pack_head_command.h"
#include "engine/resource/load/release_command.h"
#include "engine/resource/load/resolve_references_command.h"
#include "engine/resource/load/split_pack_link.h"
#include "engine/resource/load/split_pack_path.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/pack/packfile_info.h"
#include "engine/resource/uri/path_util.h"

namespace rk::fnd {
namespace {

using load_steps::Align64;
using load_steps::MakeCommand;
using load_steps::Proceed;

PackfileLoadOperation* Self(void* target) { return static_cast<PackfileLoadOperation*>(target); }

LoadCommandKind ReadKind(bool nvme) { return nvme ? LoadCommandKind::kNvme : LoadCommandKind::kIo; }

// The decompression job for a body of this compression; null for a value no codec reads.
DecompressCommand* MakeDecompression(qel::fnd::IAllocator* allocator, FileBuffer* buffer, uint16_t compression,
                                     const PacChunk* chunks, uint64_t chunkCount) {
    switch (compression) {
        case PacInfoHeader::kCompressionDeflate:
            return MakeCommand<RawDeflateCommand>(allocator, buffer, allocator);
        case PacInfoHeader::kCompressionZlib:
            return MakeCommand<DeflateCommand>(allocator, buffer, allocator);
        case PacInfoHeader::kCompressionLz4: {
            auto* command = MakeCommand<Lz4Command>(allocator, buffer, allocator);
            for (uint64_t i = 0; command != nullptr && i < chunkCount; ++i) {
                if (!command->AddChunk(chunks[i])) {
                    command->Release();
                    return nullptr;
                }
            }
            return command;
        }
        default:
            return nullptr;
    }
}

// A head resource over a buffer that holds `size` read bytes, loaded; one reference.
ManagedResource* LoadHeadResource(qel::fnd::IAllocator* allocator, FileBuffer* buffer, const char* name,
                                  const ResourceTypeInfo* type) {
    ManagedResource* resource = ManagedResource::CreateFromTypeInfo(allocator, buffer, name, type);
    if (resource != nullptr) {
        resource->AddRef();
        resource->SetSize(buffer->GetBytesDone());
        resource->OnLoad(resource->GetData(), resource->GetSize(), nullptr);
    }
    return resource;
}

void DropHeadResource(ManagedResource* resource) {
    if (resource != nullptr) {
        resource->OnUnload(resource->GetData(), resource->GetSize());
        resource->Release();
    }
}

}  // namespace

const LoadOperationClass PackfileLoadOperation::ClassRecord{"PackfileLoadOperation", &LoadOperation::ClassRecord};

PackfileLoadOperation::PackfileLoadOperation(qel::fnd::IAllocator* allocator, qel::fnd::IAllocator* packAllocator,
                                             const char* resourceName, const FileCacheSettings& cacheSettings)
    : LoadOperation(allocator),
      packAllocator_(packAllocator != nullptr ? packAllocator : allocator),
      resourceName_(resourceName, allocator),
      resolver_(allocator),
      head_(allocator),
      cacheSettings_(cacheSettings) {}

PackfileLoadOperation::~PackfileLoadOperation() {
    if (root_ != nullptr) {
        if (kept_ == 0) {
            root_->OnUnload(root_->GetData(), root_->GetSize());
        }
        root_->Release();
    }
    if (body_ != nullptr) {
        body_->Release();
    }
    if (stream_ != nullptr) {
        stream_->Release();
    }
}

void PackfileLoadOperation::Start(LoadCommandDispatcher* dispatcher) {
    if (IsNvmePath()) {
        cacheSettings_.use = 0;
    }
    StartByOpening(dispatcher, &OnOpened);
}

void PackfileLoadOperation::OnOpened(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command) {
    PackfileLoadOperation* self = Self(target);
    auto* open = Proceed<OpenFileCommand>(self, command);
    self->stream_ = open != nullptr ? open->TakeStream() : nullptr;
    if (self->stream_ == nullptr) {
        self->Finish(dispatcher, false);
        return;
    }
    qel::fnd::IAllocator* allocator = self->GetOperationAllocator();
    if (self->IsNvmePath()) {
        auto* read = MakeCommand<ReadFileCommand>(allocator, self->stream_, LoadCommandKind::kNvme);
        if (read != nullptr) {
            read->SetRange(0, PacInfoHeader::GetProbeSize());
            read->SetBuffer(allocator, PacInfoHeader::GetProbeSize(), 0, 64);
        }
        if (!self->Submit(dispatcher, read, &OnProbeRead)) {
            self->Finish(dispatcher, false);
        }
        return;
    }
    auto* head = MakeCommand<ReadPackHeadCommand>(allocator, self->stream_);
    if (head != nullptr && self->cacheSettings_.use != 0) {
        head->SetCacheName(GetFileName(self->GetPath().GetText()));
        head->SetCacheSettings(self->cacheSettings_);
    }
    if (!self->Submit(dispatcher, head, &OnHeadRead)) {
        self->Finish(dispatcher, false);
    }
}

void PackfileLoadOperation::CopyHead(const PackHeadInfo& head) {
    head_.bodyOffset = head.bodyOffset;
    head_.storedSize = head.storedSize;
    head_.size = head.size;
    head_.compression = head.compression;
    head_.chunkCount = head.chunkCount;
    head_.headSize = head.headSize;
    head_.chunks.Clear();
    for (const PacChunk& chunk : head.chunks) {
        (void)head_.chunks.PushBack(chunk);
    }
    head_.splitNames.Clear();
    for (const qel::ut::DynamicString& name : head.splitNames) {
        (void)head_.splitNames.PushBack(qel::ut::DynamicString(name.GetCString(), head_.allocator));
    }
}

void PackfileLoadOperation::OnHeadRead(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command) {
    PackfileLoadOperation* self = Self(target);
    auto* head = Proceed<ReadPackHeadCommand>(self, command);
    if (head == nullptr || !head->HasHead()) {
        self->Finish(dispatcher, false);
        return;
    }
    self->CopyHead(head->GetHeadInfo());
    self->ReadBody(dispatcher);
}

void PackfileLoadOperation::OnProbeRead(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command) {
    PackfileLoadOperation* self = Self(target);
    auto* read = Proceed<ReadFileCommand>(self, command);
    qel::fnd::IAllocator* allocator = self->GetOperationAllocator();
    ManagedResource* info =
        read != nullptr ? LoadHeadResource(allocator, read->GetBuffer(), "packInfo", PackfileInfo::GetTypeInfo()) : nullptr;
    const PacInfoHeader* head = info != nullptr ? static_cast<PackfileInfo*>(info)->GetHead() : nullptr;
    if (head == nullptr) {
        DropHeadResource(info);
        self->Finish(dispatcher, false);
        return;
    }
    self->head_.Clear();
    self->head_.bodyOffset = head->bodyOffset;
    self->head_.storedSize = head->storedSize;
    self->head_.size = head->size;
    self->head_.compression = head->compression;
    self->head_.headSize = head->GetHeadSize();
    DropHeadResource(info);
    if (self->head_.headSize == 0) {
        self->ReadBody(dispatcher);
        return;
    }
    auto* full = MakeCommand<ReadFileCommand>(allocator, self->stream_, LoadCommandKind::kNvme);
    if (full != nullptr) {
        full->SetRange(0, self->head_.headSize);
        full->SetBuffer(allocator, self->head_.headSize, 0, 64);
        full->SetExactSize(self->head_.headSize);
    }
    if (!self->Submit(dispatcher, full, &OnFullHeadRead)) {
        self->Finish(dispatcher, false);
    }
}

void PackfileLoadOperation::OnFullHeadRead(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command) {
    PackfileLoadOperation* self = Self(target);
    auto* read = Proceed<ReadFileCommand>(self, command);
    ManagedResource* info = read != nullptr ? LoadHeadResource(self->GetOperationAllocator(), read->GetBuffer(),
                                                                "packExtendInfo", PackfileExtendedInfo::GetTypeInfo())
                                            : nullptr;
    const PacInfoHeader* head = info != nullptr ? static_cast<PackfileInfo*>(info)->GetHead() : nullptr;
    bool ok = head != nullptr;
    if (ok) {
        if (const uint8_t* names = head->GetDependencyNames(); names != nullptr) {
            for (uint32_t i = 0; ok && i < PacInfoHeader::GetDependencyCount(names); ++i) {
                ok = self->head_.splitNames.PushBack(qel::ut::DynamicString(
                    PacInfoHeader::GetDependencyName(names, static_cast<int32_t>(i)), self->head_.allocator));
            }
        }
        if (const uint8_t* table = head->GetChunkTable(); table != nullptr) {
            self->head_.chunkCount = PacInfoHeader::GetChunkCount(table);
            for (int32_t i = 0; ok && i < self->head_.chunkCount; ++i) {
                ok = self->head_.chunks.PushBack(
                    PacChunk{PacInfoHeader::GetChunkCompressedSize(table, i), PacInfoHeader::GetChunkSize(table, i)});
            }
        }
    }
    DropHeadResource(info);
    if (!ok) {
        self->Finish(dispatcher, false);
        return;
    }
    self->ReadBody(dispatcher);
}

void PackfileLoadOperation::ReadBody(LoadCommandDispatcher* dispatcher) {
    const uint64_t stored = head_.storedSize;
    const bool compressed = head_.compression != 0 && stored != head_.size;
    if (compressed && stored != 0 && !PacInfoHeader::CanExpandTo(stored, head_.size)) {
        Finish(dispatcher, false);
        return;
    }
    const uint64_t capacity = Align64(stored > head_.size ? stored : head_.size);
    auto* read = MakeCommand<ReadFileCommand>(GetOperationAllocator(), stream_, ReadKind(IsNvmePath()));
    if (read != nullptr) {
        read->SetRange(head_.bodyOffset, stored);
        read->SetBuffer(packAllocator_, capacity, capacity - Align64(stored), -64);
        read->SetCompression(static_cast<uint8_t>(head_.compression));
        read->SetCacheSettings(cacheSettings_);
        if (cacheSettings_.use != 0) {
            read->SetFileName(GetFileName(GetPath().GetText()));
        }
        read->SetPath(GetPath());
    }
    if (!Submit(dispatcher, read, &OnBodyRead)) {
        Finish(dispatcher, false);
    }
}

void PackfileLoadOperation::OnBodyRead(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command) {
    PackfileLoadOperation* self = Self(target);
    auto* read = Proceed<ReadFileCommand>(self, command);
    if (read == nullptr || read->GetBuffer() == nullptr) {
        self->Finish(dispatcher, false);
        return;
    }
    self->body_ = read->GetBuffer();
    self->body_->AddRef();
    if (self->head_.storedSize == self->head_.size || self->head_.compression == 0) {
        self->CreateRoot(dispatcher);
        return;
    }
    DecompressCommand* job =
        MakeDecompression(self->GetOperationAllocator(), self->body_, self->head_.compression,
                          self->head_.chunks.IsEmpty() ? nullptr : &self->head_.chunks[0], self->head_.chunks.Count());
    if (!self->Submit(dispatcher, job, &OnBodyDecompressed)) {
        self->Finish(dispatcher, false);
    }
}

void PackfileLoadOperation::OnBodyDecompressed(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command) {
    PackfileLoadOperation* self = Self(target);
    if (Proceed<DecompressCommand>(self, command) == nullptr) {
        self->Finish(dispatcher, false);
        return;
    }
    self->CreateRoot(dispatcher);
}

void PackfileLoadOperation::CreateRoot(LoadCommandDispatcher* dispatcher) {
    auto* create = MakeCommand<CreatePackfileCommand>(GetOperationAllocator(), body_, resourceName_.GetCString(),
                                                      packAllocator_);
    if (create != nullptr) {
        create->SetType(Packfile::GetTypeInfo());
        (void)create->GetPath().SetText(GetPath().GetText());
    }
    if (!Submit(dispatcher, create, &OnRootCreated)) {
        Finish(dispatcher, false);
    }
}

void PackfileLoadOperation::OnRootCreated(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command) {
    PackfileLoadOperation* self = Self(target);
    auto* create = Proceed<CreatePackfileCommand>(self, command);
    ManagedResource* made = create != nullptr ? create->TakeResource() : nullptr;
    if (made != nullptr && made->GetTypeInfo() != Packfile::GetTypeInfo()) {
        made->Release();
        made = nullptr;
    }
    self->root_ = static_cast<Packfile*>(made);
    if (self->root_ == nullptr) {
        self->Finish(dispatcher, false);
        return;
    }
    qel::ut::BasicString stem(self->GetOperationAllocator());
    for (const qel::ut::DynamicString& name : self->head_.splitNames) {
        if (GetFileStem(name.GetCString(), &stem)) {
            self->root_->AddSplitName(stem.GetCString());
        }
    }
    PacDependencyTable* table = self->root_->GetDependencyTable();
    if (table == nullptr) {
        if (self->root_->IsComplete()) {
            self->Publish(dispatcher);
        } else {
            self->Finish(dispatcher, false);
        }
        return;
    }
    if (self->root_->GetVersion() < 4) {
        self->Finish(dispatcher, false);
        return;
    }
    self->ReadSplits(dispatcher);
}

bool PackfileLoadOperation::MakeSplitPath(int32_t index, qel::ut::BasicString* output) const {
    PacDependencyView view;
    view.table = root_->GetDependencyTable();
    view.version = root_->GetVersion();
    view.wide = root_->HasWideDependencyRecords();
    return MakeSplitPackPath(GetPath().GetText(), view.GetName(index), output);
}

int32_t PackfileLoadOperation::FindSplit(const char* path) const {
    PacDependencyTable* table = root_->GetDependencyTable();
    qel::ut::BasicString candidate(GetOperationAllocator());
    for (int32_t i = 0; table != nullptr && i < table->count; ++i) {
        if (MakeSplitPath(i, &candidate) && candidate.Equals(path)) {
            return i;
        }
    }
    return -1;
}

void PackfileLoadOperation::ReadSplits(LoadCommandDispatcher* dispatcher) {
    const int32_t count = root_->GetDependencyTable()->count;
    if (count == 0) {
        Publish(dispatcher);
        return;
    }
    outstanding_.store(static_cast<uint32_t>(count), std::memory_order_release);
    qel::ut::BasicString path(GetOperationAllocator());
    for (int32_t i = 0; i < count; ++i) {
        // A refused name is a split that cannot be read: the pack stays incomplete.
        auto* open = MakeSplitPath(i, &path)
                         ? MakeCommand<OpenFileCommand>(GetOperationAllocator(), path.GetCString(), true)
                         : nullptr;
        if (!Submit(dispatcher, open, &OnSplitOpened)) {
            CountDown(dispatcher);
        }
    }
}

void PackfileLoadOperation::OnSplitOpened(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command) {
    PackfileLoadOperation* self = Self(target);
    auto* open = Proceed<OpenFileCommand>(self, command);
    const int32_t index = open != nullptr ? self->FindSplit(open->GetPath().GetText()) : -1;
    FileReader* stream = open != nullptr && index >= 0 ? open->TakeStream() : nullptr;
    if (stream == nullptr) {
        self->CountDown(dispatcher);
        return;
    }
    PacDependencyView view;
    view.table = self->root_->GetDependencyTable();
    view.version = self->root_->GetVersion();
    view.wide = self->root_->HasWideDependencyRecords();
    const uint64_t stored = view.GetStoredSize(index);
    const uint64_t size = view.GetSize(index);
    const uint64_t capacity = Align64(stored > size ? stored : size);
    auto* read = MakeCommand<ReadFileCommand>(self->GetOperationAllocator(), stream, ReadKind(self->IsNvmePath()));
    stream->Release();
    if (read != nullptr) {
        read->SetRange(view.GetOffset(index), stored);
        // The split's bytes outlive the split while resources that moved to the root use
        // them, so they come from the pack's allocator rather than the transient buffer heap.
        read->SetBuffer(self->packAllocator_, capacity, capacity - Align64(stored), 64);
        read->SetRetryWhenOutOfMemory(true);
        read->SetCompression(static_cast<uint8_t>(self->head_.compression));
        read->SetCacheSettings(self->cacheSettings_);
        read->SetFileName(open->GetPath().GetText());
        read->SetPath(open->GetPath());
    }
    if (!self->Submit(dispatcher, read, &OnSplitRead)) {
        self->CountDown(dispatcher);
    }
}

void PackfileLoadOperation::OnSplitRead(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command) {
    PackfileLoadOperation* self = Self(target);
    auto* read = Proceed<ReadFileCommand>(self, command);
    FileBuffer* buffer = read != nullptr ? read->GetBuffer() : nullptr;
    const int32_t index = buffer != nullptr ? self->FindSplit(buffer->GetName().GetCString()) : -1;
    if (index < 0) {
        self->CountDown(dispatcher);
        return;
    }
    PacDependencyView view;
    view.table = self->root_->GetDependencyTable();
    view.version = self->root_->GetVersion();
    view.wide = self->root_->HasWideDependencyRecords();
    if (view.GetStoredSize(index) == view.GetSize(index) || self->head_.compression == 0) {
        self->CreateSplit(dispatcher, buffer);
        return;
    }
    const PacDependencyRecord* wide = view.GetWideRecord(index);
    const PacChunk* chunks = wide != nullptr ? PacDependencyView::GetChunks(wide) : nullptr;
    const uint64_t chunkCount = chunks != nullptr && wide->chunkCount > 0 ? static_cast<uint64_t>(wide->chunkCount) : 0;
    DecompressCommand* job =
        MakeDecompression(self->GetOperationAllocator(), buffer, self->head_.compression, chunks, chunkCount);
    if (!self->Submit(dispatcher, job, &OnSplitDecompressed)) {
        self->CountDown(dispatcher);
    }
}

void PackfileLoadOperation::OnSplitDecompressed(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command) {
    PackfileLoadOperation* self = Self(target);
    auto* job = Proceed<DecompressCommand>(self, command);
    if (job == nullptr) {
        self->CountDown(dispatcher);
        return;
    }
    self->CreateSplit(dispatcher, job->GetBuffer());
}

void PackfileLoadOperation::CreateSplit(LoadCommandDispatcher* dispatcher, FileBuffer* buffer) {
    auto* create =
        MakeCommand<CreatePackfileCommand>(GetOperationAllocator(), buffer, resourceName_.GetCString(), packAllocator_);
    if (create != nullptr) {
        create->SetType(Packfile::GetTypeInfo());
        (void)create->GetPath().SetText(buffer->GetName().GetCString());
    }
    if (!Submit(dispatcher, create, &OnSplitCreated)) {
        CountDown(dispatcher);
    }
}

void PackfileLoadOperation::OnSplitCreated(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command) {
    PackfileLoadOperation* self = Self(target);
    auto* create = Proceed<CreatePackfileCommand>(self, command);
    ManagedResource* made = create != nullptr ? create->TakeResource() : nullptr;
    if (made != nullptr && made->GetTypeInfo() == Packfile::GetTypeInfo()) {
        auto* split = static_cast<Packfile*>(made);
        FileBuffer* buffer = create->GetSource();
        while (self->linkLock_.exchange(1, std::memory_order_acquire) != 0) {
            std::this_thread::yield();
        }
        LinkSplitPackKeepingData(self->root_, split, buffer, buffer->GetData(), buffer->GetSize());
        self->linkLock_.store(0, std::memory_order_release);
        split->OnUnload(split->GetData(), split->GetSize());
    }
    if (made != nullptr) {
        made->Release();
    }
    self->CountDown(dispatcher);
}

void PackfileLoadOperation::CountDown(LoadCommandDispatcher* dispatcher) {
    if (outstanding_.fetch_sub(1, std::memory_order_acq_rel) != 1) {
        return;
    }
    if (IsCancelled()) {
        Cancel();
        Finish(dispatcher, false);
    } else if (root_ == nullptr || !root_->IsComplete()) {
        Finish(dispatcher, false);
    } else {
        Publish(dispatcher);
    }
}

void PackfileLoadOperation::Publish(LoadCommandDispatcher* dispatcher) {
    // The renderer's shared pack joins the list once a graphics context names one.
    resolver_.Clear();
    (void)resolver_.Add(root_);
    auto* resolve = MakeCommand<ResolveReferencesCommand>(GetOperationAllocator(), root_, &resolver_);
    if (!Submit(dispatcher, resolve, &OnResolved)) {
        Finish(dispatcher, false);
    }
}

void PackfileLoadOperation::OnResolved(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command) {
    PackfileLoadOperation* self = Self(target);
    (void)command;
    self->Finish(dispatcher, true);
}

void PackfileLoadOperation::Finish(LoadCommandDispatcher* dispatcher, bool keep) {
    const bool cancelled = IsCancelFlagSet();
    if (root_ != nullptr && !(keep && !cancelled && root_->IsComplete())) {
        root_->OnUnload(root_->GetData(), root_->GetSize());
        root_->Release();
        root_ = nullptr;
    }
    if (root_ == nullptr && body_ != nullptr) {
        body_->Release();
        body_ = nullptr;
    }
    FileReader* stream = stream_;
    stream_ = nullptr;
    if (stream == nullptr) {
        Complete();
        return;
    }
    auto* release = MakeCommand<ReleaseCommand>(GetOperationAllocator(), stream);
    if (release == nullptr) {
        stream->Release();
    }
    if (!Submit(dispatcher, release, &OnReleased)) {
        Complete();
    }
}

void PackfileLoadOperation::OnReleased(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command) {
    (void)dispatcher;
    (void)command;
    Self(target)->Complete();
}

}  // namespace rk::fnd
