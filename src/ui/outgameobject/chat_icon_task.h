#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object.h"

namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class LayerController;
}

namespace app::ui {

// The chat icon beside each of four players: off, on, talking, or the "off" look of a
// player who turned chat off. A record is played when it changed (dirty) and its layer is
// bound. The frame's update takes every state back to off, so an icon shows only while a
// party keeps setting its state and refreshing it in the same frame.
class ChatIconTask final : public rk::game::GameObject {
public:
    static constexpr uint32_t kPlayerCount = 4;
    enum State : uint32_t { kStateOff = 0, kStateOn = 1, kStateTalking = 2, kStateOffVariant = 3 };
    enum Side : uint32_t { kSideLeft = 0, kSideRight = 1 };

    struct Record {
        uint32_t state = kStateOff;
        uint32_t side = kSideLeft;
        rk::ui::LayerController* layer = nullptr;
        uint8_t shown = 0;
        uint8_t dirty = 0;
    };
    // Whether an online session runs, and its flag word: a running session whose word is 0
    // leaves the records alone when the update clears them.
    struct Session {
        bool exists = false;
        uint32_t flags = 0;
    };
    using SessionQuery = Session (*)();

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    explicit ChatIconTask(qel::fnd::IAllocator* allocator);

    // The player's icon layer and the side it sits on; an unknown player is ignored.
    void Bind(uint32_t player, rk::ui::LayerController* layer, uint32_t side);
    // A new state for the player's icon, played at the next refresh.
    void SetState(uint32_t player, uint32_t state);
    // Null: no session runs (the network layer keeps no session flag word yet).
    void SetSessionQuery(SessionQuery query) { session_ = query; }

    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // Takes every state back to off, marking bound records to be played.
    void ClearStates();
    // Plays every changed record whose layer is bound.
    void Refresh();

    [[nodiscard]] const Record& GetRecord(uint32_t player) const { return records_[player % kPlayerCount]; }
    [[nodiscard]] uint32_t GetMode() const { return mode_; }

private:
    void RefreshRecord(Record& record);

    uint32_t mode_ = 0;
    std::array<Record, kPlayerCount> records_{};
    SessionQuery session_ = nullptr;
};

}  // namespace app::ui
