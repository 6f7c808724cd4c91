#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/framework/game/game_listeners.h"
#include "engine/ui/effect/ui_sprite_project_watch.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/manager/ui_manager_item.h"

namespace Orvanite {
class Cast;
class Project;
}  // namespace Orvanite

namespace rk::ui {

class OrvaniteCustomShader;
class OrvaniteShaderLibrary;
class OrvaniteShaderSet;

// Gives the casts of a project the pixel programs their user data names: "PS_NAME" (the
// program), "VS_NAME" (read, but only built-in vertex programs exist) and "SHADER_PARAM_0"
// to "SHADER_PARAM_3" (the program's four user values, 0 when absent). It owns the custom
// shaders it hangs in the casts' effect slots. Added to the UI manager, it does so for the
// project of every sprite the manager makes, before the first step that sprite shows it.
class UICustomShaderItem final : public UIManagerItem, public UIManagerListener, public rk::game::GameStepListener {
public:
    // The shader set and library must outlive the item.
    UICustomShaderItem(const OrvaniteShaderSet& shaders, const OrvaniteShaderLibrary& library,
                       qel::fnd::IAllocator* allocator = nullptr);
    ~UICustomShaderItem() override;
    UICustomShaderItem(const UICustomShaderItem&) = delete;
    UICustomShaderItem& operator=(const UICustomShaderItem&) = delete;

    // Image and slice casts with a "PS_NAME" string; the number of casts given a shader
    // (a name the library lacks leaves its cast on its built-in program).
    uint32_t FindShaderCasts(Orvanite::Project& project);
    // Empties the effect slots this item filled in the project's casts; call it before the
    // project goes.
    void DropShaderCasts(const Orvanite::Project& project);

    void OnAttach(UIManager& manager) override;
    void OnDetach(UIManager& manager) override;
    void OnSpriteAdded(GOCSprite* sprite) override;
    void OnSpriteRemoved(GOCSprite* sprite) override;
    void PreGameStep(rk::game::GameManager* manager, const rk::game::GameStepContext& context) override;

private:
    void ScanSprites();

    struct Hung {
        const Orvanite::Project* project;
        Orvanite::Cast* cast;
        std::unique_ptr<OrvaniteCustomShader> shader;
    };

    const OrvaniteShaderSet& shaders_;
    const OrvaniteShaderLibrary& library_;
    std::vector<Hung> hung_;
    UISpriteProjectWatch sprites_;
    rk::game::GameManager* game_ = nullptr;
};

}  // namespace rk::ui
