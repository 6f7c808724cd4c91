#pragma once
#include <cstdint>
#include <memory>

#include "engine/framework/game/game_object.h"

namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class LayerController;
}

namespace app::ui {

class OrvaniteScenePlayer;

// The window of the autosave notice: the note on saving on a plain window, which the notice
// task opens, holds and closes. It shows nothing until opened.
class UIAutoSaveCheckDialog final : public rk::game::GameObject {
public:
    static constexpr int32_t kObjectLayer = 3;
    static constexpr uint8_t kDrawPriority = 40;
    static constexpr const char* kProject = "ui_savecheck";
    static constexpr const char* kWindowLayer = "window_popup_bg";
    static constexpr const char* kTextCast = "sysf_popup";
    static constexpr const char* kTextKey = "title_cautions_pc";

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    explicit UIAutoSaveCheckDialog(qel::fnd::IAllocator* allocator);
    ~UIAutoSaveCheckDialog() override;

    void OnAddedToGame(rk::game::GameManager* manager) override;

    // Null while the layout is missing: the notice then waits.
    [[nodiscard]] OrvaniteScenePlayer* GetScenePlayer() const { return player_.get(); }
    // Shows the window growing in.
    void Open();
    void PlayLoop() { Play("loop"); }
    void PlayOut() { Play("out"); }
    [[nodiscard]] bool IsWindowAnimationEnded() const;
    // Hides the window and stops showing the player.
    void Close();
    [[nodiscard]] bool IsActive() const { return active_; }

private:
    void Play(const char* animation);
    [[nodiscard]] rk::ui::LayerController* Window() const;

    std::unique_ptr<OrvaniteScenePlayer> player_;
    bool active_ = false;
};

}  // namespace app::ui
