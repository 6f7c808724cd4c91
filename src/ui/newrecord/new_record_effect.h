#pragma once
#include <cstdint>
#include <memory>

#include "engine/framework/game/game_object.h"
#include "src/overlay/toko/endless_list_port.h"

namespace rk::game {
class GameManager;
class GameObjectClass;
}  // namespace rk::game
namespace rk::ui {
class GOCSprite;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The new-record banner of the endless games: the "ui_newrecord" scene over the match, its
// intro ("in") and then its loop until the game ends; with match sound on its cue sounds as
// it comes in.
class NewRecordEffect final : public rk::game::GameObject {
public:
    static constexpr const char* kProject = "ui_newrecord";
    static constexpr uint8_t kDrawPriority = 86;
    static constexpr uint32_t kObjectLayer = 3;
    static constexpr uint32_t kNewRecordSound = 30;

    explicit NewRecordEffect(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static const rk::game::GameObjectClass* GetStaticClass();

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    [[nodiscard]] bool IsLooping() const { return looping_; }

private:
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::LayerController* layer_ = nullptr;
    bool looping_ = false;
};

// The banner in the game (the program's one when null), as the endless scenes hold it; null
// when the layout is not loaded.
[[nodiscard]] std::unique_ptr<Gumo::Toko::EndlessBanner> MakeNewRecordBanner(rk::game::GameManager* game);

}  // namespace app::ui
