#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/orvanite/layout_data.h"
#include "src/graphic/layout/orvanite_scene_player.h"
#include "src/graphic/res_tex.h"
#include "src/system/file/narc_archive.h"

namespace platform::gpu {
class Device;
}

// A layout project of an open legacy archive: its layout file is one member (packed or not),
// its textures another member, itself an archive whose members are named; each texture of
// the project's texture lists is the member named after it with ".dds". The project plays in
// a scene player through GetSceneSource. A project that cannot be made leaves the resource
// without one and says why.
class ResOrvaniteProject final : public ResDraw {
public:
    static constexpr int32_t kNoTextures = -1;

    // `device` makes the textures; null takes the program's graphics device (none headless:
    // the textures then stay empty). Without a texture archive a project with texture lists
    // is refused.
    ResOrvaniteProject(TaskBase* owner, int32_t archive, int32_t projectIndex, int32_t textureIndex, uint32_t options,
                       platform::gpu::Device* device = nullptr);
    ~ResOrvaniteProject() override;
    ResOrvaniteProject(const ResOrvaniteProject&) = delete;
    ResOrvaniteProject& operator=(const ResOrvaniteProject&) = delete;

    [[nodiscard]] Orvanite::Project* GetProject() const { return project_.get(); }
    // Empty when the project was made.
    [[nodiscard]] const std::string& GetError() const { return error_; }
    [[nodiscard]] uint32_t GetOptions() const { return options_; }
    // One table per texture list of the project, in the project's order.
    [[nodiscard]] const rk::ui::OrvaniteTextureTable* GetTextureTable(uint32_t list) const {
        return list < tables_.size() ? tables_[list].get() : nullptr;
    }
    // What a scene player plays: the project, its tables and the given programs.
    [[nodiscard]] OrvaniteSceneSource GetSceneSource(const rk::ui::OrvaniteShaderSet* shaders) const;

private:
    bool LoadProject(int32_t archive, int32_t projectIndex);
    bool LoadTextures(int32_t archive, int32_t textureIndex, platform::gpu::Device* device);
    void Refuse(const std::string& reason);

    uint32_t options_;
    File::MemberData projectFile_;
    Orvanite::LayoutData data_;
    std::unique_ptr<Orvanite::Project> project_;
    std::vector<std::unique_ptr<rk::ui::OrvaniteTextureTable>> tables_;
    std::vector<const rk::ui::OrvaniteTextureTable*> tableList_;
    std::string error_;
};
