#pragma once
#include <cstdint>

#include "engine/render/base/name_symbol.h"
#include "engine/render/base/ref_count_object.h"
#include "engine/render/base/render_resource.h"
#include "engine/render/base/type_tag.h"

namespace rk::vadrel {

class Material;
class MeshResource;
namespace ImplGpu {
class RenderingDeviceGpu;
}  // namespace ImplGpu

// The level-of-detail record that opens each group of model levels in an archive.
struct ModelLodInfo {
    static constexpr uint32_t kMaxLevels = 32;
    static constexpr uint32_t kRecordBytes = 292;
    static constexpr uint8_t kMaxMode = 4;

    uint8_t mode;
    uint8_t levelCount;
    uint32_t a[kMaxLevels];
    float b[kMaxLevels];
};

// Decodes a LOD-info record: false unless it is exactly 292 bytes with a mode of 0 to 4 and
// 1 to 32 levels. The level bytes go to `levelBytes`; with two levels or more the last
// level's values are also in slot 31.
[[nodiscard]] bool ParseModelLodInfo(const uint8_t* data, uint64_t length, ModelLodInfo* info,
                                     uint32_t (&levelBytes)[ModelLodInfo::kMaxLevels]);

// Whether the data begins with a "VDRARCV1" chunk; its name and end when it does.
[[nodiscard]] bool IsResourceArchive(const void* data, uint64_t size, const char** name, uint64_t* end);

// A resource archive read into a table of named renderer objects: one model per LOD group
// (named by its LOD-info entry), the materials and the textures, in file order, each model
// where its group ends. The table holds a reference on every object; names live as long as
// the archive.
class ResourceArchive final : public RefCountObject {
public:
    enum Kind : uint32_t { kModel = 0, kMaterial = 1, kTexture = 3 };
    struct Entry {
        IRenderResource* object;  // counted
        const char* name;
        uint32_t kind;
    };

    [[nodiscard]] static ResourceArchive* Create() { return new ResourceArchive(); }

    // Reads the archive into the table; true at once when it already holds one. False with
    // `reason` for an archive that breaks its format (an unknown or nested kind, a model
    // level outside its group, a group left short, a record that is refused); the objects
    // read before stay in the table.
    [[nodiscard]] bool Load(ImplGpu::RenderingDeviceGpu* device, const void* data, uint64_t size, bool terrain,
                            const char** reason);
    [[nodiscard]] uint32_t GetEntryCount() const { return count_; }
    [[nodiscard]] const Entry* GetEntry(uint32_t i) const { return i < count_ ? &entries_[i] : nullptr; }

private:
    ResourceArchive() = default;
    ~ResourceArchive() override;

    uint32_t count_ = 0;
    Entry* entries_ = nullptr;  // the entries, then their names, in one renderer block
};

// The first model of an archive with one reference for the caller; false when the archive
// is refused or holds no model.
[[nodiscard]] bool LoadModelFromArchive(ImplGpu::RenderingDeviceGpu* device, const void* data, uint64_t size,
                                        bool terrain, MeshResource** out, const char** reason);

// A one-level model from one resolved model record.
[[nodiscard]] MeshResource* CreateModelFromData(ImplGpu::RenderingDeviceGpu* device, const void* data, uint64_t size,
                                                const char** reason);
[[nodiscard]] MeshResource* CreateModelFromDataSecondKind(ImplGpu::RenderingDeviceGpu* device, const void* data,
                                                          uint64_t size, const char** reason);
// A material from one resolved material record: shared through the material table, or
// (plain) built on its own.
[[nodiscard]] bool CreateMaterialFromData(const void* data, uint64_t size, Material** out, const char** reason);
[[nodiscard]] Material* CreateMaterialFromDataPlain(const void* data, uint64_t size, const char** reason);

// A named placement transform: a row-major 3 x 4 matrix and two names.
class ModelInstanceInfo final : public IRenderResource {
public:
    static constexpr uint64_t kTag = MakeTypeTag("MDLISTN1");
    static constexpr uint64_t kExtraBytes = 64;

    [[nodiscard]] static ModelInstanceInfo* Create();
    [[nodiscard]] void* QueryInterface(uint64_t tag) override { return tag == kTag ? this : nullptr; }

    [[nodiscard]] const float* GetMatrix() const { return matrix_; }
    [[nodiscard]] const NameSymbolEntry* GetFirstName() const { return firstName_; }
    [[nodiscard]] const NameSymbolEntry* GetSecondName() const { return secondName_; }

private:
    friend ModelInstanceInfo* CreateModelInstanceInfo(const void*, uint64_t, const char**);
    friend ModelInstanceInfo* CreateModelInstanceInfoFromPlacement(const char*, const float (&)[12]);
    ModelInstanceInfo() = default;
    ~ModelInstanceInfo() override;

    float matrix_[12] = {};
    NameSymbolEntry* secondName_ = nullptr;  // counted
    NameSymbolEntry* firstName_ = nullptr;   // counted
    uint8_t extra_[kExtraBytes] = {};
};

// Reads a resolved block with the plain header whose data holds three offsets: the first
// name, twelve big-endian floats (the matrix rows) and the second name. Null with `reason`
// when the block or its fields lie outside the data.
[[nodiscard]] ModelInstanceInfo* CreateModelInstanceInfo(const void* block, uint64_t size, const char** reason);
// An instance info of native rows (three rows of four floats) with `name` as both names; null
// when memory runs out.
[[nodiscard]] ModelInstanceInfo* CreateModelInstanceInfoFromPlacement(const char* name, const float (&rows)[12]);

// The big-endian float in the second word of a tagged property record.
[[nodiscard]] float ReadTaggedFloat(const uint8_t* record);
// Sixteen big-endian floats into native ones.
void ReadMatrix44BigEndian(const uint8_t* source, float* destination);

}  // namespace rk::vadrel
