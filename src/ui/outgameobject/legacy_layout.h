#pragma once
#include <memory>
#include <string_view>

#include "src/graphic/layout/orvanite_scene_player.h"

class TaskBase;
namespace Orvanite {
class Project;
}
namespace rk::game {
class GameManager;
}
namespace rk::ui {
class UIManager;
}

namespace app::ui {

// A scene of a layout project played by a legacy scene player (a draw object of the owner
// task, which owns its project instance).
class LegacyLayout {
public:
    LegacyLayout();
    ~LegacyLayout();
    LegacyLayout(const LegacyLayout&) = delete;
    LegacyLayout& operator=(const LegacyLayout&) = delete;

    // Finds the project resource by name and makes an instance of it through the UI manager
    // of the game manager (the running application's when null); an empty scene name plays
    // the project's first scene. False, with nothing made, when the project is not loaded or
    // there is no UI manager.
    // With `scenes` kPlayedOnly only the played scene is built: for a layout whose project
    // nothing reads beyond its player.
    bool Create(TaskBase* owner, rk::game::GameManager* manager, const char* project, std::string_view scene,
                OrvaniteScenePlayer::Scenes scenes = OrvaniteScenePlayer::Scenes::kAll);
    // Deletes the player with its instance.
    void Release();
    // Poses a layer of the scene by the pattern of the words the current language shows:
    // "PRM_en", or "PRM_ja" when the text key "layout_word_set" says "ja".
    void ApplyWordPattern(std::string_view layer);

    [[nodiscard]] OrvaniteScenePlayer* GetPlayer() const { return player_.get(); }
    // The instance's project (its scenes and layers, copies included), null before Create.
    [[nodiscard]] Orvanite::Project* GetProject() const;

private:
    rk::ui::UIManager* ui_ = nullptr;
    std::unique_ptr<OrvaniteScenePlayer> player_;
};

}  // namespace app::ui
