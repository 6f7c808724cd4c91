#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object.h"

namespace rk::game {
class GameObjectClass;
class GOCInput;
}  // namespace rk::game
namespace rk::ui {
class GOCSprite;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The two sides of a story dialogue's stage (0 left, 1 right): the speaking characters' figures,
// their acting (enter, idle, leave, stepping up and back, running off, dropping away), and the
// player's keys while the dialogue plays. The dialogue scene decides everything; this object
// draws and reads the keys.
class UIManzaiActors final : public rk::game::GameObject {
public:
    static constexpr int32_t kSideCount = 2;
    // Keys, by bit of PressedKeys: decide (the next line), skip (the whole scene: start, or
    // back), and the switch of automatic lines.
    static constexpr uint32_t kKeyDecide = 1u << 0;
    static constexpr uint32_t kKeySkip = 1u << 1;
    static constexpr uint32_t kKeyAutoText = 1u << 2;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static const rk::game::GameObjectClass* GetStaticClass();

    explicit UIManzaiActors(qel::fnd::IAllocator* allocator);
    ~UIManzaiActors() override;

    void OnAddedToGame(rk::game::GameManager* manager) override;

    // The figure of that character on the side, facing the other side.
    void ShowCharacter(int32_t side, int32_t character);
    void HideCharacter(int32_t side);
    // Plays an acting animation on the side's stage layer.
    void Act(int32_t side, const char* animation);
    [[nodiscard]] bool IsActing(int32_t side, const char* animation) const;
    [[nodiscard]] bool IsActEnded(int32_t side) const;
    [[nodiscard]] const char* GetAct(int32_t side) const;
    [[nodiscard]] bool IsCharacterShown(int32_t side) const;
    [[nodiscard]] int32_t GetCharacter(int32_t side) const;
    [[nodiscard]] uint32_t PressedKeys() const;

private:
    [[nodiscard]] static bool IsSide(int32_t side) { return side >= 0 && side < kSideCount; }

    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::game::GOCInput* input_ = nullptr;
    std::array<rk::ui::LayerController*, kSideCount> sides_{};
    std::array<const char*, kSideCount> acts_{};
    std::array<int32_t, kSideCount> characters_{-1, -1};
};

}  // namespace app::ui
