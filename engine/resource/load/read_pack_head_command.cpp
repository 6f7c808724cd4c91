#include "engine/resource/load/read_pack_head_command.h"

#include "engine/core/memory/global_allocator.h"
#include "engine/core/string/basic_string.h"
#include "engine/resource/cache/file_buffer.h"
#include "engine/resource/container/pac_info_header.h"
#include "engine/resource/file/file_reader.h"
#include "engine/resource/load/read_file_command.h"
#include "engine/resource/pack/packfile_info.h"

namespace rk::fnd {
namespace {

constexpr int32_t kHeadAlignment = 64;

// Reads the first `size` bytes of the stream (through the file cache under `cacheName` when
// one is given) and loads them as a head resource of `type`. Null when the bytes cannot be
// read or hold no version '4' head; the caller releases the resource.
PackfileInfo* LoadHeadResource(qel::fnd::IAllocator* allocator, FileReader* stream, uint64_t size,
                               const char* cacheName, const FileCacheSettings& settings, const char* name,
                               const ResourceTypeInfo* type, LoadCommandContext& context) {
    auto* read = new (allocator) ReadFileCommand(allocator, stream);
    if (read == nullptr) {
        return nullptr;
    }
    read->AddRef();
    read->SetRange(0, size);
    read->SetBuffer(allocator, size, 0, kHeadAlignment);
    read->SetCacheSettings(settings);
    if (cacheName != nullptr) {
        read->SetFileName(cacheName);
    } else {
        FileCacheSettings noCache = settings;
        noCache.use = 0;
        read->SetCacheSettings(noCache);
    }
    LoadCommandContext readContext{context.dispatcher, 0};
    read->Execute(readContext);
    FileBuffer* buffer = read->GetBuffer();
    PackfileInfo* info = nullptr;
    if (read->IsSuccessful() && buffer != nullptr) {
        ManagedResource* resource = ManagedResource::CreateFromTypeInfo(allocator, buffer, name, type);
        if (resource != nullptr) {
            resource->AddRef();
            info = static_cast<PackfileInfo*>(resource);
            // Only the bytes read are head; the rest of the block is padding.
            info->OnLoad(buffer->GetData(), buffer->GetBytesDone(), nullptr);
            if (info->GetHead() == nullptr) {
                info->OnUnload(info->GetData(), info->GetSize());
                info->Release();
                info = nullptr;
            }
        }
    }
    read->Release();
    return info;
}

void UnloadHeadResource(PackfileInfo* info) {
    info->OnUnload(info->GetData(), info->GetSize());
    info->Release();
}

}  // namespace

const LoadCommandClass ReadPackHeadCommand::ClassRecord{"ReadPackHeadCommand", &LoadCommand::ClassRecord};

ReadPackHeadCommand::ReadPackHeadCommand(qel::fnd::IAllocator* allocator, FileReader* stream)
    : LoadCommand(allocator, LoadCommandKind::kIo),
      stream_(stream),
      head_(allocator != nullptr ? allocator : GetGlobalAllocator()),
      cacheName_(nullptr, allocator) {
    if (stream_ != nullptr) {
        stream_->AddRef();
    }
}

ReadPackHeadCommand::~ReadPackHeadCommand() {
    if (stream_ != nullptr) {
        stream_->Release();
    }
}

void ReadPackHeadCommand::Execute(LoadCommandContext& context) {
    head_.Clear();
    SetSuccess(false);
    if (stream_ == nullptr || !stream_->IsOpen() || head_.allocator == nullptr) {
        return;
    }
    const bool probed = ReadProbe(context);
    const bool ok = probed && (head_.headSize == 0 || ReadFullHead(context));
    if (!ok) {
        head_.Clear();
    }
    SetSuccess(ok);
}

bool ReadPackHeadCommand::ReadProbe(LoadCommandContext& context) {
    qel::ut::BasicString name(head_.allocator);
    const bool named = !cacheName_.IsEmpty() && name.Assign(cacheName_.GetCString()) && name.Append("-info");
    PackfileInfo* info = LoadHeadResource(head_.allocator, stream_, PacInfoHeader::GetProbeSize(),
                                          named ? name.GetCString() : nullptr, cacheSettings_, "packInfo",
                                          PackfileInfo::GetTypeInfo(), context);
    if (info == nullptr) {
        return false;
    }
    const PacInfoHeader* head = info->GetHead();
    head_.bodyOffset = head->bodyOffset;
    head_.storedSize = head->storedSize;
    head_.size = head->size;
    head_.compression = head->compression;
    head_.headSize = head->GetHeadSize();
    UnloadHeadResource(info);
    // A head can never be longer than the file it opens.
    return head_.headSize <= stream_->GetSize();
}

bool ReadPackHeadCommand::ReadFullHead(LoadCommandContext& context) {
    qel::ut::BasicString name(head_.allocator);
    const bool named = !cacheName_.IsEmpty() && name.Assign(cacheName_.GetCString()) && name.Append("-extend-info");
    PackfileInfo* info = LoadHeadResource(head_.allocator, stream_, head_.headSize,
                                          named ? name.GetCString() : nullptr, cacheSettings_,
                                          "packExtendInfo", PackfileExtendedInfo::GetTypeInfo(), context);
    if (info == nullptr) {
        return false;
    }
    const PacInfoHeader* head = info->GetHead();
    bool ok = true;
    if (const uint8_t* names = head->GetDependencyNames(); names != nullptr) {
        const uint32_t count = PacInfoHeader::GetDependencyCount(names);
        for (uint32_t i = 0; i < count && ok; ++i) {
            ok = head_.splitNames.EmplaceBack(PacInfoHeader::GetDependencyName(names, static_cast<int32_t>(i)),
                                              head_.allocator) != nullptr;
        }
    }
    if (const uint8_t* table = head->GetChunkTable(); table != nullptr && ok) {
        head_.chunkCount = PacInfoHeader::GetChunkCount(table);
        for (int32_t i = 0; i < head_.chunkCount && ok; ++i) {
            ok = head_.chunks.PushBack(PacChunk{PacInfoHeader::GetChunkCompressedSize(table, i),
                                                PacInfoHeader::GetChunkSize(table, i)});
        }
    }
    UnloadHeadResource(info);
    return ok;
}

}  // namespace rk::fnd
