#pragma once
#include <cstdint>

#include "engine/framework/game/game_service.h"
#include "src/system/game/resident_group_loader.h"

namespace app_test {

// The application's resident groups as a service of the test's game: a group asked for is
// loaded at once, or stays pending while the test holds the loads back.
class FakeResidentGroups final : public rk::game::GameService, public app::game::ResidentGroupLoader {
public:
    explicit FakeResidentGroups(qel::fnd::IAllocator* allocator) : GameService(allocator) {}

    void LoadResidentGroup(uint32_t group) override {
        const uint32_t bit = 1u << group;
        if (group >= kGroupCount || ((loaded | pending) & bit) != 0) return;
        Request(group);
    }
    void ReloadResidentGroup(uint32_t group) override {
        if (group >= kGroupCount) return;
        loaded &= ~(1u << group);
        ++reloads[group];
        Request(group);
    }
    [[nodiscard]] bool IsResidentReady() const override { return pending == 0; }

    [[nodiscard]] bool IsLoaded(uint32_t group) const { return (loaded & (1u << group)) != 0; }
    void FinishPending() {
        loaded |= pending;
        pending = 0;
    }

    bool hold = false;
    uint32_t loaded = 0;
    uint32_t pending = 0;
    uint32_t loads[kGroupCount] = {};
    uint32_t reloads[kGroupCount] = {};

private:
    void Request(uint32_t group) {
        ++loads[group];
        if (hold) {
            pending |= 1u << group;
        } else {
            loaded |= 1u << group;
        }
    }
};

}  // namespace app_test
