#include "engine/resource/load/packfile_preload_operation.h"

#include "engine/resource/cache/file_buffer.h"
#include "engine/resource/cache/file_cache.h"
#include "engine/resource/container/pac_format.h"
#include "engine/resource/container/pac_info_header.h"
#include "engine/resource/file/file_reader.h"
#include "engine/resource/load/cache_store_command.h"
#include "engine/resource/load/decompress_command.h"
#include "engine/resource/load/load_command_dispatcher.h"
#include "engine/resource/load/load_operation_steps.h"
#include "engine/resource/load/open_file_command.h"
#include "engine/resource/load/read_file_command.h"
#include "engine/resource/load/read_pack_head_command.h"
#include "engine/resource/load/release_command.h"
#include "engine/resource/load/split_pack_path.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/uri/path_util.h"

namespace rk::fnd {
namespace {

using load_steps::Align64;
using load_steps::MakeCommand;
using load_steps::Proceed;

PackfilePreloadOperation* PackfilePreloadOperationSelf(void* target) { return static_cast<PackfilePreloadOperation*>(target); }

}  // namespace

const LoadOperationClass PackfilePreloadOperation::ClassRecord{"PackfilePreloadOperation",
                                                               &LoadOperation::ClassRecord};

PackfilePreloadOperation::PackfilePreloadOperation(qel::fnd::IAllocator* allocator,
                                                   const FileCacheSettings& cacheSettings)
    : LoadOperation(allocator), head_(allocator), cacheSettings_(cacheSettings), splits_(allocator) {
    cacheAllocator_ = FileCache::GetInstance();
}

PackfilePreloadOperation::~PackfilePreloadOperation() {
    if (body_ != nullptr) {
        body_->Release();
    }
    if (stream_ != nullptr) {
        stream_->Release();
    }
}

void PackfilePreloadOperation::Start(LoadCommandDispatcher* dispatcher) {
    if (IsNvmePath() || cacheAllocator_ == nullptr) {
        Complete();
        return;
    }
    StartByOpening(dispatcher, &OnOpened);
}

void PackfilePreloadOperation::OnOpened(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command) {
    PackfilePreloadOperation* self = PackfilePreloadOperationSelf(target);
    auto* open = Proceed<OpenFileCommand>(self, command);
    self->stream_ = open != nullptr ? open->TakeStream() : nullptr;
    if (self->stream_ == nullptr) {
        self->End(dispatcher);
        return;
    }
    auto* head = MakeCommand<ReadPackHeadCommand>(self->GetOperationAllocator(), self->stream_);
    if (head != nullptr && self->cacheSettings_.use != 0) {
        head->SetCacheName(GetFileName(self->GetPath().GetText()));
        head->SetCacheSettings(self->cacheSettings_);
    }
    if (!self->Submit(dispatcher, head, &OnHeadRead)) {
        self->End(dispatcher);
    }
}

void PackfilePreloadOperation::OnHeadRead(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command) {
    PackfilePreloadOperation* self = PackfilePreloadOperationSelf(target);
    auto* head = Proceed<ReadPackHeadCommand>(self, command);
    if (head == nullptr || !head->HasHead()) {
        self->End(dispatcher);
        return;
    }
    const PackHeadInfo& info = head->GetHeadInfo();
    self->head_.bodyOffset = info.bodyOffset;
    self->head_.storedSize = info.storedSize;
    self->head_.size = info.size;
    self->head_.compression = info.compression;
    for (const PacChunk& chunk : info.chunks) {
        (void)self->head_.chunks.PushBack(chunk);
    }
    const uint64_t stored = info.storedSize;
    const uint64_t capacity = Align64(stored > info.size ? stored : info.size);
    auto* read = MakeCommand<ReadFileCommand>(self->GetOperationAllocator(), self->stream_);
    if (read != nullptr) {
        read->SetRange(info.bodyOffset, stored);
        read->SetBuffer(self->cacheAllocator_, capacity, capacity - Align64(stored), 64);
        read->SetCompression(static_cast<uint8_t>(info.compression));
        read->SetCacheSettings(self->cacheSettings_);
        read->SetFileName(GetFileName(self->GetPath().GetText()));
        read->SetPath(self->GetPath());
    }
    if (!self->Submit(dispatcher, read, &OnBodyRead)) {
        self->End(dispatcher);
    }
}

void PackfilePreloadOperation::OnBodyRead(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command) {
    PackfilePreloadOperation* self = PackfilePreloadOperationSelf(target);
    auto* read = Proceed<ReadFileCommand>(self, command);
    if (read == nullptr || read->GetBuffer() == nullptr) {
        self->End(dispatcher);
        return;
    }
    self->body_ = read->GetBuffer();
    self->body_->AddRef();
    if (self->head_.storedSize == self->head_.size || self->head_.compression == 0) {
        self->Stage(dispatcher);
        return;
    }
    qel::fnd::IAllocator* allocator = self->GetOperationAllocator();
    DecompressCommand* job = nullptr;
    switch (self->head_.compression) {
        case PacInfoHeader::kCompressionDeflate:
            job = MakeCommand<RawDeflateCommand>(allocator, self->body_, allocator);
            break;
        case PacInfoHeader::kCompressionZlib:
            job = MakeCommand<DeflateCommand>(allocator, self->body_, allocator);
            break;
        case PacInfoHeader::kCompressionLz4: {
            auto* lz4 = MakeCommand<Lz4Command>(allocator, self->body_, allocator);
            for (uint64_t i = 0; lz4 != nullptr && i < self->head_.chunks.Count(); ++i) {
                (void)lz4->AddChunk(self->head_.chunks[i]);
            }
            job = lz4;
            break;
        }
        default:
            break;
    }
    if (!self->Submit(dispatcher, job, &OnDecompressed)) {
        self->End(dispatcher);
    }
}

void PackfilePreloadOperation::OnDecompressed(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command) {
    PackfilePreloadOperation* self = PackfilePreloadOperationSelf(target);
    if (Proceed<DecompressCommand>(self, command) == nullptr) {
        self->End(dispatcher);
        return;
    }
    self->Stage(dispatcher);
}

void PackfilePreloadOperation::Stage(LoadCommandDispatcher* dispatcher) {
    qel::fnd::IAllocator* allocator = GetOperationAllocator();
    auto* pack = new (allocator) Packfile(allocator);
    if (pack == nullptr) {
        End(dispatcher);
        return;
    }
    pack->AddRef();
    const bool resolved = pack->ResolveInPlace(body_->GetData(), body_->GetSize());
    pack->SetData(body_->GetData());
    PacDependencyTable* table = resolved && pack->GetVersion() >= 4 ? pack->GetDependencyTable() : nullptr;
    PacDependencyView view;
    view.table = table;
    view.version = pack->GetVersion();
    view.wide = pack->HasWideDependencyRecords();
    const uint32_t count = view.GetCount();
    if (count == 0) {
        pack->Release();
        End(dispatcher);
        return;
    }
    // The split packs are files of their own: each is opened and its body range copied
    // into the cache under its file name.
    qel::ut::BasicString path(allocator);
    for (uint32_t i = 0; i < count; ++i) {
        const auto index = static_cast<int32_t>(i);
        if (MakeSplitPackPath(GetPath().GetText(), view.GetName(index), &path)) {
            (void)splits_.PushBack(SplitRange{qel::ut::DynamicString(path.GetCString(), allocator),
                                              view.GetOffset(index), view.GetStoredSize(index)});
        }
    }
    pack->Release();
    if (splits_.IsEmpty()) {
        End(dispatcher);
        return;
    }
    outstanding_.store(static_cast<uint32_t>(splits_.Count()), std::memory_order_release);
    for (const SplitRange& split : splits_) {
        auto* open = MakeCommand<OpenFileCommand>(allocator, split.path.GetCString(), true);
        if (!Submit(dispatcher, open, &OnSplitOpened)) {
            CountDown(dispatcher);
        }
    }
}

void PackfilePreloadOperation::OnSplitOpened(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command) {
    PackfilePreloadOperation* self = PackfilePreloadOperationSelf(target);
    auto* open = Proceed<OpenFileCommand>(self, command);
    const SplitRange* split = nullptr;
    for (uint64_t i = 0; open != nullptr && i < self->splits_.Count(); ++i) {
        if (self->splits_[i].path.Compare(open->GetPath().GetText()) == 0) {
            split = &self->splits_[i];
        }
    }
    FileReader* stream = split != nullptr ? open->TakeStream() : nullptr;
    if (stream == nullptr) {
        self->CountDown(dispatcher);
        return;
    }
    auto* store = MakeCommand<CacheStoreCommand>(self->GetOperationAllocator(), stream);
    stream->Release();
    if (store != nullptr) {
        store->SetName(GetFileName(split->path.GetCString()));
        store->SetRange(split->offset, split->storedSize);
        store->SetCacheSettings(self->cacheSettings_);
    }
    if (!self->Submit(dispatcher, store, &OnSplitStored)) {
        self->CountDown(dispatcher);
    }
}

void PackfilePreloadOperation::OnSplitStored(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command) {
    (void)command;
    PackfilePreloadOperationSelf(target)->CountDown(dispatcher);
}

void PackfilePreloadOperation::CountDown(LoadCommandDispatcher* dispatcher) {
    if (outstanding_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        End(dispatcher);
    }
}

void PackfilePreloadOperation::End(LoadCommandDispatcher* dispatcher) {
    if (body_ != nullptr) {
        body_->Release();
        body_ = nullptr;
    }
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

void PackfilePreloadOperation::OnReleased(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command) {
    (void)dispatcher;
    (void)command;
    PackfilePreloadOperationSelf(target)->Complete();
}

}  // namespace rk::fnd
