#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/framework/game/game_object.h"
#include "src/game/mode/ability/ability_manager.h"
#include "src/ui/abilityduel/ability_duel_gauge.h"
#include "src/ui/abilityduel/ability_duel_status.h"

namespace app::rfl {
struct UIAbilityDuelParam;
}
namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The skill-battle HUD beside the two fields: each player's HP gauge with its damage trail,
// HP alert and damage balloon, the MP gauge, the cool-down overlay of each skill and a strip
// of up to three buff and debuff icons. It follows the skill battle's announcements and
// reads the players' status every frame.
class UIAbilityDuel final : public rk::game::GameObject {
public:
    static constexpr const char* kProject = "ui_ability_duel";
    static constexpr const char* kPackage = "ui/ui_ability_duel";
    static constexpr int32_t kObjectLayer = 3;

    // One side's buff icons of the skill-battle HUD: the three slots on screen, the update lists
    // that arrived and are not yet applied, and their merge by kind (a later pair for a kind
    // replaces an earlier one). The HUD holds one per side and drives it.
    struct BuffIconState {
        static constexpr uint32_t kSlotCount = 3;
        static constexpr uint8_t kEmpty = 255;       // a free slot's kind and direction
        static constexpr uint8_t kRemove = 255;      // an update value that removes the kind
        static constexpr uint64_t kQueuedReserve = 3;

        struct Slot {
            uint8_t kind = kEmpty;
            uint8_t direction = kEmpty;  // 0 raised, any other value lowered
            rk::ui::LayerController* iconLayer = nullptr;
            uint8_t isNew = 0;
            uint8_t leaving = 0;  // playing "out" before it empties
        };
        struct Update {
            uint8_t kind;
            uint8_t value;
        };
        static_assert(sizeof(Update) == 2);

        explicit BuffIconState(qel::fnd::IAllocator* allocator);

        // One received announcement: its pairs of a real kind become one queued list.
        void Queue(const Update* pairs, uint32_t count);
        // The frame's step; returns the number of occupied slots once the strip was rearranged
        // (0 when nothing changed or the strip waits for icons still leaving).
        uint32_t Advance();

        uint32_t step = 0;
        Slot slots[kSlotCount];
        qel::ut::Array<qel::ut::Array<Update>> queued;
        qel::ut::Array<Update> merged;

    private:
        void Merge();
        bool SettleLeaving();
        void Place();
        void SortByKind();
        void Present();
    };

    // The scene's set-up of each side.
    struct SideSetup {
        uint8_t skillLess = 0;  // no costs, no cool-downs, no skill animations
        uint8_t keyIcons = 1;   // this side shows the skill keys and follows input-device changes
        uint32_t sceneWord = 0;
    };
    struct Setup {
        const app::rfl::UIAbilityDuelParam* param = nullptr;
        SideSetup sides[2];
    };

    struct PlayerState {
        explicit PlayerState(qel::fnd::IAllocator* allocator) : buffs(allocator) {}
        AbilityDuelHpGauge hpGauge;
        AbilityDuelGauge mpGauge;
        rk::ui::LayerController* coolDown[3] = {};
        rk::ui::LayerController* skillPlates[3] = {};  // each skill's plate, with its key
        int32_t cost[3] = {};
        uint8_t usable[3] = {1, 1, 1};
        uint8_t prohibited = 0;
        BuffIconState buffs;
        rk::ui::LayerController* balloon = nullptr;
        float balloonTimer = 0.0f;  // towards the hit cue
        float balloonAge = 0.0f;    // since the balloon came in, for the damage trail's start
        bool balloonActive = false;
        int32_t alertLevel = -1;
        float alertTimer = 0.0f;
    };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit UIAbilityDuel(qel::fnd::IAllocator* allocator);

    // Only before the object is added.
    void SetSetup(const Setup& setup) { setup_ = setup; }
    [[nodiscard]] const Setup& GetSetup() const { return setup_; }
    // Where the per-frame values come from (the running skill battle by default).
    void SetStatusSource(const AbilityDuelStatusSource* source) { status_ = source; }
    void SetAlertSink(AbilityDuelAlertSink* sink) { alertSink_ = sink; }
    void SetCues(AbilityDuelCues* cues) { cues_ = cues; }
    // Which side each player's elements stand on (0 left, 1 right); player index by default.
    void SetSide(uint8_t player, uint8_t side) { sides_[player & 1] = side & 1; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    // A change of the input device in use shows a person's skill keys for the new device.
    bool DispatchMessage(rk::fnd::Message& message) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // One announcement of the skill battle; player indices other than 0 and 1 are ignored.
    void OnNotice(const Ability::GameMode::AbilityNotice& notice);
    // One frame of t seconds (the update without the engine's timing).
    void StepFrame(float seconds);

    void SetHpRatio(uint8_t player, float fraction, bool recovery, bool immediate);
    [[nodiscard]] const PlayerState* GetPlayer(uint8_t player) const;
    // One of the twelve fixed layers by id (item set 0 + side ... HP recovery 10 + side).
    [[nodiscard]] rk::ui::LayerController* GetFixedLayer(uint32_t id) const { return id < 12 ? layers_[id] : nullptr; }

private:
    void BuildLayers();
    void InitPlayerGauges(uint8_t player);
    void ShowSkillKeys(uint8_t player, const uint32_t* device);
    void StepPlayer(uint8_t player, float seconds, bool playEnded);
    void UpdateAlert(uint8_t player, bool recovery);
    void StopAlert(uint8_t player, bool force);
    void SendAlert(uint8_t player, int32_t level);
    void ShowDamageBalloon(uint8_t player, uint32_t damage, bool modified);
    void UpdateCoolDown(uint8_t player, uint32_t slot, int32_t count, int32_t mp);
    void PresentBuffs(uint8_t player, uint32_t occupied);
    uint32_t TakeStepCount();
    void PlayCue(const qel::ut::DynamicString& cue);
    [[nodiscard]] bool MayTrailMove(const PlayerState& state) const;
    [[nodiscard]] rk::ui::LayerController* SideLayer(uint32_t baseId, uint8_t player) const;
    [[nodiscard]] static uint8_t PlayerNumber(uint8_t player);
    void HideOtherNumbers(uint8_t player);
    uint16_t NextId() { return nextId_++; }

    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCSprite* buffSprite_ = nullptr;
    rk::ui::GOCSprite* balloonSprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* layers_[12] = {};
    rk::ui::LayerController* buffLayers_[2] = {};
    rk::ui::LayerController* balloonLayers_[2] = {};
    uint16_t nextId_ = 0;
    Setup setup_;
    AbilityDuelModeStatus modeStatus_;
    const AbilityDuelStatusSource* status_ = &modeStatus_;
    AbilityDuelAlertSink* alertSink_ = nullptr;
    AbilityDuelMatchCues matchCues_;
    AbilityDuelCues* cues_ = &matchCues_;
    float appliedSpeed_ = 1.0f;
    float stepFraction_ = 0.0f;
    uint8_t sides_[2] = {0, 1};
    PlayerState players_[2];
    bool built_ = false;
};

}  // namespace app::ui
