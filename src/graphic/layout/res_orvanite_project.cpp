#include "src/graphic/layout/res_orvanite_project.h"

#include <cstdio>
#include <cstring>

#include "engine/render/device/texture_file_loader.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/rendering_engine.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/render/orvanite_texture_table.h"
#include "platform/gpu/gpu_device.h"

namespace {

namespace gpu = platform::gpu;

constexpr uint64_t kHeaderSizeAt = 12;
constexpr uint64_t kSectionHeaderBytes = 8;
constexpr uint64_t kRootEntryBytes = 8;
constexpr uint8_t kEndOfNames = 0x00;
constexpr uint8_t kFolderFlag = 0x80;
constexpr uint64_t kFolderIdBytes = 2;
constexpr const char* kTextureFileFormat = "%s%s";
constexpr const char* kTextureExtension = ".dds";

// Numbers of an archive in its byte order, read only inside its bytes.
class ArchiveBytes {
public:
    ArchiveBytes(const uint8_t* data, uint64_t size) : data_(data), size_(size) {
        // The byte-order mark FFFE reads back as FEFF in a big-endian archive.
        bigEndian_ = size >= 6 && data[4] == 0xFF && data[5] == 0xFE;
    }
    [[nodiscard]] bool Has(uint64_t at, uint64_t count) const { return at <= size_ && count <= size_ - at; }
    // 0 for a number that does not lie inside the bytes.
    [[nodiscard]] uint32_t Number(uint64_t at, uint32_t width) const {
        if (!Has(at, width)) return 0;
        uint32_t value = 0;
        for (uint32_t i = 0; i < width; ++i) {
            const uint32_t byte = data_[at + i];
            value |= bigEndian_ ? byte << (8 * (width - 1 - i)) : byte << (8 * i);
        }
        return value;
    }
    [[nodiscard]] const uint8_t* At(uint64_t at) const { return data_ + at; }

private:
    const uint8_t* data_;
    uint64_t size_;
    bool bigEndian_ = false;
};

bool Fail(std::string* error, const char* reason) {
    if (error != nullptr) *error = reason;
    return false;
}

gpu::Device* ProgramDevice() {
    rk::gfx::Graphics* graphics = rk::gfx::Graphics::GetInstance();
    rk::gfx::RenderingEngine* engine = graphics != nullptr ? graphics->GetRenderingEngine() : nullptr;
    return engine != nullptr ? engine->GetDeviceHandle() : nullptr;
}

}  // namespace

bool FindNarcMemberByName(const uint8_t* data, uint64_t size, std::string_view name, int32_t* member,
                          std::string* error) {
    *member = -1;
    File::NarcDirectory directory;
    if (!File::ParseNarcDirectory(data, size, &directory, error)) return false;
    const ArchiveBytes in(data, size);
    const uint64_t tableAt = in.Number(kHeaderSizeAt, 2);
    const uint64_t namesAt = tableAt + in.Number(tableAt + 4, 4);
    const uint64_t namesEnd = namesAt + in.Number(namesAt + 4, 4);
    const uint64_t listsAt = namesAt + kSectionHeaderBytes;
    if (!in.Has(listsAt, kRootEntryBytes) || namesEnd > size || listsAt + kRootEntryBytes > namesEnd) {
        return Fail(error, "the archive's name table has no root folder");
    }
    uint64_t at = listsAt + in.Number(listsAt, 4);
    uint32_t id = in.Number(listsAt + 4, 2);
    while (at < namesEnd) {
        const uint8_t entry = *in.At(at);
        if (entry == kEndOfNames) return true;
        if (entry == kFolderFlag) return Fail(error, "the archive's name table holds a nameless entry");
        const uint64_t length = entry & ~kFolderFlag;
        const bool folder = (entry & kFolderFlag) != 0;
        const uint64_t next = at + 1 + length + (folder ? kFolderIdBytes : 0);
        if (next > namesEnd) break;
        if (!folder) {
            if (std::string_view(reinterpret_cast<const char*>(in.At(at + 1)), length) == name) {
                if (id >= directory.entries.size()) return Fail(error, "the archive names a member it does not hold");
                *member = static_cast<int32_t>(id);
                return true;
            }
            ++id;
        }
        at = next;
    }
    return Fail(error, "the archive's name table runs past its end");
}

ResOrvaniteProject::ResOrvaniteProject(TaskBase* owner, int32_t archive, int32_t projectIndex, int32_t textureIndex,
                                       uint32_t options, gpu::Device* device)
    : ResDraw(owner), options_(options) {
    if (!LoadProject(archive, projectIndex)) return;
    if (textureIndex == kNoTextures) {
        if (!project_->GetTextureLists().empty()) Refuse("the project has texture lists but no texture archive");
        return;
    }
    if (!LoadTextures(archive, textureIndex, device != nullptr ? device : ProgramDevice())) project_.reset();
}

ResOrvaniteProject::~ResOrvaniteProject() {
    // The tables before the project their lists belong to.
    tableList_.clear();
    tables_.clear();
    project_.reset();
}

void ResOrvaniteProject::Refuse(const std::string& reason) {
    error_ = reason;
    project_.reset();
}

bool ResOrvaniteProject::LoadProject(int32_t archive, int32_t projectIndex) {
    std::string reason;
    if (projectIndex < 0 || static_cast<uint32_t>(projectIndex) >= File::GetMemberCount(archive)) {
        error_ = "the archive holds no project member " + std::to_string(projectIndex);
        return false;
    }
    projectFile_ = File::ReadMemberUnpacked(archive, static_cast<uint32_t>(projectIndex), &reason);
    if (projectFile_.bytes == nullptr) {
        error_ = "the project member does not read: " + (reason.empty() ? std::string("it is empty") : reason);
        return false;
    }
    if (data_.Load(projectFile_.bytes.get(), projectFile_.size) != Orvanite::LoadError::kNone) {
        error_ = "the project member is no layout file";
        return false;
    }
    project_ = Orvanite::Project::CreateFromData(data_);
    if (project_ == nullptr) error_ = "the layout file holds no project";
    return project_ != nullptr;
}

bool ResOrvaniteProject::LoadTextures(int32_t archive, int32_t textureIndex, gpu::Device* device) {
    std::string reason;
    if (textureIndex < 0 || static_cast<uint32_t>(textureIndex) >= File::GetMemberCount(archive)) {
        error_ = "the archive holds no texture member " + std::to_string(textureIndex);
        return false;
    }
    const File::MemberData textures = File::ReadMemberUnpacked(archive, static_cast<uint32_t>(textureIndex), &reason);
    File::NarcDirectory directory;
    if (textures.bytes == nullptr || !File::ParseNarcDirectory(textures.bytes.get(), textures.size, &directory, &reason)) {
        error_ = "the texture member is no archive: " + (reason.empty() ? std::string("it is empty") : reason);
        return false;
    }
    for (const Orvanite::TextureList& list : project_->GetTextureLists()) {
        auto table = std::make_unique<rk::ui::OrvaniteTextureTable>(list.GetCount());
        for (uint32_t t = 0; t < list.GetCount(); ++t) {
            char fileName[File::kPathCapacity];
            std::snprintf(fileName, sizeof(fileName), kTextureFileFormat, std::string(list.GetTextureName(t)).c_str(),
                          kTextureExtension);
            int32_t member = -1;
            if (!FindNarcMemberByName(textures.bytes.get(), textures.size, fileName, &member, &reason)) {
                error_ = "the texture archive's names do not read: " + reason;
                return false;
            }
            // A texture the archive lacks leaves its entry empty.
            if (member < 0 || device == nullptr) continue;
            const File::NarcEntry& entry = directory.entries[static_cast<size_t>(member)];
            gpu::Texture* texture = nullptr;
            gpu::ShaderResourceView* view = nullptr;
            const uint8_t* bytes = textures.bytes.get() + directory.imageOffset + entry.start;
            if (rk::vadrel::CreateTextureFromDds(device, bytes, entry.end - entry.start, gpu::Usage::kImmutable,
                                                 gpu::kBindShaderResource, 0, 0, false, &texture, &view)) {
                table->SetTexture(t, view, list.GetTextureFlags(t));
            }
            if (view != nullptr) view->Release();
            if (texture != nullptr) texture->Release();
        }
        tableList_.push_back(table.get());
        tables_.push_back(std::move(table));
    }
    return true;
}

OrvaniteSceneSource ResOrvaniteProject::GetSceneSource(const rk::ui::OrvaniteShaderSet* shaders) const {
    return {project_.get(), shaders, tableList_.data(), static_cast<uint32_t>(tableList_.size())};
}
