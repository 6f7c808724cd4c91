#include "engine/resource/load/load_packfile_now.h"

#include "engine/core/container/array.h"
#include "engine/core/string/basic_string.h"
#include "engine/core/system/wolm_debug.h"
#include "engine/resource/cache/file_buffer.h"
#include "engine/resource/compress/chunk_decompression.h"
#include "engine/resource/container/bina_file.h"
#include "engine/resource/container/pac_format.h"
#include "engine/resource/container/pac_info_header.h"
#include "engine/resource/file/file_reader.h"
#include "engine/resource/file/file_system.h"
#include "engine/resource/load/split_pack_link.h"
#include "engine/resource/load/split_pack_path.h"
#include "engine/resource/pack/pack_resolvers.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/pack/packfile_info.h"
#include "engine/resource/uri/path_util.h"

namespace rk::fnd {
namespace {

constexpr uint32_t kInlineChunks = 16;

constexpr uint64_t Align64(uint64_t value) { return (value + 63) & ~uint64_t{63}; }

// Where a file's body lies and how to turn it into the resource's bytes.
struct BodyPlan {
    explicit BodyPlan(qel::fnd::IAllocator* allocator) : chunks(inlineChunks, 0, kInlineChunks, allocator) {}

    bool hasHead = false;
    uint64_t bodyOffset = 0;
    uint64_t storedSize = 0;  // 0: to the end of the file
    uint64_t size = 0;        // 0: as stored
    uint8_t compression = 0;
    PacChunk inlineChunks[kInlineChunks] = {};
    qel::ut::Array<PacChunk> chunks;  // empty: the body is one chunk
};

// Holds a stream for one scope.
class OpenedFile {
public:
    // The reader comes with the reference this object owns.
    OpenedFile(FileSystem* fileSystem, const char* path) : reader_(fileSystem->OpenRead(path)) {}
    ~OpenedFile() {
        if (reader_ != nullptr) {
            reader_->Close();
            reader_->Release();
        }
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    [[nodiscard]] FileReader* Get() const { return reader_ != nullptr && reader_->IsOpen() ? reader_ : nullptr; }

private:
    FileReader* reader_;
};

void Report(const char* path, const char* what) {
    wolm::DebugPrintf("LoadPackfileNow \"%s\": %s\n", path != nullptr ? path : "", what);
}

// Reads `size` bytes from the start of the file and loads them as a head resource of `type`
// named `name`. The resource keeps the buffer as its owner; null when nothing was read.
ManagedResource* ReadHeadResource(qel::fnd::IAllocator* allocator, FileReader* reader, uint64_t size,
                                  const ResourceTypeInfo* type, const char* name) {
    auto* buffer = new (allocator) FileBuffer(allocator);
    if (buffer == nullptr) {
        return nullptr;
    }
    buffer->AddRef();
    ManagedResource* resource = nullptr;
    if (buffer->Allocate(allocator, size, 64) != nullptr) {
        const uint64_t read = reader->Read(buffer->GetData(), 0, size);
        resource = read != 0 ? type->create(allocator) : nullptr;
        if (resource != nullptr) {
            resource->AddRef();
            resource->SetTypeInfo(type);
            resource->SetName(name);
            resource->SetOwner(buffer);
            resource->SetData(buffer->GetData());
            resource->SetSize(read);
            resource->OnLoad(buffer->GetData(), read, nullptr);
        }
    }
    buffer->Release();
    return resource;
}

void DropHeadResource(ManagedResource* resource) {
    if (resource != nullptr) {
        resource->OnUnload(resource->GetData(), resource->GetSize());
        resource->Release();
    }
}

// Reads the head of a version '4' pack file, when the file has one. False only for a head
// that claims more than it holds (the file is refused); a file without a head is fine.
bool ReadHead(qel::fnd::IAllocator* allocator, FileReader* file, const char* path, BodyPlan* plan) {
    qel::ut::BasicString name(allocator);
    if (!name.Assign(path) || !name.Append("-info")) {
        return false;
    }
    // The probe covers an extended head's section sizes too (48 bytes, not just the head,
    // chunk count and first chunk), so the head's length is never taken from bytes that
    // were not read.
    ManagedResource* probe = ReadHeadResource(allocator, file, PacInfoHeader::GetProbeSize(),
                                              PackfileInfo::GetTypeInfo(), name.GetCString());
    const PacInfoHeader* head = probe != nullptr ? static_cast<PackfileInfo*>(probe)->GetHead() : nullptr;
    if (head == nullptr) {
        DropHeadResource(probe);
        return true;
    }
    if (head->IsExtended() && probe->GetSize() < PacInfoHeader::GetProbeSize()) {
        DropHeadResource(probe);
        Report(path, "the pack head is cut short");
        return false;
    }
    plan->hasHead = true;
    plan->bodyOffset = head->bodyOffset;
    plan->storedSize = head->storedSize;
    plan->size = head->size;
    plan->compression = head->compression;
    // The probe holds the first chunk of a plain chunk table; an extended head keeps its
    // chunk table further in, so it is always read whole.
    const uint8_t* table = head->IsExtended() ? nullptr : head->GetChunkTable();
    const bool wholeHead = head->IsExtended() || (table != nullptr && PacInfoHeader::GetChunkCount(table) > 1);
    const uint64_t headSize = head->GetHeadSize();
    DropHeadResource(probe);
    if (!wholeHead) {
        return true;
    }
    if (headSize > file->GetSize()) {
        Report(path, "the pack head is longer than the file");
        return false;
    }
    if (!name.Assign(path) || !name.Append("-exarea-info")) {
        return false;
    }
    ManagedResource* full = ReadHeadResource(allocator, file, headSize,
                                             PackfileExtendedInfo::GetTypeInfo(), name.GetCString());
    head = full != nullptr ? static_cast<PackfileInfo*>(full)->GetHead() : nullptr;
    table = head != nullptr ? head->GetChunkTable() : nullptr;
    bool ok = head != nullptr;
    const int32_t count = table != nullptr ? PacInfoHeader::GetChunkCount(table) : 0;
    for (int32_t i = 0; ok && count > 1 && i < count; ++i) {
        ok = plan->chunks.PushBack(PacChunk{PacInfoHeader::GetChunkCompressedSize(table, i),
                                            PacInfoHeader::GetChunkSize(table, i)});
    }
    DropHeadResource(full);
    if (!ok) {
        Report(path, "the pack head cannot be read");
    }
    return ok;
}

// Takes a private view of the file's `bytes` at `offset` as the buffer's data; false where
// the file cannot be mapped (the body is read instead).
bool MapBody(qel::fnd::IAllocator* allocator, FileReader* reader, uint64_t offset, uint64_t bytes,
             FileBuffer* buffer) {
    platform::os::FileView view;
    if (!reader->MapView(offset, bytes, &view)) {
        return false;
    }
    if (!buffer->AdoptView(allocator, view)) {
        platform::os::UnmapFileView(&view);
        return false;
    }
    return true;
}

// Reads the body the plan describes into the tail of a buffer sized for the decompressed
// data and decompresses it to the front. The buffer comes back with one reference and the
// body's final size; null when the file cannot be read or the body is refused.
FileBuffer* ReadBody(qel::fnd::IAllocator* allocator, FileReader* file, const char* path, const BodyPlan& plan,
                     uint64_t* finalSize) {
    const uint64_t fileSize = file->GetSize();
    if (plan.bodyOffset > fileSize) {
        Report(path, "the body starts past the end of the file");
        return nullptr;
    }
    const uint64_t available = fileSize - plan.bodyOffset;
    const uint64_t bytes = plan.storedSize != 0 && available >= plan.storedSize ? plan.storedSize : available;
    const uint64_t capacity = Align64(bytes > plan.size ? bytes : plan.size);
    const uint64_t produced = plan.size != 0 ? plan.size : bytes;
    const bool decompress = plan.hasHead && produced != bytes;
    if (decompress && plan.compression != PacInfoHeader::kCompressionDeflate &&
        plan.compression != PacInfoHeader::kCompressionLz4) {
        // Left as read, the body would sit at the tail behind bytes nobody wrote.
        Report(path, "the body's compression cannot be read here");
        return nullptr;
    }
    if (decompress && !PacInfoHeader::CanExpandTo(bytes, produced)) {
        Report(path, "the body claims more than its compressed bytes can make");
        return nullptr;
    }
    auto* buffer = new (allocator) FileBuffer(allocator);
    if (buffer == nullptr) {
        return nullptr;
    }
    buffer->AddRef();
    buffer->GetPath().SetText(path);
    // A body stored as it is used is mapped rather than read: only the pages its resources
    // touch are ever read, and none is copied.
    if (!decompress && MapBody(allocator, file, plan.bodyOffset, bytes, buffer)) {
        *finalSize = produced;
        return buffer;
    }
    const uint64_t tail = capacity - Align64(bytes);
    bool ok = buffer->Allocate(allocator, capacity, -64) != nullptr &&
              buffer->ReadAt(file, tail, static_cast<int64_t>(plan.bodyOffset), bytes, 0) == bytes;
    if (ok && decompress) {
        uint8_t* data = static_cast<uint8_t*>(buffer->GetData());
        const DecompressContext context(allocator);
        uint64_t made = 0;
        ok = plan.compression == PacInfoHeader::kCompressionDeflate
                 ? InflateRaw(&context, data + tail, bytes, data, capacity, &made)
                 : DecompressLz4Chunks(&context, data + tail, bytes, plan.chunks.IsEmpty() ? nullptr : &plan.chunks[0],
                                       static_cast<int32_t>(plan.chunks.Count()), data, capacity, &made);
        ok = ok && made == produced;
        if (!ok) {
            Report(path, "the body does not decompress to its size");
        }
    }
    if (!ok) {
        buffer->Release();
        return nullptr;
    }
    *finalSize = produced;
    return buffer;
}

// Makes the resource over the buffer, named `name`, with the path's folder and stem, and
// loads it. The resource holds the buffer.
ManagedResource* CreateOverBuffer(qel::fnd::IAllocator* allocator, FileBuffer* buffer, uint64_t size,
                                  const char* path, const char* name, const ResourceTypeInfo* type) {
    ManagedResource* resource = type->create != nullptr ? type->create(allocator) : nullptr;
    if (resource == nullptr) {
        return nullptr;
    }
    resource->SetTypeInfo(type);
    resource->SetName(name);
    qel::ut::BasicString part(allocator);
    if (GetDirectory(path, &part)) {
        resource->SetDirectory(part.GetCString());
    }
    if (GetFileStem(path, &part)) {
        resource->SetFileName(part.GetCString());
    }
    resource->SetOwner(buffer);
    resource->SetDataAllocator(buffer->GetDataAllocator());
    resource->SetData(buffer->GetData());
    resource->SetSize(size);
    if (type->IsBina()) {
        const BinaFile bina(buffer->GetData(), size);
        if (bina.IsValid()) {
            if (void* block = bina.GetDataBlock(-1); block != nullptr) {
                resource->SetData(block);
                resource->SetSize(bina.GetDataSize(-1));
            }
        }
    }
    resource->OnLoad(resource->GetData(), resource->GetSize(), nullptr);
    return resource;
}

// Reads split pack i of the root, links it and lets the split go. False when it could not be
// read or refused.
bool LoadSplit(qel::fnd::IAllocator* allocator, FileSystem* fileSystem, const char* rootPath,
               Packfile* root, const PacDependencyView& view, int32_t i, uint8_t compression) {
    qel::ut::BasicString path(allocator);
    const char* name = view.GetName(i);
    if (!MakeSplitPackPath(rootPath, name, &path)) {
        Report(rootPath, "a split-pack name is refused");
        return false;
    }
    BodyPlan plan(allocator);
    if (view.HasRecords()) {
        plan.hasHead = true;
        plan.bodyOffset = view.GetOffset(i);
        plan.storedSize = view.GetStoredSize(i);
        plan.size = view.GetSize(i);
        plan.compression = compression;
        if (const PacDependencyRecord* record = view.GetWideRecord(i); record != nullptr) {
            const PacChunk* chunks = PacDependencyView::GetChunks(record);
            for (int32_t c = 0; chunks != nullptr && c < record->chunkCount; ++c) {
                if (!plan.chunks.PushBack(chunks[c])) {
                    return false;
                }
            }
        }
    }
    const OpenedFile file(fileSystem, path.GetCString());
    if (file.Get() == nullptr) {
        return false;
    }
    uint64_t size = 0;
    FileBuffer* buffer = ReadBody(allocator, file.Get(), path.GetCString(), plan, &size);
    if (buffer == nullptr) {
        return false;
    }
    qel::ut::BasicString stem(allocator);
    ManagedResource* made = GetFileStem(path.GetCString(), &stem)
                                ? CreateOverBuffer(allocator, buffer, size, path.GetCString(), stem.GetCString(),
                                                   Packfile::GetTypeInfo())
                                : nullptr;
    if (made != nullptr) {
        made->AddRef();
        auto* split = static_cast<Packfile*>(made);
        LinkSplitPackKeepingData(root, split, buffer, buffer->GetData(), buffer->GetSize());
        split->OnUnload(split->GetData(), split->GetSize());
        split->Release();
    }
    buffer->Release();
    return made != nullptr;
}

// Loads and links every split pack, then resolves the root's references. False when the
// pack stays incomplete.
bool LoadSplits(qel::fnd::IAllocator* allocator, FileSystem* fileSystem, const char* path, Packfile* root,
                uint8_t compression) {
    PacDependencyView view;
    view.table = root->GetDependencyTable();
    view.version = root->GetVersion();
    view.wide = root->HasWideDependencyRecords();
    for (int32_t i = 0; i < static_cast<int32_t>(view.GetCount()); ++i) {
        (void)LoadSplit(allocator, fileSystem, path, root, view, i, compression);
    }
    if (!root->IsComplete()) {
        Report(path, "split packs are missing");
        return false;
    }
    // The renderer's shared pack joins the list once the graphics context names one.
    PackListResolver resolver(allocator);
    (void)resolver.Add(root);
    (void)root->ResolveAllReferences(&resolver);
    return true;
}

}  // namespace

ManagedResource* LoadPackfileNow(qel::fnd::IAllocator* allocator, const char* path, const char* name,
                                 const ResourceTypeInfo* type) {
    FileSystem* fileSystem = FileSystem::GetInstance();
    if (allocator == nullptr || path == nullptr || type == nullptr || fileSystem == nullptr) {
        return nullptr;
    }
    // One opening serves the head and the body.
    const OpenedFile file(fileSystem, path);
    if (file.Get() == nullptr) {
        return nullptr;
    }
    BodyPlan plan(allocator);
    if (!ReadHead(allocator, file.Get(), path, &plan)) {
        return nullptr;
    }
    uint64_t size = 0;
    FileBuffer* buffer = ReadBody(allocator, file.Get(), path, plan, &size);
    if (buffer == nullptr) {
        return nullptr;
    }
    ManagedResource* resource = CreateOverBuffer(allocator, buffer, size, path, name, type);
    buffer->Release();
    if (resource == nullptr || type != Packfile::GetTypeInfo()) {
        return resource;
    }
    auto* root = static_cast<Packfile*>(resource);
    const bool loaded = root->IsComplete() || root->GetDependencyTable() != nullptr;
    if (!loaded || !LoadSplits(allocator, fileSystem, path, root, plan.compression)) {
        if (!loaded) {
            Report(path, "the pack was refused");
        }
        root->AddRef();
        root->OnUnload(root->GetData(), root->GetSize());
        root->Release();
        return nullptr;
    }
    return root;
}

}  // namespace rk::fnd
