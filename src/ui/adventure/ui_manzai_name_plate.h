#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object.h"

namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The two name plates of a story dialogue, the left and the right speaker's: the speaker's
// name on a plate of the speaker's colour. A request is taken in on the next update, so that
// several requests within one frame show only the last speaker.
class UIManzaiNamePlate final : public rk::game::GameObject {
public:
    static constexpr int32_t kSideLeft = 0;
    static constexpr int32_t kSideRight = 1;
    static constexpr int32_t kSideCount = 2;
    static constexpr int32_t kNoCharacter = -1;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static const rk::game::GameObjectClass* GetStaticClass();
    // The plate colour of a character's dialogue group 0 to 4 (red, green, blue, yellow,
    // purple); the red plate for any other group.
    [[nodiscard]] static const char* GroupPattern(int32_t group);

    explicit UIManzaiNamePlate(qel::fnd::IAllocator* allocator);
    ~UIManzaiNamePlate() override;

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;

    void Show(int32_t side, int32_t characterId);
    void Hide(int32_t side);
    // Takes in the pending requests, as each update does.
    void ApplyRequests();

    [[nodiscard]] int32_t GetCharacter(int32_t side) const;
    [[nodiscard]] bool IsShown(int32_t side) const;

private:
    [[nodiscard]] static bool IsSide(int32_t side) { return side >= 0 && side < kSideCount; }

    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    std::array<rk::ui::LayerController*, kSideCount> plates_{};
    std::array<bool, kSideCount> pending_{};
    std::array<int32_t, kSideCount> characters_{kNoCharacter, kNoCharacter};
    std::array<bool, kSideCount> shown_{};
};

}  // namespace app::ui
