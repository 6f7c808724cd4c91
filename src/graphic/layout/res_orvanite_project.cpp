#include "src/graphic/layout/res_orvanite_project.h"

#include <cstdio>

#include "engine/render/device/texture_file_loader.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/rendering_engine.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/render/orvanite_texture_table.h"
#include "platform/gpu/gpu_device.h"

namespace {

namespace gpu = platform::gpu;

constexpr const char* kTextureFileFormat = "%s%s";
constexpr const char* kTextureExtension = ".dds";

gpu::Device* ProgramDevice() {
    rk::gfx::Graphics* graphics = rk::gfx::Graphics::GetInstance();
    rk::gfx::RenderingEngine* engine = graphics != nullptr ? graphics->GetRenderingEngine() : nullptr;
    return engine != nullptr ? engine->GetDeviceHandle() : nullptr;
}

}  // namespace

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
            if (!File::FindNarcMemberByName(textures.bytes.get(), textures.size, fileName, &member, &reason)) {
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
