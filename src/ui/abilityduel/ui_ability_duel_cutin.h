#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object.h"
#include "src/game/mode/ability/ability_manager.h"

namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The skill cut-in of the skill battle: when a skill fires, the picture of the skill's user
// slides in over the user's side on a band in the colour of the user's character group.
// One object serves both sides; each side's four layers play together, and the next cut-in
// of a side starts them again.
class UIAbilityDuelCutin final : public rk::game::GameObject {
public:
    static constexpr const char* kProject = "ui_ability_cutin";
    // Over the user's field (its picture needs the room; the fields would hide it below them),
    // under the chain cut-ins.
    static constexpr uint8_t kDrawPriority = 80;
    static constexpr int32_t kObjectLayer = 3;
    static constexpr uint32_t kSides = 2;
    static constexpr uint32_t kLayers = 4;
    static constexpr uint32_t kSlots = 3;
    static constexpr uint8_t kNoCharacter = 255;

    // Who uses each skill slot of a player (the player's team, slot by slot).
    struct Deck {
        std::array<uint8_t, kSlots> characters{kNoCharacter, kNoCharacter, kNoCharacter};
    };
    // What one cut-in shows: the user's character and the colour pattern of its group.
    struct Picture {
        uint8_t character = kNoCharacter;
        const char* pattern = nullptr;
    };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit UIAbilityDuelCutin(qel::fnd::IAllocator* allocator);

    // Only before the object is added: each player's side (0 left, 1 right) and deck.
    void SetSide(uint8_t player, uint8_t side) { sides_[player & 1] = side & 1; }
    void SetDeck(uint8_t player, const Deck& deck) { decks_[player & 1] = deck; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    // A skill's cut-in announcement; other announcements and players other than 0 and 1 are
    // ignored.
    void OnNotice(const Ability::GameMode::AbilityNotice& notice);
    // The player's cut-in of the skill in the slot (an empty slot shows the first one's user).
    void PlaySkillCutin(uint8_t player, uint32_t slot);

    // The picture of a slot of a deck: none without a user in the slot or the first one.
    [[nodiscard]] static Picture SelectPicture(const Deck& deck, uint32_t slot);
    // The colour pattern of a character group (0 none, 1 to 4); red past the known groups.
    [[nodiscard]] static const char* GroupPattern(uint32_t group);

    [[nodiscard]] rk::ui::LayerController* GetLayer(uint32_t side, uint32_t layer) const {
        return side < kSides && layer < kLayers ? layers_[side][layer] : nullptr;
    }
    // The last cut-in each side played (none yet: no character).
    [[nodiscard]] const Picture& GetShown(uint32_t side) const { return shown_[side & 1]; }
    [[nodiscard]] uint32_t GetPlayCount() const { return plays_; }

private:
    std::array<rk::ui::GOCSprite*, kSides> sprites_{};
    std::array<std::array<rk::ui::LayerController*, kLayers>, kSides> layers_{};
    rk::ui::GOCUIComposition* composition_ = nullptr;
    std::array<uint8_t, kSides> sides_{0, 1};
    std::array<Deck, kSides> decks_{};
    std::array<Picture, kSides> shown_{};
    uint32_t plays_ = 0;
};

}  // namespace app::ui
