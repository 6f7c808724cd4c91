#pragma once
#include <array>
#include <cstdint>
#include <string>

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

// The boss battle's panels of the other team members (every player but the local one): each
// member's name, HP and MP gauges with their numbers, and the member's revival countdown
// while it is out of play.
class UIAbilityDuelBossBattleHP final : public rk::game::GameObject {
public:
    static constexpr const char* kProject = "ui_minnade_boss";
    static constexpr uint8_t kDrawPriority = 50;
    static constexpr int32_t kObjectLayer = 3;
    static constexpr uint32_t kEntries = 4;
    // Member panels and revival counts on screen.
    static constexpr uint32_t kPanels = 3;
    static constexpr uint8_t kNoMember = 255;
    // Gauge frames: 0 full, 100 empty.
    static constexpr int32_t kGaugeEmpty = 100;

    struct Setup {
        std::array<uint32_t, kEntries> maxHp{};
        std::array<uint32_t, kEntries> maxMp{};
        std::array<uint32_t, kEntries> hp{};
        std::array<uint32_t, kEntries> mp{};
        std::array<uint8_t, kEntries> members{kNoMember, kNoMember, kNoMember, kNoMember};
        std::array<std::string, kEntries> names{};
    };
    // What a member's panel shows.
    struct Shown {
        int32_t hpFrame = kGaugeEmpty;
        int32_t mpFrame = kGaugeEmpty;
        uint32_t hp = 0;
        uint32_t mp = 0;
        bool countShown = false;
        int32_t seconds = 0;
    };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit UIAbilityDuelBossBattleHP(qel::fnd::IAllocator* allocator);

    // Only before the object is added.
    void SetSetup(const Setup& setup) { setup_ = setup; }
    void SetLocalPlayer(uint8_t player) { localPlayer_ = player; }
    [[nodiscard]] const Setup& GetSetup() const { return setup_; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;

    // A member's HP and MP changed; other players are ignored.
    void OnChangeStatus(uint8_t player, uint32_t hp, uint32_t mp);
    // A member's revival countdown; the local player's and other players' are ignored.
    void OnRevivalTime(uint8_t player, int32_t seconds);

    // The gauge frame of a value: 100 - value / maximum x 100, truncated, within 0 to 100; an
    // empty gauge (100) for a maximum of 0, which gives nothing to divide by.
    [[nodiscard]] static int32_t GaugeFrame(uint32_t value, uint32_t maximum);
    // The panel of a player, or kPanels when the player is no member.
    [[nodiscard]] uint32_t MemberSlot(uint8_t player) const;
    [[nodiscard]] uint32_t MemberCount() const;

    [[nodiscard]] const Shown& GetShown(uint32_t slot) const { return shown_[slot < kPanels ? slot : 0]; }
    [[nodiscard]] rk::ui::LayerController* GetMemberLayer(uint32_t slot) const {
        return slot < kPanels ? members_[slot] : nullptr;
    }
    [[nodiscard]] rk::ui::LayerController* GetTeamLayer() const { return team_; }

private:
    void BuildMember(uint32_t slot);
    void ShowStatus(uint32_t slot, uint32_t hp, uint32_t mp);
    void ShowGauge(rk::ui::LayerController* gauge, const char* group, const char* frameText, const char* bodyText,
                   uint32_t value, uint32_t maximum, int32_t* frame);
    uint16_t NextId() { return nextId_++; }

    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* team_ = nullptr;
    rk::ui::LayerController* count_ = nullptr;
    std::array<rk::ui::LayerController*, kPanels> members_{};
    std::array<rk::ui::LayerController*, kPanels> hpGauges_{};
    std::array<rk::ui::LayerController*, kPanels> mpGauges_{};
    std::array<rk::ui::LayerController*, kPanels> counts_{};
    std::array<Shown, kPanels> shown_{};
    Setup setup_;
    uint8_t localPlayer_ = 0;
    uint16_t nextId_ = 0;
};

}  // namespace app::ui
