#include "engine/render/resource/resource_archive.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/render/base/chunk_reader.h"
#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/render_allocator.h"
#include "engine/render/device/device_types.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/material_reader.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/resource/model_reader.h"
#include "engine/render/resource/record_view.h"
#include "engine/render/resource/relocatable_data.h"

namespace rk::vadrel {
namespace {

constexpr uint64_t kArchiveLodLevelsA = 4;
constexpr uint64_t kArchiveLodLevelsB = 132;
constexpr uint64_t kArchiveLodLevelsC = 260;
constexpr uint32_t kArchiveCoarsestSlot = ModelLodInfo::kMaxLevels - 1;
constexpr uint64_t kArchiveInstanceInfoFirstName = 0;
constexpr uint64_t kArchiveInstanceInfoMatrix = 4;
constexpr uint64_t kArchiveInstanceInfoSecondName = 8;
constexpr uint32_t kArchiveInstanceMatrixFloats = 12;

enum class ArchiveEntryKind { kModelLevel, kMaterial, kLodInfo, kTexture, kArchive, kUnknown };

ArchiveEntryKind ArchiveKindOfTag(const char (&tag)[9]) {
    static const struct {
        const char* tag;
        ArchiveEntryKind kind;
    } kKinds[] = {{"VDRMDLV5", ArchiveEntryKind::kModelLevel},
                  {"VDRMATV5", ArchiveEntryKind::kMaterial},
                  {"VDRLDIV1", ArchiveEntryKind::kLodInfo},
                  {"VDRTEXV1", ArchiveEntryKind::kTexture},
                  {"VDRARCV1", ArchiveEntryKind::kArchive}};
    for (const auto& k : kKinds) {
        if (std::memcmp(tag, k.tag, 8) == 0) return k.kind;
    }
    return ArchiveEntryKind::kUnknown;
}

uint32_t ArchiveLoad32(const uint8_t* at) {
    return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | uint32_t{at[3]};
}

struct ArchiveEntryRead {
    ArchiveEntryKind kind;
    const char* name;
    uint32_t length;
    const uint8_t* data;
};

// One entry at the reader's position, checked to end inside the chunk.
bool ReadArchiveEntry(ChunkReader& reader, uint64_t chunkEnd, ArchiveEntryRead* entry, const char** reason) {
    char tag[9];
    if (!reader.ReadTag(tag) || !reader.ReadString(&entry->name) || !reader.ReadBlob(&entry->length, &entry->data) ||
        reader.GetPosition() > chunkEnd) {
        *reason = "an archive entry runs past the archive";
        return false;
    }
    entry->kind = ArchiveKindOfTag(tag);
    if (entry->kind == ArchiveEntryKind::kArchive) {
        *reason = "an archive holds another archive";
        return false;
    }
    if (entry->kind == ArchiveEntryKind::kUnknown) {
        *reason = "an archive entry is of an unknown kind";
        return false;
    }
    return true;
}

// The models of the groups being read: their LOD info and levels.
struct ArchiveGroup {
    bool open = false;
    uint32_t expected = 0;
    uint32_t levelCount = 0;
    const char* name = nullptr;
    ModelLodInfo info{};
    uint32_t levelBytes[ModelLodInfo::kMaxLevels] = {};
    ModelLevelSource levels[ModelLodInfo::kMaxLevels] = {};
};

}  // namespace

bool ParseModelLodInfo(const uint8_t* data, uint64_t length, ModelLodInfo* info,
                       uint32_t (&levelBytes)[ModelLodInfo::kMaxLevels]) {
    if (data == nullptr || length != ModelLodInfo::kRecordBytes) return false;
    const uint8_t mode = data[0];
    const uint8_t count = data[1];
    if (mode > ModelLodInfo::kMaxMode || count == 0 || count > ModelLodInfo::kMaxLevels) return false;
    ModelLodInfo decoded{};
    decoded.mode = mode;
    decoded.levelCount = count;
    uint32_t bytes[ModelLodInfo::kMaxLevels] = {};
    for (uint32_t l = 0; l < count; ++l) {
        decoded.a[l] = ArchiveLoad32(data + kArchiveLodLevelsA + 4 * l);
        const uint32_t bits = ArchiveLoad32(data + kArchiveLodLevelsB + 4 * l);
        std::memcpy(&decoded.b[l], &bits, sizeof(bits));
        bytes[l] = data[kArchiveLodLevelsC + l];
    }
    if (count >= 2) {
        decoded.a[kArchiveCoarsestSlot] = decoded.a[count - 1];
        decoded.b[kArchiveCoarsestSlot] = decoded.b[count - 1];
        bytes[kArchiveCoarsestSlot] = bytes[count - 1];
    }
    *info = decoded;
    std::memcpy(levelBytes, bytes, sizeof(bytes));
    return true;
}

bool IsResourceArchive(const void* data, uint64_t size, const char** name, uint64_t* end) {
    ChunkReader reader;
    reader.Init(data, size);
    return reader.EnterChunk("VDRARCV1", end, name);
}

ResourceArchive::~ResourceArchive() {
    for (uint32_t i = 0; i < count_; ++i) {
        if (entries_[i].object != nullptr) entries_[i].object->Release();
    }
    Free(entries_);
}

bool ResourceArchive::Load(ImplGpu::RenderingDeviceGpu* device, const void* data, uint64_t size, bool terrain,
                           const char** reason) {
    const char* ignored = nullptr;
    const char*& why = reason != nullptr ? *reason : ignored;
    if (entries_ != nullptr) return true;
    ChunkReader reader;
    reader.Init(data, size);
    uint64_t chunkEnd = 0;
    if (!reader.EnterChunk("VDRARCV1", &chunkEnd, nullptr)) {
        why = "the data is not a resource archive";
        return false;
    }
    const uint64_t payload = reader.GetPosition();

    // Counting: the table's entries and names, and the groups' shape.
    uint64_t entryCount = 0;
    uint64_t nameBytes = 0;
    uint32_t open = 0;  // levels the open group still expects
    bool groupOpen = false;
    while (reader.IsBefore(chunkEnd)) {
        ArchiveEntryRead entry{};
        if (!ReadArchiveEntry(reader, chunkEnd, &entry, &why)) return false;
        if (entry.kind == ArchiveEntryKind::kModelLevel) {
            if (!groupOpen || open == 0) {
                why = "a model level stands outside its LOD group";
                return false;
            }
            --open;
            continue;
        }
        if (entry.kind == ArchiveEntryKind::kLodInfo) {
            ModelLodInfo info;
            uint32_t bytes[ModelLodInfo::kMaxLevels];
            if (groupOpen && open != 0) {
                why = "a LOD group is short of its levels";
                return false;
            }
            if (!ParseModelLodInfo(entry.data, entry.length, &info, bytes)) {
                why = "a LOD-info record is refused";
                return false;
            }
            groupOpen = true;
            open = info.levelCount;
        }
        ++entryCount;
        nameBytes += std::strlen(entry.name) + 1;
    }
    if (groupOpen && open != 0) {
        why = "a LOD group is short of its levels";
        return false;
    }
    const uint64_t tableBytes = entryCount * sizeof(Entry) + nameBytes;
    if (entryCount > UINT32_MAX) {
        why = "an archive has too many entries";
        return false;
    }
    auto* table = static_cast<Entry*>(Allocate(tableBytes != 0 ? tableBytes : sizeof(Entry)));
    if (table == nullptr) {
        why = "no memory for the archive's table";
        return false;
    }
    std::memset(table, 0, tableBytes != 0 ? tableBytes : sizeof(Entry));
    entries_ = table;
    count_ = static_cast<uint32_t>(entryCount);
    char* names = reinterpret_cast<char*>(table + entryCount);

    // Building, in the same order.
    uint32_t next = 0;
    auto store = [&](IRenderResource* object, const char* name, uint32_t kind) {
        object->AddRef();
        const size_t length = std::strlen(name) + 1;
        std::memcpy(names, name, length);
        entries_[next++] = {object, names, kind};
        names += length;
    };
    ArchiveGroup group;
    auto finishGroup = [&]() {
        if (!group.open) return true;
        group.open = false;
        MeshResource* model = terrain ? BuildTerrainModel(device, group.levels, group.levelCount, &why)
                                      : BuildModel(device, group.levels, group.levelCount, &why);
        if (model == nullptr) return false;
        store(model, group.name, kModel);
        model->Release();
        return true;
    };
    reader.SetPosition(payload);
    while (reader.IsBefore(chunkEnd)) {
        ArchiveEntryRead entry{};
        if (!ReadArchiveEntry(reader, chunkEnd, &entry, &why)) return false;
        switch (entry.kind) {
        case ArchiveEntryKind::kModelLevel:
            group.levels[group.levelCount] = {group.levelBytes[group.levelCount], entry.data, entry.length};
            ++group.levelCount;
            break;
        case ArchiveEntryKind::kLodInfo:
            if (!finishGroup()) return false;
            (void)ParseModelLodInfo(entry.data, entry.length, &group.info, group.levelBytes);
            group.open = true;
            group.levelCount = 0;
            group.name = entry.name;
            break;
        case ArchiveEntryKind::kMaterial: {
            Material* material = nullptr;
            if (!BuildMaterial(RecordView(entry.data, entry.length), 0, true, &material, &why)) return false;
            store(material, entry.name, kMaterial);
            material->Release();
            break;
        }
        case ArchiveEntryKind::kTexture: {
            TextureDesc desc;
            desc.fileData = entry.data;
            desc.fileSize = entry.length;
            IRenderResource* texture = device != nullptr ? device->CreateTexture(desc) : nullptr;
            if (texture == nullptr) {
                why = "a texture of the archive could not be made";
                return false;
            }
            store(texture, entry.name, kTexture);
            break;
        }
        default:
            return false;
        }
    }
    return finishGroup();
}

bool LoadModelFromArchive(ImplGpu::RenderingDeviceGpu* device, const void* data, uint64_t size, bool terrain,
                          MeshResource** out, const char** reason) {
    *out = nullptr;
    ResourceArchive* archive = ResourceArchive::Create();
    if (archive == nullptr) return false;
    archive->AddRef();
    if (archive->Load(device, data, size, terrain, reason)) {
        for (uint32_t i = 0; i < archive->GetEntryCount() && *out == nullptr; ++i) {
            const ResourceArchive::Entry* entry = archive->GetEntry(i);
            if (entry->kind != ResourceArchive::kModel) continue;
            if (auto* mesh = static_cast<MeshResource*>(entry->object->QueryInterface(kTagMeshResource))) {
                mesh->AddRef();
                *out = mesh;
            }
        }
        if (*out == nullptr && reason != nullptr) *reason = "the archive holds no model";
    }
    archive->Release();
    return *out != nullptr;
}

MeshResource* CreateModelFromData(ImplGpu::RenderingDeviceGpu* device, const void* data, uint64_t size,
                                  const char** reason) {
    const ModelLevelSource level{0, static_cast<const uint8_t*>(data), size};
    return BuildModel(device, &level, 1, reason);
}

MeshResource* CreateModelFromDataSecondKind(ImplGpu::RenderingDeviceGpu* device, const void* data, uint64_t size,
                                            const char** reason) {
    const ModelLevelSource level{0, static_cast<const uint8_t*>(data), size};
    return BuildTerrainModel(device, &level, 1, reason);
}

bool CreateMaterialFromData(const void* data, uint64_t size, Material** out, const char** reason) {
    return BuildMaterial(RecordView(data, size), 0, true, out, reason);
}

Material* CreateMaterialFromDataPlain(const void* data, uint64_t size, const char** reason) {
    Material* material = nullptr;
    return BuildMaterial(RecordView(data, size), 0, false, &material, reason) ? material : nullptr;
}

ModelInstanceInfo* ModelInstanceInfo::Create() { return new ModelInstanceInfo(); }

ModelInstanceInfo::~ModelInstanceInfo() {
    if (firstName_ != nullptr) firstName_->Release();
    if (secondName_ != nullptr) secondName_->Release();
}

ModelInstanceInfo* CreateModelInstanceInfo(const void* block, uint64_t size, const char** reason) {
    const char* ignored = nullptr;
    const char*& why = reason != nullptr ? *reason : ignored;
    RelocatableLayout layout;
    const auto* bytes = static_cast<const uint8_t*>(block);
    if (!RelocatableData::ReadLayout(block, size, &layout, &why)) return nullptr;
    const uint64_t dataStart = size >= 16 ? ArchiveLoad32(bytes + 12) : size;
    if (dataStart >= size) {
        why = "the instance info's data lies outside its block";
        return nullptr;
    }
    const RecordView view(bytes + dataStart, size - dataStart);
    const char* first = view.FollowText(kArchiveInstanceInfoFirstName);
    const uint64_t matrix = view.Follow(kArchiveInstanceInfoMatrix);
    view.CoversArray(matrix, kArchiveInstanceMatrixFloats, 4);
    const char* second = view.FollowText(kArchiveInstanceInfoSecondName);
    if (view.Failed()) {
        why = view.Reason();
        return nullptr;
    }
    ModelInstanceInfo* info = ModelInstanceInfo::Create();
    if (info == nullptr) {
        why = "no memory for the instance info";
        return nullptr;
    }
    for (uint32_t i = 0; i < kArchiveInstanceMatrixFloats; ++i) info->matrix_[i] = view.Float(matrix + 4 * i);
    info->firstName_ = NameSymbolTable::Intern(first);
    info->secondName_ = NameSymbolTable::Intern(second);
    return info;
}

ModelInstanceInfo* CreateModelInstanceInfoFromPlacement(const char* name, const float (&rows)[12]) {
    ModelInstanceInfo* info = ModelInstanceInfo::Create();
    if (info == nullptr) return nullptr;
    std::memcpy(info->matrix_, rows, sizeof(info->matrix_));
    info->firstName_ = name != nullptr ? NameSymbolTable::Intern(name) : nullptr;
    info->secondName_ = name != nullptr ? NameSymbolTable::Intern(name) : nullptr;
    return info;
}

float ReadTaggedFloat(const uint8_t* record) {
    const uint32_t bits = ArchiveLoad32(record + 4);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

void ReadMatrix44BigEndian(const uint8_t* source, float* destination) {
    for (uint32_t i = 0; i < 16; ++i) {
        const uint32_t bits = ArchiveLoad32(source + 4 * i);
        std::memcpy(&destination[i], &bits, sizeof(bits));
    }
}

}  // namespace rk::vadrel
